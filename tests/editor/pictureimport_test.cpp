#include "common/messagerecorder.h"
#include "editor/pictureimport.h"
#include "editorfixture.h"
#include "model/cpictureelement.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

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
// left to the caller. `fileSize` is the whole file's.
QByteArray BmpHeader(int width, int height, int depth, const QByteArray& palette, qint64* fileSize)
{
    const qint64 rowBytes = (qint64(width) * depth + 31) / 32 * 4;
    const int offset = 14 + 40 + int(palette.size());
    *fileSize = offset + rowBytes * height;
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
    for (int y = 0; y < height; ++y) {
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
    const QByteArray good = BmpBytes(7, 5, 24, qRgb(120, 130, 140));
    QRandomGenerator random(4600);
    CPictureElement pic;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        if (round < 60)
            bytes.truncate(round);
        else
            for (int n = 0; n < 4; ++n)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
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

// A run-length (RLE8) bitmap of width x height holding `runs`; palette index 0
// is black and every other index white.
QByteArray Rle8Bmp(int width, int height, const QByteArray& runs)
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        Put32(palette, i == 0 ? 0 : 0xFFFFFF);
    qint64 fileSize = 0;
    QByteArray b = BmpHeader(width, height, 8, palette, &fileSize);
    QByteArray field;
    Put32(field, int(b.size() + runs.size()));
    b.replace(2, 4, field);
    field.clear();
    Put32(field, 1); // BI_RLE8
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
    const QByteArray runs("\x04\x01\x00\x00\x04\x01\x00\x00", 8); // two of three rows
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"1 bit, one row of nine", mono + QByteArray(4, '\0')},
        {"24 bits, the last row short", rgb.left(rgb.size() - 3)},
        {"RLE8, no end of bitmap", Rle8Bmp(4, 3, runs)},
        {"RLE8, a run cut in two", Rle8Bmp(4, 3, runs + "\x04")},
    };
    for (int round = 1; round <= 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            MessageRecorder::Instance().Reset();
            const size_t elements = doc->GetElementList().size();
            EXPECT_EQ(PlacePicture(Write("short.bmp", c.bytes)), nullptr);
            EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"位图载入失败!"});
            EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);
            EXPECT_EQ(doc->GetElementList().size(), elements);
        }

    // Complete files load; the rows a run-length bitmap skips are index 0.
    MessageRecorder::Instance().Reset();
    CPictureElement* pic = PlacePicture(Write("whole.bmp", Rle8Bmp(4, 3, runs + QByteArray("\x00\x01", 2))));
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pic->m_pixels[size_t((y * 4 + x) * 4)], y == 0 ? 0x00 : 0xFF) << x << ", " << y;
    pic = PlacePicture(Write("whole.bmp", mono + QByteArray(4 * 9, '\0')));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetSize(), QSize(20, 9));
}
