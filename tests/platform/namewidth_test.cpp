// The measure of names: the widest of a set is never below any of its names
// as Qt draws them (its glyphs placed on a line, their ink and advance, and
// the room elidedText leaves whole), found without measuring every name, and
// no name is measured twice in a font.
#include "platform/ui/layoutcoverage.h"
#include "platform/ui/namewidth.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using platform::NamesMeasured;
using platform::Tabs;
using platform::WidestName;

namespace {

// The columns `text` inks drawn from the left of an image `room` wide, one
// past the last: by a painter as a widget's style draws a text (a tab as a
// space), or as an edit field lays it out (a tab to the next stop).
int Inked(const QFont& font, const QString& text, int room, Tabs tabs = Tabs::AsSpace)
{
    const QFontMetrics fm(font);
    QImage image(room, fm.height() + 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (tabs == Tabs::AsSpace) {
            painter.drawText(QRect(0, 2, image.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            layout.draw(&painter, QPointF(0, 2));
        }
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = inked; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                inked = x + 1;
    return inked;
}

// What the measure may give a text beyond what it is drawn in: a pixel or
// two where a glyph's ink may be painted into the next whole pixel, and
// more for a face slanted by the font database, whose lean is reckoned for
// every glyph (the windows draw none).
int Spare(const QFont& font)
{
    return font.italic() ? 16 : 2;
}

// The advance of `text` as a widget elides it (a tab as a space), or as an
// edit field lays it out.
double Advance(const QFont& font, const QString& text, Tabs tabs = Tabs::AsSpace)
{
    if (tabs == Tabs::AsSpace)
        return QFontMetricsF(font).horizontalAdvance(QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.horizontalAdvance();
}

// The least whole pixels that hold `text` as Qt draws it: its advance, which
// a widget elides it against, and the columns it inks.
int Drawn(const QFont& font, const QString& text, Tabs tabs = Tabs::AsSpace)
{
    const int advance = int(std::ceil(Advance(font, text, tabs)));
    return std::max(advance, Inked(font, text, advance + 40, tabs));
}

// Whether `text` given `width` is drawn whole: a label, a tab or a box
// elides nothing of it, and a painter inks no column past it.
bool FitsAsPainted(const QFont& font, const QString& text, int width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width) == text &&
           Inked(font, text, width + 40) <= width;
}

// `count` names of 1 to 32 characters drawn from `chars`, the same for
// every run.
QStringList RandomNames(const QString& chars, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int n = 1 + int(random.bounded(32)); n > 0; --n)
            name += chars[int(random.bounded(chars.size()))];
        names << name;
    }
    return names;
}

// `count` orders of the characters of `name`: names whose widths differ by
// their kerning alone.
QStringList Shuffled(QString name, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        std::shuffle(name.begin(), name.end(), random);
        names << name;
    }
    return names;
}

QFont Font(const QString& family, int pixels, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

// The faces a run is for (Liberation and AR PL UMing where it names none).
QString RunFace(const char* variable, const char* otherwise)
{
    const QString face = qEnvironmentVariable(variable);
    return face.isEmpty() ? QString::fromLatin1(otherwise) : face;
}

// The fonts the windows use, in the faces of the run: the application's, the
// run's Latin face (where DejaVu Sans widens "-J", "-Q", "-O", "AA") and
// Chinese face, at the sizes of the windows.
struct NamedFont {
    std::string name;
    QFont font;
};
std::vector<NamedFont> WindowFonts()
{
    const QString latin = RunFace("VX_TEST_LATIN_FACE", "Liberation Sans");
    const QString chinese = RunFace("VX_TEST_CHINESE_FACE", "AR PL UMing CN");
    return {{"the application's", QApplication::font()},
            {"Latin 12 px", Font(latin, 12)},
            {"Latin 13 px", Font(latin, 13)},
            {"Latin 13 px italic", Font(latin, 13, true)},
            {"Chinese 13 px", Font(chinese, 13)},
            {"AR PL UMing CN 16 px", Font(QStringLiteral("AR PL UMing CN"), 16)}};
}

} // namespace

// Of names that kern, widen, overhang, slant, hold a tab, mix faces or are
// long, alone or after a text shown with them, the widest found holds each
// name as drawn, and exceeds the widest drawn by no more than a slant's
// lean, whatever the font measured before.
TEST(NameWidth, TheWidestHoldsEveryNameAsDrawn)
{
    QString chars = QString::fromUtf8("频率设定温度压力上限一号冷却水泵站运行参数（）：，、αβДЖ\t");
    for (char c = ' '; c <= '~'; ++c)
        chars += QLatin1Char(c);
    const QStringList special = {QStringLiteral("AVAVAVAV"), QStringLiteral("To To To"), QStringLiteral("ffffffff"),
                                 QStringLiteral("f\\f\\f\\"), QStringLiteral("-J-J-J-J-Q-Q-Q-Q-O-O-O-OAAAAAAAA"),
                                 QString::fromUtf8("HR0\t冷却水泵"), QStringLiteral("Coil"), QStringLiteral("AI")};
    const QString prefixes[] = {QString(), QString::fromUtf8("元件名称:"), QStringLiteral("Element-")};
    for (const NamedFont& f : WindowFonts()) {
        SCOPED_TRACE(f.name + " in " + QFontInfo(f.font).family().toStdString());
        for (quint32 seed = 1; seed <= 12; ++seed) {
            const QString& prefix = prefixes[seed % 3];
            const QStringList names = RandomNames(chars, 40, seed) + special + Shuffled(chars.left(30), 20, seed);
            const int widest = WidestName(f.font, names, 0, prefix);
            int drawn = 0;
            for (const QString& name : names) {
                const QString text = QString(prefix + name).replace(QLatin1Char('\t'), QLatin1Char(' '));
                drawn = std::max(drawn, Drawn(f.font, text));
                ASSERT_TRUE(FitsAsPainted(f.font, text, widest)) << "seed " << seed << ": " << text.toStdString();
            }
            EXPECT_LE(widest, drawn + Spare(f.font)) << "seed " << seed;
        }
    }
}

// A character of no script of its own (digits, signs, box drawing, "…",
// "‖", a user-defined character) is drawn in the face and glyphs of the run
// it stands in, beside kana, Bopomofo, full-width letters, Chinese or Latin;
// and a glyph is painted at a fraction of a pixel where the face is drawn so.
// Each name is measured as drawn, in the application's font, bold and at
// the small sizes of the windows.
TEST(NameWidth, ACharacterIsMeasuredInTheRunItStandsIn)
{
    const QString chars = QString::fromUtf8("ㄣㄅゾア惊迻辨号ＺＡ∟┨‖…·－—0123456789-.:/()AVTWfoyJQ ") + QChar(0xE091) +
                          QChar(0xE5E5) + QChar(0x2460);
    const QStringList seen = {QString::fromUtf8("ㄣ∟∟辨"), QString::fromUtf8("ㄣ┨┨ㄣ辨辨"),
                              QChar(0xE091) + QString::fromUtf8("ゾ惊迻"), QString::fromUtf8("‖……Ｚ‖"),
                              QStringLiteral("Tf"), QStringLiteral("Wf"), QStringLiteral("D100.A"),
                              QString::fromUtf8("PT00012-3号冷却水泵出口压力"), QString::fromUtf8("号-J"),
                              QString::fromUtf8("12-ㄅ34")};
    const QString chinese = RunFace("VX_TEST_CHINESE_FACE", "AR PL UMing CN");
    const QString latin = RunFace("VX_TEST_LATIN_FACE", "Liberation Sans");
    std::vector<NamedFont> fonts = {{"the application's", QApplication::font()},
                                    {"Latin 9 px", Font(latin, 9)},
                                    {"Chinese 9 px", Font(chinese, 9)},
                                    {"Chinese 13 px", Font(chinese, 13)},
                                    {"sans 12 px", Font(QStringLiteral("Sans Serif"), 12)}};
    fonts.push_back({"Chinese 9 px bold", Font(chinese, 9)});
    fonts.back().font.setBold(true);
    for (const NamedFont& f : fonts) {
        SCOPED_TRACE(f.name + " in " + QFontInfo(f.font).family().toStdString());
        for (const QString& name : seen + RandomNames(chars, 300, 17)) {
            const int width = platform::NameWidth(f.font, name), drawn = Drawn(f.font, name);
            ASSERT_TRUE(FitsAsPainted(f.font, name, width)) << name.toStdString() << ": " << width;
            EXPECT_LE(width, drawn + Spare(f.font)) << name.toStdString();
        }
    }
}

// A name that widens in its pairs, behind a plainer name of the same
// characters' widths measured first, a name holding a tab as a box draws it
// and as an edit field lays it out, and a text and a name shown as one: each
// is measured as drawn, whatever was measured before.
TEST(NameWidth, ANameIsMeasuredAsDrawnWhateverCameBefore)
{
    const QString pairs = QStringLiteral("-J-Q-O-J-Q-OAA-J-Q-O-J-Q-OAA-JAA");
    const QString plain = QStringLiteral("J--QO-J-Q-O-AAJ-QO-J-Q-O-A-AJ-AA"); // the same characters
    const QString tabbed = QString::fromUtf8("HR0\t保持寄存器");
    for (const NamedFont& f : WindowFonts()) {
        SCOPED_TRACE(f.name);
        EXPECT_GE(WidestName(f.font, {plain}), Drawn(f.font, plain));
        EXPECT_GE(WidestName(f.font, {plain, pairs}), Drawn(f.font, pairs));
        EXPECT_TRUE(FitsAsPainted(f.font, pairs, platform::NameWidth(f.font, pairs)));
        EXPECT_LE(platform::NameWidth(f.font, pairs), Drawn(f.font, pairs) + Spare(f.font));

        // A tab as a space, or to the next stop, the same before and after
        // the other way was measured.
        const int asSpace = Drawn(f.font, tabbed), toStop = Drawn(f.font, tabbed, Tabs::ToStop);
        const int asSpaceWidest = std::max(asSpace, Drawn(f.font, plain));
        for (int twice = 0; twice < 2; ++twice) {
            const int widest = WidestName(f.font, {plain, tabbed}, 0, {}, Tabs::AsSpace);
            EXPECT_GE(widest, asSpaceWidest);
            EXPECT_LE(widest, asSpaceWidest + Spare(f.font));
            const int width = platform::NameWidth(f.font, tabbed, Tabs::ToStop);
            EXPECT_GE(width, toStop);
            EXPECT_LE(width, toStop + Spare(f.font));
        }
        EXPECT_GT(toStop, asSpace);

        // A text ending where a name begins: the pair between them counts.
        const QString prefix = QStringLiteral("Set-");
        const QStringList names = {QStringLiteral("J-Q"), QStringLiteral("Q-O"), QStringLiteral("AAA")};
        const int widest = WidestName(f.font, names, 0, prefix);
        for (const QString& name : names)
            EXPECT_TRUE(FitsAsPainted(f.font, prefix + name, widest)) << name.toStdString();
    }
}

// The hardest names for a bound are those of one width: all Chinese of 19
// and 20 characters, or orders of the same characters. Their widest is exact
// and found measuring few of them.
TEST(NameWidth, TheHardestNamesAreMeasuredFew)
{
    QRandomGenerator random(3);
    QStringList chinese;
    for (int i = 0; i < 4000; ++i) {
        QString name;
        for (int n = 19 + int(random.bounded(2)); n > 0; --n)
            name += QChar(0x4E00 + int(random.bounded(1500)) * 3);
        chinese << name;
    }
    const QStringList orders = Shuffled(QString::fromUtf8("AVJ-Q频率设定温度OTo_7"), 4000, 5);
    const struct {
        const char* name;
        const QStringList& names;
    } sets[] = {{"all Chinese", chinese}, {"orders of the same characters", orders}};
    for (const NamedFont& f : WindowFonts()) {
        // A face of no Latin leaves the dash to the faces of the text around
        // it: those names have no bound.
        const bool latin = QRawFont::fromFont(f.font).supportsCharacter(QLatin1Char('-'));
        for (const auto& set : sets) {
            SCOPED_TRACE(f.name + ", " + set.name);
            const qint64 before = NamesMeasured();
            const int widest = WidestName(f.font, set.names);
            if (latin) {
                EXPECT_LT(NamesMeasured() - before, 1500 + set.names.size() / 10) << "the characters, and few names";
            }
            // Those that may be the widest drawn: a name inks no more than a
            // few pixels past its advance.
            int drawn = 0;
            for (const QString& name : set.names)
                if (Advance(f.font, name) + 4 + Spare(f.font) >= widest)
                    drawn = std::max(drawn, Drawn(f.font, name));
            EXPECT_GE(widest, drawn);
            EXPECT_LE(widest, drawn + Spare(f.font));
        }
    }
}

// Names of pairs a face joins to a ligature ("fi", "ffi") and of pairs
// beside them it draws apart ("ft", "fa", "f."), in words and at random:
// each is measured as drawn. And names whose "f" stands before no letter it
// joins are composed of their characters and pairs, and names of words that
// hold a ligature of the words' stretches: neither is measured whole.
TEST(NameWidth, LigaturePairsAreMeasuredAsDrawnAndOthersComposed)
{
    const QStringList joined =
        QStringLiteral("fi|fl|ff|ffi|ffl|fff|ft|fa|f.|f f|Tf|Buffer|offset|fault|Feed rate|fifty|afflict|leaf.fit")
            .split(QLatin1Char('|')) +
        RandomNames(QStringLiteral("fFilatT. -"), 200, 29);
    // Lower-case names in which each "f" stands before a letter other than
    // "f", "i" and "l".
    const QString letters = QStringLiteral("abcdeghjkmnopqrstuvwxyz");
    QRandomGenerator random(31);
    QStringList apart;
    for (int i = 0; i < 3000; ++i) {
        QString name;
        for (int n = 8 + int(random.bounded(12)); n > 0; --n) {
            if (random.bounded(4) == 0 || (n == 1 && !name.contains(QLatin1Char('f'))))
                name += QLatin1Char('f');
            name += letters[int(random.bounded(letters.size()))];
        }
        apart << name;
    }
    apart.removeDuplicates();
    // Tags of words with ligatures, each a name of its own.
    const QStringList words = QStringLiteral("flow|Fill|offset|field|buffer|efficiency|Overflow|difference")
                                  .split(QLatin1Char('|'));
    QStringList tagged;
    for (int i = 0; i < 4000; ++i)
        tagged << words[i % words.size()] + QLatin1Char(i % 3 ? '_' : ' ') + QString::number(i) +
                      (i % 5 ? QString() : QStringLiteral(" fine"));
    const auto charsOf = [](const QStringList& names) {
        QSet<QChar> chars;
        for (const QString& name : names)
            for (const QChar c : name)
                chars.insert(c);
        return qsizetype(chars.size());
    };
    for (const NamedFont& f : WindowFonts()) {
        SCOPED_TRACE(f.name + " in " + QFontInfo(f.font).family().toStdString());
        const int widest = WidestName(f.font, joined);
        int widestDrawn = 0;
        for (const QString& name : joined) {
            const int width = platform::NameWidth(f.font, name), drawn = Drawn(f.font, name);
            widestDrawn = std::max(widestDrawn, drawn);
            ASSERT_TRUE(FitsAsPainted(f.font, name, width)) << name.toStdString() << ": " << width;
            EXPECT_LE(width, drawn + Spare(f.font)) << name.toStdString();
            ASSERT_TRUE(FitsAsPainted(f.font, name, widest)) << name.toStdString();
        }
        EXPECT_LE(widest, widestDrawn + Spare(f.font));

        // A face of no Latin leaves "f" to others.
        if (!QRawFont::fromFont(f.font).supportsCharacter(QLatin1Char('f')))
            continue;
        for (const QStringList& names : {apart, tagged}) {
            const qint64 before = NamesMeasured();
            WidestName(f.font, names);
            const qsizetype chars = charsOf(names);
            EXPECT_LT(NamesMeasured() - before, chars * (chars + 1) + names.size() / 100)
                << "the characters and their pairs, and few names or stretches";
        }
        int widestTag = 0;
        for (qsizetype i = 0; i < tagged.size(); i += 97)
            widestTag = std::max(widestTag, Drawn(f.font, tagged[i]));
        EXPECT_GE(WidestName(f.font, tagged), widestTag);
    }
}

// Each name is measured once in a font: asked again, in any set, the
// widest measures nothing; and the first time, not every name is measured.
TEST(NameWidth, MeasuresANameOnceAndNotEveryName)
{
    QFont font = Font(QStringLiteral("Liberation Sans"), 12);
    const QStringList names = RandomNames(QString::fromUtf8("ABCxyz0123-_冷却水泵站"), 2000, 7);
    const qint64 before = NamesMeasured();
    const int widest = WidestName(font, names);
    const qint64 first = NamesMeasured() - before;
    EXPECT_LT(first, names.size() / 4) << "only the names that may be the widest";
    EXPECT_EQ(WidestName(font, names), widest);
    EXPECT_EQ(WidestName(font, names.mid(1000) + names.mid(0, 1000)), widest);
    EXPECT_TRUE(FitsAsPainted(font, names.front(), platform::NameWidth(font, names.front())));
    const qint64 again = NamesMeasured();
    for (const QString& name : names)
        platform::NameWidth(font, name);
    EXPECT_LE(NamesMeasured() - again, names.size()) << "each at most once";
    const qint64 all = NamesMeasured();
    WidestName(font, names);
    for (const QString& name : names)
        platform::NameWidth(font, name);
    EXPECT_EQ(NamesMeasured(), all);

    // Another font measures for itself.
    font.setPixelSize(20);
    EXPECT_GT(WidestName(font, names), widest);
    EXPECT_GT(NamesMeasured(), all);
}

// A set of names works out its widest once per font and prefix, and keeps it.
TEST(NameWidth, ASetKeepsItsWidestPerFont)
{
    const platform::NameSet set(RandomNames(QString::fromUtf8("ABCxyz0123频率设定"), 500, 11));
    QFont small = Font(QStringLiteral("Liberation Sans"), 11), large = Font(QStringLiteral("Liberation Sans"), 18);
    const int inSmall = set.Widest(small), inLarge = set.Widest(large);
    EXPECT_GT(inLarge, inSmall);
    EXPECT_GT(set.Widest(small, QStringLiteral("Prefix ")), inSmall);
    const qint64 before = NamesMeasured();
    EXPECT_EQ(set.Widest(small), inSmall);
    EXPECT_EQ(set.Widest(large), inLarge);
    EXPECT_EQ(NamesMeasured(), before);
    EXPECT_EQ(platform::NameSet(QStringList()).Widest(small), 0);

    // A set of sets: their names, and the widest of theirs.
    const auto part = [](const QStringList& names) { return std::make_shared<platform::NameSet>(names); };
    const QString wide = QString(40, QChar(0x5BC4));
    const platform::NameSet parts({part({QStringLiteral("A0"), wide}), part({}), part({QStringLiteral("B1")})});
    EXPECT_EQ(parts.Names(), QStringList({QStringLiteral("A0"), wide, QStringLiteral("B1")}));
    EXPECT_EQ(parts.Widest(small), platform::NameWidth(small, wide));
    EXPECT_TRUE(parts.Contains(QStringLiteral("B1")));
    EXPECT_FALSE(parts.Contains(QStringLiteral("B")));
    EXPECT_TRUE(platform::NameSet(std::vector<platform::NameSetPtr>{part({})}).IsEmpty());
}

// A face's layout tables are outside input: cut short or damaged anywhere,
// they are read within their bytes, and a table cut short leaves its glyphs
// in doubt rather than plain.
TEST(NameWidth, DamagedLayoutTablesAreReadWithinTheirBytes)
{
    const QRawFont face = QRawFont::fromFont(Font(RunFace("VX_TEST_LATIN_FACE", "Liberation Sans"), 13));
    const QByteArray gsub = face.fontTable("GSUB"), gpos = face.fontTable("GPOS"), kern = face.fontTable("kern"),
                     gdef = face.fontTable("GDEF");
    ASSERT_FALSE(gpos.isEmpty());
    const platform::LayoutCoverage whole = platform::ReadLayoutCoverage(gsub, gpos, kern, gdef);
    EXPECT_FALSE(whole.unknown);
    EXPECT_FALSE(whole.paired.empty()) << "a Latin face spaces some pairs";
    QRandomGenerator random(9);
    for (int i = 0; i < 200; ++i) {
        const qsizetype cut = random.bounded(gpos.size());
        const platform::LayoutCoverage shorter = platform::ReadLayoutCoverage(gsub, gpos.left(cut), kern, gdef);
        EXPECT_TRUE(shorter.unknown || shorter.paired.size() <= whole.paired.size()) << "cut at " << cut;
        QByteArray damaged = gpos;
        for (int n = 0; n < 8; ++n)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        platform::ReadLayoutCoverage(damaged, damaged, damaged.left(random.bounded(damaged.size())), damaged);
    }
}

namespace {

// A font's tables, big-endian.
struct Be {
    QByteArray bytes;
    Be& U16(int v)
    {
        bytes.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF));
        return *this;
    }
    Be& U32(quint32 v) { return U16(int(v >> 16)).U16(int(v & 0xFFFF)); }
    Be& Tag(const char* tag)
    {
        bytes.append(tag, 4);
        return *this;
    }
    Be& Add(const QByteArray& more)
    {
        bytes += more;
        return *this;
    }
    int Size() const { return int(bytes.size()); }
};

