#include "common/messagerecorder.h"
#include "editor/pictureimport.h"
#include "editorfixture.h"
#include "model/cpictureelement.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>

using namespace res;

namespace {

void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, int v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, (v >> 16) & 0xFFFF);
}

// The file and info headers of a BI_RGB bitmap of `depth` bits a pixel,
// followed by `palette` (4 bytes an entry); the rows, padded to 4 bytes, are
// left to the caller. `fileSize` is the whole file's. A negative height
// stores the rows from the top.
QByteArray BmpHeader(int width, int height, int depth, const QByteArray& palette, qint64* fileSize)
{
    const qint64 rowBytes = (qint64(width) * depth + 31) / 32 * 4;
    const int offset = 14 + 40 + int(palette.size());
    *fileSize = offset + rowBytes * std::abs(height);
    QByteArray b("BM");
    Put32(b, int(*fileSize));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, depth);
    Put32(b, 0); // BI_RGB
    Put32(b, int(*fileSize - offset));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, int(palette.size() / 4));
    Put32(b, 0);
    return b + palette;
}

// A BI_RGB bitmap file of `depth` 8 (one palette entry per colour), 24 or 32
// bits, every pixel `rgb`.
QByteArray BmpBytes(int width, int height, int depth, QRgb rgb)
{
    const char bgr[4] = {char(qBlue(rgb)), char(qGreen(rgb)), char(qRed(rgb)), 0};
    QByteArray palette;
    if (depth == 8)
        for (int i = 0; i < 256; ++i)
            palette.append(bgr, 4); // whatever the index, the colour
    qint64 fileSize = 0;
    QByteArray b = BmpHeader(width, height, depth, palette, &fileSize);
    const int rowBytes = (width * depth / 8 + 3) / 4 * 4;
    for (int y = 0; y < std::abs(height); ++y) {
        QByteArray row;
        for (int x = 0; x < width; ++x)
            row.append(bgr, depth == 8 ? 1 : depth / 8);
        row.resize(rowBytes, '\0');
        b += row;
    }
    return b;
}

// The header and palette of a 1-bit bitmap of width x height whose every
// pixel is index 0, white; the pixel rows follow as zero bytes.
QByteArray MonoBmpHeader(int width, int height, qint64* fileSize)
{
    QByteArray palette;
    Put32(palette, int(0xFFFFFF)); // index 0 white
    Put32(palette, 0);             // index 1 black
    return BmpHeader(width, height, 1, palette, fileSize);
}

// A 7 x 5 picture of 16 values, rows from the top, with runs of one value and
// stretches of different ones for the run-length files to hold both.
int PatternValue(int x, int y)
{
    static const char* const rows[] = {"0011223", "4456789", "aabbccd", "effedcb", "1234566"};
    return QByteArray(1, rows[y][x]).toInt(nullptr, 16);
}

// Value v's colour; grey levels on both sides of the black-and-white line.
QRgb PatternColour(int v)
{
    return qRgb((v * 73 + 20) & 0xFF, (v * 151 + 90) & 0xFF, (v * 37 + 200) & 0xFF);
}

