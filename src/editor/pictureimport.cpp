#include "editor/pictureimport.h"

#include "model/cpictureelement.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Pictures are read while their 32-bit pixels take at most 512 MB (8000 x
// 8000 pixels, even at one bit a pixel), which is also what the squeeze into
// the panel takes while it scales a picture of that size.
constexpr qint64 kPictureLimit = qint64(512) << 20;

constexpr uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;

uint32_t Le(const QByteArray& bytes, int at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

// What the headers of a bitmap file say about its pixels.
struct BitmapLayout {
    int width = 0, height = 0; // the height as drawn, at least 1
    bool topDown = false;      // rows stored from the top
    int bits = 0;
    uint32_t compression = 0;
    int colours = 0;    // palette entries
    qint64 palette = 0; // where they start
    qint64 pixels = 0;  // where the pixel data starts
};

// Reads the headers of `file` into `bmp`; false for a file that is no bitmap
// Qt reads, is beyond the limit, or whose uncompressed pixel data ends before
// its headers say. Every number is checked before it is used in arithmetic.
bool ReadLayout(QFile& file, BitmapLayout& bmp)
{
    const QByteArray head = file.read(14 + 124);
    if (head.size() < 18 || !head.startsWith("BM"))
        return false;
    // The info headers Qt reads as such: OS/2 core and 2, versions 3, 4 and 5.
    const uint32_t infoSize = Le(head, 14, 4);
    if (infoSize != 12 && infoSize != 40 && infoSize != 64 && infoSize != 108 && infoSize != 124)
        return false;
    if (head.size() < qsizetype(14 + infoSize))
        return false;
    const bool core = infoSize == 12; // the OS/2 header: 16-bit sizes, no compression
    const int64_t width = core ? int16_t(Le(head, 18, 2)) : int32_t(Le(head, 18, 4));
    const int64_t height = core ? int16_t(Le(head, 20, 2)) : int32_t(Le(head, 22, 4));
    const uint32_t planes = Le(head, core ? 22 : 26, 2);
    bmp.bits = int(Le(head, core ? 24 : 28, 2));
    bmp.compression = core ? 0 : Le(head, 30, 4);
    bmp.topDown = height < 0;
    const int64_t rows = bmp.topDown ? -height : height;
    if (width < 1 || rows < 1 || width > kPictureLimit / 4 / rows || planes != 1)
        return false;
    bmp.width = int(width);
    bmp.height = int(rows);

    const int bits = bmp.bits;
    const uint32_t c = bmp.compression;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (c != 0 && !(c == kRle8 && bits == 8) && !(c == kRle4 && bits == 4) &&
        !(c == kBitFields && (bits == 16 || bits == 32)))
        return false;
    const uint32_t used = core || bits > 8 ? 0 : Le(head, 46, 4);
    if (used > 256)
        return false; // more colours than 8 bits index
    bmp.colours = bits > 8 ? 0 : used ? int(used) : 1 << bits;

    // The masks and the palette follow the headers; the pixels start at the
    // header's offset, or right after them when it points inside them.
    const qint64 masks = infoSize < 108 && c == kBitFields ? 12 : 0;
    bmp.palette = 14 + qint64(infoSize) + masks;
    const qint64 headers = bmp.palette + qint64(bmp.colours) * (core ? 3 : 4);
    // An offset past the file leaves no pixels; Qt takes one of 2^31 or more
    // as none.
    const qint64 offset = Le(head, 10, 4), fileSize = file.size();
    if (offset >= fileSize || offset > INT32_MAX)
        return false;
    bmp.pixels = std::max(offset, headers);
    if (c == kRle8 || c == kRle4)
        return bmp.pixels < fileSize;
    // Rows of whole 32-bit words; width x bits < 2^32 within the limit.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    return (fileSize - bmp.pixels) / rowBytes >= rows;
}

// Checks and decodes run-length pixel data in one pass: `runs` of a 4- or
// 8-bit bitmap into `image` (Indexed8 of its size, all index 0). Rows end at
// an end of line; the bitmap at an end of bitmap, after its last row's end of
// line, or once its last row is full. A run of one value is cut at the row's
// end, and a jump held inside the bitmap. False when the data ends before
// the bitmap does, or a run of absolute pixels overshoots its row: the run
// would leave unclear where the next run starts.
bool DecodeRuns(const QByteArray& runs, bool rle4, bool topDown, QImage& image)
{
    const int w = image.width(), h = image.height();
    const auto* data = reinterpret_cast<const uint8_t*>(runs.constData());
    const qsizetype size = runs.size();
    const auto pixel = [&](uint8_t byte, int i) { return rle4 ? uint8_t(i % 2 ? byte & 0x0F : byte >> 4) : byte; };
    qsizetype at = 0;
    int x = 0, y = 0;
    while (y < h && !(y == h - 1 && x == w)) {
        if (size - at < 2)
            return false;
        const uint8_t count = data[at], code = data[at + 1];
        at += 2;
        uint8_t* row = image.scanLine(topDown ? y : h - 1 - y);
        if (count != 0) { // `count` pixels of one value (at 4 bits, two in turn)
            const int n = std::min(int(count), w - x);
            for (int i = 0; i < n; ++i)
                row[x + i] = pixel(code, i);
            x += n;
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // a jump right and up
            if (size - at < 2)
                return false;
            x = std::min(x + data[at], w - 1);
            y = std::min(y + data[at + 1], h - 1);
            at += 2;
        } else { // `code` pixels as they are, padded to a word
            const qsizetype bytes = rle4 ? (code + 1) / 2 : code;
            if (code > w - x || size - at < bytes)
                return false;
            for (int i = 0; i < code; ++i)
                row[x + i] = pixel(data[at + (rle4 ? i / 2 : i)], i);
            x += code;
            at += bytes + (bytes & 1);
        }
    }
    return true;
}

// The run-length bitmap of `bmp` as Indexed8 with its palette; null when its
// runs do not decode whole.
QImage ReadRunLength(QFile& file, const BitmapLayout& bmp)
{
    if (!file.seek(bmp.palette))
        return {};
    const QByteArray palette = file.read(qint64(bmp.colours) * 4);
    if (palette.size() != qsizetype(bmp.colours) * 4 || !file.seek(bmp.pixels))
        return {};
    QList<QRgb> colours(bmp.colours);
    for (int i = 0; i < bmp.colours; ++i)
        colours[i] = qRgb(uint8_t(palette[i * 4 + 2]), uint8_t(palette[i * 4 + 1]), uint8_t(palette[i * 4]));
    QImage image(bmp.width, bmp.height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(colours);
    image.fill(0);
    if (!DecodeRuns(file.readAll(), bmp.compression == kRle4, bmp.topDown, image))
        return {};
    return image;
}

// The file read as BMP; null when it is no bitmap, cannot be read whole or
// exceeds the limit.
QImage ReadBitmap(const QString& path)
{
    QFile file(path);
    BitmapLayout bmp;
    if (!file.open(QIODevice::ReadOnly) || !ReadLayout(file, bmp))
        return {};
    if (bmp.compression == kRle8 || bmp.compression == kRle4)
        return ReadRunLength(file, bmp);
    // Rows as they are, which the checks found whole: Qt reads them. Its
    // allocation limit, shared by every reader, is raised for this read.
    if (!file.seek(0))
        return {};
    QImageReader reader(&file, "bmp");
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(kPictureLimit >> 20));
    QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    if (image.size() != QSize(bmp.width, bmp.height))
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
        QImage image = ReadBitmap(path);
        if (!image.isNull()) // squeezed as Qt's reader squeezes to a scaled size
            image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
        if (image.size() == QSize(w, h)) {
            // Format_RGB32 holds 0xFFRRGGBB words: bytes B, G, R, 0xFF in memory.
            for (int y = 0; y < h; ++y)
                std::memcpy(picture.m_pixels.data() + size_t(y) * size_t(w) * 4, image.constScanLine(y), size_t(w) * 4);
            MakeBlackAndWhite32(picture.m_pixels.data(), w * h);
        }
    }
    picture.SetSize(w, h);
}
