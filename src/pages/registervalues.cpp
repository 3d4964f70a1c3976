/*
 * Formats, checks and adjusts register numbers and their four range limits. Limits are kept as
 * qint32 even when they mean unsigned numbers, so -1 also stands for 4294967295 and each
 * comparison depends on how the value is read. The Normalize functions change the limits in place
 * when sign, format, count or width changes, and return a mask with a bit for each limit that
 * changed.
 */
#include "pages/registervalues.h"

#include "model/addresstable.h"
#include "model/presets.h"
#include "platform/gbk.h"

#include <algorithm>

using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;
using platform::NumberFormat;

namespace {
constexpr qint32 kAllBits = -1; // 4294967295 read unsigned

// Sets `value` to `to` and records `bit` in `mask` when it differs.
void Set(qint32& value, qint32 to, int bit, int& mask)
{
    if (value != to) {
        value = to;
        mask |= bit;
    }
}
} // namespace

platform::NumberFormat RegisterFormat(bool hex, bool isSigned)
{
    // Hex wins: `isSigned` is ignored when `hex` is on.
    return hex ? kHexNumber : isSigned ? kSignedNumber : kUnsignedNumber;
}

// Enough digits for FFFF or 65535 in 16 bits, and for FFFFFFFF or 4294967295 in any other width.
int DigitMaximum(bool hex, int bits)
{
    if (hex)
        return bits == 16 ? 4 : 8;
    return bits == 16 ? 5 : 10;
}

// Builds a sample number of running digits: 4 digits, 2 decimals, offset 0 and a sign give
// "-12.34"; 3 digits that are all decimals give "0.123".
QByteArray ComposeRegisterText(int digits, int decimals, int offset, bool sign)
{
    QByteArray text;
    if (sign)
        text += '-';
    if (decimals > 0 && decimals == digits)
        text += "0.";
    for (int j = 1; j <= digits; ++j) {
        if (decimals > 0 && decimals < digits && j == digits - decimals + 1)
            text += '.';
        // The second modulo keeps a negative offset within 0 to 9: offset -3 starts with 8.
        text += char('0' + ((offset + j) % 10 + 10) % 10);
    }
    return text;
}

QSize RegisterTextSize(int characters, bool doubled)
{
    return doubled ? QSize(16 * characters, 32) : QSize(8 * characters, 16);
}

// Rotates each digit by `shift` and leaves other characters alone: "-12.34" moved left by 1
// becomes "-23.45". A '0' in first place stays, so "0.123" becomes "0.234".
QByteArray ReindentRegisterText(const QByteArray& body, int shift, bool toLeft)
{
    QByteArray text = body;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || (i == 0 && c == '0'))
            continue;
        const int digit = c == '0' ? 10 : c - '0';
        const int moved = toLeft ? digit + shift : digit - shift;
        text[i] = char('0' + (moved % 10 + 10) % 10);
    }
    return text;
}

void FitDigitsToBits(int& digits, int& decimals, bool hex, int bits)
{
    if (bits == 16) {
        const int max = hex ? 4 : 5;
        digits = std::min(digits, max);
        decimals = std::min(decimals, max);
    } else if (digits == (hex ? 4 : 5)) {
        digits = hex ? 8 : 10;
    }
}

qint64 RangeValue(qint32 stored, NumberFormat format, int bits)
{
    // Only the low 16 bits count: a stored -1 reads as -1 when signed and as 65535 otherwise.
    if (bits == 16)
        return format == kSignedNumber ? qint64(qint16(stored)) : qint64(quint16(stored));
    return platform::StoredValue(stored, format);
}

QByteArray RangeText(qint32 stored, NumberFormat format, int bits)
{
    return platform::FormatNumber(RangeValue(stored, format, bits), format, bits);
}

bool CheckRangeText(const QByteArray& text, NumberFormat format, int bits)
{
    // A signed range text of eleven characters is a minus sign and ten digits.
    if (format == kSignedNumber && text.size() == 11 && !text.startsWith('-'))
        return false;
    return platform::IsValidNumberText(text.toUpper(), format, bits);
}