// A bitmap file of the pattern with an info header of `infoSize` bytes (12,
// 40, 64, 108 or 124), `depth` bits a pixel and `compression` (0, 1 RLE8,
// 2 RLE4, 3 bit fields), its rows stored from the top when `topDown`.
// Palette entry i is PatternColour(i % 16), and pixel values are v, v at 8
// bits v x 17, at 1 bit the low bit of v.
QByteArray BitmapFile(int infoSize, int depth, int compression, bool topDown)
{
    const int w = 7, h = 5;
    const bool core = infoSize == 12, v4 = infoSize >= 108;
    // Bit fields: 5-6-5 at 16 bits; at 32 bits red low with the version-3
    // header, alpha low with the later ones.
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    if (compression == 3 && depth == 16)
        masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F, masks[3] = 0;
    else if (compression == 3 && v4)
        masks[0] = 0x0000FF00, masks[1] = 0x00FF0000, masks[2] = 0xFF000000, masks[3] = 0x000000FF;
    else if (compression == 3)
        masks[0] = 0x000000FF, masks[1] = 0x0000FF00, masks[2] = 0x00FF0000, masks[3] = 0;
    const auto value = [&](int x, int y) {
        const int v = PatternValue(x, y);
        return depth == 1 ? v & 1 : depth == 8 ? v * 17 : v;
    };
    const auto word = [&](int x, int y) { // a direct pixel in the masks
        const QRgb c = PatternColour(PatternValue(x, y));
        const uint32_t alpha = 0xFF - uint32_t(PatternValue(x, y)) * 8;
        if (depth == 16 && compression == 0)
            return uint32_t(qRed(c) >> 3 << 10 | qGreen(c) >> 3 << 5 | qBlue(c) >> 3);
        uint32_t px = 0;
        const uint32_t channels[4] = {uint32_t(qRed(c)), uint32_t(qGreen(c)), uint32_t(qBlue(c)), alpha};
        for (int k = 0; k < 4; ++k)
            if (masks[k]) {
                int shift = 0, bits = 0;
                while (!(masks[k] >> shift & 1))
                    ++shift;
                while (uint64_t(masks[k]) >> (shift + bits) & 1)
                    ++bits;
                px |= (channels[k] >> (8 - bits)) << shift;
            }
        return px;
    };

    QByteArray pixels;
    for (int r = 0; r < h; ++r) {
        const int y = topDown ? r : h - 1 - r;
        QByteArray row;
        if (compression == 1 || compression == 2) {
            const bool rle4 = compression == 2;
            for (int x = 0; x < w;) {
                int run = 1;
                while (x + run < w && value(x + run, y) == value(x, y))
                    ++run;
                int stretch = 1; // different values up to the next pair
                while (x + stretch < w && !(x + stretch + 1 < w && value(x + stretch, y) == value(x + stretch + 1, y)))
                    ++stretch;
                if (run < 2 && stretch >= 3) {
                    row.append('\0').append(char(stretch));
                    QByteArray bytes;
                    for (int i = 0; i < stretch; ++i)
                        if (!rle4)
                            bytes.append(char(value(x + i, y)));
                        else if (i % 2 == 0)
                            bytes.append(char(value(x + i, y) << 4));
                        else
                            bytes.back() = char(bytes.back() | value(x + i, y));
                    row += bytes + QByteArray(bytes.size() % 2, '\0');
                    x += stretch;
                } else if (rle4 && run < 2 && x + 1 < w) { // two values in turn
                    row.append('\2').append(char(value(x, y) << 4 | value(x + 1, y)));
                    x += 2;
                } else {
                    const int v = value(x, y);
                    row.append(char(run)).append(char(rle4 ? v << 4 | v : v));
                    x += run;
                }
            }
            row += QByteArray(r < h - 1 ? "\0\0" : "\0\1", 2); // end of line, of bitmap
        } else {
            for (int x = 0; x < w; ++x) {
                if (depth <= 8) {
                    const int bit = x * depth;
                    if (bit % 8 == 0)
                        row.append('\0');
                    row.back() = char(row.back() | value(x, y) << (8 - depth - bit % 8));
                } else {
                    const uint32_t px = word(x, y);
                    for (int k = 0; k < depth / 8; ++k)
                        row.append(char(px >> (8 * k)));
                }
            }
            row.resize((row.size() + 3) / 4 * 4, '\0');
        }
        pixels += row;
    }

    QByteArray info;
    Put32(info, infoSize);
    if (core) {
        Put16(info, w);
        Put16(info, topDown ? -h : h);
        Put16(info, 1);
        Put16(info, depth);
    } else {
        Put32(info, w);
        Put32(info, topDown ? -h : h);
        Put16(info, 1);
        Put16(info, depth);
        Put32(info, compression);
        Put32(info, int(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, 0); // every colour of the depth
        Put32(info, 0);
        if (v4) {
            for (uint32_t m : masks)
                Put32(info, int(m));
            Put32(info, 0x73524742); // sRGB
        }
        info.resize(infoSize, '\0'); // end points, gamma, intent and profile: none
    }
    if (infoSize == 40 && compression == 3)
        for (int k = 0; k < 3; ++k)
            Put32(info, int(masks[k]));
    QByteArray palette;
    for (int i = 0; depth <= 8 && i < 1 << depth; ++i) {
        const QRgb c = PatternColour(i % 16);
        palette.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (!core)
            palette.append('\0');
    }
    QByteArray b("BM");
    Put32(b, int(14 + info.size() + palette.size() + pixels.size()));
    Put32(b, 0);
    Put32(b, int(14 + info.size() + palette.size()));
    return b + info + palette + pixels;
}

// The picture of `image` as the panel keeps it: 32-bit pixels made black and
// white.
std::vector<uint8_t> PanelPixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<uint8_t> pixels(size_t(rgb.width()) * size_t(rgb.height()) * 4);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(rgb.width()) * 4, rgb.constScanLine(y), size_t(rgb.width()) * 4);
    MakeBlackAndWhite32(pixels.data(), rgb.width() * rgb.height());
    return pixels;
}

