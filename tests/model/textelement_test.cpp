/*
 * Checks how CTextElement turns static and dynamic text into record bytes and back, and how its
 * entry list behaves in memory. The record tests build an element, serialise it with Written under
 * a table or numeric address context, compare bytes at fixed offsets, and parse them again through
 * ReadBack. The context used for reading has to fit the bytes, because address form and head
 * length depend on it. The remaining tests need no record and cover entry selection, limits, flags
 * and copying.
 */
#include "elementtestutil.h"
#include "model/ctextelement.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class TextRecord : public testing::Test {
protected:
    // Reads a record the way the project reader does: kind byte first.
    bool ReadBack(const QByteArray& bytes, AddressContext ctx, CTextElement& out)
    {
        RecordReader r(bytes);
        // The kind byte must be consumed before ReadRecord, which starts at the byte after it.
        // Assigning a new element also drops state from an earlier read, so a test can reuse one
        // target.
        out = CTextElement(r.U8() == 1);
        const bool ok = out.ReadRecord(r, ctx);
        // Leftover bytes mean the reader and the record layout disagree on a length, even when
        // ReadRecord reports success.
        EXPECT_EQ(r.Left(), 0);
        return ok;
    }

    CTextElement Dynamic()
    {
        CTextElement t(true);
        t.SetPos(4, 16);
        t.SetSize(64, 16);
        t.m_nStation = 3;
        t.m_nDataWidth = 16;
        t.m_strGroup = "D";
        t.m_strElement = "D100";
        t.SetHexFormat(false);
        t.AddEntry("off", "0");
        // An entry with an empty value stays in memory but is left out of the record, so three
        // entries here become two on reading.
        t.AddEntry("pending", "");
        t.AddEntry("on", "1");
        return t;
    }

    AddressTable table = TestTable();
};

TEST_F(TextRecord, StaticTextGivesTheKnownBytes)
{
    CTextElement t(false);
    t.SetSize(16, 16);
    t.SetText("\xB0\xA1"); // one double-byte character
    const QByteArray bytes = Written(t, TableMode(table));
    // The length byte 02 counts bytes, not characters, and excludes the closing zero. No byte here
    // holds the station, so the 1 expected below does not come from the record.
    EXPECT_EQ(bytes, Hex("00 00 00 10 10 00 00 02 B0 A1 00"));
    CTextElement back;
    ASSERT_TRUE(ReadBack(bytes, TableMode(table), back));
    EXPECT_FALSE(back.IsDynamic());
    EXPECT_EQ(back.GetText(), "\xB0\xA1");
    EXPECT_EQ(back.GetSize(), QSize(16, 16));
    EXPECT_EQ(back.GetStation(), 1);
}

TEST_F(TextRecord, StaticInverseAndDoubleSizeSurvive)
{
    CTextElement t(false);
    t.SetInverse(true);
    t.SetDoubleSize(1);
    t.SetText("abc");
    CTextElement back;
    ASSERT_TRUE(ReadBack(Written(t, NumericMode(table)), NumericMode(table), back));
    EXPECT_TRUE(back.IsInverse());
    // Only the inverse flag was set, so the reader must derive this background colour from it.
    EXPECT_EQ(back.m_crBack, 0x323232u);
    EXPECT_EQ(back.IsDoubleSize(), 1);
}

TEST_F(TextRecord, DynamicTextWritesOnlyValuedEntries)
{
    const QByteArray bytes = Written(Dynamic(), TableMode(table));
    // Byte 11 is the entry count, 2 rather than 3, and byte 12 is the bit number. Entries start at
    // offset 13.
    EXPECT_EQ(bytes.left(13), Hex("01 04 10 40 10 03 10 00 64 01 00 02 00"));
    // Each entry is a two-byte value with the high byte first, a length byte, the text and a zero.
    EXPECT_EQ(bytes.mid(13), Hex("0000 03") + "off" + '\0' + Hex("0001 02") + "on" + '\0');

    CTextElement back;
    ASSERT_TRUE(ReadBack(bytes, TableMode(table), back));
    ASSERT_EQ(back.GetEntryCount(), 2);
    // "on" was entry 2 before writing and moves to 1 because "pending" was skipped.
    EXPECT_EQ(back.GetEntryText(1), "on");
    EXPECT_EQ(back.GetEntryValue(1), "1");
    EXPECT_EQ(back.m_strGroup, "D");
    EXPECT_EQ(back.m_strElement, "D100");
    EXPECT_EQ(back.m_strType, platform::LoadStringGbk(61299));
    EXPECT_EQ(back.GetStation(), 3);
    EXPECT_EQ(back.m_nCurrentEntry, 0);
    EXPECT_FALSE(back.IsHexFormat());
}

