#include "platform/numberformat.h"

namespace platform {

namespace {

// Beyond any 32-bit text: accumulation stops growing here, so long texts
// never overflow and still compare above every limit.
constexpr qint64 kCeiling = qint64(1) << 40;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

qint64 Accumulate(qint64 v, int base, int digit)
{
    return v >= kCeiling ? v : v * base + digit;
}

} // namespace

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
    qint64 v = 0;
    if (format == kHexNumber) {
        for (char c : text) {
            const int d = HexDigit(c);
            if (d < 0)
                return -1;
            v = Accumulate(v, 16, d);
        }
        return v;
    }
    int i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        i = 1;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        v = Accumulate(v, 10, text[i] - '0');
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
        for (char c : text)
            if (HexDigit(c) < 0)
                return false;
        return text.size() <= 8 && NumberTextValue(text, format) <= max;
    case kUnsignedNumber:
        for (char c : text)
            if (!IsDigit(c))
                return false;
        return text.size() <= 10 && NumberTextValue(text, format) <= max;
    case kSignedNumber: {
        if (text == "-")
            return true;
        for (int i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
            if (!IsDigit(text[i]))
                return false;
        const qint64 v = NumberTextValue(text, format);
        return text.size() <= 11 && v >= NumberMin(format, bits) && v <= max;
    }
    }
    return false;
}

QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta, qint64 lo, qint64 hi)
{
    const qint64 v = NumberTextValue(text, format);
    const qint64 next = v + delta;
    if (v < lo || v > hi || next < lo || next > hi)
        return text;
    return FormatNumber(next, format, bits);
}

} // namespace platform