struct PictureImport : EditorFixture {
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Chooses `path` with the picture tool and places it at canvas (10, 10).
    CPictureElement* PlacePicture(const QString& path)
    {
        files.path = path;
        Run(ID_TOOL_PICTURE);
        if (canvas->m_nTool != CPaneCtrl::kToolPicture)
            return nullptr;
        Click({10, 10});
        return static_cast<CPictureElement*>(doc->GetElementList().back().element.get());
    }
    // The file of `bytes` does not load: its message alone, nothing placed,
    // the select tool back.
    void ExpectRefused(const QByteArray& bytes)
    {
        MessageRecorder::Instance().Reset();
        const size_t elements = doc->GetElementList().size();
        EXPECT_EQ(PlacePicture(Write("refused.bmp", bytes)), nullptr);
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"位图载入失败!"});
        EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);
        EXPECT_EQ(doc->GetElementList().size(), elements);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PictureImport, GreyLevelOneHundredIsWhiteInEveryDepth)
{
    NewProject();
    struct Case {
        QRgb rgb;
        uint8_t byte;
    };
    const Case cases[] = {{qRgb(99, 99, 99), 0x00},   {qRgb(100, 100, 100), 0xFF}, {qRgb(0, 170, 0), 0x00},
                          {qRgb(0, 171, 0), 0xFF},    {qRgb(255, 0, 0), 0x00},     {qRgb(0, 0, 255), 0x00},
                          {qRgb(255, 255, 255), 0xFF}};
    for (int depth : {8, 24, 32})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << depth << " bits, " << std::hex << c.rgb);
            CPictureElement* pic = PlacePicture(Write("p.bmp", BmpBytes(5, 3, depth, c.rgb)));
            ASSERT_NE(pic, nullptr);
            EXPECT_EQ(pic->GetSize(), QSize(5, 3));
            EXPECT_EQ(pic->m_bmHeader.bmBitsPixel, 32);
            EXPECT_EQ(pic->m_bmHeader.bmWidthBytes, 20);
            for (int i = 0; i < 15; ++i)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(pic->m_pixels[size_t(i * 4 + k)], c.byte) << "pixel " << i;
            EXPECT_EQ(pic->PixelByte(15 * 4), 0); // nothing beyond the picture
            EXPECT_EQ(pic->m_bitmap.size(), QSize(5, 3));
        }
}

TEST_F(PictureImport, LargeBitmapsAreSqueezedIntoThePanel)
{
    NewProject();
    struct Case {
        QSize file, element;
    };
    const Case cases[] = {{{300, 50}, {192, 50}}, {{100, 100}, {100, 64}}, {{400, 200}, {192, 64}}};
    for (const Case& c : cases) {
        CPictureElement* pic =
            PlacePicture(Write("big.bmp", BmpBytes(c.file.width(), c.file.height(), 24, qRgb(255, 255, 255))));
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->GetSize(), c.element);
        EXPECT_EQ(pic->GetPos().x() + pic->GetSize().width() <= 192, true);
        EXPECT_EQ(pic->m_pixels[size_t(c.element.width() * c.element.height() * 4 - 2)], 0xFF); // last pixel's G
    }
}

