/*
 * Checks the rules for the values of global buttons without opening a dialog: which number texts
 * pass, how parameter, step and limit follow data format, width and function, how stored integers
 * are shown and what a new button holds. Much of it is tables of cases run through a loop, with
 * the case's inputs printed on a failure. The conversion and range cases start from a Values that
 * carries texts and numbers made from the same strings, and compare the Values returned. No state
 * is shared between tests, but within the tests of a single button later checks rely on earlier
 * calls.
 */
#include "settings/globalbuttonrules.h"

#include <gtest/gtest.h>

using namespace globalbuttons;
using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;

namespace {

// Pairs three texts with their numbers in `format`, so a case spells just the texts. Nothing is
// range-checked here, which lets the range cases hand in "70000" for a 16-bit value.
Values Texts(const char* parameter, const char* step, const char* limit, int format)
{
    Values v;
    v.parameterText = parameter;
    v.stepText = step;
    v.limitText = limit;
    v.parameter = platform::StoredNumber(parameter, platform::NumberFormat(format));
    v.step = platform::StoredNumber(step, platform::NumberFormat(format));
    v.limit = platform::StoredNumber(limit, platform::NumberFormat(format));
    return v;
}

} // namespace

TEST(GlobalButtonRules, ValueTextsByFormatAndKind)
{
    // `value` is the answer expected of CheckValueText and `step` that of CheckStepText for the
    // same text. A text accepted as a step is also accepted as a value in these rows, but not the
    // other way round.
    struct Case {
        const char* text;
        int format, bits;
        bool value, step;
    };
    // Limits are tested on both sides: in 16-bit HEX "FFFF" passes and "10000" is refused, in
    // signed 32-bit "-2147483648" passes and "-2147483649" is refused. An empty text passes as a
    // value but not as a step.
    const Case cases[] = {
        {"FFFF", kHexNumber, 16, true, true},
        {"ffff", kHexNumber, 16, true, true},
        {"10000", kHexNumber, 16, false, false},
        {"FFFFFFFF", kHexNumber, 32, true, true},
        {"100000000", kHexNumber, 32, false, false},
        {"1G", kHexNumber, 32, false, false},
        {"4294967295", kUnsignedNumber, 32, true, true},
        {"4294967296", kUnsignedNumber, 32, false, false},
        {"-1", kUnsignedNumber, 32, false, false},
        {"65536", kUnsignedNumber, 16, false, false},
        {"-32768", kSignedNumber, 16, true, false},
        {"32767", kSignedNumber, 16, true, true},
        {"32768", kSignedNumber, 16, false, false},
        {"2147483647", kSignedNumber, 32, true, true},
        {"-2147483648", kSignedNumber, 32, true, false},
        {"2147483648", kSignedNumber, 32, false, false},
        {"-2147483649", kSignedNumber, 32, false, false},
        {"-", kSignedNumber, 16, true, false}, // a lone minus stands for 0
        {"", kUnsignedNumber, 16, true, false},
        // Zero is no step, however it is written.
        {"0", kUnsignedNumber, 16, true, false},
        {"00", kUnsignedNumber, 16, true, false},
        {"000", kHexNumber, 32, true, false},
        {"-5", kSignedNumber, 16, true, false},
        {"1", 3, 16, false, false}, // a stored format outside 0-2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckValueText(c.text, c.format, c.bits), c.value) << c.text << " format " << c.format;
        EXPECT_EQ(CheckStepText(c.text, c.format, c.bits), c.step) << c.text << " format " << c.format;
    }
    // AcceptedText gives the spelling to keep: HEX letters turn into capitals, while a lone minus
    // stays as typed and is not rewritten as 0.
    EXPECT_EQ(AcceptedText("ff"), "FF");
    EXPECT_EQ(AcceptedText("-"), "-");
}

