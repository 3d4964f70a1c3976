/*
 * Checks the rules behind the value and text cells without any widget: filtering typed text,
 * reading and showing 16-bit values, finding duplicates, and building an element's entries from
 * the cells or from a preset. Most tests run a table of cases in which the mode decides how the
 * same text is taken. Chinese texts are turned into GBK bytes first, because the widths and length
 * limits count those bytes.
 */
#include "model/ctextelement.h"
#include "model/presets.h"
#include "pages/valuetextrules.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace valuetext;

namespace {

QByteArray Gbk(const char* utf8)
{
    return platform::ToGbk(QString::fromUtf8(utf8));
}

TEST(ValueTextRules, CellFilterKeepsOnlyWhatTheModeAllows)
{
    // A refused change gives back the previous text whole instead of dropping the bad character:
    // "-1" typed into an empty hex cell leaves it empty, not "1". Accepted hex digits come out in
    // upper case.
    const struct {
        const char* typed;
        const char* previous;
        int mode;
        const char* kept;
    } cases[] = {
        {"12", "1", kUnsignedMode, "12"}, {"12x", "12", kUnsignedMode, "12"}, {"-", "", kUnsignedMode, ""},
        {"-", "", kSignedMode, "-"},      {"-5", "-", kSignedMode, "-5"},     {"5-", "5", kSignedMode, "5"},
        {"ff", "f", kHexMode, "FF"},      {"FG", "F", kHexMode, "F"},         {"x", "", kHexMode, ""},
        {"-1", "", kHexMode, ""},         {"", "7", kUnsignedMode, ""},       {"3", "", 0, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " mode " << c.mode);
        EXPECT_EQ(FilterValueText(c.typed, c.previous, c.mode), QByteArray(c.kept));
    }
}

TEST(ValueTextRules, CellValuesAreCheckedAndStoredAsTheirNumber)
{
    // Unsigned and hex cells hold 0 to 65535, signed ones -32768 to 32767. The stored form is
    // decimal in all three modes, so hex "FF" is stored as "255", while "1FFFF" (131071) is out of
    // range.
    const struct {
        const char* cell;
        int mode;
        CellValue result;
        const char* stored;
    } cases[] = {
        {"65535", kUnsignedMode, CellValue::Value, "65535"},
        {"65536", kUnsignedMode, CellValue::OutOfRange, ""},
        {"007", kUnsignedMode, CellValue::Value, "7"},
        {"-5", kUnsignedMode, CellValue::OutOfRange, ""},
        {"-5", kSignedMode, CellValue::Value, "-5"},
        {"-32768", kSignedMode, CellValue::Value, "-32768"},
        {"32768", kSignedMode, CellValue::OutOfRange, ""},
        {"-", kSignedMode, CellValue::Incomplete, ""},
        {"FF", kHexMode, CellValue::Value, "255"},
        {"ff", kHexMode, CellValue::Value, "255"},
        {"1FFFF", kHexMode, CellValue::OutOfRange, ""},
        {"G", kHexMode, CellValue::OutOfRange, ""},
        {"", kHexMode, CellValue::Empty, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell << " mode " << c.mode);
        QByteArray stored;
        EXPECT_EQ(ReadCellValue(c.cell, c.mode, &stored), c.result);
        // For the other results the test leaves open what stored holds.
        if (c.result == CellValue::Value || c.result == CellValue::Empty) {
            EXPECT_EQ(stored, QByteArray(c.stored));
        }
    }
}

TEST(ValueTextRules, StoredValuesShowInEachMode)
{
    // Values are taken modulo 65536 and then read as signed or not: 70000 - 65536 = 4464, and
    // 65535 becomes -1 in signed mode.
    const struct {
        const char* stored;
        int mode;
        const char* shown;
    } cases[] = {
        {"255", kHexMode, "FF"},          {"65535", kSignedMode, "-1"}, {"-1", kUnsignedMode, "65535"},
        {"-1", kHexMode, "FFFF"},         {"", kHexMode, ""},           {"70000", kUnsignedMode, "4464"},
        {"32768", kSignedMode, "-32768"}, {"0", kHexMode, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " mode " << c.mode);
        EXPECT_EQ(ShowValue(c.stored, c.mode), QByteArray(c.shown));
    }
}

TEST(ValueTextRules, DuplicatesAreEqualValuesHoweverTyped)
{
    // The earliest pair is reported, so the 5s at 0, 3 and 4 give 0 and 3. Blank cells do not
    // match each other, yet two lone "-" do.
    const struct {
        QList<QByteArray> cells;
        int mode;
        int first; // -1: none
        int second;
    } cases[] = {
        {{"5", "", "1", "5", "5"}, kUnsignedMode, 0, 3},
        {{"10", "010"}, kUnsignedMode, 0, 1},
        {{"A", "0a"}, kHexMode, 0, 1},
        {{"1", "2", "", ""}, kUnsignedMode, -1, -1},
        {{"-", "-"}, kSignedMode, 0, 1},
        {{"", ""}, kSignedMode, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells.join(',').toStdString());
        int i = -1, j = -1;
        EXPECT_EQ(FindDuplicateValue(c.cells, c.mode, &i, &j), c.first >= 0);
        EXPECT_EQ(i, c.first);
        EXPECT_EQ(j, c.second);
    }
    // Rows past the list's last row are not looked at.
    QList<QByteArray> long_(33);
    // Index 32 lies past the 32 rows searched, so its "9" is not paired with the one at index 0.
    long_[0] = long_[32] = "9";
    EXPECT_FALSE(FindDuplicateValue(long_, kUnsignedMode));
}

TEST(ValueTextRules, EntriesOfABitElementAndTheWidth)
{
    CTextElement text(true);
    text.AddEntry(Gbk("动态文本串"), "0");
    // A lone entry gets its partner; the texts come from the list.
    MakeBitEntries(text, "off", "");
    ASSERT_EQ(text.GetEntryCount(), 2);
    EXPECT_EQ(text.GetEntryValue(0), "0");
    EXPECT_EQ(text.GetEntryValue(1), "1");
    EXPECT_EQ(text.GetEntryText(0), "off");

    for (int i = 0; i < 3; ++i)
        text.AddEntry("x", QByteArray::number(i + 5));
    MakeBitEntries(text, "a", "bb");
    ASSERT_EQ(text.GetEntryCount(), 5);
    EXPECT_EQ(text.GetEntryText(1), "bb");
    // Entries past the second are blanked, not removed, so the count stays at 5.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(text.GetEntryText(i), "");
        EXPECT_EQ(text.GetEntryValue(i), "");
    }

