/*
 * Pins down the stored record form of the function key and the indicator lamp, along with their
 * defaults, setters and copying. A typical test fills an element, turns it into bytes with
 * Written, compares chosen bytes with hex text, then reads them into a fresh element and compares
 * the fields. The AddressContext picks the address form: table mode looks the element up by group
 * and name and stores address, bit and group index, while numeric mode stores address bytes.
 * Writer and reader need the same mode, because the same byte positions mean different things in
 * the two.
 */
#include "elementtestutil.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <gtest/gtest.h>

namespace {

// A lamp serves as the concrete element; the values are read before any setter runs. The two
// colours matter further on, since inverse display is expected to exchange them.
TEST(PanelElement, NewElementHasTheBaseDefaults)
{
    CIndicatorLampElement e;
    EXPECT_EQ(e.GetStation(), 1);
    EXPECT_EQ(e.m_crFore, 0x323232u);
    EXPECT_EQ(e.m_crBack, 0xFFFFFFu);
    EXPECT_EQ(e.GetPos(), QPoint(0, 0));
    EXPECT_EQ(e.GetSize(), QSize(0, 0));
    EXPECT_EQ(e.m_bSelected, 0);
}

// Owns the device table for the length of a test, because an AddressContext holds a pointer to it
// and not a copy.
class FunctionKeyRecord : public testing::Test {
protected:
    // Reads the bytes into a fresh element. A caller that passes ok gets the result and judges it;
    // without ok a refused record counts as a test failure. The element is returned even when the
    // read was refused.
    CFunctionKeyElement ReadBack(const QByteArray& bytes, AddressContext ctx, bool* ok = nullptr)
    {
        CFunctionKeyElement e;
        RecordReader r(bytes);
        const bool read = e.ReadRecord(r, ctx);
        if (ok)
            *ok = read;
        else
            EXPECT_TRUE(read);
        return e;
    }

