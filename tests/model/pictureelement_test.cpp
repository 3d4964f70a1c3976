/*
 * Checks picture elements: their pixel sizes, depth conversion, record form and copying. A record
 * is an 11-byte head followed by pixel bytes, whose number follows from width, height and depth.
 * Reading brings the one-bit and other depths to the display's 32 bits, so such a record is
 * written back larger than it came. Picture builds test input, and ReadBack reads a record and
 * checks that nothing is left over.
 */
#include "elementtestutil.h"
#include "model/cpictureelement.h"

#include <gtest/gtest.h>

namespace {

// A picture of w x h pixels at depth p whose pixel bytes count up from 1.
CPictureElement Picture(int w, int h, int p)
{
    // Fills header, pixels, position and size, which must agree for a normal record. The counting
    // bytes wrap after 255, so pixel byte 255 is 0.
    CPictureElement pic;
    pic.m_bmHeader.bmWidth = w;
    pic.m_bmHeader.bmHeight = h;
    pic.m_bmHeader.bmBitsPixel = uint16_t(p);
    pic.m_bmHeader.bmWidthBytes = w * p / 8;
    pic.m_pixels.resize(size_t(CPictureElement::PixelByteCount(w, h, p)));
    for (int i = 0; i < CPictureElement::PixelByteCount(w, h, p); ++i)
        pic.m_pixels[size_t(i)] = uint8_t(i + 1);
    pic.SetPos(3, 5);
    pic.SetSize(w, h);
    return pic;
}

bool ReadBack(const QByteArray& bytes, CPictureElement& out)
{
    // An empty table is enough, as a picture refers to no device element.
    const AddressTable table;
    RecordReader r(bytes);
    const bool ok = out.ReadRecord(r, TableMode(table));
    // The leftover check applies to accepted records alone; a refused one may stop anywhere.
    if (ok) {
        EXPECT_EQ(r.Left(), 0);
    }
    return ok;
}

// One-bit rows are padded to 16 bits: 17 pixels need 3 bytes and take 4. The other depths are
// packed, so 3 x 2 at 24 bits is 18 bytes without padding.
TEST(PictureElement, ByteCounts)
{
    struct Case {
        int w, h, p, bytes;
    } cases[] = {
        {16, 1, 1, 2}, {17, 1, 1, 4}, {8, 1, 1, 2}, {16, 16, 32, 1024},
        {192, 64, 32, CPictureElement::kPixelBytes}, {3, 2, 24, 18}, {5, 1, 8, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPictureElement::PixelByteCount(c.w, c.h, c.p), c.bytes) << c.w << "x" << c.h << "@" << c.p;
}

TEST(PictureElement, ThirtyTwoBitPictureRoundTrips)
{
    const CPictureElement pic = Picture(16, 16, 32);
    const QByteArray bytes = Written(pic, TableMode(AddressTable()));
    ASSERT_EQ(bytes.size(), 11 + 1024);
    // Position 3,5, size 16 x 16, depth 0x20, height, two fixed bytes, width, bytes per row 0x40
    // and a zero.
    EXPECT_EQ(bytes.left(11), Hex("03 05 10 10 20 10 01 00 10 40 00"));

    CPictureElement back;
    ASSERT_TRUE(ReadBack(bytes, back));
    EXPECT_EQ(back.GetPos(), QPoint(3, 5));
    EXPECT_EQ(back.GetSize(), QSize(16, 16));
    EXPECT_EQ(back.m_bmHeader.bmBitsPixel, 32);
    EXPECT_EQ(back.m_bmHeader.bmWidthBytes, 64);
    EXPECT_TRUE(std::equal(back.m_pixels.begin(), back.m_pixels.begin() + 1024, pic.m_pixels.begin()));
    EXPECT_EQ(back.m_bitmap.size(), QSize(16, 16));
    EXPECT_EQ(back.m_bitmap.pixel(0, 0), qRgb(3, 2, 1)); // bytes B G R x
    EXPECT_EQ(Written(back, TableMode(AddressTable())), bytes);
}

// Records of every depth and of sizes up to the whole panel read back and
// write out byte for byte: pictures at the display's depth as they were
// stored, the others once converted to it.
TEST(PictureElement, RecordsOfEveryDepthAndSizeRoundTrip)
{
    const AddressContext ctx = TableMode(AddressTable());
    const QSize sizes[] = {{1, 1}, {8, 2}, {17, 3}, {64, 32}, {191, 63}, {192, 64}};
    for (const QSize size : sizes)
        for (int p : {1, 8, 16, 24, 32}) {
            const int w = size.width(), h = size.height();
            SCOPED_TRACE(testing::Message() << w << "x" << h << "@" << p);
            // Lays the head out by hand, so the reader is tested without the writer. The row
            // length has one byte: 192 pixels at 32 bits make 768, of which char() keeps 0, and
            // such a record must still be read.
            QByteArray stored = Hex("03 05") + char(w) + char(h) + char(p) + char(h) + Hex("01 00") + char(w) +
                                char(w * p / 8) + '\0';
            const int count = CPictureElement::PixelByteCount(w, h, p);
            // A step of 7 runs through all 256 byte values before it repeats, so shifted or
            // swapped pixels show up.
            for (int i = 0; i < count; ++i)
                stored += char(i * 7 + 1);
            CPictureElement first;
            ASSERT_TRUE(ReadBack(stored, first));
            EXPECT_EQ(first.m_bitmap.size(), size);
            const QByteArray written = Written(first, ctx);
            // Four bytes per pixel whatever depth was stored, since the first read has already
            // converted the picture.
            ASSERT_EQ(written.size(), 11 + w * h * 4);
            if (p == 32) {
                EXPECT_EQ(written.mid(11), stored.mid(11));
            }
            // A second pass must change nothing more; otherwise a file would alter each time it is
            // opened and saved.
            CPictureElement second;
            ASSERT_TRUE(ReadBack(written, second));
            EXPECT_EQ(Written(second, ctx), written);
            EXPECT_EQ(second.m_bitmap, first.m_bitmap);
        }
}

// A header wider than the pixels the picture holds: the record carries 0 for
// the bytes past them, as a picture filled to the panel's size did.
TEST(PictureElement, BytesPastThePixelsHeldAreWrittenAsZero)
{
    // The picture holds 4 x 2 x 4 = 32 bytes, while the widened header asks for 6 x 2 x 4 = 48.
    // The held bytes go out first in one run, followed by 16 zeros.
    CPictureElement pic = Picture(4, 2, 32);
    pic.m_bmHeader.bmWidth = 6;
    const QByteArray bytes = Written(pic, TableMode(AddressTable()));
    ASSERT_EQ(bytes.size(), 11 + 6 * 2 * 4);
    EXPECT_EQ(bytes.mid(11, 32), Written(Picture(4, 2, 32), TableMode(AddressTable())).mid(11));
    EXPECT_EQ(bytes.mid(11 + 32), QByteArray(16, '\0'));
    EXPECT_EQ(pic.PixelByte(31), 32);
    EXPECT_EQ(pic.PixelByte(32), 0);
}

// Widening repeats the last colour byte, so 16-bit {1, 2} becomes {1, 2, 2}, and sets the fourth
// byte to 0. Narrowing keeps the first bytes and drops the rest.
TEST(PictureElement, DepthConversions)
{
    struct Case {
        int from, to;
        std::vector<uint8_t> in, out; // one pixel
    } cases[] = {
        {8, 16, {9}, {9, 9}},
        {8, 24, {9}, {9, 9, 9}},
        {8, 32, {9}, {9, 9, 9, 0}},
        {16, 24, {1, 2}, {1, 2, 2}},
        {16, 32, {1, 2}, {1, 2, 2, 0}},
        {24, 32, {1, 2, 3}, {1, 2, 3, 0}},
        {32, 16, {1, 2, 3, 4}, {1, 2}},
        {32, 8, {1, 2, 3, 4}, {1}},
        {24, 16, {1, 2, 3}, {1, 2}},
        {32, 32, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    std::vector<uint8_t> dst(size_t(CPictureElement::kPixelBytes));
    for (const Case& c : cases) {
        ASSERT_TRUE(CPictureElement::ConvertDepth(c.in.data(), c.from, 1, 1, dst.data(), c.to));
        EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + long(c.out.size())), c.out)
            << c.from << "->" << c.to;
    }
    // One bit per pixel: most significant bit first, rows word-aligned.
    const uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};
    // 0xA0 starts with bits 101 and gives 255, 0, 255. The second row begins at byte 2, not byte
    // 1, and 0x40 gives 0, 255, 0.
    ASSERT_TRUE(CPictureElement::ConvertDepth(bits, 1, 3, 2, dst.data(), 8));
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + 6), (std::vector<uint8_t> {255, 0, 255, 0, 255, 0}));
    // Depth 4 is not supported and has to be reported by the return value.
    EXPECT_FALSE(CPictureElement::ConvertDepth(bits, 4, 1, 1, dst.data(), 32));
}

