/*
 * Checks the functions that turn number texts into values and back, for hexadecimal, unsigned and
 * signed numbers 16 or 32 bits wide. Each test runs a table of cases through one or two of these
 * functions and reports a failing row by its input. Values travel as qint64, so the unsigned
 * 32-bit maximum and numbers just outside a range can be compared without overflow. The tests
 * share no state, but their rules build on each other: a text is checked as it is typed, read as a
 * value, then clamped, converted, stepped or stored.
 */
#include "platform/numberformat.h"

#include <gtest/gtest.h>

using namespace platform;

// This check must let a user go on typing, so texts that are not yet a number, "" and a lone "-"
// in the signed format, pass. Width counts too: 65535 passes at 16 bits and 65536 does not.
TEST(NumberFormat, TextCheckByFormatAndWidth)
{
    struct Case {
        NumberFormat format;
        int bits;
        QByteArray text;
        bool valid;
    };
    // Length is limited apart from value: "0FFFFFFFF" equals the 32-bit maximum yet fails for its
    // ninth character. A minus is accepted only in front and only in the signed format, so "-0"
    // passes while "1-" and "--1" fail. Hexadecimal digits may be in either case.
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
        {kSignedNumber, 32, "-0", true},
        {kSignedNumber, 32, "--1", false},
        {kSignedNumber, 32, "123456789012", false}, // 12 characters
        {kUnsignedNumber, 32, " 1", false},
        {kHexNumber, 32, "0FFFFFFFF", false}, // 9 characters
        {kHexNumber, 16, "\xb0\xa1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNumberText(c.text, c.format, c.bits), c.valid)
            << c.text.constData() << " format " << c.format << " bits " << c.bits;
}

// Reading takes no width, so range checks are left to the caller. An empty text and a lone "-"
// read as 0.
TEST(NumberFormat, ValueOfText)
{
    struct Case {
        NumberFormat format;
        QByteArray text;
        qint64 value;
    };
    // Bad characters are treated differently by format: "1G" as hexadecimal gives -1, a value no
    // valid hexadecimal text has, while decimal "12ab" gives the 12 read before the first letter.
    const Case cases[] = {
        {kHexNumber, "ffff", 65535},
        {kHexNumber, "FFFFFFFF", 4294967295LL},
        {kHexNumber, "", 0},
        {kHexNumber, "1G", -1},
        {kUnsignedNumber, "", 0},
        {kUnsignedNumber, "4294967295", 4294967295LL},
        {kUnsignedNumber, "12ab", 12},
        {kSignedNumber, "-", 0},
        {kSignedNumber, "", 0},
        {kSignedNumber, "-2147483648", -2147483648LL},
        // Long texts read beyond every limit and never wrap back into range.
        {kUnsignedNumber, "99999999999999999999", qint64(1) << 40},
        {kHexNumber, "1000000000000", qint64(1) << 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberTextValue(c.text, c.format), c.value) << c.text.constData();
}

// A step is stricter than a typed number: "" and "-" pass the typing check but read as 0, below
// the least step of 1, so they fail here. The upper limit of the width still holds.
TEST(NumberFormat, StepTextMustBeAtLeastOne)
{
    struct Case {
        NumberFormat format;
        QByteArray text;
        bool valid;
    };
    const Case cases[] = {
        {kUnsignedNumber, "1", true}, {kUnsignedNumber, "0", false}, {kUnsignedNumber, "00", false},
        {kUnsignedNumber, "", false}, {kSignedNumber, "-5", false},  {kSignedNumber, "-", false},
        {kSignedNumber, "7", true},   {kHexNumber, "a", true},       {kHexNumber, "0", false},
        {kHexNumber, "10000", false}, // beyond 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidStepText(c.text, c.format, 16), c.valid) << c.text.constData() << " format " << c.format;
}

TEST(NumberFormat, LimitsOfEveryFormatAndWidth)
{
    struct Case {
        NumberFormat format;
        int bits;
        qint64 min, max;
        QByteArray minText, maxText;
    };
    const Case cases[] = {
        {kHexNumber, 16, 0, 65535, "0", "FFFF"},
        {kHexNumber, 32, 0, 4294967295LL, "0", "FFFFFFFF"},
        {kUnsignedNumber, 16, 0, 65535, "0", "65535"},
        {kUnsignedNumber, 32, 0, 4294967295LL, "0", "4294967295"},
        {kSignedNumber, 16, -32768, 32767, "-32768", "32767"},
        {kSignedNumber, 32, -2147483648LL, 2147483647, "-2147483648", "2147483647"},
    };
    for (const Case& c : cases) {
        // Many expectations run for one row, so the trace names the format and width in whichever
        // of them fails.
        SCOPED_TRACE(testing::Message() << "format " << c.format << " bits " << c.bits);
        EXPECT_EQ(NumberMin(c.format, c.bits), c.min);
        EXPECT_EQ(NumberMax(c.format, c.bits), c.max);
        EXPECT_EQ(NumberMinText(c.format, c.bits), c.minText);
        EXPECT_EQ(NumberMaxText(c.format, c.bits), c.maxText);
        // The limit texts pass the typing check, one beyond them does not.
        EXPECT_TRUE(IsValidNumberText(c.minText, c.format, c.bits));
        EXPECT_TRUE(IsValidNumberText(c.maxText, c.format, c.bits));
        // The sum is done in qint64, so 4294967295 + 1 gives 4294967296 instead of wrapping to 0.
        // In hexadecimal the 16-bit case becomes "10000".
        const QByteArray beyond =
            c.format == kHexNumber ? QByteArray::number(c.max + 1, 16) : QByteArray::number(c.max + 1);
        EXPECT_FALSE(IsValidNumberText(beyond, c.format, c.bits));
        if (c.format == kSignedNumber) {
            // At 32 bits this is "-2147483649", as long as the valid "-2147483648", so length
            // alone cannot refuse it; the value has to be compared.
            EXPECT_FALSE(IsValidNumberText(QByteArray::number(c.min - 1), c.format, c.bits));
        }
        // And they read back as the limits.
        EXPECT_EQ(NumberTextValue(c.minText, c.format), c.min);
        EXPECT_EQ(NumberTextValue(c.maxText, c.format), c.max);
    }
    EXPECT_EQ(NumberBits(16, 1), 16);
    // Two 16-bit units together make one 32-bit number.
    EXPECT_EQ(NumberBits(16, 2), 32);
    EXPECT_EQ(NumberBits(32, 1), 32);
}

TEST(NumberFormat, StoredValues)
{
    struct Case {
        qint32 stored;
        NumberFormat format;
        int bits;
        QByteArray text; // as an edit shows it
        qint64 value;    // as the ranges compare it
    };
    // The same stored bits differ by format: -1 is 4294967295 in hexadecimal or unsigned form and
    // stays -1 in signed form. The width does not shorten the hexadecimal text, which keeps all
    // eight digits at 16 bits.
    const Case cases[] = {
        {-1, kHexNumber, 16, "FFFFFFFF", 4294967295LL},
        {-1, kUnsignedNumber, 32, "4294967295", 4294967295LL},
        {-1, kSignedNumber, 32, "-1", -1},
        {65535, kSignedNumber, 16, "-1", 65535}, // the low 16 bits read signed
        {65535, kSignedNumber, 32, "65535", 65535},
        {-2147483647 - 1, kSignedNumber, 32, "-2147483648", -2147483648LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.stored, c.format, c.bits), c.text) << c.stored;
        // The value is asked for without a width, so a stored 65535 compares as 65535 even where
        // the signed 16-bit text shows "-1".
        EXPECT_EQ(StoredValue(c.stored, c.format), c.value) << c.stored;
    }
    // Texts store their low 32 bits.
    EXPECT_EQ(StoredNumber("4294967295", kUnsignedNumber), -1);
    EXPECT_EQ(StoredNumber("FFFFFFFF", kHexNumber), -1);
    // Storing knows no 16-bit width either: "ffff" stays 65535 and is not sign-extended to -1.
    EXPECT_EQ(StoredNumber("ffff", kHexNumber), 65535);
    EXPECT_EQ(StoredNumber("-", kSignedNumber), 0);
    EXPECT_EQ(StoredNumber("-32768", kSignedNumber), -32768);
}

TEST(NumberFormat, ClampToTheWidth)
{
    struct Case {
        QByteArray text;
        NumberFormat format;
        int bits;
        QByteArray clamped;
    };
    // A text within range comes back as it was typed, lower case included; one outside is replaced
    // by the text of the nearer limit. "1G" reads as -1, yet must end at the maximum and not at 0.
    const Case cases[] = {
        {"40000", kSignedNumber, 16, "32767"},
        {"-40000", kSignedNumber, 16, "-32768"},
        {"-5", kSignedNumber, 16, "-5"},
        {"70000", kUnsignedNumber, 16, "65535"},
        {"4294967295", kUnsignedNumber, 16, "65535"},
        {"65535", kUnsignedNumber, 16, "65535"},
        {"FFFFF", kHexNumber, 16, "FFFF"},
        {"1G", kHexNumber, 16, "FFFF"},   // not hexadecimal counts as above
        {"ffff", kHexNumber, 16, "ffff"}, // within range: unchanged
        {"FFFFF", kHexNumber, 32, "FFFFF"},
        {"99999999999", kSignedNumber, 32, "2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampNumberText(c.text, c.format, c.bits), c.clamped)
            << c.text.constData() << " format " << c.format << " bits " << c.bits;
    EXPECT_EQ(ClampNumber(4294967295LL, kSignedNumber, 32), 2147483647);
    EXPECT_EQ(ClampNumber(-1, kUnsignedNumber, 16), 0);
    // Here the bounds are given directly, 1 to 65535, so 0 is raised to 1.
    EXPECT_EQ(ClampNumber(0, 1, 65535), 1);
}

// Conversion keeps the number, not its bits, and clamps it to the target format's range. So signed
// "-1" becomes "0" in hexadecimal, not "FFFF", and "FFFF" becomes "32767" in signed 16-bit form,
// not "-1".
TEST(NumberFormat, ConvertBetweenFormats)
{
    struct Case {
        QByteArray text;
        NumberFormat from, to;
        int bits;
        QByteArray converted;
    };
    // The width decides whether clamping is needed: "FFFF" fits signed 32 bits and gives "65535".
    // Texts without digits, "" and "-", convert as 0.
    const Case cases[] = {
        {"-1", kSignedNumber, kHexNumber, 16, "0"},
        {"-1", kSignedNumber, kUnsignedNumber, 32, "0"},
        {"100", kSignedNumber, kHexNumber, 16, "64"},
        {"FFFF", kHexNumber, kSignedNumber, 16, "32767"},
        {"FFFF", kHexNumber, kSignedNumber, 32, "65535"},
        {"ffff", kHexNumber, kUnsignedNumber, 16, "65535"},
        {"", kHexNumber, kUnsignedNumber, 16, "0"},
        {"4294967295", kUnsignedNumber, kSignedNumber, 32, "2147483647"},
        {"4294967295", kUnsignedNumber, kHexNumber, 32, "FFFFFFFF"},
        {"65535", kUnsignedNumber, kHexNumber, 16, "FFFF"},
        {"-", kSignedNumber, kUnsignedNumber, 16, "0"},
        {"32767", kSignedNumber, kSignedNumber, 16, "32767"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertNumberText(c.text, c.from, c.to, c.bits), c.converted)
            << c.text.constData() << " " << c.from << "->" << c.to << " bits " << c.bits;
}

// A step that would leave the range keeps the limit and never wraps round to the other end.
TEST(NumberFormat, SpinStepsAtTheLimits)
{
    struct Case {
        QByteArray text;
        NumberFormat format;
        int bits;
        int delta;
        QByteArray stepped;
    };
    // Stepping writes the result anew, so "ffff" less one is "FFFE" in upper case. Unfinished
    // texts count from 0: "-" less one gives "-1", and "" plus one gives "1".
    const Case cases[] = {
        {"FFFF", kHexNumber, 16, +1, "FFFF"},
        {"FFFF", kHexNumber, 16, -1, "FFFE"},
        {"ffff", kHexNumber, 16, -1, "FFFE"},
        {"9", kHexNumber, 16, +1, "A"},
        {"0", kHexNumber, 32, -1, "0"},
        {"FFFFFFFF", kHexNumber, 32, +1, "FFFFFFFF"},
        {"FFFF", kHexNumber, 32, +1, "10000"},
        {"0", kUnsignedNumber, 16, -1, "0"},
        {"65535", kUnsignedNumber, 16, +1, "65535"},
        {"70000", kUnsignedNumber, 16, -1, "70000"}, // outside the range: left alone
        {"4294967294", kUnsignedNumber, 32, +1, "4294967295"},
        {"4294967295", kUnsignedNumber, 32, +1, "4294967295"},
        {"-32768", kSignedNumber, 16, -1, "-32768"},
        {"32767", kSignedNumber, 16, +1, "32767"},
        {"-1", kSignedNumber, 16, +1, "0"},
        {"-", kSignedNumber, 16, -1, "-1"},
        {"-2147483648", kSignedNumber, 32, -1, "-2147483648"},
        {"2147483647", kSignedNumber, 32, +1, "2147483647"},
        {"", kUnsignedNumber, 16, +1, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepNumberText(c.text, c.format, c.bits, c.delta), c.stepped)
            << c.text.constData() << " format " << c.format << " bits " << c.bits << " delta " << c.delta;
    // An explicit range: a step's spin never goes below 1.
    EXPECT_EQ(StepNumberText("1", kUnsignedNumber, 16, -1, 1, 65535), "1");
    // The bounds are plain numbers whatever the format of the text, and the lower one can itself
    // be reached: 2 - 1 gives 1.
    EXPECT_EQ(StepNumberText("2", kHexNumber, 16, -1, 1, 65535), "1");
}

// Unlike NumberTextValue, this parser demands a whole number: "1a" gives no value instead of 1,
// and "" gives none instead of 0. Spaces around the number and a leading plus are allowed, spaces
// inside are not.
TEST(NumberFormat, WholeDecimalTexts)
{
    struct Case {
        QByteArray text;
        // The optional keeps a typed 0 apart from a text that is no number.
        std::optional<qint64> value;
    };
    // A text too long for the range still counts as a number and reads as 1099511627776, above
    // every 32-bit limit, so a later range check can refuse or clamp it.
    const Case cases[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1a", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999999", qint64(1) << 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimalText(c.text), c.value) << c.text.constData();
}
