/*
 * Reads, checks, clamps, converts and steps numbers held as hexadecimal, unsigned or signed
 * decimal text. NumberTextValue and ParseDecimalText both read through ReadDigits; the 64-bit
 * result is compared with limits, usually from NumberMin and NumberMax, and FormatNumber turns
 * values back into text. The functions share no state. For the limits, a width other than 32
 * counts as 16.
 */
#include "platform/numberformat.h"

#include <algorithm>

namespace platform {

namespace {

// Beyond any 32-bit text: accumulation stops growing here, so long texts
// never overflow and still compare above every limit.
constexpr qint64 kCeiling = qint64(1) << 40;

int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    // Also rejects digits too large for the base: '8' in base 8 gives -1. A character that is no
    // digit keeps its -1.
    return d < base ? d : -1;
}

// True when every character of `text` from `from` on is a digit of `base`.
bool AllDigits(const QByteArray& text, int from, int base)
{
    // Nothing left to read counts as true, so callers deal with "" and "-" themselves.
    return ReadDigits(text, from, base).end == text.size();
}

} // namespace

DigitRun ReadDigits(const QByteArray& text, int from, int base)
{
    DigitRun run;
    run.end = std::max(0, from);
    for (; run.end < text.size(); ++run.end) {
        const int d = DigitValue(text[run.end], base);
        if (d < 0)
            break;
        // Unsigned arithmetic wraps, which keeps the low 32 bits exactly.
        run.low32 = run.low32 * quint32(base) + quint32(d);
        // The product cannot overflow: at most 2^40 * 16 + 15, far below 2^63.
        run.value = std::min(kCeiling, run.value * base + d);
    }
    return run;
}

qint64 NumberMin(NumberFormat format, int bits)
{
    if (format != kSignedNumber)
        return 0;
    return bits == 32 ? -2147483648LL : -32768;
}

qint64 NumberMax(NumberFormat format, int bits)
{
    if (format == kSignedNumber)
        return bits == 32 ? 2147483647LL : 32767;
    return bits == 32 ? 4294967295LL : 65535;
}

QByteArray FormatNumber(qint64 value, NumberFormat format, int bits)
{
    // Negative values wrap to their two's complement bits: -1 becomes 4294967295, shown as
    // "FFFFFFFF" in HEX whatever `bits` is.
    const quint32 low = quint32(value);
    switch (format) {
    case kHexNumber:
        return QByteArray::number(low, 16).toUpper();
    case kUnsignedNumber:
        return QByteArray::number(low);
    case kSignedNumber:
        return bits == 32 ? QByteArray::number(qint32(low)) : QByteArray::number(qint16(quint16(low)));
    }
    return QByteArray();
}

qint64 NumberTextValue(const QByteArray& text, NumberFormat format)
{
    if (format == kHexNumber) {
        const DigitRun run = ReadDigits(text, 0, 16);
        return run.end == text.size() ? run.value : -1;
    }
    const bool negative = text.startsWith('-');
    // A leading '+' is no digit here, so "+5" reads as 0; ParseDecimalText does take a plus sign.
    const qint64 v = ReadDigits(text, negative ? 1 : 0, 10).value;
    return negative ? -v : v;
}

bool IsValidNumberText(const QByteArray& typed, NumberFormat format, int bits)
{
    const QByteArray text = typed.toUpper();
    if (text.isEmpty())
        return true;
    const qint64 max = NumberMax(format, bits);
    switch (format) {
    case kHexNumber:
        // The length limit counts leading zeros too: "000000001" is refused although its value is
        // 1.
        return AllDigits(text, 0, 16) && text.size() <= 8 && NumberTextValue(text, format) <= max;
    case kUnsignedNumber:
        return AllDigits(text, 0, 10) && text.size() <= 10 && NumberTextValue(text, format) <= max;
    case kSignedNumber: {
        if (text == "-")
            return true;
        // Eleven characters hold the longest signed text, "-2147483648". Indexing text[0] is fine
        // because the empty text has already returned.
        if (!AllDigits(text, text[0] == '-' ? 1 : 0, 10) || text.size() > 11)
            return false;
        const qint64 v = NumberTextValue(text, format);
        return v >= NumberMin(format, bits) && v <= max;
    }
    }
    return false;
}

bool IsValidStepText(const QByteArray& text, NumberFormat format, int bits)
{
    // A lone "-" passes the validity check but reads as 0, so the last condition refuses it.
    return !text.isEmpty() && IsValidNumberText(text, format, bits) && NumberTextValue(text.toUpper(), format) >= 1;
}

qint64 ClampNumber(qint64 value, qint64 lo, qint64 hi)
{
    return std::clamp(value, lo, hi);
}

QByteArray ClampNumberText(const QByteArray& text, NumberFormat format, int bits)
{
    const qint64 v = NumberTextValue(text, format);
    // -1 marks text that is not hexadecimal. Plain clamping would turn it into 0 instead of the
    // maximum.
    if (format == kHexNumber && v < 0)
        return NumberMaxText(format, bits);
    const qint64 clamped = ClampNumber(v, format, bits);
    // Text in range keeps its spelling, such as leading zeros or lower case: "00ff" stays "00ff".
    return clamped == v ? text : FormatNumber(clamped, format, bits);
}

QByteArray ConvertNumberText(const QByteArray& text, NumberFormat from, NumberFormat to, int bits)
{
    qint64 v = NumberTextValue(text, from);
    if (from == kHexNumber && v < 0)
        v = NumberMax(from, bits);
    return FormatNumber(ClampNumber(v, to, bits), to, bits);
}

QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta, qint64 lo, qint64 hi)
{
    const qint64 v = NumberTextValue(text, format);
    const qint64 next = v + delta;
    // The current value must be in range as well: with lo 1, stepping "0" up by 1 leaves "0",
    // although 1 would be allowed.
    if (v < lo || v > hi || next < lo || next > hi)
        return text;
    return FormatNumber(next, format, bits);
}

std::optional<qint64> ParseDecimalText(const QByteArray& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const DigitRun run = ReadDigits(text, i, 10);
    // No digit was read, as with "", "+" or "- 5", where a blank follows the sign.
    if (run.end == i)
        return std::nullopt;
    for (int j = run.end; j < n; ++j)
        if (!IsBlank(text[j]))
            return std::nullopt;
    return negative ? -run.value : run.value;
}

bool IsBlank(char c)
{
    // Direct comparison works for bytes above 0x7F too, which isspace must not be given as
    // negative char values.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray WithoutLeadingBlanks(const QByteArray& text)
{
    int i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.mid(i);
}

} // namespace platform
