#pragma once
#include <QByteArray>
#include <QtGlobal>

// Numbers that the property pages edit as text: HEX, unsigned decimal or
// signed decimal, over 16 or 32 bits. Values are carried in 64 bits so that
// the whole unsigned 32-bit range and the signed one fit; a page stores the
// low 32 bits into its element.
namespace platform {

// The codes are the function key's data format codes.
enum NumberFormat { kHexNumber = 0, kUnsignedNumber = 1, kSignedNumber = 2 };

// Smallest and largest value of a format over `bits` (16 or 32).
qint64 NumberMin(NumberFormat format, int bits);
qint64 NumberMax(NumberFormat format, int bits);

// The text of a value in a format: HEX the low 32 bits in upper-case
// hexadecimal; unsigned the low 32 bits in decimal; signed over 16 bits the
// low 16 bits read as a signed number, over 32 bits the low 32.
QByteArray FormatNumber(qint64 value, NumberFormat format, int bits);
// The limit texts written into an edit when a value is pulled to its limit
// ("FFFF", "4294967295", "-32768" ...).
inline QByteArray NumberMinText(NumberFormat f, int bits)
{
    return FormatNumber(NumberMin(f, bits), f, bits);
}
inline QByteArray NumberMaxText(NumberFormat f, int bits)
{
    return FormatNumber(NumberMax(f, bits), f, bits);
}

// The value of a text: HEX reads hexadecimal digits of either case ("" is 0,
// any other character gives -1); the decimal formats read an optional minus
// sign and the leading digits, ignoring what follows ("" and "-" are 0).
qint64 NumberTextValue(const QByteArray& text, NumberFormat format);

// The check of a text as it is typed: upper-cased, an empty text is valid;
// HEX: hexadecimal digits only, at most 8, value at most the maximum;
// unsigned: digits only, at most 10, value at most the maximum; signed: a
// digit or '-' first, digits after, at most 11, value within the range, a
// lone "-" valid. Nothing wraps: a long text beyond the range is refused.
bool IsValidNumberText(const QByteArray& text, NumberFormat format, int bits);

// One spin step of a text: its value changed by `delta` (+1 or -1) and
// formatted back; the text comes back unchanged when the step would leave
// [lo, hi].
QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta, qint64 lo, qint64 hi);
inline QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta)
{
    return StepNumberText(text, format, bits, delta, NumberMin(format, bits), NumberMax(format, bits));
}

} // namespace platform