qint32 RangeTextValue(const QByteArray& text, NumberFormat format)
{
    // Upper-cased as in CheckRangeText, so the text converted is the text that was checked.
    return platform::StoredNumber(text.toUpper(), format);
}

// Rewrites 16-bit limits in the form their format reads: 65535 becomes -1 when signed, and -1
// becomes 65535 otherwise. Other widths stay as they are.
void CanonicalRanges(RegisterRanges& r, NumberFormat format, int bits)
{
    if (bits != 16)
        return;
    for (qint32* v : {&r.rawUpper, &r.rawLower, &r.engUpper, &r.engLower})
        *v = qint32(RangeValue(*v, format, 16));
}

int NormalizeRangesSignedOn(RegisterRanges& r, int bits)
{
    int mask = 0;
    const int masks[] = {kRawUpperBit, kRawLowerBit, kEngUpperBit, kEngLowerBit};
    qint32* values[] = {&r.rawUpper, &r.rawLower, &r.engUpper, &r.engLower};
    for (int i = 0; i < 4; ++i) {
        // Read unsigned, a negative limit counts as too large: -1 becomes 32767 in 16 bits.
        const quint32 u = quint32(*values[i]);
        if (bits == 16 && u > 32767)
            Set(*values[i], 32767, masks[i], mask);
        else if (bits != 16 && u > 2147483647u)
            Set(*values[i], 2147483647, masks[i], mask);
    }
    return mask;
}

// Negative limits become 0, and a maximum at the signed top over a minimum of 0 opens to the
// unsigned top. In 16 bits, -10 and 32767 become 0 and 65535.
int NormalizeRangesSignedOff(RegisterRanges& r, int bits)
{
    int mask = 0;
    // Minimum before its maximum: the maximum's test sees the new minimum.
    auto one = [&](qint32& v, int bit, const qint32* partner) {
        if (bits == 16) {
            if (v > 65535)
                Set(v, 65535, bit, mask);
            else if (partner && v == 32767 && *partner == 0)
                Set(v, 65535, bit, mask);
            else if (qint16(v) < 0)
                Set(v, 0, bit, mask);
        } else {
            if (v < 0)
                Set(v, 0, bit, mask);
            else if (partner && v == 2147483647 && *partner == 0)
                Set(v, kAllBits, bit, mask);
        }
    };
    one(r.rawLower, kRawLowerBit, nullptr);
    one(r.rawUpper, kRawUpperBit, &r.rawLower);
    one(r.engLower, kEngLowerBit, nullptr);
    one(r.engUpper, kEngUpperBit, &r.engLower);
    return mask;
}

int NormalizeRangesSignedToHex(RegisterRanges& r, int bits)
{
    int mask = 0;
    // Each maximum is tested before its minimum is raised to 0, so -10 and 32767 in 16 bits become
    // 0 and 32767. Swapping the steps would change that result.
    if (r.rawUpper < 0)
        Set(r.rawUpper, 0, kRawUpperBit, mask);
    else if (bits == 16 && r.rawUpper == 32767 && r.rawLower == 0)
        Set(r.rawUpper, 65535, kRawUpperBit, mask);
    else if (r.rawUpper == 2147483647 && r.rawLower == 0)
        Set(r.rawUpper, kAllBits, kRawUpperBit, mask);
    if (r.rawLower < 0)
        Set(r.rawLower, 0, kRawLowerBit, mask);
    if (r.engUpper < 0)
        Set(r.engUpper, 0, kEngUpperBit, mask);
    else if (bits == 16 && r.engUpper == 32767 && r.engLower == 0)
        Set(r.engUpper, 65535, kEngUpperBit, mask);
    else if (r.engUpper == 2147483647)
        Set(r.engUpper, kAllBits, kEngUpperBit, mask);
    if (r.engLower < 0)
        Set(r.engLower, 0, kEngLowerBit, mask);
    return mask;
}

