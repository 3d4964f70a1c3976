/*
 * Checks the panel's pictures and fonts against exact pixels, ids and metrics. A key's code and
 * look go through KeyPictureId to an id, and LoadPicture turns that id into a 48 by 48 image whose
 * pixels are then sampled; the lamps and the hand are loaded by ids of their own. StretchPicture
 * is tried on an image drawn here with two thin lines, so its result can be worked out by hand.
 * One test saves the pictures on a sheet for viewing, and the font tests compare the fonts asked
 * for with what Qt resolved.
 */
#include "artifacts.h"
#include "platform/fonts.h"
#include "platform/panelpictures.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Adds 0 or 1 per pixel. The whole 32-bit value is compared, alpha included, so an opaque pixel
// matches only an opaque colour such as qRgb makes.
int CountPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(PanelPictures, EveryKeyHasThreeDistinctLooks)
{
    QSet<int> ids;
    for (int code = 0; code < kKeyCount; ++code) {
        for (KeyLook look : {kKeyNormal, kKeyInverse, kKeyInvisible}) {
            const int id = KeyPictureId(code, look);
            ids.insert(id);
            const QImage& picture = LoadPicture(id);
            // A wrong size ends the test here, before the fixed coordinates below are read from a
            // smaller or null image.
            ASSERT_EQ(picture.size(), QSize(48, 48)) << "key " << code << " look " << look;
        }
        const QImage& normal = LoadPicture(KeyPictureId(code, kKeyNormal));
        const QImage& inverse = LoadPicture(KeyPictureId(code, kKeyInverse));
        const QImage& invisible = LoadPicture(KeyPictureId(code, kKeyInvisible));
        // The loaded picture is a const reference, so a copy is inverted. By default invertPixels
        // leaves alpha alone, and the comparison below is of colours.
        QImage flipped = normal;
        flipped.invertPixels();
        EXPECT_EQ(inverse, flipped) << "inverse of key " << code << " is the normal face in white on black";
        // The face is white with a black symbol; the centre row crosses the symbol.
        EXPECT_EQ(normal.pixel(24, 8), kWhite) << code;
        // Counts only the middle 28 columns, 10 to 37, so ink nearer the left or right edge cannot
        // pass for a symbol.
        int symbol = 0;
        for (int x = 10; x < 38; ++x)
            symbol += normal.pixel(x, 24) == kBlack;
        EXPECT_GT(symbol, 0) << "key " << code << " shows its symbol";
        // Invisible: black, with white dots only where the normal face has ink.
        EXPECT_GT(CountPixels(invisible, kBlack), 48 * 48 / 2) << code;
        EXPECT_GT(CountPixels(invisible, kWhite), 20) << "invisible key " << code << " is not blank";
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (invisible.pixel(x, y) == kWhite) {
                    // White may stand only where x + y is even: (24, 24) qualifies, (24, 25) does
                    // not. That allows at most 1152 of the 2304 pixels, and only those where the
                    // normal face is not white.
                    ASSERT_TRUE((x + y) % 2 == 0 && normal.pixel(x, y) != kWhite) << code << " at " << x << "," << y;
                }
    }
    // 24 keys times 3 looks. An id shared by two faces would be stored once and leave the set
    // smaller.
    EXPECT_EQ(ids.size(), 72);
}

TEST(PanelPictures, KeyIdsFollowTheKeyTable)
{
    struct Case { int code; int normal, inverse, invisible; };
    // The ids follow no single formula: the inverse id is 6 below the normal one for code 0, 1
    // below for code 4 and 10 above for code 23.
    const Case cases[] = {
        {0, 140, 134, 190}, {4, 142, 141, 187}, {8, 149, 150, 173},
        {10, 154, 153, 175}, {11, 156, 155, 176}, {12, 158, 157, 177}, // '3' like its neighbours
        {19, 172, 171, 185}, {23, 206, 216, 217},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyPictureId(c.code, kKeyNormal), c.normal) << c.code;
        EXPECT_EQ(KeyPictureId(c.code, kKeyInverse), c.inverse) << c.code;
        EXPECT_EQ(KeyPictureId(c.code, kKeyInvisible), c.invisible) << c.code;
    }
    // Valid codes run from 0 to 23. The codes on either side give -1, which LoadPicture in turn
    // answers with a null image.
    EXPECT_EQ(KeyPictureId(-1, kKeyNormal), -1);
    EXPECT_EQ(KeyPictureId(24, kKeyNormal), -1);
    EXPECT_TRUE(LoadPicture(-1).isNull());
    EXPECT_TRUE(LoadPicture(199).isNull());
}