TEST(GlobalButtonRules, FormatChangeCarriesParameterAndStep)
{
    // `before` is written in format `from`; the three texts and `parameterValue` are what must
    // come out. The number is a signed 32-bit integer, so the unsigned 4294967295 is expected as
    // -1.
    struct Case {
        int from, to, bits, function;
        Values before;
        const char *parameter, *step, *limit;
        qint32 parameterValue;
    };
    // The limit ignores its old text and goes to an end of the new range: the top for an
    // increment, the bottom for the other functions. A negative step has no unsigned form and
    // becomes 1, not 0, because 0 is no valid step. Too large a parameter is cut to the top of the
    // range, so 40000 gives 32767 in signed 16-bit; 16-bit HEX "FFFF" is instead reread as -1.
    const Case cases[] = {
        // A negative single register has no unsigned form.
        {kSignedNumber, kUnsignedNumber, 16, kSetRegister, Texts("-5", "-3", "0", kSignedNumber), "0", "1", "0", 0},
        {kUnsignedNumber, kSignedNumber, 16, kSetRegister, Texts("0", "1", "0", kUnsignedNumber), "0", "1", "-32768",
         0},
        // The bits of a HEX register read as a signed number; the value stays.
        {kHexNumber, kSignedNumber, 16, kSetRegister, Texts("FFFF", "7FFF", "0", kHexNumber), "-1", "32767", "-32768",
         65535},
        {kUnsignedNumber, kSignedNumber, 32, kIncrement, Texts("4294967295", "1", "0", kUnsignedNumber), "2147483647",
         "1", "2147483647", 2147483647},
        {kUnsignedNumber, kSignedNumber, 16, kDecrement, Texts("40000", "2", "0", kUnsignedNumber), "32767", "2",
         "-32768", 32767},
        {kHexNumber, kSignedNumber, 32, kSetRegister, Texts("FFFFFFFF", "A", "0", kHexNumber), "2147483647", "10",
         "-2147483648", 2147483647},
        // Into HEX: one register shows its low 16 bits, a wide one its 32
        // bits with a negative value taken as 0.
        {kSignedNumber, kHexNumber, 16, kIncrement, Texts("-1", "5", "0", kSignedNumber), "FFFF", "5", "FFFF", 65535},
        {kSignedNumber, kHexNumber, 32, kSetRegister, Texts("-1", "5", "0", kSignedNumber), "0", "5", "0", 0},
        {kUnsignedNumber, kHexNumber, 32, kDecrement, Texts("4294967295", "16", "7", kUnsignedNumber), "FFFFFFFF", "10",
         "0", -1},
        {kHexNumber, kUnsignedNumber, 16, kIncrement, Texts("FF", "10", "0", kHexNumber), "255", "16", "65535", 255},
        {kSignedNumber, kUnsignedNumber, 32, kDecrement, Texts("-5", "-7", "-9", kSignedNumber), "0", "1", "0", 0},
        // The same format: only the limit is defaulted.
        {kSignedNumber, kSignedNumber, 16, kDecrement, Texts("-5", "3", "100", kSignedNumber), "-5", "3", "-32768", -5},
    };
    for (const Case& c : cases) {
        const Values v = ConvertFormat(c.before, c.from, platform::NumberFormat(c.to), c.bits, c.function);
        EXPECT_EQ(v.parameterText, c.parameter) << c.before.parameterText.constData() << " to " << c.to;
        EXPECT_EQ(v.stepText, c.step) << c.before.stepText.constData() << " to " << c.to;
        EXPECT_EQ(v.limitText, c.limit) << c.function << " to " << c.to;
        // Checked apart from the text because the two may differ: HEX "FFFF" turned signed shows
        // "-1" but keeps 65535.
        EXPECT_EQ(v.parameter, c.parameterValue) << c.before.parameterText.constData() << " to " << c.to;
    }
}

TEST(GlobalButtonRules, RangeRulePullsIntoTheKindAndDefaultsTheLimit)
{
    struct Case {
        int format, bits, function;
        Values before;
        const char *parameter, *step, *limit;
    };
    // Format and width stay the same here; values outside them are pulled to the nearest end,
    // 40000 to 32767 and -40000 to -32768 in signed 16-bit. In 16-bit HEX "12345" is too large and
    // "1G" is no number, yet both end as "FFFF". The old limit 5 is dropped in each row.
    const Case cases[] = {
        {kSignedNumber, 16, kIncrement, Texts("40000", "70000", "5", kSignedNumber), "32767", "32767", "32767"},
        {kSignedNumber, 16, kDecrement, Texts("-40000", "5", "5", kSignedNumber), "-32768", "5", "-32768"},
        {kSignedNumber, 32, kSetRegister, Texts("-40000", "5", "5", kSignedNumber), "-40000", "5", "-2147483648"},
        {kUnsignedNumber, 16, kIncrement, Texts("70000", "65536", "5", kUnsignedNumber), "65535", "65535", "65535"},
        {kHexNumber, 16, kDecrement, Texts("12345", "1G", "5", kHexNumber), "FFFF", "FFFF", "0"},
        {kHexNumber, 32, kIncrement, Texts("12345", "1", "5", kHexNumber), "12345", "1", "FFFFFFFF"},
        {kUnsignedNumber, 32, kSetRegister, Texts("70000", "1", "5", kUnsignedNumber), "70000", "1", "0"},
    };
    for (const Case& c : cases) {
        const Values v = ApplyRange(c.before, c.format, c.bits, c.function);
        EXPECT_EQ(v.parameterText, c.parameter) << c.before.parameterText.constData();
        EXPECT_EQ(v.stepText, c.step) << c.before.stepText.constData();
        EXPECT_EQ(v.limitText, c.limit) << c.function;
        EXPECT_EQ(v.limit, platform::StoredNumber(c.limit, platform::NumberFormat(c.format)));
    }
}

