#include "editor/pictureimport.h"

#include "model/cpictureelement.h"

#include <QImageReader>
#include <algorithm>
#include <cstring>

namespace {

// Qt's readers refuse a picture whose 32-bit pixels would take more than
// their allocation limit (128 MB by default: 8000 x 8000 pixels, even at one
// bit a pixel). Pictures are read at up to 512 MB, which is also what the
// squeeze into the panel takes while it scales a picture of that size.
constexpr int kPictureLimitMB = 512;

// The file read as BMP, squeezed to `size` when it is valid; null when it
// cannot be read or exceeds the limit.
QImage ReadBitmap(const QString& path, QSize size = {})
{
    QImageReader reader(path, "bmp");
    if (size.isValid())
        reader.setScaledSize(size);
    // The limit is Qt's only one, shared by every reader: it is raised for
    // this read alone.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(kPictureLimitMB);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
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
