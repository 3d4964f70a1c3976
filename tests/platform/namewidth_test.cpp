// The measure of names: the widest of a set is the widest of its names as
// the font draws them, found without measuring every name, and no name is
// measured twice in a font.
#include "platform/ui/namewidth.h"

#include <QFontMetrics>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

using platform::NamesMeasured;
using platform::WidestName;

namespace {

// What a name takes drawn whole, measured afresh.
int Drawn(const QFont& font, const QString& name)
{
    const QFontMetrics fm(font);
    return std::max(fm.boundingRect(name).width(), fm.horizontalAdvance(name));
}

// `count` names of 1 to 20 characters drawn from `chars`, the same for
// every run.
QStringList RandomNames(const QString& chars, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int n = 1 + int(random.bounded(20)); n > 0; --n)
            name += chars[int(random.bounded(chars.size()))];
        names << name;
    }
    return names;
}

QFont Font(const char* family, int pixels, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

// `count` orders of the characters of one name of 8 to 20 characters drawn
// from `chars`: names whose widths differ by their kerning alone.
QStringList Shuffled(const QString& chars, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QString name = RandomNames(chars, 1, seed).front() + RandomNames(chars, 1, seed + 1).front();
    QStringList names;
    for (int i = 0; i < count; ++i) {
        std::shuffle(name.begin(), name.end(), random);
        names << name;
    }
    return names;
}

} // namespace

// Of names that kern, overhang, mix faces or are long, the widest found is
// the widest drawn, in the faces and sizes the windows use.
TEST(NameWidth, TheWidestIsTheWidestDrawn)
{
    QString chars = QString::fromUtf8("频率设定温度压力上限一号冷却水泵站运行参数（）：，、αβДЖ");
    for (char c = ' '; c <= '~'; ++c)
        chars += QLatin1Char(c);
    const QStringList kerning = {QStringLiteral("AVAVAVAV"), QStringLiteral("To To To"), QStringLiteral("ffffffff"),
                                 QStringLiteral("f\\f\\f\\"), QStringLiteral("WAWAWAWA")};
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"the application's", QFont()},
        {"Liberation Sans 12 px", Font("Liberation Sans", 12)},
        {"Liberation Sans 13 px italic", Font("Liberation Sans", 13, true)},
        {"AR PL UMing CN 16 px", Font("AR PL UMing CN", 16)},
        {"DejaVu Sans 16 px", Font("DejaVu Sans", 16)},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        for (quint32 seed = 1; seed <= 40; ++seed) {
            const QStringList names = RandomNames(chars, 50, seed) + kerning + Shuffled(chars, 30, seed);
            int widest = 0;
            for (const QString& name : names)
                widest = std::max(widest, Drawn(f.font, name));
            ASSERT_EQ(WidestName(f.font, names), widest) << "seed " << seed;
        }
    }
}

// Each name is measured once in a font: asked again, in any set, the
// widest measures nothing; and the first time, not every name is measured.
TEST(NameWidth, MeasuresANameOnceAndNotEveryName)
{
    QFont font = Font("Liberation Sans", 12);
    const QStringList names = RandomNames(QString::fromUtf8("ABCxyz0123-_冷却水泵站"), 2000, 7);
    const qint64 before = NamesMeasured();
    const int widest = WidestName(font, names);
    const qint64 first = NamesMeasured() - before;
    EXPECT_LT(first, names.size() / 4) << "only the names that may be the widest";
    EXPECT_EQ(WidestName(font, names), widest);
    EXPECT_EQ(WidestName(font, names.mid(1000) + names.mid(0, 1000)), widest);
    EXPECT_EQ(platform::NameWidth(font, names.front()), Drawn(font, names.front()));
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

// A set of names works out its widest once per font and keeps it.
TEST(NameWidth, ASetKeepsItsWidestPerFont)
{
    const platform::NameSet set(RandomNames(QString::fromUtf8("ABCxyz0123频率设定"), 500, 11));
    QFont small = Font("Liberation Sans", 11), large = Font("Liberation Sans", 18);
    const int inSmall = set.Widest(small), inLarge = set.Widest(large);
    EXPECT_GT(inLarge, inSmall);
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
