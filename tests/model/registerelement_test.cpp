/*
 * Checks how a register element turns a raw value into display text, how that text is edited digit
 * by digit, and how the element is stored, read back and copied. The table-driven formatting and
 * editing tests build each element with Register(), which sets just the mode, digits and decimals.
 * The record tests write an element to bytes, check the size or single bytes at fixed offsets, and
 * mostly read the result back through ReadBack(), which also demands that no byte is left over.
 */
#include "elementtestutil.h"
#include "model/cregisterelement.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

// Register() tests these as bits, so kHex and kSigned must stay separate powers of two; kUnsigned
// is neither bit.
enum Mode { kUnsigned = 0, kHex = 1, kSigned = 2 };

struct FormatCase {
    int mode;
    // The digits count leading zeros and decimals but not the sign or the point: 1234 with 5
    // digits and 2 decimals gives 012.34. With as many decimals as digits an extra 0 stands before
    // the point, so 12 with 4 and 4 gives 0.0012.
    int digits, decimals;
    // The width decides how the raw value is read: 0xFFFF at width 16 is -1 in signed mode.
    int value, width;
    const char* text;
};

CRegisterElement Register(int mode, int digits, int decimals)
{
    CRegisterElement r;
    r.SetHex(mode & kHex);
    r.SetSigned(mode & kSigned);
    r.SetDigits(digits);
    r.SetDecimals(decimals);
    return r;
}

TEST(RegisterFormatValue, DigitsDecimalsSignsAndHex)
{
    const FormatCase cases[] = {
        {kUnsigned, 5, 2, 1234, 16, "012.34"},
        {kUnsigned, 4, 4, 12, 16, "0.0012"},
        {kUnsigned, 3, 0, 123456, 32, "123"}, // cut to the first digits
        {kUnsigned, 5, 0, -1, 32, "42949"},   // unsigned 32-bit
        {kSigned, 5, 0, 0xFFFF, 16, "-00001"},
        {kSigned, 5, 0, 0x7FFF, 16, "+32767"},
        {kSigned, 5, 0, -1, 32, "-00001"},
        {kSigned, 10, 0, int(0x80000000), 32, "-2147483648"},
        {kSigned, 5, 1, 1234, 32, "+0123.4"},
        {kSigned, 3, 0, 5, 8, "+005"}, // any other width keeps "+"
        {kHex, 4, 0, 0x1A, 16, "001A"},
        {kHex, 4, 2, 0x12345, 32, "1234"}, // no point in HEX
        {kHex, 8, 0, -1, 32, "FFFFFFFF"},
    };
    for (const FormatCase& c : cases) {
        CRegisterElement r = Register(c.mode, c.digits, c.decimals);
        r.FormatValue(c.value, c.width);
        EXPECT_EQ(r.GetText(), c.text) << c.value;
    }
}

TEST(RegisterFormatValue, ScalingAndClamping)
{
    CRegisterElement r = Register(kUnsigned, 3, 0);
    r.SetScaling(true);
    r.m_nRawLower = 0;
    r.m_nRawUpper = 1000;
    r.m_nEngLower = 0;
    r.m_nEngUpper = 100;
    // 500 lies halfway between 0 and 1000, so it becomes 50 of 0 to 100, padded to three digits.
    r.FormatValue(500, 16);
    EXPECT_EQ(r.GetText(), "050");

    r.m_nRawUpper = r.m_nRawLower; // empty raw range
    // Equal raw ends leave nothing to divide by. The expected 0 is also the lower engineering end
    // here, so this case does not tell the two apart.
    r.FormatValue(500, 16);
    EXPECT_EQ(r.GetText(), "000");

    CRegisterElement s = Register(kSigned, 5, 0);
    s.SetScaling(true);
    s.m_nRawUpper = 100;
    s.m_nEngUpper = 200;
    s.FormatValue(0xFFF6, 16); // -10 scaled by 2, low 16 bits kept
    EXPECT_EQ(s.GetText(), "-00020");

    CRegisterElement c = Register(kUnsigned, 5, 0);
    // Clamping holds the value to the raw limits without scaling being turned on: 500 becomes 200,
    // and 3 becomes 10.
    c.SetClampToRange(true);
    c.m_nRawLower = 10;
    c.m_nRawUpper = 200;
    c.FormatValue(500, 16);
    EXPECT_EQ(c.GetText(), "00200");
    c.FormatValue(3, 16);
    EXPECT_EQ(c.GetText(), "00010");

    CRegisterElement cs = Register(kSigned, 5, 0);
    cs.SetClampToRange(true);
    cs.m_nRawLower = -50;
    cs.m_nRawUpper = 50;
    cs.FormatValue(0xFF00, 16); // -256 -> the lower end's low 16 bits
    EXPECT_EQ(cs.GetText(), "-00050");
    cs.FormatValue(-1000, 32);
    EXPECT_EQ(cs.GetText(), "-00050");
}

