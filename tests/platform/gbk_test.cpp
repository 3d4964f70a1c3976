#include "platform/gbk.h"
#include "res/stringtable.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Gbk, RoundTripsChinese)
{
    const QByteArray bytes = ToGbk(QStringLiteral("画面1"));
    EXPECT_EQ(bytes, QByteArray("\xbb\xad\xc3\xe6" "1"));
    EXPECT_EQ(FromGbk(bytes), QStringLiteral("画面1"));
}

TEST(Gbk, CutNeverSplitsADoubleByteCharacter)
{
    struct Case { QByteArray text; int max; int expected; };
    const Case cases[] = {
        {"abc", 2, 2},
        {"\xbb\xad\xc3\xe6", 3, 2},
        {"\xbb\xad\xc3\xe6", 4, 4},
        {"a\xbb\xad", 2, 1},
        {"abc", 10, 3},
        {"\xbb", 1, 1}, // a lone lead byte at the end counts as one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkCutLength(c.text, c.max), c.expected) << c.text.toHex().constData() << " max " << c.max;
}

TEST(StringTable, KnownAndUnknownIds)
{
    EXPECT_EQ(res::LoadString(61366), QStringLiteral("画面"));
    EXPECT_TRUE(res::LoadString(1).isEmpty());
    EXPECT_EQ(res::LoadStringGbk(61366), QByteArray("\xbb\xad\xc3\xe6"));
}