// The file keeps one bit per pixel, 4 bytes for each of the two rows; the picture in memory has
// four bytes per pixel, hence the index 7 * 4.
TEST(PictureElement, OneBitPictureIsReadAtThirtyTwoBits)
{
    CPictureElement pic = Picture(17, 2, 1);
    const QByteArray bytes = Written(pic, TableMode(AddressTable()));
    ASSERT_EQ(bytes.size(), 11 + 8);
    CPictureElement back;
    ASSERT_TRUE(ReadBack(bytes, back));
    EXPECT_EQ(back.m_bmHeader.bmBitsPixel, 32);
    // Byte 0 is 0x01: pixels 0-6 clear, pixel 7 set.
    EXPECT_EQ(back.m_pixels[6 * 4], 0);
    EXPECT_EQ(back.m_pixels[7 * 4], 0xFF);
    EXPECT_EQ(back.m_pixels[7 * 4 + 3], 0);
}

TEST(PictureElement, ImpossibleHeadsAreRefused)
{
    const QByteArray good = Written(Picture(4, 4, 8), TableMode(AddressTable()));
    struct Case {
        int offset, value;
    } cases[] = {
        {8, 193}, {3, 65}, {4, 0}, {4, 4}, {4, 33},
    };
    for (const Case& c : cases) {
        // The padding gives the reader more pixel bytes than these heads ask for, so a refusal
        // comes from the head and not from a short record.
        QByteArray bad = good + QByteArray(CPictureElement::kPixelBytes, '\0');
        bad[c.offset] = char(c.value);
        CPictureElement back;
        EXPECT_FALSE(ReadBack(bad, back)) << c.offset << "=" << c.value;
    }
    CPictureElement back;
    // Here the head is valid and a single missing pixel byte causes the refusal.
    EXPECT_FALSE(ReadBack(good.left(good.size() - 1), back));
    EXPECT_TRUE(ReadBack(good, back));
}

// The header travels with the pixels; 8 pixels at 32 bits give 32 bytes per row.
TEST(PictureElement, CopyTakesSizePositionPixelsAndBitmap)
{
    const CPictureElement pic = Picture(8, 8, 32);
    CPictureElement copy;
    pic.CopyTo(copy);
    EXPECT_EQ(copy.GetSize(), QSize(8, 8));
    EXPECT_EQ(copy.GetPos(), QPoint(3, 5));
    EXPECT_EQ(copy.m_pixels, pic.m_pixels);
    EXPECT_EQ(copy.m_bmHeader.bmBitsPixel, 32);
    EXPECT_EQ(copy.m_bmHeader.bmWidthBytes, 32);
    EXPECT_EQ(copy.m_bitmap, pic.m_bitmap);
}

} // namespace