// The glyphs of the made face, in units of an em of 1000, y up: squares
// "a", "b" and "c", and "_", a stroke below the baseline reaching past its
// advance.
struct MadeGlyph {
    char16_t c; // none for the glyph of no character
    int advance;
    int left, bottom, right, top; // its ink, none where left == right
};
constexpr MadeGlyph kMadeGlyphs[] = {{0, 500, 0, 0, 0, 0},
                                     {u'_', 500, 0, -780, 900, -600},
                                     {u'a', 600, 50, 0, 550, 700},
                                     {u'b', 500, 50, 0, 450, 700},
                                     {u'c', 700, 50, 0, 650, 700}};
constexpr int kMadeCount = int(std::size(kMadeGlyphs));
constexpr int kFirstLetter = 2; // "a": the letters are kerned, each pair of them

// The face's kerning: every pair of its letters drawn closer by a fifth of
// an em, and the second widened by 80 units. As a pair that adjusts its
// second glyph is spaced, that glyph begins no pair: of "abc", "bc" is not
// kerned.
QByteArray MadeGpos()
{
    const int letters = kMadeCount - kFirstLetter;
    Be pairs; // PairPosFormat1: header, coverage, a pair set of each letter
    pairs.U16(1).U16(10 + 2 * letters).U16(0x0004).U16(0x0004).U16(letters);
    for (int i = 0; i < letters; ++i)
        pairs.U16(10 + 2 * letters + 4 + 2 * letters + i * (2 + 6 * letters));
    pairs.U16(1).U16(letters);
    for (int g = kFirstLetter; g < kMadeCount; ++g)
        pairs.U16(g);
    for (int first = 0; first < letters; ++first) {
        pairs.U16(letters);
        for (int second = kFirstLetter; second < kMadeCount; ++second)
            pairs.U16(second).U16(-200).U16(80);
    }
    Be gpos;
    gpos.U16(1).U16(0).U16(10).U16(36).U16(50); // where the scripts, features and lookups begin
    // Scripts DFLT and latn, one language system naming the feature kern.
    gpos.U16(2).Tag("DFLT").U16(14).Tag("latn").U16(14);
    gpos.U16(4).U16(0).U16(0).U16(0xFFFF).U16(1).U16(0);
    gpos.U16(1).Tag("kern").U16(8).U16(0).U16(1).U16(0);
    // Its lookup: the pairs.
    gpos.U16(1).U16(4).U16(2).U16(0).U16(1).U16(8).Add(pairs.bytes);
    return gpos.bytes;
}

