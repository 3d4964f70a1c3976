/*
 * Reads stored number texts through platform::ReadDigits, strictly for hexadecimal and octal,
 * leniently for decimal.
 */
#include "model/numbertext.h"

#include "platform/numberformat.h"

#include <cctype>
#include <cstdint>

namespace {

// A digit run ending before the text does means a foreign character, as in "12G". The -1 is also
// the value of "FFFFFFFF", so it does not prove an error.
int WholeTextToInt(const QByteArray& text, int base)
{
    const platform::DigitRun run = platform::ReadDigits(text, 0, base);
    return run.end == text.size() ? int32_t(run.low32) : -1;
}

} // namespace

int HexTextToInt(QByteArray text)
{
    return WholeTextToInt(text, 16);
}

int OctalTextToInt(QByteArray text)
{
    return WholeTextToInt(text, 8);
}

int DecimalTextToInt(const QByteArray& text)
{
    int i = 0;
    const int n = int(text.size());
    // The cast matters: isspace is undefined for negative char values, which GBK bytes can be.
    while (i < n && std::isspace(uchar(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Negating as unsigned avoids signed overflow for "-2147483648".
    const uint32_t value = platform::ReadDigits(text, i, 10).low32;
    return int32_t(negative ? 0u - value : value);
}