TEST_F(TextRecord, DynamicNumericModeAndTheStoredBit)
{
    CTextElement t = Dynamic();
    t.m_nDataWidth = 0;
    t.m_strGroup = "W";
    t.m_strElement = "W1.3";
    t.m_strAddress = "9";
    t.m_nAddressByte2 = 0x22;
    const QByteArray numeric = Written(t, NumericMode(table));
    // Numeric mode takes these bytes from m_strAddress and m_nAddressByte2, not from the element
    // name.
    EXPECT_EQ(numeric.mid(7, 3), Hex("09 22 00"));
    EXPECT_EQ(uchar(numeric[12]), 3); // the bit is written in both modes
    CTextElement back;
    ASSERT_TRUE(ReadBack(numeric, NumericMode(table), back));
    EXPECT_EQ(back.m_strAddress, "9");
    EXPECT_EQ(back.m_nAddressByte2, 0x22);

    ASSERT_TRUE(ReadBack(Written(t, TableMode(table)), TableMode(table), back));
    EXPECT_EQ(back.m_strElement, "W1.3");
    EXPECT_EQ(back.m_strType, platform::LoadStringGbk(61298));
}

TEST_F(TextRecord, VersionFiveHeadHasNoBitByte)
{
    CTextElement t = Dynamic();
    t.m_strGroup = "W";
    t.m_strElement = "W1.0";
    QByteArray bytes = Written(t, TableMode(table));
    // Entries now start at offset 12. A reader expecting the bit byte would swallow the first
    // value byte and misread everything after it.
    bytes.remove(12, 1); // as a version 5 file holds it
    CTextElement back;
    ASSERT_TRUE(ReadBack(bytes, TableMode(table, 5), back));
    EXPECT_EQ(back.m_strElement, "W1.0"); // bit 0
    EXPECT_EQ(back.GetEntryCount(), 2);
}

TEST_F(TextRecord, SignedAndUnsignedValuesReadBack)
{
    CTextElement t = Dynamic();
    t.m_entries.clear();
    t.AddEntry("minus", "-1");
    t.SetSigned(true);
    QByteArray bytes = Written(t, TableMode(table));
    // -1 is stored as its 16-bit pattern FFFF; only the signed flag decides whether it reads back
    // as -1 or 65535.
    EXPECT_EQ(bytes.mid(13, 2), Hex("FF FF"));
    CTextElement back;
    ASSERT_TRUE(ReadBack(bytes, TableMode(table), back));
    EXPECT_EQ(back.GetEntryValue(0), "-1");

    t.SetSigned(false);
    t.SetHexFormat(true);
    ASSERT_TRUE(ReadBack(Written(t, TableMode(table)), TableMode(table), back));
    // The hex flag survives, yet the value text stays decimal.
    EXPECT_EQ(back.GetEntryValue(0), "65535");
    EXPECT_TRUE(back.IsHexFormat());
}