TEST_F(PictureImport, PicturesLoadUpToTheReadersBound)
{
    NewProject();
    struct Case {
        int width, height;
        bool loads;
    };
    // 8000 x 8000 takes 244 MB at 32 bits a pixel; 12000 x 12000 takes 549 MB.
    const Case cases[] = {{8000, 8000, true}, {12000, 12000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        MessageRecorder::Instance().Reset();
        qint64 size = 0;
        const QString path = Write("mono.bmp", MonoBmpHeader(c.width, c.height, &size));
        QFile file(path);
        ASSERT_TRUE(file.resize(size)); // the zero rows, without holding them
        CPictureElement* pic = PlacePicture(path);
        if (!c.loads) {
            EXPECT_EQ(pic, nullptr);
            EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"位图载入失败!"});
            EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);
            continue;
        }
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
        EXPECT_EQ(pic->GetSize(), QSize(192, 64));
        EXPECT_TRUE(std::all_of(pic->m_pixels.begin(), pic->m_pixels.end(), [](uint8_t b) { return b == 0xFF; }));
    }
}

TEST_F(PictureImport, UnreadableOrCancelledFileLeavesTheSelectTool)
{
    NewProject();
    EXPECT_EQ(PlacePicture(Write("bad.bmp", "BM not a bitmap")), nullptr);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"位图载入失败!"});
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);
    ASSERT_FALSE(files.requests.empty());
    EXPECT_EQ(files.requests.back().defaultSuffix, QStringLiteral("bmp"));
    EXPECT_EQ(files.requests.back().filter, QStringLiteral("位图文件(*.bmp)"));
    EXPECT_FALSE(files.requests.back().save);

    MessageRecorder::Instance().Reset();
    EXPECT_EQ(PlacePicture(QString()), nullptr);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);

    // A file removed after it was chosen gives a cleared picture of its size.
    const QString path = Write("gone.bmp", BmpBytes(8, 4, 24, qRgb(255, 255, 255)));
    files.path = path;
    Run(ID_TOOL_PICTURE);
    QFile::remove(path);
    Click({10, 10});
    auto* pic = static_cast<CPictureElement*>(doc->GetElementList().back().element.get());
    EXPECT_EQ(pic->GetSize(), QSize(8, 4));
    EXPECT_TRUE(std::all_of(pic->m_pixels.begin(), pic->m_pixels.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(PictureImport, DamagedFilesAreRefusedOrReadSafely)
{
    // Each file cut short and with bytes changed: the first anywhere, the
    // run-length ones in their runs.
    const struct {
        QByteArray good;
        bool runsOnly;
    } files[] = {{BmpBytes(7, 5, 24, qRgb(120, 130, 140)), false},
                 {BitmapFile(40, 8, 1, false), true},
                 {BitmapFile(40, 4, 2, true), true}};
    QRandomGenerator random(4600);
    CPictureElement pic;
    for (const auto& f : files)
        for (int round = 0; round < 300; ++round) {
            const int from = f.runsOnly ? int(uint8_t(f.good[10]) | uint8_t(f.good[11]) << 8) : 0;
            QByteArray bytes = f.good;
            if (round < 60)
                bytes.truncate(f.runsOnly ? bytes.size() - 1 - round : round);
            else
                for (int n = 0; n < 4; ++n)
                    bytes[from + random.bounded(int(bytes.size()) - from)] = char(random.bounded(256));
            const QString path = Write("fuzz.bmp", bytes);
            const QImage image = LoadBitmapFile(path);
            if (image.isNull())
                continue;
            ImportPicture(pic, path, CutToPanel(image.size()));
            EXPECT_LE(pic.GetSize().width(), 192);
            EXPECT_LE(pic.GetSize().height(), 64);
        }
}

namespace {

// A run-length (RLE8, or RLE4 at 4 bits) bitmap of width x height holding
// `runs`; palette index 0 is black and every other index white.
QByteArray RleBmp(int width, int height, const QByteArray& runs, int bits = 8)
{
    QByteArray palette;
    for (int i = 0; i < 1 << bits; ++i)
        Put32(palette, i == 0 ? 0 : 0xFFFFFF);
    qint64 fileSize = 0;
    QByteArray b = BmpHeader(width, height, bits, palette, &fileSize);
    QByteArray field;
    Put32(field, int(b.size() + runs.size()));
    b.replace(2, 4, field);
    field.clear();
    Put32(field, bits == 8 ? 1 : 2); // BI_RLE8, BI_RLE4
    Put32(field, int(runs.size()));
    b.replace(30, 8, field);
    return b + runs;
}

} // namespace

// A bitmap whose pixels end before its headers say does not load: nothing of
// it is placed, and no pixel of a picture comes from memory the reader left.
TEST_F(PictureImport, BitmapsCutShortAreRefused)
{
    NewProject();
    qint64 size = 0;
    const QByteArray mono = MonoBmpHeader(20, 9, &size);
    const QByteArray rgb = BmpBytes(7, 5, 24, qRgb(255, 255, 255));
    const QByteArray rgbTopDown = BmpBytes(7, -5, 24, qRgb(255, 255, 255));
    const QByteArray runs("\x04\x01\x00\x00\x04\x01\x00\x00", 8); // two of three rows
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"1 bit, one row of nine", mono + QByteArray(4, '\0')},
        {"24 bits, the last row short", rgb.left(rgb.size() - 3)},
        {"RLE8, no end of bitmap", RleBmp(4, 3, runs)},
        {"RLE8, a run cut in two", RleBmp(4, 3, runs + "\x04")},
        {"1 bit from the top, one row of nine", MonoBmpHeader(20, -9, &size) + QByteArray(4, '\0')},
        {"24 bits from the top, the last row short", rgbTopDown.left(rgbTopDown.size() - 3)},
        {"RLE8 from the top, no end of bitmap", RleBmp(4, -3, runs)},
    };
    for (int round = 1; round <= 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            ExpectRefused(c.bytes);
        }

    // Complete files load; the rows a run-length bitmap skips are index 0.
    MessageRecorder::Instance().Reset();
    CPictureElement* pic = PlacePicture(Write("whole.bmp", RleBmp(4, 3, runs + QByteArray("\x00\x01", 2))));
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pic->m_pixels[size_t((y * 4 + x) * 4)], y == 0 ? 0x00 : 0xFF) << x << ", " << y;
    for (int height : {9, -9}) {
        pic = PlacePicture(Write("whole.bmp", MonoBmpHeader(20, height, &size) + QByteArray(4 * 9, '\0')));
        ASSERT_NE(pic, nullptr) << height;
        EXPECT_EQ(pic->GetSize(), QSize(20, 9));
    }
}