    // Each byte of the longest text counts 8: "bb" gives 2 x 8 = 16, six bytes give 48, and double
    // size doubles that to 96.
    EXPECT_EQ(WidthOfEntries(text), 16);
    text.SetEntry(3, Gbk("中文字"), ""); // 6 bytes, the widest
    EXPECT_EQ(WidthOfEntries(text), 48);
    text.SetDoubleSize(1);
    EXPECT_EQ(WidthOfEntries(text), 96);
    CTextElement empty(true);
    EXPECT_EQ(WidthOfEntries(empty), 0);
}

TEST(ValueTextRules, PresetReplacesTheEntriesInTheElementsFormat)
{
    PresetDynText preset;
    preset.count = 3;
    // 0x12345 keeps its low 16 bits, 0x2345 = 9029; 65535 reads as -1 while the element is signed.
    preset.values = {65535, 7, 0x12345};
    preset.texts[0] = Gbk("满");
    preset.texts[1] = QByteArray(30, 'x');
    preset.texts[2] = Gbk("一二三四五六七"); // 14 bytes

    CTextElement text(true);
    text.AddEntry("old", "1");
    // Starting from -1 shows that applying the preset itself makes entry 0 the current one.
    text.SetCurrentEntry(-1);
    text.SetSigned(true);
    ApplyPresetEntries(text, preset);
    ASSERT_EQ(text.GetEntryCount(), 3);
    EXPECT_EQ(text.GetEntryValue(0), "-1");
    EXPECT_EQ(text.GetEntryValue(2), "9029"); // low 16 bits
    // Cut at 24 bytes here and at 12 in double size, where 14 bytes of two-byte characters keep
    // six of the seven.
    EXPECT_EQ(text.GetEntryText(1), QByteArray(24, 'x'));
    EXPECT_EQ(text.m_nCurrentEntry, 0);

    text.SetSigned(false);
    text.SetDoubleSize(1);
    ApplyPresetEntries(text, preset);
    EXPECT_EQ(text.GetEntryValue(0), "65535");
    EXPECT_EQ(text.GetEntryText(1), QByteArray(12, 'x'));
    EXPECT_EQ(text.GetEntryText(2), Gbk("一二三四五六")); // 12 bytes, whole characters

    preset.count = 99; // a damaged count reads no slot past the last
    ApplyPresetEntries(text, preset);
    EXPECT_EQ(text.GetEntryCount(), PresetDynText::kMaxEntries);
}

} // namespace