TEST_F(TextRecord, LongEntryTextIsConsumedAndCutOnACharacter)
{
    CTextElement t = Dynamic();
    QByteArray bytes = Written(t, TableMode(table)).left(13);
    bytes[11] = 2;
    // Text is limited to 24 bytes, which would split the double-byte character at bytes 24 and 25,
    // so the cut falls back to 23. The reader must still skip all 27 bytes and the zero to find
    // the second entry.
    const QByteArray longText = QByteArray(23, 'a') + "\xB0\xA1" + "zz"; // 27 bytes
    bytes += Hex("0005") + char(longText.size()) + longText + '\0';
    bytes += Hex("0006 01") + "b" + '\0';
    CTextElement back;
    ASSERT_TRUE(ReadBack(bytes, TableMode(table), back));
    ASSERT_EQ(back.GetEntryCount(), 2);
    EXPECT_EQ(back.GetEntryText(0), QByteArray(23, 'a'));
    EXPECT_EQ(back.GetEntryValue(1), "6");
}

TEST(TextElement, SelectEntryForValue)
{
    CTextElement t(true);
    t.AddEntry("a", "-1");
    t.AddEntry("b", "65535");
    t.AddEntry("c", "");
    t.AddEntry("d", "40000");
    t.AddEntry("e", "7");

    struct Case {
        bool isSigned;
        int value;
        int entry;
    } cases[] = {
        {false, 0xFFFF, 0}, {true, 0xFFFF, 0}, {false, 40000, 3}, {true, 40000, -1},
        {false, 7, 4},      {false, 8, -1},    {true, 7, 4},
    };
    // 0xFFFF matches both "-1" and "65535", and the lower index wins. Read as signed, 40000 is
    // -25536, so entry 3 no longer matches. One element serves all cases, so a miss must reset the
    // index to -1 instead of keeping the previous hit.
    for (const Case& c : cases) {
        t.SetSigned(c.isSigned);
        t.SelectEntryForValue(c.value);
        EXPECT_EQ(t.m_nCurrentEntry, c.entry) << c.value << " signed " << c.isSigned;
    }
    // Without a match the text shown is empty.
    t.SelectEntryForValue(8);
    // GetEntry accepts the -1 left by a miss and yields a blank entry, unlike GetEntryText, which
    // throws for -1.
    EXPECT_EQ(t.GetEntry(t.m_nCurrentEntry).text, "");
    EXPECT_EQ(t.GetEntry(t.m_nCurrentEntry).value, "0");
}

TEST(TextElement, EntryAccessAndFlags)
{
    CTextElement t(true);
    t.AddEntry(QByteArray(30, 'x'), "1");
    EXPECT_EQ(t.GetEntryText(0).size(), 24);
    // The explicit size 5 keeps the embedded zero in the array; the stored text ends before it.
    t.SetEntry(0, QByteArray("ab\0cd", 5), "2");
    EXPECT_EQ(t.GetEntryText(0), "ab");
    EXPECT_THROW(t.SetEntry(1, "x", "1"), std::out_of_range);
    EXPECT_THROW(t.GetEntryText(-1), std::out_of_range);
    EXPECT_THROW(t.GetEntryValue(1), std::out_of_range);

    EXPECT_TRUE(t.IsDynamic());
    EXPECT_TRUE(t.IsHexFormat()); // constructor leaves bits 0-1 at 00
    t.SetHexFormat(false);
    t.SetSigned(true);
    t.SetInverse(true);
    // The sum is 0x39; its lowest bit comes from SetHexFormat(false).
    EXPECT_EQ(t.m_flags, 0x10 | 0x20 | 0x08 | 0x01);
}

TEST(TextElement, CopyCarriesFlagsEntriesAndColours)
{
    CTextElement t(true);
    t.SetInverse(true);
    t.AddEntry("x", "1");
    t.m_strAddress = "5";
    t.m_nAddressByte2 = 3;
    t.m_strGroup = "D";
    CTextElement copy(false);
    t.CopyTo(copy);
    EXPECT_TRUE(copy.IsDynamic());
    EXPECT_EQ(copy.m_crFore, 0xFFFFFFu);
    EXPECT_EQ(copy.GetEntryCount(), 1);
    EXPECT_EQ(copy.m_strGroup, "D");
    // The numeric address is not carried over: "5" and 3 come out as "0" and 0, although the group
    // is copied.
    EXPECT_EQ(copy.m_strAddress, "0");
    EXPECT_EQ(copy.m_nAddressByte2, 0);
}

} // namespace