TEST(RegisterFormatValue, EditingLeavesTheTextAlone)
{
    CRegisterElement r;
    r.m_bEditing = 1;
    r.FormatValue(7, 16);
    // This is the text a new element starts with; the test relies on that default, as it sets no
    // text itself.
    EXPECT_EQ(r.GetText(), "12345");
}

// One editing step: start text and cursor, the operation, the text and
// cursor after it.
struct EditCase {
    int mode, digits, decimals;
    const char* text;
    // Counted in characters from the right, the point included, with 0 the last one: in 012.34
    // cursor 1 is the 3, 2 the point and 3 the 2.
    int cursor;
    void (*op)(CRegisterElement&);
    const char* after;
    int cursorAfter;
};

// Plain functions, so that a table row can hold its operation as an ordinary function pointer.
void Left(CRegisterElement& r) { r.MoveCursorLeft(); }
void Right(CRegisterElement& r) { r.MoveCursorRight(); }
void Type7(CRegisterElement& r) { r.TypeDigit('7'); }
void TypeB(CRegisterElement& r) { r.TypeDigit('B'); }
void Clear(CRegisterElement& r) { r.ClearDigits(); }
void Up(CRegisterElement& r) { r.DigitUp(); }
void Down(CRegisterElement& r) { r.DigitDown(); }
void Sign(CRegisterElement& r) { r.ToggleSign(); }

// Typing at cursor 0 pushes the digits left and drops the first, while sign and point keep their
// places: 7 turns 012.34 into 123.47. Further left it overwrites, so 01234 at cursor 2 becomes
// 01734. Up and down wrap within one digit and carry nothing over: 9 goes to 0 in decimal, F to 0
// in HEX.
TEST(RegisterCursor, EditingTable)
{
    const EditCase cases[] = {
        // the cursor skips the point and stops at the leftmost digit
        {kUnsigned, 5, 2, "012.34", 1, Left, "012.34", 3},
        {kUnsigned, 5, 2, "012.34", 5, Left, "012.34", 5},
        {kUnsigned, 5, 0, "01234", 4, Left, "01234", 4},
        {kUnsigned, 4, 4, "0.0012", 3, Left, "0.0012", 3},
        {kUnsigned, 5, 2, "012.34", 3, Right, "012.34", 1},
        {kUnsigned, 5, 2, "012.34", 0, Right, "012.34", 0},
        // typing at the right end shifts the digits in
        {kUnsigned, 5, 2, "012.34", 0, Type7, "123.47", 0},
        {kSigned, 5, 2, "-012.34", 0, Type7, "-123.47", 0},
        {kUnsigned, 4, 4, "0.0012", 0, Type7, "0.0127", 0},
        {kHex, 4, 0, "001A", 0, TypeB, "01AB", 0},
        {kUnsigned, 5, 0, "01234", 2, Type7, "01734", 2},
        {kUnsigned, 5, 0, "", 0, Type7, "", 0},
        {kSigned, 5, 2, "-012.34", 0, Clear, "-000.00", 0},
        {kUnsigned, 5, 2, "012.34", 0, Clear, "000.00", 0},
        {kHex, 4, 0, "0F9A", 1, Up, "0FAA", 1},
        {kHex, 4, 0, "0F9A", 2, Up, "009A", 2},
        {kUnsigned, 4, 0, "0991", 1, Up, "0901", 1},
        {kHex, 4, 0, "0A00", 2, Down, "0900", 2},
        {kHex, 4, 0, "0A00", 0, Down, "0A0F", 0},
        {kUnsigned, 4, 0, "1001", 2, Down, "1901", 2},
        {kSigned, 4, 0, "+0101", 0, Sign, "-0101", 0},
        {kSigned, 4, 0, "-0101", 0, Sign, "+0101", 0},
        {kUnsigned, 4, 0, "0101", 0, Sign, "0101", 0},
    };
    for (const EditCase& c : cases) {
        CRegisterElement r = Register(c.mode, c.digits, c.decimals);
        r.SetText(c.text);
        r.m_nCursor = c.cursor;
        c.op(r);
        EXPECT_EQ(r.GetText(), c.after) << c.text << " cursor " << c.cursor;
        EXPECT_EQ(r.m_nCursor, c.cursorAfter) << c.text;
    }
}