// The made face's family, loaded once: a TrueType face of the glyphs above
// and no italic of its own.
QString MadeFace()
{
    static const QString family = [] {
        Be glyf, loca, hmtx, cmap;
        for (const MadeGlyph& g : kMadeGlyphs) {
            loca.U32(quint32(glyf.Size()));
            hmtx.U16(g.advance).U16(g.left);
            if (g.left == g.right)
                continue;
            // One contour of four points on the outline, clockwise, each
            // coordinate from the one before.
            glyf.U16(1).U16(g.left).U16(g.bottom).U16(g.right).U16(g.top).U16(3).U16(0);
            glyf.bytes.append(4, char(0x01));
            glyf.U16(g.left).U16(0).U16(g.right - g.left).U16(0);
            glyf.U16(g.bottom).U16(g.top - g.bottom).U16(0).U16(g.bottom - g.top);
            glyf.U16(0);
        }
        loca.U32(quint32(glyf.Size()));
        // Format 4: a segment of each character, and the last of none.
        const int segments = kMadeCount;
        cmap.U16(0).U16(1).U16(3).U16(1).U32(12);
        cmap.U16(4).U16(16 + 8 * segments).U16(0).U16(2 * segments).U16(8).U16(2).U16(2 * segments - 8);
        for (int g = 1; g < kMadeCount; ++g)
            cmap.U16(kMadeGlyphs[g].c);
        cmap.U16(0xFFFF).U16(0);
        for (int g = 1; g < kMadeCount; ++g)
            cmap.U16(kMadeGlyphs[g].c);
        cmap.U16(0xFFFF);
        for (int g = 1; g < kMadeCount; ++g)
            cmap.U16(g - kMadeGlyphs[g].c);
        cmap.U16(1);
        for (int g = 0; g < kMadeCount; ++g)
            cmap.U16(0);
        Be head; // upright; glyphs' offsets of 32 bits
        head.U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5).U16(0x0009).U16(1000).Add(QByteArray(16, '\0'));
        head.U16(0).U16(-780).U16(900).U16(700).U16(0).U16(8).U16(2).U16(1).U16(0);
        Be hhea; // an ascent and a descent of 800
        hhea.U32(0x00010000).U16(800).U16(-800).U16(0).U16(700).U16(0).U16(-400).U16(900).U16(1).U16(0).U16(0);
        hhea.Add(QByteArray(10, '\0')).U16(kMadeCount);
        Be maxp;
        maxp.U32(0x00010000).U16(kMadeCount).U16(4).U16(1).U32(0).U16(2).Add(QByteArray(16, '\0'));
        Be os2; // version 4, regular: neither italic nor oblique
        os2.U16(4).U16(560).U16(400).U16(5).U16(0).Add(QByteArray(32, '\0')).U32(1).U32(0).U32(0).U32(0).Tag("NONE");
        os2.U16(0x0040).U16(u'_').U16(u'c').U16(800).U16(-800).U16(0).U16(800).U16(800).U32(1).U32(0);
        os2.U16(500).U16(700).U16(0).U16(u' ').U16(2);
        Be post; // no glyph names
        post.U32(0x00030000).U32(0).U16(-100).U16(50).Add(QByteArray(20, '\0'));
        // Its names: family, style, full name and PostScript name.
        const std::pair<int, QString> names[] = {{1, QStringLiteral("Made Kerned Face")},
                                                 {2, QStringLiteral("Regular")},
                                                 {4, QStringLiteral("Made Kerned Face")},
                                                 {6, QStringLiteral("MadeKernedFace")}};
        Be name, strings;
        name.U16(0).U16(int(std::size(names))).U16(6 + 12 * int(std::size(names)));
        for (const auto& [id, text] : names) {
            name.U16(3).U16(1).U16(0x409).U16(id).U16(int(2 * text.size())).U16(strings.Size());
            for (const QChar c : text)
                strings.U16(c.unicode());
        }
        name.Add(strings.bytes);
        std::map<QByteArray, QByteArray> tables = {
            {"glyf", glyf.bytes}, {"loca", loca.bytes}, {"hmtx", hmtx.bytes}, {"cmap", cmap.bytes},
            {"head", head.bytes}, {"hhea", hhea.bytes}, {"maxp", maxp.bytes}, {"OS/2", os2.bytes},
            {"post", post.bytes}, {"name", name.bytes}, {"GPOS", MadeGpos()}};
        // The tables in the order of their tags, each of whole words.
        Be font;
        const int count = int(tables.size());
        int search = 1, log = 0; // the largest power of two of the tables, and its log
        for (; search * 2 <= count; search *= 2)
            ++log;
        font.U32(0x00010000).U16(count).U16(16 * search).U16(log).U16(16 * (count - search));
        int at = 12 + 16 * count;
        QByteArray data;
        for (auto& [tag, table] : tables) {
            while (table.size() % 4)
                table.append('\0');
            quint32 sum = 0;
            for (qsizetype i = 0; i < table.size(); i += 4)
                sum += quint32(quint8(table[i])) << 24 | quint32(quint8(table[i + 1])) << 16 |
                       quint32(quint8(table[i + 2])) << 8 | quint8(table[i + 3]);
            font.Tag(tag.constData()).U32(sum).U32(quint32(at)).U32(quint32(table.size()));
            at += int(table.size());
            data += table;
        }
        const int id = QFontDatabase::addApplicationFontFromData(font.bytes + data);
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

// Every text of `from` to `to` characters of `chars`.
QStringList AllNames(const QString& chars, int from, int to)
{
    QStringList names, shorter = {QString()};
    for (int length = 1; length <= to; ++length) {
        QStringList longer;
        for (const QString& name : shorter)
            for (const QChar c : chars)
                longer << name + c;
        if (length >= from)
            names << longer;
        shorter = longer;
    }
    return names;
}

// Each of `names` in `font`, and their widest, measured as painted: never
// narrower than Qt draws it, nor wider than the measure may spare.
void ExpectMeasuredAsPainted(const QFont& font, const QStringList& names)
{
    int drawn = 0;
    for (const QString& name : names) {
        const int width = platform::NameWidth(font, name), asDrawn = Drawn(font, name);
        drawn = std::max(drawn, asDrawn);
        EXPECT_TRUE(FitsAsPainted(font, name, width)) << name.toStdString() << ": " << width << " of " << asDrawn;
        EXPECT_LE(width, asDrawn + Spare(font)) << name.toStdString();
    }
    const int widest = WidestName(font, names);
    EXPECT_GE(widest, drawn);
    EXPECT_LE(widest, drawn + Spare(font));
}

} // namespace