TEST(PanelPictures, LampsAndHand)
{
    struct Case { int id; QRgb centre; QRgb nearCorner; };
    // The point (6, 6) is 18 * 1.41 = 25.5 pixels from the centre (24, 24), beyond any circle that
    // fits in 48 pixels, so it tells round lamps from square ones.
    const Case cases[] = {
        {kLampRoundDark, kBlack, kWhite},   // (6, 6) lies outside the circle
        {kLampRoundLit, kWhite, kWhite},
        {kLampSquareDark, kBlack, kBlack},  // but inside the rounded square
        {kLampSquareLit, kWhite, kBlack},   // its rim
    };
    for (const Case& c : cases) {
        const QImage& lamp = LoadPicture(c.id);
        ASSERT_EQ(lamp.size(), QSize(48, 48)) << c.id;
        EXPECT_EQ(lamp.pixel(24, 24), c.centre) << c.id;
        EXPECT_EQ(lamp.pixel(6, 6), c.nearCorner) << c.id;
        EXPECT_EQ(lamp.pixel(0, 0), kWhite) << c.id;
    }
    // A lit lamp has a black rim across its middle row.
    EXPECT_EQ(LoadPicture(kLampRoundLit).pixel(3, 24), kBlack);
    // Column 44 mirrors column 3 (47 - 3), so the two checks look at the right rim of one lamp and
    // the left rim of the other.
    EXPECT_EQ(LoadPicture(kLampSquareLit).pixel(44, 24), kBlack);

    const QImage& hand = LoadPicture(kHandPicture);
    ASSERT_EQ(hand.size(), QSize(48, 48));
    EXPECT_EQ(hand.pixel(0, 0), kWhite);
    EXPECT_GT(CountPixels(hand, kBlack), 100);
    EXPECT_GT(CountPixels(hand, kWhite), 48 * 48 / 2);
}

TEST(PanelPictures, StretchKeepsThinBlackLines)
{
    QImage lines(48, 48, QImage::Format_RGB32);
    lines.fill(kWhite);
    for (int i = 0; i < 48; ++i) {
        lines.setPixel(i, 47, kBlack);  // one-pixel line along the bottom
        lines.setPixel(31, i, kBlack); // and down column 31
    }
    // From a slight reduction to a single pixel. Dropping whole rows or columns would lose a
    // one-pixel line at some of these sizes.
    for (QSize size : {QSize(40, 44), QSize(10, 7), QSize(1, 1)}) {
        const QImage small = StretchPicture(lines, size.width(), size.height());
        ASSERT_EQ(small.size(), size);
        EXPECT_EQ(small.pixel(0, size.height() - 1), kBlack) << size.width();
        // Column 31 lands on 31 * 40 / 48 = 25 at width 40, on 6 at width 10 and on 0 at width 1.
        EXPECT_EQ(small.pixel(31 * size.width() / 48, 0), kBlack) << size.width();
        // At 1 by 1 the only pixel holds both lines and has to be black, so there is no white
        // corner to test.
        if (size.width() > 1) {
            EXPECT_EQ(small.pixel(0, 0), kWhite) << size.width();
        }
    }
    // Enlarging repeats every pixel: 48 -> 96 doubles the line.
    const QImage big = StretchPicture(lines, 96, 130);
    EXPECT_EQ(big.pixel(62, 0), kBlack);
    EXPECT_EQ(big.pixel(63, 0), kBlack);
    EXPECT_EQ(big.pixel(61, 0), kWhite);
    EXPECT_EQ(big.pixel(64, 0), kWhite);
    // Row 129 of 130 comes from source row 129 * 48 / 130 = 47, the bottom line.
    EXPECT_EQ(big.pixel(0, 129), kBlack);
    EXPECT_TRUE(StretchPicture(lines, 0, 10).isNull());
    EXPECT_TRUE(StretchPicture(lines, 10, -1).isNull());
}

