#include "model/numbertext.h"

#include <cstdint>

namespace {

// Value of `c` as a digit of `base` (8 or 16), or -1.
int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    return d < base ? d : -1;
}

// Unsigned arithmetic wraps, which keeps the low 32 bits of the value exactly
// for texts of any length.
int TextToInt(const QByteArray& text, int base)
{
    uint32_t result = 0;
    for (char c : text) {
        const int d = DigitValue(c, base);
        if (d < 0)
            return -1;
        result = result * uint32_t(base) + uint32_t(d);
    }
    return int32_t(result);
}

} // namespace

int HexTextToInt(QByteArray text)
{
    return TextToInt(text, 16);
}

int OctalTextToInt(QByteArray text)
{
    return TextToInt(text, 8);
}
