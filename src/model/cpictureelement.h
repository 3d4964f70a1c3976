#pragma once
#include "model/cpanelelement.h"

#include <QImage>
#include <cstdint>
#include <vector>

// Description of a picture's pixels.
struct BitmapHeader {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    uint16_t bmPlanes = 1;
    uint16_t bmBitsPixel = 32; // depth of the pixel bytes
    int bmBits = 0;            // low byte of the stored pixel pointer; used nowhere
};

// A picture (type code 5) of at most 192 x 64 pixels, kept in the display's
// pixel layout and stored raw with the depth it was taken in.
class CPictureElement : public CPanelElement {
public:
    static constexpr int kMaxWidth = 192;
    static constexpr int kMaxHeight = 64;
    static constexpr int kPixelBytes = kMaxWidth * kMaxHeight * 4;
    static constexpr int kHeadSize = 11;
    // The display depth pictures are converted to: the same on every machine,
    // so stored pictures keep one layout.
    static int GetColorDepth() { return 32; }

    CPictureElement();

    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // Rebuilds m_bitmap of that size from m_pixels, then stores the size.
    void SetSize(int width, int height) override;

    // Bytes of a picture of that size and depth as the record stores them:
    // rows of 1-bit pictures are word-aligned, others are not padded.
    static int PixelByteCount(int width, int height, int depth);
    // Converts `width` x `height` pixels of depth `from` at `src` (as many
    // bytes as PixelByteCount gives) into the width x height x to / 8 bytes
    // at `dst`; false for a depth other than 1, 8, 16, 24 or 32 (or a target
    // of 1), or a picture larger than the panel.
    static bool ConvertDepth(const uint8_t* src, int from, int width, int height, uint8_t* dst, int to);

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads one record; false when it is truncated or its size or depth is
    // not one this system makes (wider than 192, higher than 64, a depth other
    // than 1, 8, 16, 24 or 32).
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CPictureElement& target) const { target.Assign(*this); }
    // Size, position, header and pixels of `source`; the bitmap is rebuilt.
    void Assign(const CPictureElement& source);

    // Pixel byte `at`: 0 past the bytes held.
    uint8_t PixelByte(size_t at) const { return at < m_pixels.size() ? m_pixels[at] : 0; }

    BitmapHeader m_bmHeader;
    QImage m_bitmap;
    // The pixel bytes in the layout of m_bmHeader.bmBitsPixel, as many as the
    // picture was filled with; the bytes past them (up to kPixelBytes, as far
    // as a record or a drawing of another size reads) are 0.
    std::vector<uint8_t> m_pixels;

private:
    // The first `count` pixel bytes: m_pixels itself when it holds them, else
    // a copy in `scratch` padded with 0.
    const uint8_t* PixelsUpTo(size_t count, std::vector<uint8_t>& scratch) const;
};
