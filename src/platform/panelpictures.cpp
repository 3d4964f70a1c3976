#include "platform/panelpictures.h"

#include "platform/fonts.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int kSize = 48;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kShade = qRgb(128, 128, 128);

// Resource ids per key code: normal, inverse, invisible.
const int kKeyPictureIds[kKeyCount][3] = {
    {140, 134, 190}, {139, 133, 191}, {138, 135, 192}, {137, 136, 189}, // ← → ↑ ↓
    {142, 141, 187}, {144, 143, 188}, {146, 145, 186}, {148, 147, 183}, // ESC SET ENT ALM
    {149, 150, 173}, {152, 151, 174}, {154, 153, 175}, {156, 155, 176}, // 0 1 2 3
    {158, 157, 177}, {160, 159, 178}, {162, 161, 179}, {164, 163, 180}, // 4 5 6 7
    {166, 165, 181}, {168, 167, 182}, {170, 169, 184}, {172, 171, 185}, // 8 9 +/- CLR
    {202, 220, 214}, {203, 219, 207}, {205, 218, 215}, {206, 216, 217}, // F1 F2 F3 F4
};

const char* const kKeyLabels[kKeyCount] = {
    nullptr, nullptr, nullptr, nullptr, "ESC", "SET", "ENT", "ALM",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+/-", "CLR", "F1", "F2", "F3", "F4",
};

QImage Blank(QRgb colour)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Painter on `image` that draws crisp black shapes.
void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kBlack));
}

// An arrow pointing right, centred in the picture, turned by `degrees`.
void DrawArrow(QPainter& p, int degrees)
{
    p.save();
    p.translate(kSize / 2.0, kSize / 2.0);
    p.rotate(degrees);
    const QPolygon arrow({QPoint(-14, -3), QPoint(3, -3), QPoint(3, -10), QPoint(15, 0),
                          QPoint(3, 10), QPoint(3, 3), QPoint(-14, 3)});
    p.drawPolygon(arrow);
    p.restore();
}

// The symbol of key `code`, black on white, without the key's rim.
QImage KeySymbol(int code)
{
    QImage image = Blank(kWhite);
    QPainter p(&image);
    Prepare(p);
    static const int kArrowTurn[4] = {180, 0, 270, 90}; // ← → ↑ ↓
    if (code < 4) {
        DrawArrow(p, kArrowTurn[code]);
        return image;
    }
    const QString label = QString::fromLatin1(kKeyLabels[code]);
    const int pixels = label.size() == 1 ? 28 : label.size() == 2 || code == 18 ? 22 : 16; // '+/-' is narrow
    QFont font = PanelFont(QStringLiteral("Arial"), pixels);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(kBlack));
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, label);
    return image;
}

// The rim of a key cap, black on white: a rounded outline with a shade along
// its lower and right inner edge.
QImage KeyRim()
{
    QImage image = Blank(kWhite);
    QPainter p(&image);
    Prepare(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kShade), 2));
    p.drawLine(8, 43, 42, 43);
    p.drawLine(43, 8, 43, 42);
    p.setPen(QPen(QColor(kBlack), 2));
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
    return image;
}

QImage Inverted(QImage image)
{
    image.invertPixels();
    return image;
}

// White dots on black where `shape` is not white, every other pixel.
QImage Dotted(const QImage& shape)
{
    QImage image = Blank(kBlack);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if ((x + y) % 2 == 0 && shape.pixel(x, y) != kWhite)
                image.setPixel(x, y, kWhite);
    return image;
}

// The darker of each pair of pixels of two pictures.
QImage Darkest(QImage a, const QImage& b)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            a.setPixel(x, y, qRgb(std::min(qRed(u), qRed(v)), std::min(qGreen(u), qGreen(v)), std::min(qBlue(u), qBlue(v))));
        }
    return a;
}