TEST(GlobalButtonRules, ShownTextsOfStoredValues)
{
    GlobalButton b;
    b.parameter = 65531; // -5 over 16 bits, as a project file gives it back
    b.step = 40000;
    b.limit = 32768;
    b.dataFormat = kSignedNumber;
    Values v;
    // In signed 16-bit the upper half is folded to negatives: 65531 - 65536 = -5 and 32768 - 65536
    // = -32768. Folding the step too would show 40000 as -25536.
    ASSERT_TRUE(FormatValues(b, 16, v));
    EXPECT_EQ(v.parameterText, "-5");
    EXPECT_EQ(v.stepText, "40000"); // the step in full
    EXPECT_EQ(v.limitText, "-32768");
    b.dataFormat = kHexNumber;
    b.parameter = -1;
    ASSERT_TRUE(FormatValues(b, 32, v));
    EXPECT_EQ(v.parameterText, "FFFFFFFF");
    // An unknown format makes FormatValues return false and leave the parameter text alone, so the
    // last check still sees the "FFFFFFFF" of the HEX call before.
    b.dataFormat = 7;
    EXPECT_FALSE(FormatValues(b, 32, v));
    EXPECT_EQ(v.parameterText, "FFFFFFFF");
}

TEST(GlobalButtonRules, NewButtonAndItsChecks)
{
    // The default port counts 0 RS232 and 1 RS485, a button 0 RS485 and 1 COM1.
    const GlobalButton rs232 = NewButton(22, 0);
    EXPECT_EQ(rs232.port, 1);
    EXPECT_EQ(NewButton(22, 1).port, 0);
    EXPECT_EQ(FunctionOf(rs232), kSetCoil);
    EXPECT_EQ(CoilActionOf(rs232), 0);
    EXPECT_EQ(rs232.keyCode, 22);
    EXPECT_EQ(rs232.parameter, 65535);
    EXPECT_EQ(rs232.dataFormat, kUnsignedNumber);
    EXPECT_EQ(rs232.station, 1);

    GlobalButton b = rs232;
    SetFunction(b, kDecrement);
    SetCoilAction(b, 4);
    b.passwordLevel = 2;
    SetPasswordProtected(b, true);
    // Function and coil action sit in separate bits of `flags`: 16 + 128 = 144. Setting one must
    // not disturb the other, and password protection must add nothing here.
    EXPECT_EQ(b.flags, (4 << 2) | (4 << 5));
    EXPECT_TRUE(IsPasswordProtected(b));
    // Taking the protection away also clears the level, here from 2 to 0.
    SetPasswordProtected(b, false);
    EXPECT_EQ(b.passwordLevel, 0);
    EXPECT_EQ(b.flags2, 0);

    struct StationCase {
        int station, coilFlag, function, action;
        bool valid;
    };
    // Station 0 passes for setting a register and for setting a coil with flag 1, unless the
    // action is a toggle. With coil flag 0, or for increment and decrement, it is refused. 255 is
    // the highest station accepted, 256 is refused.
    const StationCase stations[] = {
        {0, 1, kSetCoil, 0, true},    {0, 1, kSetCoil, kToggle, false}, {0, 1, kSetRegister, 0, true},
        {0, 0, kSetCoil, 0, false},   {0, 1, kIncrement, 0, false},     {0, 1, kDecrement, 0, false},
        {256, 1, kSetCoil, 0, false}, {255, 0, kIncrement, 0, true},    {1, -1, kScreenJump, 0, true},
    };
    for (const StationCase& c : stations)
        EXPECT_EQ(IsValidStation(c.station, c.coilFlag, c.function, c.action), c.valid) << c.station << c.function;

    struct CountCase {
        const char* text;
        int width;
        bool next;
        int count;
    };
    // A count of 0 means the text is refused. "2" needs both a 16-bit width and `next`; "1" does
    // without a next address. The match is strict, so " 2" with a blank is refused.
    const CountCase counts[] = {
        {"1", 16, false, 1}, {"2", 16, true, 2}, {"2", 16, false, 0}, {"2", 32, true, 0},
        {"3", 16, true, 0},  {"0", 16, true, 0}, {" 2", 16, true, 0}, {"", 16, true, 0},
    };
    for (const CountCase& c : counts)
        EXPECT_EQ(RegisterCountOf(c.text, c.width, c.next), c.count) << c.text << " " << c.width;
    // Two 16-bit registers hold one 32-bit value, so the count decides which range the texts are
    // checked against.
    EXPECT_EQ(ValueBits(16, "1"), 16);
    EXPECT_EQ(ValueBits(16, "2"), 32);
    EXPECT_EQ(ValueBits(32, "1"), 32);
    EXPECT_EQ(LevelEntryCount(2), 2);
    EXPECT_EQ(LevelEntryCount(0), 0);
}