    AddressTable table = TestTable();
};

TEST_F(FunctionKeyRecord, DefaultKeyGivesTheKnownBytes)
{
    CFunctionKeyElement key;
    // Set explicitly, so the expected bytes do not hang on the action a new key starts with.
    key.SetCoilAction(0);
    // Compared as hex text so that a mismatch prints readably. Hex drops blanks, so the literals
    // may join without one between them.
    EXPECT_EQ(Written(key, TableMode(table)).toHex(' '),
              Hex("00 00 00 FF 00 FF"
                  "00 01 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 01 01 00 00 00 00 00 00 00")
                  .toHex(' '));
}

// Gives the fields values away from their defaults, so that one lost on the way shows up. The
// negative numbers check sign extension on reading.
TEST_F(FunctionKeyRecord, EveryFieldSurvivesInTableMode)
{
    CFunctionKeyElement key;
    key.SetPos(100, 40);
    key.SetSize(32, 16);
    key.m_strGroup = "W";
    key.m_strElement = "W1.3";
    key.m_nStation = 7;
    key.SetCoilAction(3);
    key.SetFunction(CFunctionKeyElement::kDecrement);
    key.SetHandShape(true);
    key.SetPasswordProtected(true);
    key.SetInverse(true);
    key.SetDoubleSize(1);
    key.SetKey(20);
    key.m_nPasswordLevel = 2;
    key.m_nJumpScreen = 300;
    key.SetDataFormat(2);
    key.m_nParameter = -5;
    key.m_nDataWidth = 32;
    key.m_nRegisterCount = 2;
    // Four different bytes, so a reader using another byte order than the writer would return
    // another number.
    key.m_nStep = 0x01020304;
    key.m_nLimit = -100000;

    const QByteArray bytes = Written(key, TableMode(table));
    ASSERT_EQ(bytes.size(), CFunctionKeyElement::kRecordSize);
    EXPECT_EQ(bytes.mid(0, 6), Hex("64 28 00 01 03 02")); // W1.3: address 1, bit 3, group 2
    // Offsets after the six bytes of position and address are written as 6 + n. 300 is 0x012C,
    // hence 2C before 01.
    EXPECT_EQ(bytes.mid(6 + 7, 2), Hex("2C 01"));         // jump screen 300, LE16
    EXPECT_EQ(bytes.mid(6 + 16, 2), Hex("20 02"));        // width, then register count

    const CFunctionKeyElement back = ReadBack(bytes, TableMode(table));
    EXPECT_EQ(back.GetPos(), QPoint(100, 40));
    EXPECT_EQ(back.GetSize(), QSize(32, 16));
    EXPECT_EQ(back.m_strGroup, "W");
    EXPECT_EQ(back.m_strElement, "W1.3");
    EXPECT_EQ(back.m_strType, platform::LoadStringGbk(61300));
    EXPECT_EQ(back.m_nStation, 7);
    EXPECT_EQ(back.GetCoilAction(), 3);
    EXPECT_EQ(back.GetFunction(), CFunctionKeyElement::kDecrement);
    EXPECT_TRUE(back.IsHandShape());
    EXPECT_FALSE(back.IsInvisible());
    EXPECT_TRUE(back.IsPasswordProtected());
    EXPECT_TRUE(back.IsInverse());
    // The colours were never set by hand: inverse display exchanged the default pair, and reading
    // the flag must do the same.
    EXPECT_EQ(back.m_crFore, 0xFFFFFFu);
    EXPECT_EQ(back.m_crBack, 0x323232u);
    EXPECT_EQ(back.IsDoubleSize(), 1);
    EXPECT_EQ(back.GetKey(), 20);
    EXPECT_EQ(back.m_nPasswordLevel, 2);
    EXPECT_EQ(back.m_nJumpScreen, 300);
    EXPECT_EQ(back.GetDataFormat(), 2);
    EXPECT_EQ(back.m_nParameter, -5);
    EXPECT_EQ(back.m_nDataWidth, 32);
    EXPECT_EQ(back.m_nRegisterCount, 2);
    EXPECT_EQ(back.m_nStep, 0x01020304);
    EXPECT_EQ(back.m_nLimit, -100000);
    // Table mode leaves the numeric address text at its default.
    EXPECT_EQ(back.m_strAddress, "0");
}

TEST_F(FunctionKeyRecord, NumericModeKeepsTheAddressBytes)
{
    CFunctionKeyElement key;
    key.m_strAddress = "12";
    key.m_nAddressByte2 = 0x34;
    key.m_strGroup = "D";
    key.m_strElement = "D0";
    const QByteArray bytes = Written(key, NumericMode(table));
    // Bytes 2 and 3 hold the address: the text "12" is decimal and becomes 0x0C, and the second
    // byte goes in as it is. Group and element names are ignored in this mode.
    EXPECT_EQ(bytes.mid(0, 6), Hex("00 00 0C 34 00 00"));
    const CFunctionKeyElement back = ReadBack(bytes, NumericMode(table));
    EXPECT_EQ(back.m_strAddress, "12");
    EXPECT_EQ(back.m_nAddressByte2, 0x34);
    EXPECT_EQ(back.m_strGroup, ""); // names stay as constructed
}

// The record stores a key in the panel's order, not by its element code. Both directions must undo
// each other for the 24 keys: element code 4 is stored as 0 and element code 0 as 1.
TEST_F(FunctionKeyRecord, KeyCodesMapBetweenElementAndPanelOrder)
{
    for (int code = 0; code < 24; ++code) {
        CFunctionKeyElement key;
        key.SetKey(code);
        const QByteArray bytes = Written(key, TableMode(table));
        EXPECT_EQ(ReadBack(bytes, TableMode(table)).GetKey(), code);
        if (code == 4) {
            EXPECT_EQ(bytes[6 + 5], 0); // ESC
        }
        if (code == 0) {
            EXPECT_EQ(bytes[6 + 5], 1); // '←'
        }
    }
}

// Zero is the fallback in both directions but not the same key: a stored 0 is ESC, whereas element
// code 0 is '←'. An invalid code therefore does not survive as one particular key.
TEST_F(FunctionKeyRecord, KeyCodeOutsideTheKeysBecomesZero)
{
    CFunctionKeyElement key;
    key.SetKey(30);
    QByteArray bytes = Written(key, TableMode(table));
    EXPECT_EQ(bytes[6 + 5], 0);
    bytes[6 + 5] = char(200);
    EXPECT_EQ(ReadBack(bytes, TableMode(table)).GetKey(), 0);
}

TEST_F(FunctionKeyRecord, MissingElementIsStoredAs00FFAndReadBackEmpty)
{
    CFunctionKeyElement key;
    key.m_strGroup = "D";
    key.m_strElement = "gone";
    const QByteArray bytes = Written(key, TableMode(table));
    // Address 0x00FF, bit 0, group 1. Two groups are named "D", at indexes 1 and 3, and the first
    // is the one stored. On reading, no element of group 1 has address 255, so both names come
    // back empty.
    EXPECT_EQ(bytes.mid(2, 4), Hex("00 FF 00 01")); // group index stays valid
    const CFunctionKeyElement back = ReadBack(bytes, TableMode(table));
    EXPECT_EQ(back.m_strGroup, "");
    EXPECT_EQ(back.m_strElement, "");
}

// One byte short of the 32-byte record is enough for ReadRecord to return false.
TEST_F(FunctionKeyRecord, TruncatedRecordIsRefused)
{
    const QByteArray bytes = Written(CFunctionKeyElement(), TableMode(table));
    bool ok = true;
    ReadBack(bytes.left(31), TableMode(table), &ok);
    EXPECT_FALSE(ok);
}

// The function shares one byte with the on/off flags. Setting 2 and two flags gives 0x80 + 0x10 +
// 0x02 = 0x92, so a setter must leave the other bits alone.
TEST(FunctionKeyElement, FlagAccessors)
{
    CFunctionKeyElement key;
    key.SetFunction(2);
    key.SetFunction(5);   // ignored
    key.SetFunction(-1);  // 0xFF as a byte: ignored
    EXPECT_EQ(key.GetFunction(), 2);
    key.SetInvisible(true);
    key.SetInverse(true);
    EXPECT_EQ(key.m_flags, 0x80 | 0x10 | 0x02);
    key.SetInverse(false);
    EXPECT_EQ(key.m_crFore, 0x323232u);
    EXPECT_EQ(key.m_crBack, 0xFFFFFFu);
}

// After CopyTo the flag and the colours disagree: the copy reports inverse yet still has the
// normal foreground. Code that draws a copy by its colours has to allow for that.
TEST(FunctionKeyElement, CopyCarriesTheFlagsButNotColoursOrAddressText)
{
    CFunctionKeyElement key;
    key.SetInverse(true);
    key.m_strAddress = "9";
    key.m_strGroup = "D";
    key.m_nStep = 9;
    key.SetPos(3, 4);
    CFunctionKeyElement copy;
    key.CopyTo(copy);
    EXPECT_TRUE(copy.IsInverse());
    EXPECT_EQ(copy.m_crFore, 0x323232u);
    EXPECT_EQ(copy.m_strAddress, "0");
    EXPECT_EQ(copy.m_strGroup, "D");
    EXPECT_EQ(copy.m_nStep, 9);
    EXPECT_EQ(copy.GetPos(), QPoint(3, 4));
}

// Same arrangement as for the function key, for the lamp's shorter record of eleven bytes.
class LampRecord : public testing::Test {
protected:
    CIndicatorLampElement Lamp()
    {
        CIndicatorLampElement lamp;
        lamp.SetPos(10, 20);
        lamp.SetSize(16, 16);
        lamp.SetLogic(1);
        return lamp;
    }
    AddressTable table = TestTable();
};

// Bytes 0-3 are position and size, 4-7 the address and 8-10 do not depend on the mode. With no
// element chosen, table mode writes address 00FF, bit 0 and group FF.
TEST_F(LampRecord, KnownBytesInBothModes)
{
    CIndicatorLampElement lamp = Lamp();
    EXPECT_EQ(Written(lamp, TableMode(table)), Hex("0A 14 10 10 00 FF 00 FF 06 01 00"));
    lamp.m_strAddress = "5";
    EXPECT_EQ(Written(lamp, NumericMode(table)), Hex("0A 14 10 10 05 00 00 00 06 01 00"));
}

TEST_F(LampRecord, NumericRecordReadsBackAndEndsAfterEleven)
{
    CIndicatorLampElement lamp = Lamp();
    lamp.m_strAddress = "5";
    // The extra byte stands for a following record: the reader must leave it unread, or whatever
    // comes next would be read one byte off.
    const QByteArray bytes = Written(lamp, NumericMode(table)) + "\x01";
    RecordReader r(bytes);
    CIndicatorLampElement back;
    ASSERT_TRUE(back.ReadRecord(r, NumericMode(table)));
    EXPECT_EQ(r.Left(), 1);
    EXPECT_EQ(back.m_strAddress, "5");
    EXPECT_EQ(back.GetPos(), QPoint(10, 20));
    EXPECT_EQ(back.GetSize(), QSize(16, 16));
    EXPECT_EQ(back.GetLogic(), 1);
    EXPECT_EQ(back.GetShape(), 1);
    EXPECT_EQ(back.m_nState, 1);
}

// Group and element must both resolve for the names to return. The last case has group index FF,
// which comes back as the group "ZR-M" with an empty element name.
TEST_F(LampRecord, TableModeRoundTripAndUnresolvedGroup)
{
    struct Case {
        const char* group;
        const char* element;
        const char* head; // bytes 4-7
        const char* backGroup;
    } cases[] = {
        {"W", "W1.3", "00 01 03 02", "W"}, // word.bit group stores the bit
        {"X", "X1", "00 01 00 00", "X"},   // coil group: bit 0
        {"", "", "00 FF 00 FF", "ZR-M"},
    };
    for (const Case& c : cases) {
        CIndicatorLampElement lamp = Lamp();
        lamp.m_strGroup = c.group;
        lamp.m_strElement = c.element;
        // A new lamp has shape 1, so 0 proves that the shape was read and not merely left as
        // constructed.
        lamp.SetShape(0);
        lamp.SetDoubleSize(1);
        lamp.m_nStation = 9;
        const QByteArray bytes = Written(lamp, TableMode(table));
        EXPECT_EQ(bytes.mid(4, 4), Hex(c.head)) << c.element;
        RecordReader r(bytes);
        CIndicatorLampElement back;
        ASSERT_TRUE(back.ReadRecord(r, TableMode(table)));
        EXPECT_EQ(back.m_strGroup, c.backGroup);
        EXPECT_EQ(back.m_strElement, c.element);
        EXPECT_EQ(back.m_strType, platform::ToGbk(QString::fromUtf8("位元件")));
        EXPECT_EQ(back.GetShape(), 0);
        EXPECT_EQ(back.IsDoubleSize(), 1);
        EXPECT_EQ(back.GetStation(), 9);
    }
}

// As with the function key, the names travel with the copy and the numeric address text stays "0".
TEST_F(LampRecord, CopyCarriesTheLampFields)
{
    CIndicatorLampElement lamp = Lamp();
    lamp.m_strGroup = "X";
    lamp.m_strElement = "X1";
    lamp.m_strAddress = "3";
    lamp.SetState(0);
    CIndicatorLampElement copy;
    lamp.CopyTo(copy);
    EXPECT_EQ(copy.m_strElement, "X1");
    EXPECT_EQ(copy.GetLogic(), 1);
    EXPECT_EQ(copy.m_nState, 0);
    EXPECT_EQ(copy.m_strAddress, "0");
    EXPECT_EQ(copy.GetSize(), QSize(16, 16));
}

} // namespace