// A black pointing hand on white, pointing to the right (where the key sits).
QImage Hand()
{
    QImage image = Blank(kWhite);
    QPainter p(&image);
    Prepare(p);
    p.drawRect(2, 17, 7, 22); // cuff
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kBlack), 2));
    QPainterPath hand;
    hand.moveTo(10, 19);
    hand.lineTo(20, 16);
    hand.lineTo(26, 12); // thumb
    hand.lineTo(30, 12);
    hand.lineTo(30, 16);
    hand.lineTo(43, 16); // index finger
    hand.quadTo(46, 19.5, 43, 23);
    hand.lineTo(31, 23);
    hand.quadTo(34, 26, 31, 29);
    hand.quadTo(33, 32, 30, 35);
    hand.quadTo(31, 38, 28, 39);
    hand.lineTo(10, 39);
    hand.closeSubpath();
    p.drawPath(hand);
    p.setPen(QPen(QColor(kBlack), 1));
    p.drawLine(22, 23, 31, 23); // the curled fingers
    p.drawLine(22, 29, 31, 29);
    p.drawLine(22, 35, 30, 35);
    return image;
}

// A lamp: round or square with rounded corners; a dark lamp is filled black
// with a glint, a lit one white with a black rim around a glowing centre.
QImage Lamp(bool round, bool lit)
{
    QImage image = Blank(kWhite);
    QPainter p(&image);
    Prepare(p);
    const QRectF body(2, 2, 44, 44);
    auto shape = [&](const QRectF& r, qreal radius) {
        if (round)
            p.drawEllipse(r);
        else
            p.drawRoundedRect(r, radius, radius);
    };
    if (lit) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(kBlack), 3));
        shape(body.adjusted(1, 1, -1, -1), 9);
        p.setPen(QPen(QColor(kShade), 1));
        shape(body.adjusted(7, 7, -7, -7), 5);
    } else {
        shape(body, 10);
        p.setBrush(QColor(kWhite));
        p.drawEllipse(QRectF(11, 10, 9, 6));
    }
    return image;
}

QHash<int, QImage> BuildPictures()
{
    QHash<int, QImage> pictures;
    const QImage rim = KeyRim();
    for (int code = 0; code < kKeyCount; ++code) {
        const QImage symbol = KeySymbol(code);
        const QImage normal = Darkest(rim, symbol);
        pictures.insert(kKeyPictureIds[code][kKeyNormal], normal);
        pictures.insert(kKeyPictureIds[code][kKeyInverse], Inverted(normal));
        pictures.insert(kKeyPictureIds[code][kKeyInvisible], Dotted(normal));
    }
    pictures.insert(kHandPicture, Hand());
    pictures.insert(kLampRoundDark, Lamp(true, false));
    pictures.insert(kLampRoundLit, Lamp(true, true));
    pictures.insert(kLampSquareDark, Lamp(false, false));
    pictures.insert(kLampSquareLit, Lamp(false, true));
    return pictures;
}

// For each of `to` target pixels, the range [first, last) of the `from` source
// pixels that fall on it.
std::vector<std::pair<int, int>> SourceRanges(int from, int to)
{
    std::vector<std::pair<int, int>> ranges(size_t(std::max(to, 0)));
    for (int d = 0; d < to; ++d) {
        int first = int((qint64(d) * from + to - 1) / to);
        int last = int((qint64(d + 1) * from + to - 1) / to);
        if (last <= first) { // enlarging: the pixel under the target's left/top edge
            first = int(qint64(d) * from / to);
            last = first + 1;
        }
        ranges[size_t(d)] = {first, std::min(last, from)};
    }
    return ranges;
}

} // namespace

int KeyPictureId(int code, KeyLook look)
{
    if (code < 0 || code >= kKeyCount || look < kKeyNormal || look > kKeyInvisible)
        return -1;
    return kKeyPictureIds[code][look];
}

const QImage& LoadPicture(int id)
{
    static const QHash<int, QImage> pictures = BuildPictures();
    static const QImage none;
    const auto it = pictures.constFind(id);
    return it == pictures.constEnd() ? none : *it;
}

QImage StretchPicture(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const auto columns = SourceRanges(source.width(), width);
    const auto rows = SourceRanges(source.height(), height);
    QImage target(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int r = 255, g = 255, b = 255;
            for (int sy = rows[size_t(y)].first; sy < rows[size_t(y)].second; ++sy) {
                const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
                for (int sx = columns[size_t(x)].first; sx < columns[size_t(x)].second; ++sx) {
                    r = std::min(r, qRed(in[sx]));
                    g = std::min(g, qGreen(in[sx]));
                    b = std::min(b, qBlue(in[sx]));
                }
            }
            out[x] = qRgb(r, g, b);
        }
    }
    return target;
}

} // namespace platform
