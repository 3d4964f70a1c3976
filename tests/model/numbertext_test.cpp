/*
 * Checks how hex, octal and decimal texts become 32-bit integers, and how the strict parsers
 * differ from the lenient one.
 */
#include "model/numbertext.h"

#include <gtest/gtest.h>

// A character that is no hex digit, sign and blank included, makes the whole text -1. "FFFFFFFF"
// is -1 too, so the result alone cannot tell an error from that value.
TEST(NumberText, HexTextToInt)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"1a", 26}, {"1A", 26}, {"001A", 26}, {"", 0}, {"0", 0},
        {"1G", -1}, {"-1", -1}, {" 1", -1}, {"1 ", -1}, {"\xb0\xa1", -1},
        {"FFFF", 65535}, {"ffff", 65535}, {"7FFFFFFF", 2147483647},
        {"FFFFFFFF", -1}, {"80000000", -2147483647 - 1},
        // Longer texts keep the low 32 bits.
        {"100000000", 0}, {"123456789ABCDEF0123", int(0xCDEF0123u)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexTextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, OctalTextToInt)
{
    struct Case { const char* text; int value; };
    // Overflow wraps as in hex: octal 20000000000 is 2^31 and gives the smallest int, 40000000000
    // is 2^32 and gives 0.
    const Case cases[] = {
        {"17", 15}, {"777", 511}, {"0017", 15}, {"", 0},
        {"8", -1}, {"18", -1}, {"9", -1}, {"1a", -1}, {"+1", -1},
        {"37777777777", -1}, {"20000000000", -2147483647 - 1}, {"40000000000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OctalTextToInt(c.text), c.value) << '"' << c.text << '"';
}

// Unlike the others it skips a leading blank, accepts a sign and stops at the first non-digit,
// giving 0 without digits.
TEST(NumberText, DecimalTextToIntTakesTheLeadingNumber)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"300", 300},
        {" -12x", -12},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        // Stored texts of any 32-bit value read back as that value.
        {"4294967295", -1},
        {"2147483648", -2147483647 - 1},
        {"-2147483648", -2147483647 - 1},
        {"4294967296", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalTextToInt(c.text), c.value) << '"' << c.text << '"';
}