class RegisterRecord : public testing::Test {
protected:
    // Uses EXPECT because gtest's fatal ASSERT macros need a function returning void. A failed
    // read is therefore reported, and the caller goes on with whatever was read.
    CRegisterElement ReadBack(const QByteArray& bytes, const AddressContext& ctx)
    {
        CRegisterElement e;
        RecordReader r(bytes);
        EXPECT_TRUE(e.ReadRecord(r, ctx));
        EXPECT_EQ(r.Left(), 0);
        return e;
    }
    AddressTable table = TestTable();
};

TEST_F(RegisterRecord, OneAndTwoRegistersGive30And38Bytes)
{
    CRegisterElement r;
    // Of the 30 bytes, 5 are the default text, so changing that default changes both sizes. A
    // second register adds 8.
    EXPECT_EQ(Written(r, TableMode(table)).size(), 30);
    r.m_nRegisterCount = 2;
    EXPECT_EQ(Written(r, TableMode(table)).size(), 38);
}

TEST_F(RegisterRecord, NumericAddress300)
{
    CRegisterElement r;
    r.m_strAddress = "300";
    const QByteArray bytes = Written(r, NumericMode(table));
    // 300 is 0x012C, stored high byte first. The third byte is 00 in this form and 01 for the
    // table-bound D300 of the next test.
    EXPECT_EQ(bytes.mid(6, 3), Hex("01 2C 00"));
    EXPECT_EQ(ReadBack(bytes, NumericMode(table)).m_strAddress, "300");
}

