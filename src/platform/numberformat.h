#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The one set of rules for numbers that pages and dialogs edit as text: HEX,
// unsigned decimal or signed decimal, over 16 or 32 bits.
//
// Values are carried in 64 bits so that the whole unsigned 32-bit range and
// the signed one fit. An element keeps a value in 32 bits (its "stored"
// value); StoredNumber and StoredValue convert between the two.
//
// A typical edit: IsValidNumberText while typing (a refused text is put back),
// StoredNumber of an accepted text into the element, FormatNumber of the
// element's value into the edit; ClampNumberText when the width changes;
// ConvertNumberText when the format changes; StepNumberText for the spin.
namespace platform {

// The codes are the data format codes of function keys and global buttons.
enum NumberFormat { kHexNumber = 0, kUnsignedNumber = 1, kSignedNumber = 2 };

// Digits of one base read from a position of a text.
struct DigitRun {
    int end = 0;       // position after the last digit read
    quint32 low32 = 0; // the value modulo 2^32, as stored files keep it
    qint64 value = 0;  // the value; held at 2^40 once beyond every 32-bit text
};
// Reads the digits of `base` (8, 10 or 16; letters of either case) from
// `from` on, up to the first character that is not one.
DigitRun ReadDigits(const QByteArray& text, int from, int base);

// The bits of a register value: 16 for one register of a 16-bit element,
// 32 for a 32-bit element or two consecutive 16-bit registers.
inline int NumberBits(int dataWidth, int registerCount)
{
    return dataWidth == 16 && registerCount == 1 ? 16 : 32;
}

// Smallest and largest value of a format over `bits` (16 or 32).
qint64 NumberMin(NumberFormat format, int bits);
qint64 NumberMax(NumberFormat format, int bits);

// The text of a value in a format: HEX the low 32 bits in upper-case
// hexadecimal; unsigned the low 32 bits in decimal; signed over 16 bits the
// low 16 bits read as a signed number, over 32 bits the low 32. So a stored
// value shows as its bits read in the format: 65535 is "FFFF", "65535" and,
// signed over 16 bits, "-1".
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
// Texts beyond 32 bits read as values beyond every limit; nothing wraps.
qint64 NumberTextValue(const QByteArray& text, NumberFormat format);
// The value of a text as an element stores it: the low 32 bits of its value
// ("4294967295" and "FFFFFFFF" store -1).
inline qint32 StoredNumber(const QByteArray& text, NumberFormat format)
{
    return qint32(quint32(NumberTextValue(text, format)));
}
// A stored value read in a format: signed as a signed 32-bit number, HEX and
// unsigned as an unsigned one (-1 is 4294967295).
inline qint64 StoredValue(qint32 stored, NumberFormat format)
{
    return format == kSignedNumber ? qint64(stored) : qint64(quint32(stored));
}

// The check of a text as it is typed: upper-cased, an empty text is valid;
// HEX: hexadecimal digits only, at most 8, value at most the maximum;
// unsigned: digits only, at most 10, value at most the maximum; signed: a
// digit or '-' first, digits after, at most 11, value within the range, a
// lone "-" valid. Nothing wraps: a long text beyond the range is refused.
bool IsValidNumberText(const QByteArray& text, NumberFormat format, int bits);
// The check of a step text (the amount of an increment or decrement): valid
// as above and at least 1, so an empty text, zero and negative texts are
// refused.
bool IsValidStepText(const QByteArray& text, NumberFormat format, int bits);

// A value pulled into [lo, hi]; by default the format's range.
qint64 ClampNumber(qint64 value, qint64 lo, qint64 hi);
inline qint64 ClampNumber(qint64 value, NumberFormat format, int bits)
{
    return ClampNumber(value, NumberMin(format, bits), NumberMax(format, bits));
}
// A text pulled into the range of its format and width, as after a change of
// the width: a value beyond a limit becomes that limit's text ("FFFF",
// "-32768" ...), a HEX text that is not hexadecimal the maximum's; a text
// within the range comes back unchanged.
QByteArray ClampNumberText(const QByteArray& text, NumberFormat format, int bits);

// A text of format `from` shown in format `to`: its value, pulled into the
// range of `to` over `bits`, in the text of `to`. "-1" signed becomes "0" in
// HEX; "FFFF" becomes "32767" signed over 16 bits. (Where a value's bits are
// to be shown as they are, FormatNumber of its stored value does that.)
QByteArray ConvertNumberText(const QByteArray& text, NumberFormat from, NumberFormat to, int bits);

// One spin step of a text: its value changed by `delta` (+1 or -1) and
// formatted back; the text comes back unchanged when the value or the step
// would leave [lo, hi] (a step's spin uses lo 1).
QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta, qint64 lo, qint64 hi);
inline QByteArray StepNumberText(const QByteArray& text, NumberFormat format, int bits, int delta)
{
    return StepNumberText(text, format, bits, delta, NumberMin(format, bits), NumberMax(format, bits));
}

// A whole decimal text, as a dialog's integer field takes it: optional
// blanks, an optional sign, at least one digit, optional blanks. Nothing for
// any other text. Values beyond 32 bits are held at +-2^40, beyond every
// limit a field checks.
std::optional<qint64> ParseDecimalText(const QByteArray& text);
// A blank: space, tab, line feed, vertical tab, form feed or carriage return
// (what isspace takes in the C locale).
bool IsBlank(char c);
// The text without the blanks it starts with.
QByteArray WithoutLeadingBlanks(const QByteArray& text);

} // namespace platform