// Every kind of header, depth and row order Qt reads loads as Qt reads it.
TEST_F(PictureImport, BitmapsLoadAsQtReadsThem)
{
    NewProject();
    const struct {
        const char* what;
        int infoSize, depth, compression;
    } cases[] = {
        {"OS/2 core, 1 bit", 12, 1, 0},
        {"OS/2 core, 4 bits", 12, 4, 0},
        {"OS/2 core, 8 bits", 12, 8, 0},
        {"OS/2 core, 24 bits", 12, 24, 0},
        {"version 3, 1 bit", 40, 1, 0},
        {"version 3, 4 bits", 40, 4, 0},
        {"version 3, 8 bits", 40, 8, 0},
        {"version 3, 16 bits", 40, 16, 0},
        {"version 3, 24 bits", 40, 24, 0},
        {"version 3, 32 bits", 40, 32, 0},
        {"version 3, RLE4", 40, 4, 2},
        {"version 3, RLE8", 40, 8, 1},
        {"version 3, 16-bit fields", 40, 16, 3},
        {"version 3, 32-bit fields", 40, 32, 3},
        {"OS/2 2, 8 bits", 64, 8, 0},
        {"OS/2 2, RLE8", 64, 8, 1},
        {"version 4, 1 bit", 108, 1, 0},
        {"version 4, 8 bits", 108, 8, 0},
        {"version 4, 24 bits", 108, 24, 0},
        {"version 4, 32 bits", 108, 32, 0},
        {"version 4, 16-bit fields", 108, 16, 3},
        {"version 4, 32-bit fields", 108, 32, 3},
        {"version 4, RLE8", 108, 8, 1},
        {"version 5, 4 bits", 124, 4, 0},
        {"version 5, 8 bits", 124, 8, 0},
        {"version 5, 24 bits", 124, 24, 0},
        {"version 5, 32 bits", 124, 32, 0},
        {"version 5, 32-bit fields", 124, 32, 3},
        {"version 5, RLE4", 124, 4, 2},
        {"version 5, RLE8", 124, 8, 1},
    };
    for (const auto& c : cases)
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (topDown ? ", from the top" : ", from the bottom"));
            MessageRecorder::Instance().Reset();
            const QByteArray bytes = BitmapFile(c.infoSize, c.depth, c.compression, topDown);
            const QImage qt = QImage::fromData(bytes, "bmp");
            ASSERT_EQ(qt.size(), QSize(7, 5)); // a file Qt reads whole
            for (int y = 0; y < 5; ++y)        // and as drawn, up to the 5 bits of a channel
                for (int x = 0; x < 7; ++x) {
                    const QRgb want = PatternColour(c.depth == 1 ? PatternValue(x, y) & 1 : PatternValue(x, y));
                    const QRgb got = qt.pixel(x, y);
                    ASSERT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                                  std::abs(qBlue(got) - qBlue(want)),
                              21)
                        << x << ", " << y;
                }
            const QString path = Write("kind.bmp", bytes);
            EXPECT_EQ(LoadBitmapFile(path).convertToFormat(QImage::Format_ARGB32),
                      qt.convertToFormat(QImage::Format_ARGB32));
            CPictureElement* pic = PlacePicture(path);
            ASSERT_NE(pic, nullptr);
            EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
            EXPECT_EQ(pic->GetSize(), QSize(7, 5));
            EXPECT_EQ(pic->m_pixels, PanelPixels(qt));
        }
}