TEST(PanelPictures, SheetArtifact)
{
    // Every picture on one sheet, three times enlarged: eight keys a row, the
    // normal, inverse and invisible faces of each eight, then the hand and the lamps.
    const int cell = 52;
    // 24 keys make three bands of eight, each three rows high; the tenth row takes the hand and
    // the lamps. A cell is the 48-pixel picture plus 2 on each side.
    QImage sheet(8 * cell, 10 * cell, QImage::Format_RGB32);
    sheet.fill(qRgb(200, 220, 255));
    QPainter p(&sheet);
    // Code 10, for example, goes to column 2 of the second band, whose rows start at 3; the look's
    // numeric value picks the row within the band.
    for (int code = 0; code < kKeyCount; ++code)
        for (KeyLook look : {kKeyNormal, kKeyInverse, kKeyInvisible})
            p.drawImage(code % 8 * cell + 2, (code / 8 * 3 + look) * cell + 2, LoadPicture(KeyPictureId(code, look)));
    int column = 0;
    for (int id : {int(kHandPicture), int(kLampRoundDark), int(kLampRoundLit), int(kLampSquareDark), int(kLampSquareLit)})
        p.drawImage(column++ * cell + 2, 9 * cell + 2, LoadPicture(id));
    p.end();
    // scaled() uses its fast transformation by default, which repeats pixels, so the enlarged
    // faces stay sharp.
    EXPECT_FALSE(SaveArtifact(sheet.scaled(sheet.size() * 3), QStringLiteral("panel_pictures")).isEmpty());
}

TEST(Fonts, MapsTheProgramsFontNames)
{
    struct Case { const char* name; const char* face; };
    // Lookup ignores case, the Latin and Chinese names of the Song face lead to the same family,
    // and DejaVu Sans maps to itself.
    const Case cases[] = {
        {"Courier New", "Liberation Mono"}, {"courier new", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"SimSun", "AR PL UMing CN"}, {"simsun", "AR PL UMing CN"}, {"宋体", "AR PL UMing CN"},
        {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MapFontFamily(QString::fromUtf8(c.name)), QString::fromUtf8(c.face)) << c.name;
    EXPECT_TRUE(platform::HasChineseFont());
    // A font made anywhere by the Chinese name gets the Song face.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("AR PL UMing CN"));
    // QFontInfo reports the family that was matched, not the one requested, so this sees the
    // substitution at work on a plain QFont.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("SimSun"))).family(), QStringLiteral("AR PL UMing CN"));
}

TEST(Fonts, PanelFontsAreNeverAntialiased)
{
    const QFont glyph = platform::PanelFont(QStringLiteral("宋体"), 16);
    EXPECT_EQ(glyph.pixelSize(), 16);
    EXPECT_TRUE(glyph.styleStrategy() & QFont::NoAntialias);
    // The Song face's 16-pixel strike: ascent 14, descent 2.
    EXPECT_EQ(QFontMetrics(glyph).ascent(), 14);
    EXPECT_EQ(QFontMetrics(glyph).descent(), 2);

    struct Case { int height, width; };
    for (const Case c : {Case{44, 20}, Case{40, 25}, Case{17, 10}, Case{130, 60}}) {
        const QFont cellFont = platform::PanelCellFont(QStringLiteral("Courier New"), c.height, c.width, QFont::Black);
        EXPECT_TRUE(cellFont.styleStrategy() & QFont::NoAntialias);
        const QFontMetrics m(cellFont);
        // The font may fall up to 3 pixels short of the cell but never exceed it: a 44-pixel cell
        // accepts 41 to 44.
        EXPECT_LE(m.height(), c.height) << c.height;
        EXPECT_GE(m.height(), c.height - 3) << c.height;
        EXPECT_NEAR(m.horizontalAdvance(QLatin1Char('0')), c.width, 1) << c.height << " x " << c.width;
        EXPECT_TRUE(QFontInfo(cellFont).bold());
    }
}
