/*
 * Holds a picture as raw pixels with a bitmap header, and keeps a 32-bit image of them for
 * drawing. ReadRecord checks the stored sizes, converts the pixels to the depth GetColorDepth
 * returns, then calls SetSize, which builds m_bitmap; Draw only stretches that image. Header and
 * pixels must therefore be in place before SetSize runs. WriteRecord stores the raw pixels, not
 * the image.
 */
#include "model/cpictureelement.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsKnownDepth(int depth) { return depth == 1 || depth == 8 || depth == 16 || depth == 24 || depth == 32; }

// One pixel of s bytes becoming d bytes: 8 bits widen b0 to every colour
// byte, 16 bits repeat b1, a fourth byte is 0; narrowing keeps the first d.
void ConvertPixel(const uint8_t* in, int s, uint8_t* out, int d)
{
    if (s == d) {
        std::memcpy(out, in, size_t(d));
        return;
    }
    if (d < s) {
        std::memcpy(out, in, size_t(d));
        return;
    }
    const uint8_t b0 = in[0];
    const uint8_t b1 = s >= 2 ? in[1] : b0;
    const uint8_t b2 = s >= 3 ? in[2] : b1;
    // One byte 7F widened to four gives 7F 7F 7F 00; two bytes 12 34 widened to three give 12 34
    // 34.
    const uint8_t wide[4] = {b0, b1, b2, 0};
    std::memcpy(out, wide, size_t(d));
}

} // namespace

CPictureElement::CPictureElement() = default;

// Gives at least `count` readable bytes: the pixels themselves when there are enough, else a copy
// in `scratch` padded with zeros. The pointer holds only while `scratch` and m_pixels are left
// unchanged.
const uint8_t* CPictureElement::PixelsUpTo(size_t count, std::vector<uint8_t>& scratch) const
{
    if (m_pixels.size() >= count)
        return m_pixels.data();
    scratch.assign(count, 0);
    std::copy(m_pixels.begin(), m_pixels.end(), scratch.begin());
    return scratch.data();
}

void CPictureElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    // m_bitmap holds m_pixels at the element's size (SetSize keeps it so).
    DrawPicture(dc, m_bitmap, ToCanvas(left, top, right, bottom).Rect());
}

void CPictureElement::SetSize(int width, int height)
{
    // The bitmap is kept at 32 bits; pixels of another depth are widened.
    QImage image;
    const int depth = m_bmHeader.bmBitsPixel;
    // A size outside the limits or an unknown depth leaves the image null, yet the base class
    // still stores the size below.
    if (width > 0 && height > 0 && width <= kMaxWidth && height <= kMaxHeight && IsKnownDepth(depth)) {
        std::vector<uint8_t> scratch, wide;
        const uint8_t* pixels = PixelsUpTo(size_t(PixelByteCount(width, height, depth)), scratch);
        if (depth != 32) {
            wide.resize(size_t(width) * size_t(height) * 4);
            ConvertDepth(pixels, depth, width, height, wide.data(), 32);
            pixels = wide.data();
        }
        image = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            uint8_t* line = image.scanLine(y);
            std::memcpy(line, pixels + size_t(y) * size_t(width) * 4, size_t(width) * 4);
            // Format_RGB32 expects 0xFF in the unused fourth byte, while ConvertPixel leaves 0
            // there.
            for (int x = 0; x < width; ++x)
                line[x * 4 + 3] = 0xFF;
        }
    }
    m_bitmap = image;
    CPanelElement::SetSize(width, height);
}

int CPictureElement::PixelByteCount(int width, int height, int depth)
{
    // One-bit rows are padded to whole 16-bit words, so 20 pixels take 4 bytes a row; rows of the
    // other depths have no padding.
    if (depth == 1)
        return (width + 15) / 16 * 2 * height;
    return depth * width / 8 * height;
}

bool CPictureElement::ConvertDepth(const uint8_t* src, int from, int width, int height, uint8_t* dst, int to)
{
    // One bit is accepted as a source but not as a target. The caller must provide width * height
    // * to / 8 bytes at `dst`.
    if (!IsKnownDepth(from) || !IsKnownDepth(to) || to == 1 || width < 0 || height < 0 || width > kMaxWidth ||
        height > kMaxHeight)
        return false;
    const int d = to / 8;
    if (from == 1) {
        // Each bit becomes an 8-bit pixel 0xFF or 0x00, then widens like one.
        const int rowBytes = (width + 15) / 16 * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The highest bit is the leftmost pixel: x = 10 tests mask 0x20 in the row's
                // second byte.
                const uint8_t byte = src[y * rowBytes + x / 8];
                const uint8_t grey = (byte & (0x80 >> (x % 8))) ? 0xFF : 0x00;
                ConvertPixel(&grey, 1, dst + size_t(y * width + x) * size_t(d), d);
            }
        return true;
    }
    const int s = from / 8;
    const int count = width * height;
    if (s == d) {
        std::memcpy(dst, src, size_t(count) * size_t(d));
        return true;
    }
    for (int i = 0; i < count; ++i)
        ConvertPixel(src + size_t(i) * size_t(s), s, dst + size_t(i) * size_t(d), d);
    return true;
}

