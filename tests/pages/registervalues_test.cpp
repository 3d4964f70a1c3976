/*
 * Checks the calculations behind the register page without building a page: the preview text, the
 * digit limits, the range texts, and the rules that move the limits when sign, format, register
 * count or width changes. Limits are kept in signed 32-bit fields, so an unsigned 4294967295 is
 * stored as -1, and a format and a bit count decide how a stored value is read. The range rules
 * change a RegisterRanges in place and return a mask of the limits they altered. The remaining
 * tests cover register pairs and the limits put on presets.
 */
#include "model/addresstable.h"
#include "model/presets.h"
#include "pages/registervalues.h"

#include <gtest/gtest.h>

using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;

TEST(RegisterText, PreviewOfDigitsDecimalsIndentAndSign)
{
    struct Case {
        int digits, decimals, indent, max;
        bool sign;
        const char* text;
    };
    // Each row feeds IndentOffset into ComposeRegisterText. For "-3.4", two of four digits with
    // indent 1 start at offset 4 - 2 = 2, giving "34", then the point and the minus. Ten digits
    // run to 0, so one decimal gives "123456789.0". When every digit is a decimal, "0." is put in
    // front.
    const Case cases[] = {
        {5, 0, 0, 5, false, "12345"},
        {5, 2, 0, 5, false, "123.45"},
        {3, 3, 0, 5, false, "0.123"},
        {10, 1, 0, 10, false, "123456789.0"},
        {10, 10, 0, 10, false, "0.1234567890"},
        {10, 0, 0, 10, false, "1234567890"},
        {3, 0, 1, 5, false, "345"},
        {3, 0, 1, 10, false, "890"},
        {3, 1, 0, 5, false, "12.3"},
        {2, 1, 1, 4, true, "-3.4"},
        {0, 0, 0, 5, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeRegisterText(c.digits, c.decimals, IndentOffset(c.indent, c.max, c.digits), c.sign), c.text)
            << c.digits << "/" << c.decimals << "/" << c.indent;
    // A character is 8 by 16 pixels, and double size doubles both directions: 4 * 8 = 32 becomes
    // 64, and 16 becomes 32.
    EXPECT_EQ(RegisterTextSize(4, false), QSize(32, 16));
    EXPECT_EQ(RegisterTextSize(4, true), QSize(64, 32));
}

TEST(RegisterText, IndentChangeShiftsTheDigits)
{
    struct Case {
        const char* body;
        int shift;
        bool toLeft;
        const char* text;
    };
    // The shift is the number of unused places, 5 - 3 = 2 or 10 - 3 = 7. Each digit moves by it,
    // up for left indent and down otherwise, modulo ten: "890" less 7 is 1, 2 and, from 0 - 7, 3.
    // The point stays in its place.
    const Case cases[] = {
        {"345", 2, false, "123"},  {"123", 2, true, "345"},     {"890", 7, false, "123"},
        {"12.3", 2, true, "34.5"}, {"0.123", 2, true, "0.345"}, // a leading "0" of "0." stays
        {"1", 9, false, "2"},                                   // below zero wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReindentRegisterText(c.body, c.shift, c.toLeft), c.text) << c.body;
}

TEST(RegisterText, DigitLimitsFollowFormatAndBits)
{
    EXPECT_EQ(DigitMaximum(true, 16), 4);
    EXPECT_EQ(DigitMaximum(true, 32), 8);
    EXPECT_EQ(DigitMaximum(false, 16), 5);
    EXPECT_EQ(DigitMaximum(false, 32), 10);
    struct Case {
        int digits, decimals;
        bool hex;
        int bits, toDigits, toDecimals;
    };
    // On 16 bits, counts above the limit are cut, and decimals are then held to the digits: 8 and
    // 6 become 5 and 5. On 32 bits only a count equal to the 16-bit maximum grows, 5 to 10 or HEX
    // 4 to 8; a smaller count such as 3 is kept.
    const Case cases[] = {
        {10, 3, false, 16, 5, 3}, {8, 6, false, 16, 5, 5}, {5, 2, true, 16, 4, 2}, {5, 5, true, 16, 4, 4},
        {5, 1, false, 32, 10, 1}, {3, 0, false, 32, 3, 0}, {4, 0, true, 32, 8, 0}, {5, 0, true, 32, 5, 0},
    };
    for (const Case& c : cases) {
        // FitDigitsToBits writes its results back into its first two arguments, so it works on
        // copies and the row keeps the values for the messages.
        int d = c.digits, p = c.decimals;
        FitDigitsToBits(d, p, c.hex, c.bits);
        EXPECT_EQ(d, c.toDigits) << c.digits << " " << c.bits;
        EXPECT_EQ(p, c.toDecimals) << c.digits << " " << c.bits;
    }
}

TEST(RegisterRangeText, TypedTextsAreCheckedAndStoredInTheFormat)
{
    struct Case {
        const char* text;
        platform::NumberFormat format;
        int bits;
        bool valid;
        qint32 stored; // when valid
    };
    // An empty text and a lone "-" are valid and count as 0, so a user can clear the edit or begin
    // a negative number. Full unsigned 32-bit values wrap to -1 when stored. Sixteen-bit limits
    // are checked by value: 32768 is too large for signed, 65536 for unsigned.
    const Case cases[] = {
        {"10000", kHexNumber, 16, false, 0},
        {"FFFF", kHexNumber, 16, true, 65535},
        {"ffff", kHexNumber, 16, true, 65535},
        {"FFFFFFFF", kHexNumber, 32, true, -1},
        {"G", kHexNumber, 32, false, 0},
        {"2147483648", kSignedNumber, 32, false, 0},
        {"-2147483648", kSignedNumber, 32, true, qint32(-2147483647 - 1)},
        {"-", kSignedNumber, 32, true, 0},
        {"32768", kSignedNumber, 16, false, 0},
        {"-32768", kSignedNumber, 16, true, -32768},
        {"4294967295", kUnsignedNumber, 32, true, -1},
        {"4294967296", kUnsignedNumber, 32, false, 0},
        {"65536", kUnsignedNumber, 16, false, 0},
        {"1A", kUnsignedNumber, 32, false, 0},
        {"", kUnsignedNumber, 16, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRangeText(c.text, c.format, c.bits), c.valid) << c.text;
        // The value is read only from texts that pass the check; for the others the stored column
        // means nothing.
        if (c.valid) {
            EXPECT_EQ(RangeTextValue(c.text, c.format), c.stored) << c.text;
        }
    }
    // Shown as the register reads them.
    EXPECT_EQ(RangeText(65535, kSignedNumber, 16), "-1");
    // The same stored bits read differently by format: -1 is 4294967295 as an unsigned 32-bit
    // value.
    EXPECT_EQ(RangeText(-1, kUnsignedNumber, 32), "4294967295");
    EXPECT_EQ(RangeText(65535, kHexNumber, 16), "FFFF");
    EXPECT_EQ(RangeText(-100, kSignedNumber, 32), "-100");
}

TEST(RegisterRangeText, ASignedTextOfElevenCharactersStartsWithMinus)
{
    // Only the length decides here, not the value: "00000000001" is just 1 but has eleven
    // characters and no minus. The rule holds for 16 bits too, where 32767 itself would fit.
    const struct {
        const char* text;
        int bits;
        bool valid;
    } cases[] = {
        {"00000000001", 32, false},
        {"02147483647", 32, false},
        {"00000032767", 16, false},
        {"-0000000001", 32, true},
        {"-2147483648", 32, true},
        {"0000000001", 32, true}, // ten characters need no sign
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRangeText(c.text, kSignedNumber, c.bits), c.valid) << c.text;
    // The key and chart texts keep the number check, which has no such rule.
    EXPECT_TRUE(platform::IsValidNumberText("00000000001", kSignedNumber, 32));
}

namespace {
// One rule applied to one set of limits, written as raw maximum, raw minimum, engineering maximum
// and engineering minimum. The mask names exactly those limits that differ between before and
// after.
struct RuleCase {
    const char* what;
    RegisterRanges before;
    RegisterRanges after;
    int mask;
};

// Callers pass the ranges and, in the same call, the result of the rule that changes them. That
// works because got is a reference: the rule has run before this body starts, so the changed
// values are compared.
void ExpectRanges(const RegisterRanges& got, const RuleCase& c, int mask)
{
    EXPECT_EQ(got.rawUpper, c.after.rawUpper) << c.what;
    EXPECT_EQ(got.rawLower, c.after.rawLower) << c.what;
    EXPECT_EQ(got.engUpper, c.after.engUpper) << c.what;
    EXPECT_EQ(got.engLower, c.after.engLower) << c.what;
    EXPECT_EQ(mask, c.mask) << c.what;
}

// All 32 bits set, the unsigned maximum 4294967295 as the signed field holds it.
constexpr qint32 kAll = -1;
// Written as a subtraction because 2147483648 does not fit an int literal.
constexpr qint32 kMin32 = -2147483647 - 1;
} // namespace

TEST(RegisterRangeRules, SignednessChanges)
{
    // Signed turned on, 16 and 32 bits.
    const RuleCase on16 = {"on 16", {65535, 0, 40000, 100}, {32767, 0, 32767, 100}, kRawUpperBit | kEngUpperBit};
    // Values above the signed maximum are cut to it: 65535 and 40000 become 32767, while 0 and 100
    // stay.
    RegisterRanges r = on16.before;
    ExpectRanges(r, on16, NormalizeRangesSignedOn(r, 16));
    const RuleCase on32 = {"on 32", {kAll, 0, 5, kMin32}, {2147483647, 0, 5, 2147483647}, kRawUpperBit | kEngLowerBit};
    // Limits are still read as unsigned here, so the stored minimum, 2147483648 in that reading,
    // is too large and becomes 2147483647.
    r = on32.before;
    ExpectRanges(r, on32, NormalizeRangesSignedOn(r, 32));

    // Signed turned off: a maximum of 32767 over a minimum of 0 widens, a
    // negative value becomes 0, and the minimum goes first.
    const RuleCase off[] = {
        {"32767 over 0", {32767, 0, 32767, 5}, {65535, 0, 32767, 5}, kRawUpperBit},
        {"over -1", {32767, -1, 100, -100}, {65535, 0, 100, 0}, kRawUpperBit | kRawLowerBit | kEngLowerBit},
        {"negative max", {-5, -10, -1, 0}, {0, 0, 0, 0}, kRawUpperBit | kRawLowerBit | kEngUpperBit},
    };
    for (const RuleCase& c : off) {
        // In "over -1" the raw minimum becomes 0 first, and only then does 32767 stand over 0 and
        // widen to 65535. In the first row the engineering maximum stays at 32767 because its
        // minimum is 5. A negative maximum becomes 0 and does not widen.
        r = c.before;
        ExpectRanges(r, c, NormalizeRangesSignedOff(r, 16));
    }
    // The engineering minimum becomes 0 first, so its maximum widens too.
    const RuleCase off32 = {
        "off 32", {2147483647, 0, 2147483647, -1}, {kAll, 0, kAll, 0}, kRawUpperBit | kEngUpperBit | kEngLowerBit};
    r = off32.before;
    ExpectRanges(r, off32, NormalizeRangesSignedOff(r, 32));
}

TEST(RegisterRangeRules, HexOnASignedRegister)
{
    // With 16 bits a maximum of 32767 widens only over a minimum of 0, for the raw and the
    // engineering pair alike; over 1 it stays. Negative limits have no HEX reading here and become
    // 0.
    const RuleCase cases16[] = {
        {"widen", {32767, 0, 32767, 0}, {65535, 0, 65535, 0}, kRawUpperBit | kEngUpperBit},
        {"negatives", {-1, -100, -2, -3}, {0, 0, 0, 0}, kAllRangeBits},
        {"min not 0", {32767, 1, 32767, 1}, {32767, 1, 32767, 1}, 0},
    };
    for (const RuleCase& c : cases16) {
        RegisterRanges r = c.before;
        ExpectRanges(r, c, NormalizeRangesSignedToHex(r, 16));
    }
    // 32 bits: the engineering maximum widens whatever its minimum.
    const RuleCase c32 = {"32", {2147483647, 1, 2147483647, 1}, {2147483647, 1, kAll, 1}, kEngUpperBit};
    // The raw maximum still needs its minimum to be 0, so over 1 it stays at 2147483647 while the
    // engineering one changes.
    RegisterRanges r = c32.before;
    ExpectRanges(r, c32, NormalizeRangesSignedToHex(r, 32));
}

TEST(RegisterRangeRules, RegisterCountAndWidth)
{
    struct Case {
        RuleCase c;
        // Selects the rule under test and with it the meaning of n: a width of 16 or 32 bits, or a
        // count of 1 or 2 registers.
        bool width; // NormalizeRangesForWidth, else ForCount
        platform::NumberFormat format;
        int n;
    };
    // A change of count touches only the raw limits, so an engineering 65535 stays as it is. A
    // change to 32 bits also widens the engineering maximum but keeps the engineering minimum at
    // -32768. Going down, values are held to the 16-bit ends: 100000 becomes 32767, and HEX 70000
    // becomes 65535.
    const Case cases[] = {
        {{"count 2 unsigned", {65535, 0, 65535, 5}, {kAll, 0, 65535, 5}, kRawUpperBit}, false, kUnsignedNumber, 2},
        {{"count 2 signed", {32767, 0, 32767, -1}, {2147483647, 0, 32767, -1}, kRawUpperBit}, false, kSignedNumber, 2},
        {{"count 1 signed", {100000, -100000, 5, -5}, {32767, -32768, 5, -5}, kRawUpperBit | kRawLowerBit},
         false,
         kSignedNumber,
         1},
        {{"count 1 hex", {kAll, 70000, 65535, 0}, {65535, 65535, 65535, 0}, kRawUpperBit | kRawLowerBit},
         false,
         kHexNumber,
         1},
        {{"width 32 signed",
          {32767, -32768, 32767, -32768},
          {2147483647, kMin32, 2147483647, -32768},
          kRawUpperBit | kRawLowerBit | kEngUpperBit},
         true,
         kSignedNumber,
         32},
        {{"width 32 unsigned", {65535, 7, 65535, 0}, {kAll, 7, kAll, 0}, kRawUpperBit | kEngUpperBit},
         true,
         kUnsignedNumber,
         32},
        {{"width 16 signed", {2147483647, kMin32, 0, 0}, {32767, -32768, 0, 0}, kRawUpperBit | kRawLowerBit},
         true,
         kSignedNumber,
         16},
    };
    for (const Case& c : cases) {
        RegisterRanges r = c.c.before;
        const int mask =
            c.width ? NormalizeRangesForWidth(r, c.format, c.n) : NormalizeRangesForCount(r, c.format, c.n);
        ExpectRanges(r, c.c, mask);
    }
}

TEST(RegisterRangeRules, ReopenedSixteenBitValuesMeanWhatTheSessionSaw)
{
    // The file keeps 16 bits: a signed -100 comes back as 65436.
    RegisterRanges r{32767, 65436, 65535, 0};
    // Stored values above 32767 are taken as signed 16-bit numbers: 65436 - 65536 = -100 and 65535
    // - 65536 = -1.
    CanonicalRanges(r, kSignedNumber, 16);
    EXPECT_EQ(r.rawLower, -100);
    EXPECT_EQ(r.engUpper, -1);
    // A pair then keeps -100, and turning signed off treats it as negative.
    RegisterRanges pair = r;
    // Works on a copy, so r still holds the 16-bit register for the sign change below.
    NormalizeRangesForCount(pair, kSignedNumber, 2);
    EXPECT_EQ(pair.rawLower, -100);
    EXPECT_EQ(RangeText(pair.rawLower, kSignedNumber, 32), "-100");
    // As -100 the minimum counts as negative and becomes 0; left as 65436 it would have passed for
    // a valid unsigned limit.
    NormalizeRangesSignedOff(r, 16);
    EXPECT_EQ(r.rawLower, 0);
    // Unsigned and 32-bit values are kept.
    RegisterRanges u{65535, 65436, 1, 2};
    CanonicalRanges(u, kUnsignedNumber, 16);
    EXPECT_EQ(u.rawLower, 65436);
    RegisterRanges w{65436, 0, 0, 0};
    // With 32 bits 65436 is an ordinary positive number, so the signed format must not fold it.
    CanonicalRanges(w, kSignedNumber, 32);
    EXPECT_EQ(w.rawUpper, 65436);
}

TEST(RegisterPairs, SecondRegisterAndPairTexts)
{
    ElementGroup d{{{"D0", 0, 0}, {"D1", 1, 0}, {"D3", 3, 0}, {"D9", 9, 0}}, "D", 0, 16, 0};
    // The second argument is an address. With false, the register at the very next address must
    // exist, so D1 fails because there is no address 2. With true, the next one in the group will
    // do, so D1 goes with D3. D9 is last and fails either way.
    EXPECT_TRUE(HasSecondRegister(d, 0, false));
    EXPECT_FALSE(HasSecondRegister(d, 1, false));
    EXPECT_TRUE(HasSecondRegister(d, 1, true));
    EXPECT_FALSE(HasSecondRegister(d, 9, true));
    // The texts join neighbours in the list even across gaps, so D1,D3 appears although the strict
    // check refuses D1. A single register makes no pair.
    EXPECT_EQ(RegisterPairTexts(d), QStringList({"D0,D1", "D1,D3", "D3,D9"}));
    EXPECT_TRUE(RegisterPairTexts(ElementGroup{{{"D0", 0, 0}}, "D", 0, 16, 0}).isEmpty());
}

TEST(RegisterPresets, PresetsAreHeldToThePagesLimits)
{
    struct Case {
        const char* what;
        int registerCount, valueType, digits, decimals; // preset
        int width, currentCount;
        bool pair;
        platform::NumberFormat current;
        int toCount, toValueType, toDigits, toDecimals;
    };
    // Digits are held between 1 and the maximum for the resulting bits, then decimals between 0
    // and the digits: 12 and 11 become 5 and 5, 0 and 3 become 1 and 1. A refused pair falls back
    // to count 1, so its 10 digits are cut to 5; on a 32-bit type the count is also 1 but ten
    // digits fit. An unknown count or value type gives way to the register's current one.
    const Case cases[] = {
        {"kept", 1, 1, 3, 1, 16, 1, true, kUnsignedNumber, 1, 1, 3, 1},
        {"hex has no decimals", 1, 0, 4, 2, 16, 1, true, kUnsignedNumber, 1, 0, 4, 0},
        {"hex digits", 1, 0, 9, 0, 16, 1, true, kUnsignedNumber, 1, 0, 4, 0},
        {"too many digits", 1, 2, 12, 11, 16, 1, true, kUnsignedNumber, 1, 2, 5, 5},
        {"no digits", 1, 1, 0, 3, 16, 1, true, kUnsignedNumber, 1, 1, 1, 1},
        {"pair taken", 2, 1, 10, 2, 16, 1, true, kUnsignedNumber, 2, 1, 10, 2},
        {"no second register", 2, 1, 10, 2, 16, 1, false, kUnsignedNumber, 1, 1, 5, 2},
        {"32-bit type", 2, 1, 10, 2, 32, 1, true, kUnsignedNumber, 1, 1, 10, 2},
        {"bad count", 7, 1, 5, 0, 16, 2, true, kSignedNumber, 2, 1, 5, 0},
        {"bad value type", 1, 9, 5, 1, 16, 1, true, kSignedNumber, 1, 2, 5, 1},
        {"negative decimals", 1, 1, 3, -2, 16, 1, true, kUnsignedNumber, 1, 1, 3, 0},
    };
    for (const Case& c : cases) {
        PresetRegister p;
        p.registerCount = c.registerCount;
        p.valueType = c.valueType;
        p.digits = c.digits;
        p.decimals = c.decimals;
        // The preset is passed together with the register's state: its width, its present count,
        // whether a second register exists, and its present format.
        const PresetRegister got = ClampedPreset(p, c.width, c.currentCount, c.pair, c.current);
        EXPECT_EQ(got.registerCount, c.toCount) << c.what;
        EXPECT_EQ(got.valueType, c.toValueType) << c.what;
        EXPECT_EQ(got.digits, c.toDigits) << c.what;
        EXPECT_EQ(got.decimals, c.toDecimals) << c.what;
    }
}
