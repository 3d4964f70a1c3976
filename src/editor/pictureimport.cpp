#include "editor/pictureimport.h"

#include "model/cpictureelement.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Pictures are read while their 32-bit pixels take at most 512 MB (8000 x
// 8000 pixels, even at one bit a pixel), which is also what the squeeze into
// the panel takes while it scales a picture of that size.
constexpr qint64 kPictureLimit = qint64(512) << 20;

uint32_t Le(const QByteArray& bytes, int at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

// Whether the bitmap is within the limit and its pixel data runs as far as its
// headers say. Qt's reader stops at the end of a file cut short and keeps the
// rows it did not reach as they were: such a file does not load.
bool PixelDataComplete(QFile& file)
{
    const QByteArray head = file.read(54);
    if (head.size() < 26)
        return false; // not even the info header's size: Qt refuses it
    const qint64 offset = Le(head, 10, 4);
    const uint32_t infoSize = Le(head, 14, 4);
    const bool core = infoSize == 12; // the old header: 16-bit sizes, no compression
    if (!core && head.size() < 54)
        return false;
    const int64_t width = core ? int16_t(Le(head, 18, 2)) : int32_t(Le(head, 18, 4));
    const int64_t height = std::abs(core ? int64_t(int16_t(Le(head, 20, 2))) : int64_t(int32_t(Le(head, 22, 4))));
    const int bits = int(Le(head, core ? 24 : 28, 2));
    if (width <= 0 || height == 0 || width * height * 4 > kPictureLimit || bits > 32)
        return false; // as Qt's reader or the limit would refuse it
    const uint32_t compression = core ? 0 : Le(head, 30, 4);
    const uint32_t colours = core ? 0 : Le(head, 46, 4);
    // The pixels start at the header's offset, and never inside the headers,
    // the masks or the palette, which Qt reads first.
    const qint64 masks = infoSize == 40 && (compression == 3 || compression == 6) ? 4 * (compression == 3 ? 3 : 4) : 0;
    const qint64 palette = bits <= 8 ? qint64(colours ? colours : 1u << bits) * (core ? 3 : 4) : 0;
    const qint64 start = std::max(offset, 14 + qint64(infoSize) + masks + palette);
    if (compression != 1 && compression != 2) // rows as they are
        return file.size() >= start + (width * bits + 31) / 32 * 4 * height;

    // Run-length rows end at an end-of-bitmap, or once the last row ended.
    if (!file.seek(start))
        return false;
    const QByteArray runs = file.readAll();
    qsizetype at = 0;
    const auto take = [&](qsizetype n) { return (at += n) <= runs.size(); };
    for (int64_t y = 0; y < height;) {
        if (!take(2))
            return false;
        const uint8_t count = uint8_t(runs[at - 2]), code = uint8_t(runs[at - 1]);
        if (count != 0)
            continue; // a run of one value
        if (code == 0) {
            ++y; // end of row
        } else if (code == 1) {
            return true; // end of bitmap
        } else if (code == 2) {
            if (!take(2))
                return false;
            y += uint8_t(runs[at - 1]); // a jump
        } else {
            const qsizetype bytes = compression == 1 ? code : (code + 1) / 2;
            if (!take((bytes + 1) & ~qsizetype(1))) // absolute pixels, padded to a word
                return false;
        }
    }
    return true;
}

// The file read as BMP, squeezed to `size` when it is valid; null when it
// cannot be read whole or exceeds the limit.
QImage ReadBitmap(const QString& path, QSize size = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !PixelDataComplete(file) || !file.seek(0))
        return {};
    QImageReader reader(&file, "bmp");
    // Qt's reader fills a picture of the file's size and format in place, and
    // leaves the pixels a run-length bitmap skips as they are: they start as
    // index 0.
    QImage image(reader.size(), reader.imageFormat());
    if (image.isNull())
        return {};
    image.fill(0);
    if (size.isValid())
        reader.setScaledSize(size);
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

QImage LoadBitmapFile(const QString& path)
{
    return ReadBitmap(path);
}

QSize CutToPanel(QSize size)
{
    return QSize(std::min(size.width(), CPictureElement::kMaxWidth),
                 std::min(size.height(), CPictureElement::kMaxHeight));
}

void MakeBlackAndWhite32(uint8_t* pixels, int count)
{
    for (int i = 0; i < count; ++i) {
        uint8_t* p = pixels + size_t(i) * 4;
        // Integer weights: the exact truncation of the weighted sum.
        const int grey = (299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000;
        const uint8_t v = grey >= 100 ? 0xFF : 0x00;
        p[0] = p[1] = p[2] = v;
    }
}

void ImportPicture(CPictureElement& picture, const QString& path, QSize size)
{
    size = CutToPanel(size);
    const int w = std::max(size.width(), 0), h = std::max(size.height(), 0);
    picture.m_pixels.assign(size_t(w) * size_t(h) * 4, 0);
    picture.m_bmHeader = BitmapHeader{0, w, h, w * 4, 1, 32, 0};
    if (w > 0 && h > 0) {
        QImage image = ReadBitmap(path, QSize(w, h));
        if (!image.isNull() && image.size() == QSize(w, h)) {
            // Format_RGB32 holds 0xFFRRGGBB words: bytes B, G, R, 0xFF in memory.
            image = image.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                std::memcpy(picture.m_pixels.data() + size_t(y) * size_t(w) * 4, image.constScanLine(y), size_t(w) * 4);
            MakeBlackAndWhite32(picture.m_pixels.data(), w * h);
        }
    }
    picture.SetSize(w, h);
}