// A face whose kerning widens the second glyph of a pair: a pair so spaced
// begins no other, so that the spacings of three glyphs in a row do not
// add up. Each name is measured as Qt draws it whole.
TEST(NameWidth, APairThatMovesItsSecondGlyphLeavesTheNextUnspaced)
{
    const QString family = MadeFace();
    ASSERT_FALSE(family.isEmpty());
    for (const int pixels : {13, 20}) {
        const QFont font = Font(family, pixels);
        SCOPED_TRACE(std::to_string(pixels) + " px");
        ASSERT_EQ(QFontInfo(font).family(), family);
        ASSERT_EQ(QRawFont::fromFont(font).familyName(), family);
        // The face is kerned, and "bc" not after "ab".
        const auto advance = [&](const char* text) { return Advance(font, QString::fromLatin1(text)); };
        ASSERT_NE(advance("ab"), advance("a") + advance("b"));
        ASSERT_NE(advance("abc"), advance("ab") + advance("bc") - advance("b"));
        ExpectMeasuredAsPainted(font, AllNames(QStringLiteral("abc"), 2, 5));
    }
}

// An italic the font database makes of an upright face is painted slanted,
// and Qt's box of a glyph below the baseline leans it left further than it
// is painted: a low stroke reaching past its advance inks right of its box.
// Each name ending in it, after kerned letters or another stroke, is
// measured as painted.
TEST(NameWidth, ASlantedUprightFaceIsMeasuredAsPainted)
{
    const QString family = MadeFace();
    ASSERT_FALSE(family.isEmpty());
    for (const int pixels : {16, 32}) {
        const QFont font = Font(family, pixels, true);
        SCOPED_TRACE(std::to_string(pixels) + " px");
        ASSERT_EQ(QRawFont::fromFont(font).style(), QFont::StyleItalic);
        ASSERT_LT(Inked(font, QStringLiteral("_"), 100), Inked(Font(family, pixels), QStringLiteral("_"), 100))
            << "the upright slanted";
        // Each begins with a letter: what the stroke inks left of a name's
        // beginning is not counted here.
        QStringList names;
        for (const QString& before : AllNames(QStringLiteral("ab_"), 1, 2))
            if (before.front() != QLatin1Char('_'))
                names << before + QLatin1Char('_');
        ExpectMeasuredAsPainted(font, names);
    }
}