TEST_F(RegisterRecord, EveryFieldSurvivesInBothForms)
{
    for (int count : {1, 2}) {
        CRegisterElement r;
        r.m_nRegisterCount = count;
        r.m_nDataWidth = count == 1 ? 16 : 32;
        r.m_strGroup = "D";
        r.m_strElement = "D300";
        r.SetPos(8, 24);
        r.SetSize(40, 16);
        r.m_nUserLevel = 3;
        r.SetDigits(6);
        r.SetDecimals(2);
        r.SetIndent(1);
        r.SetScaling(true);
        r.SetSigned(true);
        r.SetInverse(true);
        r.SetDoubleSize(1);
        r.SetSettable(true);
        r.SetPasswordProtected(true);
        // Above 127, so a signed byte on the way would bring back -56.
        r.m_nStation = 200;
        r.m_nRawUpper = 1000;
        r.m_nRawLower = 10;
        r.m_nEngUpper = 500;
        r.m_nEngLower = 5;
        r.SetText("+0123.45");

        const QByteArray bytes = Written(r, TableMode(table));
        EXPECT_EQ(bytes.mid(6, 3), Hex("01 2C 01"));
        EXPECT_EQ(bytes.mid(11, 1), Hex("3B")); // indent, scaling, signed, inverse, double size
        const CRegisterElement back = ReadBack(bytes, TableMode(table));
        EXPECT_EQ(back.m_nRegisterCount, count);
        EXPECT_EQ(back.m_nDataWidth, r.m_nDataWidth);
        EXPECT_EQ(back.m_strGroup, "D");
        EXPECT_EQ(back.m_strElement, "D300");
        // The type name is never set on the written element; the reader has to pick it by the
        // register count.
        EXPECT_EQ(back.m_strType, platform::LoadStringGbk(count == 1 ? 61299 : 61300));
        EXPECT_EQ(back.GetPos(), QPoint(8, 24));
        EXPECT_EQ(back.GetSize(), QSize(40, 16));
        EXPECT_EQ(back.m_nUserLevel, 3);
        EXPECT_EQ(back.m_nDigits, 6);
        EXPECT_EQ(back.m_nDecimals, 2);
        EXPECT_EQ(back.m_mode, r.m_mode);
        EXPECT_EQ(back.GetIndent(), 1);
        EXPECT_EQ(back.IsDoubleSize(), 1);
        // No colour is set above either: white comes with the inverse setting.
        EXPECT_EQ(back.m_crFore, 0xFFFFFFu);
        EXPECT_EQ(back.m_nStation, 200);
        EXPECT_EQ(back.m_nRawUpper, 1000);
        EXPECT_EQ(back.m_nRawLower, 10);
        EXPECT_EQ(back.m_nEngUpper, 500);
        EXPECT_EQ(back.m_nEngLower, 5);
        EXPECT_EQ(back.GetText(), "+0123.45");
    }
}

TEST_F(RegisterRecord, LongTextsAreCutAndTheLengthMatches)
{
    CRegisterElement r;
    // The text is 85 bytes long. Cutting at 84 would keep half of the last character, so the whole
    // character goes and 83 bytes remain.
    r.SetText(QByteArray(83, '1') + "\xB0\xA1"); // a double-byte character across byte 84
    const QByteArray bytes = Written(r, TableMode(table));
    // Nine bytes, then 14 more up to the length byte, then that byte, the text and a closing zero.
    // This is an ASSERT because the next line indexes into the record.
    ASSERT_EQ(bytes.size(), 9 + 16 + 83);
    EXPECT_EQ(uchar(bytes[9 + 14]), 83);
    EXPECT_EQ(ReadBack(bytes, TableMode(table)).GetText(), QByteArray(83, '1'));

    // A foreign record with a 200-byte text keeps 99 bytes and ends where it says.
    QByteArray foreign = bytes.left(9 + 14);
    // The length must be read as unsigned. ReadBack() also checks that all 200 bytes and the
    // closing zero are consumed, although only 99 are kept; otherwise whatever followed the record
    // would be read from the wrong place.
    foreign += char(200);
    foreign += QByteArray(200, 'x') + '\0';
    EXPECT_EQ(ReadBack(foreign, TableMode(table)).GetText(), QByteArray(99, 'x'));
}

TEST(RegisterElement, CopyCarriesEverythingButAddressTextAndSelection)
{
    CRegisterElement r;
    r.SetInverse(true);
    r.SetClampToRange(true);
    r.m_strAddress = "77";
    r.m_bSelected = 1;
    r.m_nCursor = 2;
    r.SetText("999");
    CRegisterElement copy;
    r.CopyTo(copy);
    EXPECT_EQ(copy.m_mode, r.m_mode);
    EXPECT_EQ(copy.m_crFore, 0xFFFFFFu);
    EXPECT_EQ(copy.m_nCursor, 2);
    EXPECT_EQ(copy.GetText(), "999");
    // "0" rather than "77" shows that the address stays behind, while the cursor and the displayed
    // text come along.
    EXPECT_EQ(copy.m_strAddress, "0");
    EXPECT_EQ(copy.m_bSelected, 0);
}

} // namespace