// One register clamps all four limits to 16 bits; two registers widen only a maximum at the 16-bit
// top whose minimum is 0. Signed 32767 over 0 becomes 2147483647, but over -100 it stays. Other
// counts change nothing.
int NormalizeRangesForCount(RegisterRanges& r, NumberFormat format, int count)
{
    int mask = 0;
    const int masks[] = {kRawUpperBit, kRawLowerBit, kEngUpperBit, kEngLowerBit};
    qint32* values[] = {&r.rawUpper, &r.rawLower, &r.engUpper, &r.engLower};
    if (count == 1) {
        for (int i = 0; i < 4; ++i) {
            qint32& v = *values[i];
            if (format == kSignedNumber && v > 32767)
                Set(v, 32767, masks[i], mask);
            else if (format == kSignedNumber && v < -32768)
                Set(v, -32768, masks[i], mask);
            else if (format != kSignedNumber && quint32(v) > 65535)
                Set(v, 65535, masks[i], mask);
        }
    } else if (count == 2) {
        const qint32 from = format == kSignedNumber ? 32767 : 65535;
        const qint32 to = format == kSignedNumber ? 2147483647 : kAllBits;
        if (r.rawUpper == from && r.rawLower == 0)
            Set(r.rawUpper, to, kRawUpperBit, mask);
        if (r.engUpper == from && r.engLower == 0)
            Set(r.engUpper, to, kEngUpperBit, mask);
    }
    return mask;
}

int NormalizeRangesForWidth(RegisterRanges& r, NumberFormat format, int width)
{
    int mask = 0;
    const int masks[] = {kRawUpperBit, kRawLowerBit, kEngUpperBit, kEngLowerBit};
    qint32* values[] = {&r.rawUpper, &r.rawLower, &r.engUpper, &r.engLower};
    // A 16-bit width has the same limits as a count of one register.
    if (width == 16)
        return NormalizeRangesForCount(r, format, 1);
    // Unlike the widening for two registers, this looks at the maximum alone, whatever its
    // minimum.
    if (format == kSignedNumber) {
        if (r.rawUpper == 32767)
            Set(r.rawUpper, 2147483647, kRawUpperBit, mask);
        if (r.engUpper == 32767)
            Set(r.engUpper, 2147483647, kEngUpperBit, mask);
        // Written as a subtraction because 2147483648 doesn't fit an int before the minus is
        // applied.
        if (r.rawLower == -32768)
            Set(r.rawLower, qint32(-2147483647 - 1), kRawLowerBit, mask);
    } else {
        for (int i : {0, 2})
            if (*values[i] == 65535)
                Set(*values[i], kAllBits, masks[i], mask);
    }
    return mask;
}

QStringList RegisterPairTexts(const ElementGroup& group)
{
    QStringList pairs;
    // Pairs overlap: three elements give first with second and second with third. Adding to `i`
    // rather than subtracting from the unsigned size keeps an empty group from wrapping round.
    for (size_t i = 0; i + 1 < group.elements.size(); ++i)
        pairs << platform::FromGbk(group.elements[i].name + ',' + group.elements[i + 1].name);
    return pairs;
}

PresetRegister ClampedPreset(const PresetRegister& preset, int width, int currentCount, bool pairAvailable,
                             NumberFormat currentFormat)
{
    PresetRegister p = preset;
    // Two registers are kept only for 16-bit elements with a pair to offer; otherwise the current
    // count, or 1 for other widths, takes over.
    if (p.registerCount != 1 && !(p.registerCount == 2 && width == 16 && pairAvailable))
        p.registerCount = width == 16 ? currentCount : 1;
    // A value type outside 0 to 2 falls back to the current format.
    NumberFormat format = currentFormat;
    if (p.valueType >= 0 && p.valueType <= 2)
        format = p.valueType == 0 ? kHexNumber : p.valueType == 1 ? kUnsignedNumber : kSignedNumber;
    p.valueType = format == kHexNumber ? 0 : format == kUnsignedNumber ? 1 : 2;
    // Count and format must be settled first, since the digit maximum depends on both, and the
    // decimals are then held to the clamped digits. With a maximum of 5, 9 digits and 7 decimals
    // become 5 and 5.
    const int max = DigitMaximum(format == kHexNumber, platform::NumberBits(width, p.registerCount));
    p.digits = std::clamp(p.digits, 1, max);
    p.decimals = format == kHexNumber ? 0 : std::clamp(p.decimals, 0, p.digits);
    return p;
}

