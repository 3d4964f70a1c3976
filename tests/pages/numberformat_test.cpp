/*
 * Checks the number text functions of the platform code with tables of input and expected result,
 * for hexadecimal, unsigned and signed numbers of 16 and 32 bits. Validity, value, limits,
 * formatting and stepping are tested apart, and no state passes from one test to another. Together
 * they fix one convention: text that is still being typed, such as an empty field or a lone minus,
 * is valid and counts as 0.
 */
#include "platform/numberformat.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(NumberFormat, TextCheckByFormatAndWidth)
{
    struct Case {
        NumberFormat format;
        int bits;
        QByteArray text;
        bool valid;
    };
    // Most rows stand in pairs on either side of a limit, such as 65535 and 65536. The 11-digit
    // row guards against 32-bit arithmetic: 99999999999 modulo 2^32 is 1215752191, which would
    // pass as in range.
    const Case cases[] = {
        {kUnsignedNumber, 16, "65535", true},
        {kUnsignedNumber, 16, "65536", false},
        {kUnsignedNumber, 32, "4294967295", true},
        {kUnsignedNumber, 32, "4294967296", false},
        {kUnsignedNumber, 32, "99999999999", false}, // 11 digits never wrap into range
        {kUnsignedNumber, 16, "-1", false},
        {kUnsignedNumber, 16, "12a", false},
        {kSignedNumber, 16, "-32768", true},
        {kSignedNumber, 16, "32767", true},
        {kSignedNumber, 16, "-32769", false},
        {kSignedNumber, 16, "32768", false},
        {kSignedNumber, 32, "-2147483648", true},
        {kSignedNumber, 32, "2147483647", true},
        {kSignedNumber, 32, "-2147483649", false},
        {kSignedNumber, 32, "2147483648", false},
        {kSignedNumber, 32, "-", true},
        {kSignedNumber, 32, "1-", false},
        {kHexNumber, 16, "ffff", true},
        {kHexNumber, 16, "FFFF", true},
        {kHexNumber, 16, "10000", false},
        {kHexNumber, 32, "FFFFFFFF", true},
        {kHexNumber, 32, "100000000", false},
        {kHexNumber, 32, "1G", false},
        {kHexNumber, 16, "", true},
        {kSignedNumber, 16, "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNumberText(c.text, c.format, c.bits), c.valid)
            << c.text.constData() << " format " << c.format << " bits " << c.bits;
}

// The formats treat a stray character differently: hexadecimal "1G" gives -1 as a whole, while
// unsigned "12ab" gives the 12 read before it. The result has to be 64 bits wide, as 4294967295
// must stay distinct from -1.
TEST(NumberFormat, ValueOfText)
{
    struct Case {
        NumberFormat format;
        QByteArray text;
        qint64 value;
    };
    const Case cases[] = {
        {kHexNumber, "ffff", 65535},   {kHexNumber, "FFFFFFFF", 4294967295LL},
        {kHexNumber, "", 0},           {kHexNumber, "1G", -1},
        {kUnsignedNumber, "", 0},      {kUnsignedNumber, "4294967295", 4294967295LL},
        {kUnsignedNumber, "12ab", 12}, {kSignedNumber, "-", 0},
        {kSignedNumber, "", 0},        {kSignedNumber, "-2147483648", -2147483648LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberTextValue(c.text, c.format), c.value) << c.text.constData();
}

TEST(NumberFormat, LimitTextsAndFormatting)
{
    // Hexadecimal has no negative range: its limits run from 0 to as many F digits as the width
    // holds, 4 for 16 bits and 8 for 32.
    EXPECT_EQ(NumberMaxText(kHexNumber, 16), "FFFF");
    EXPECT_EQ(NumberMaxText(kHexNumber, 32), "FFFFFFFF");
    EXPECT_EQ(NumberMinText(kHexNumber, 32), "0");
    EXPECT_EQ(NumberMaxText(kUnsignedNumber, 16), "65535");
    EXPECT_EQ(NumberMaxText(kUnsignedNumber, 32), "4294967295");
    EXPECT_EQ(NumberMinText(kSignedNumber, 16), "-32768");
    EXPECT_EQ(NumberMaxText(kSignedNumber, 16), "32767");
    EXPECT_EQ(NumberMinText(kSignedNumber, 32), "-2147483648");
    EXPECT_EQ(NumberMaxText(kSignedNumber, 32), "2147483647");
    // A stored 32-bit value as each format shows it.
    EXPECT_EQ(FormatNumber(-1, kHexNumber, 16), "FFFFFFFF");
    EXPECT_EQ(FormatNumber(-1, kUnsignedNumber, 32), "4294967295");
    // The width decides the sign: 65535 has all of its low 16 bits set, which reads as -1 in 16
    // bits but stays 65535 in 32. Hexadecimal above shows all 8 digits of -1 even when asked for
    // 16 bits.
    EXPECT_EQ(FormatNumber(65535, kSignedNumber, 16), "-1");
    EXPECT_EQ(FormatNumber(65535, kSignedNumber, 32), "65535");
}

TEST(NumberFormat, SpinStepStopsAtTheBounds)
{
    // A step past a limit returns the limit and does not wrap round: FFFF plus 1 stays FFFF
    // instead of becoming 0.
    EXPECT_EQ(StepNumberText("FFFF", kHexNumber, 16, +1), "FFFF");
    EXPECT_EQ(StepNumberText("FFFF", kHexNumber, 16, -1), "FFFE");
    EXPECT_EQ(StepNumberText("9", kHexNumber, 16, +1), "A");
    EXPECT_EQ(StepNumberText("0", kUnsignedNumber, 16, -1), "0");
    EXPECT_EQ(StepNumberText("-32768", kSignedNumber, 16, -1), "-32768");
    EXPECT_EQ(StepNumberText("-1", kSignedNumber, 16, +1), "0");
    // The sum exceeds the largest signed 32-bit number, so the step has to be computed in a wider
    // type.
    EXPECT_EQ(StepNumberText("4294967294", kUnsignedNumber, 32, +1), "4294967295");
    // An explicit range, e.g. a step that never goes below 1.
    EXPECT_EQ(StepNumberText("1", kUnsignedNumber, 16, -1, 1, 65535), "1");
}