bool CPictureElement::WriteRecord(RecordWriter& out, const AddressContext&) const
{
    WriteBox(out);
    // These seven bytes follow the four of the box, and ReadRecord picks them by index: depth is
    // byte 4, bitmap width byte 8, bmBits byte 10.
    out.U8(m_bmHeader.bmBitsPixel);
    out.U8(m_bmHeader.bmHeight);
    out.U8(m_bmHeader.bmPlanes);
    out.U8(m_bmHeader.bmType);
    out.U8(m_bmHeader.bmWidth);
    out.U8(m_bmHeader.bmWidthBytes);
    out.U8(m_bmHeader.bmBits);
    // The same count the reader takes: the stored width, the element's height.
    const int count = std::clamp(PixelByteCount(m_bmHeader.bmWidth & 0xFF, m_height & 0xFF,
                                                m_bmHeader.bmBitsPixel & 0xFF), 0, kPixelBytes);
    // If fewer pixels are held than the header calls for, zeros fill the rest, so the reader finds
    // the length it computes.
    const int held = std::min(count, int(m_pixels.size()));
    out.Bytes(reinterpret_cast<const char*>(m_pixels.data()), held);
    out.Fill(count - held);
    return true;
}

bool CPictureElement::ReadRecord(RecordReader& in, const AddressContext&)
{
    const QByteArray head = in.Bytes(kHeadSize);
    if (!in.Ok())
        return false;
    const auto b = [&head](int i) { return int(uchar(head[i])); };
    // The width comes from the bitmap header and the height from the element's box, matching the
    // count WriteRecord uses. The box width, byte 2, is not used.
    const int w = b(8), h = b(3), p = b(4);
    if (w > kMaxWidth || h > kMaxHeight || !IsKnownDepth(p))
        return false;
    // The pixels are claimed before any member changes, so a failed read leaves the element as it
    // was.
    const uint8_t* stored = in.Take(PixelByteCount(w, h, p));
    if (!stored)
        return false;

    SetPos(b(0), b(1));
    m_bmHeader.bmHeight = b(5);
    m_bmHeader.bmPlanes = uint16_t(b(6));
    m_bmHeader.bmType = b(7);
    m_bmHeader.bmWidth = w;
    m_bmHeader.bmBits = b(10);
    const int depth = GetColorDepth();
    // The header takes the converted depth, not the stored one, because SetSize reads m_pixels by
    // it.
    m_bmHeader.bmBitsPixel = uint16_t(depth);
    m_bmHeader.bmWidthBytes = w * depth / 8;
    // Pixels of the display's depth are taken as they are, others converted.
    if (p == depth) {
        m_pixels.assign(stored, stored + PixelByteCount(w, h, p));
    } else {
        m_pixels.resize(size_t(w) * size_t(h) * size_t(depth / 8));
        ConvertDepth(stored, p, w, h, m_pixels.data(), depth);
    }
    // Comes last, since it builds the image from the new header and pixels.
    SetSize(w, h);
    return true;
}

void CPictureElement::Assign(const CPictureElement& s)
{
    m_width = s.m_width;
    m_height = s.m_height;
    m_x = s.m_x;
    m_y = s.m_y;
    // The header a bitmap describes itself with: word-aligned rows, no type
    // or pointer.
    m_bmHeader = BitmapHeader();
    m_bmHeader.bmWidth = s.m_bmHeader.bmWidth;
    m_bmHeader.bmHeight = s.m_bmHeader.bmHeight;
    m_bmHeader.bmPlanes = s.m_bmHeader.bmPlanes;
    m_bmHeader.bmBitsPixel = s.m_bmHeader.bmBitsPixel;
    // Rounds the row up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    m_bmHeader.bmWidthBytes = (s.m_bmHeader.bmWidth * s.m_bmHeader.bmBitsPixel + 15) / 16 * 2;
    m_pixels = s.m_pixels;
    // The size fields were set directly above, without SetSize, so the finished image has to be
    // copied along with the pixels.
    m_bitmap = s.m_bitmap;
}
