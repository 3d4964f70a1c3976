#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

TEST(Gbk, RoundTripsChinese)
{
    const QByteArray bytes = ToGbk(QStringLiteral("画面1"));
    EXPECT_EQ(bytes, QByteArray("\xbb\xad\xc3\xe6" "1"));
    EXPECT_EQ(FromGbk(bytes), QStringLiteral("画面1"));
}

// The helpers keep their converters from text to text: what a text ending
// inside a character leaves behind must not reach the next text.
TEST(Gbk, ConversionDoesNotDependOnTheTextBefore)
{
    const QString loneHigh(QChar(0xD83D));
    const struct {
        QByteArray before, bytes;
    } decodes[] = {
        {"\xbb", "\xad" "A"}, {"a\xbb", "\xc3\xe6"}, {"\xbb\xad", "\xbb"}, {"", "\x80\xff" "b"},
    };
    const struct {
        QString before, text;
    } encodes[] = {
        {loneHigh, QStringLiteral("A")}, {QStringLiteral("x") + loneHigh, QString(QChar(0xDE00))},
        {QStringLiteral("画"), QStringLiteral("面")},
    };
    const auto check = [&] {
        for (const auto& c : decodes) {
            FromGbk(c.before);
            EXPECT_EQ(FromGbk(c.bytes), QStringDecoder("GBK").decode(c.bytes)) << c.bytes.toHex().constData();
        }
        for (const auto& c : encodes) {
            ToGbk(c.before);
            EXPECT_EQ(ToGbk(c.text), QByteArray(QStringEncoder("GBK").encode(c.text))) << c.text.toStdString();
        }
    };
    check();
    // Another thread has converters of its own.
    std::unique_ptr<QThread> thread(QThread::create(check));
    thread->start();
    thread->wait();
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
    EXPECT_EQ(platform::LoadStringGbk(61366), QByteArray("\xbb\xad\xc3\xe6"));
}