namespace {

// `bytes` with `size` bytes at `at` replaced by `value`, little-endian.
QByteArray Patched(QByteArray bytes, int at, uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

QByteArray Encoded(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

} // namespace

// Files that are no bitmap, and headers whose numbers no picture has, get
// 61223 alone; no number of theirs overflows on the way.
TEST_F(PictureImport, NoBitmapGetsItsMessage)
{
    NewProject();
    const QByteArray v3 = BitmapFile(40, 8, 0, false);    // 7 x 5, width at 18, height at 22
    const QByteArray core = BitmapFile(12, 24, 0, false); // width at 18, height at 20
    const QByteArray mono = BitmapFile(40, 1, 0, false);
    const uint32_t max = 0x7FFFFFFF, min = 0x80000000;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", "Lamp 1 on, lamp 2 off; the panel shows 192 x 64 pixels.\n"},
        {"text beginning BM", "BM is no picture: just a text file of some length, named .bmp.\n"},
        {"PNG", Encoded("PNG")},
        {"JPEG", Encoded("JPG")},
        {"the signature alone", "BM"},
        {"the file header alone", v3.left(14)},
        {"width 0", Patched(v3, 18, 0)},
        {"height 0", Patched(v3, 22, 0)},
        {"width 1, height 2^31-1", Patched(Patched(v3, 18, 1), 22, max)},
        {"width 2^31-1, height 1", Patched(Patched(v3, 18, max), 22, 1)},
        {"width and height 2^31-1", Patched(Patched(v3, 18, max), 22, max)},
        {"width 2^31-1, height -2^31", Patched(Patched(v3, 18, max), 22, min)},
        {"width 1, height -2^31", Patched(Patched(v3, 18, 1), 22, min)},
        {"width -2^31", Patched(v3, 18, min)},
        {"width -1", Patched(v3, 18, 0xFFFFFFFF)},
        {"OS/2 core, width 0", Patched(core, 18, 0, 2)},
        {"OS/2 core, height 0", Patched(core, 20, 0, 2)},
        {"OS/2 core, 32767 x -32768", Patched(Patched(core, 18, 0x7FFF, 2), 20, 0x8000, 2)},
        {"pixels at the end of the file", Patched(v3, 10, uint32_t(v3.size()))},
        {"pixels at 2^31", Patched(v3, 10, min)},
        {"pixels at 2^32-1", Patched(v3, 10, 0xFFFFFFFF)},
        {"256 colours in a file of two", Patched(mono, 46, 256)},
        {"257 colours", Patched(v3, 46, 257)},
        {"2^31 colours", Patched(v3, 46, min)},
        {"2^32-1 colours", Patched(v3, 46, 0xFFFFFFFF)},
        {"header size 0", Patched(v3, 14, 0)},
        {"header size 52", Patched(v3, 14, 52)},
        {"header size with a high byte", Patched(v3, 14, 0x01000028)},
        {"header size 2^32-1", Patched(v3, 14, 0xFFFFFFFF)},
        {"0 bits", Patched(v3, 28, 0, 2)},
        {"65535 bits", Patched(v3, 28, 0xFFFF, 2)},
        {"no plane", Patched(v3, 26, 0, 2)},
        {"compression 4", Patched(v3, 30, 4)},
        {"RLE8 at 24 bits", Patched(BitmapFile(40, 24, 0, false), 30, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(c.bytes);
    }
}

// The runs of a run-length file decide alone what it holds: every pixel of a
// placed picture is the file's or index 0.
TEST_F(PictureImport, RunLengthFilesLoadAsTheirRunsSay)
{
    NewProject();
    const struct {
        const char* what;
        int width, height, bits;
        QByteArray runs;
        QStringList rows; // from the top, 1 white; none: refused
    } cases[] = {
        {"RLE8, the last row's last pixel ends the file",
         5,
         2,
         8,
         QByteArray("\x05\x01\x00\x00\x02\x01\x03\x00", 8),
         {"11000", "11111"}},
        {"RLE8, the last row ended by an end of line",
         5,
         2,
         8,
         QByteArray("\x05\x01\x00\x00\x05\x01\x00\x00", 8),
         {"11111", "11111"}},
        {"RLE8 from the top, the last row's last pixel ends the file",
         5,
         -2,
         8,
         QByteArray("\x05\x01\x00\x00\x05\x00", 6),
         {"11111", "00000"}},
        {"RLE4, absolute pixels end the file unpadded", 5, 1, 4, QByteArray("\x00\x05\x12\x30\x40", 5), {"11101"}},
        {"RLE8, a jump and an end of line skip pixels",
         5,
         3,
         8,
         QByteArray("\x02\x01\x00\x02\x02\x01\x01\x01\x00\x00\x05\x01", 12),
         {"11111", "00001", "11000"}},
        {"RLE8, a run of one value past its row ends there",
         5,
         2,
         8,
         QByteArray("\x05\x00\x00\x00\x07\x01", 6),
         {"11111", "00000"}},
        {"RLE8, absolute run of 7 in a row of 5, end of bitmap, an odd last byte",
         5,
         2,
         8,
         QByteArray("\x00\x07\x01\x01\x01\x01\x01\x01\x00\x02\x00\x01\x01", 13),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = RleBmp(c.width, c.height, c.runs, c.bits);
        if (c.rows.isEmpty()) {
            ExpectRefused(bytes);
            continue;
        }
        MessageRecorder::Instance().Reset();
        CPictureElement* pic = PlacePicture(Write("runs.bmp", bytes));
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
        ASSERT_EQ(pic->GetSize(), QSize(c.width, int(c.rows.size())));
        for (int y = 0; y < c.rows.size(); ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(pic->m_pixels[size_t((y * c.width + x) * 4)], c.rows[y][x] == '1' ? 0xFF : 0x00)
                    << x << ", " << y;
    }
}
