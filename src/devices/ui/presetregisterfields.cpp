/*
 * Holds the rules for the display settings of a register and moves them between a preset list and
 * a Fields value. ShowPreset builds the fields from defaults overlaid with the matching presets;
 * StorePreset writes back only what differs from those defaults and removes a preset that no
 * longer says anything. The setters in between change one setting and adjust those that depend on
 * it. Digit limits and ranges depend on format and bit width, so each step must use the fields as
 * they stand at that point.
 */
#include "devices/ui/presetregisterfields.h"

#include <algorithm>

using platform::kHexNumber;
using platform::kSignedNumber;
using platform::NumberFormat;

namespace presetregister {

namespace {
bool IsDefaultDigits(const Fields& f, int bits)
{
    return f.digits == (bits == 16 ? 5 : 10) && f.decimals == 0;
}

bool SameRanges(const RegisterRanges& a, const RegisterRanges& b)
{
    return a.rawUpper == b.rawUpper && a.rawLower == b.rawLower && a.engUpper == b.engUpper && a.engLower == b.engLower;
}

bool Matches(const PresetRegister& p, const QByteArray& group, int address)
{
    return p.group == group && p.address == address;
}
} // namespace

RegisterRanges DefaultRanges(NumberFormat format, int bits)
{
    // The limit is kept as a 32-bit pattern: 4294967295 is stored as -1 and has to be read back
    // according to the format.
    const qint32 top = qint32(quint32(platform::NumberMax(format, bits)));
    return {top, 0, top, 0};
}

Fields DefaultFields(int width)
{
    Fields f;
    const int bits = f.Bits(width);
    f.digits = bits == 16 ? 5 : 10;
    f.ranges = DefaultRanges(f.Format(), bits);
    return f;
}

void HoldDigits(Fields& f, int width)
{
    // Digits are settled first because they bound the decimals. With a maximum of 5, 10 digits and
    // 2 decimals become 5 and 0, while 4 digits and 6 decimals become 4 and 4. The minimum of 1
    // also keeps the clamp bounds in order.
    const int max = DigitMaximum(f.Format() == kHexNumber, f.Bits(width));
    if (f.digits > max) {
        f.digits = max;
        f.decimals = 0;
    }
    f.digits = std::max(f.digits, 1);
    f.decimals = f.Format() == kHexNumber ? 0 : std::clamp(f.decimals, 0, f.digits);
}

Fields ShowPreset(const std::vector<PresetRegister>& presets, const QByteArray& group, int address, int width,
                  bool pairAvailable)
{
    Fields f = DefaultFields(width);
    int kind = -1;
    for (const PresetRegister& preset : presets) {
        if (!Matches(preset, group, address))
            continue;
        // Several presets of one element apply in turn: each is clamped against the count and
        // format left by the one before, and the last decides.
        const PresetRegister p = ClampedPreset(preset, width, f.registerCount, pairAvailable, f.Format());
        f.registerCount = p.registerCount;
        f.valueType = p.valueType;
        // Read after the register count is set, since Bits works from the fields as well as the
        // width.
        const int bits = f.Bits(width);
        // What the preset does not carry is the element's default.
        if (p.kind == 0 || p.kind == 2) {
            f.digits = p.digits;
            f.decimals = p.decimals;
        } else {
            f.digits = bits == 16 ? 5 : 10;
            f.decimals = 0;
        }
        if (p.kind == 1 || p.kind == 2) {
            f.ranges = {p.rawUpper, p.rawLower, p.engUpper, p.engLower};
            CanonicalRanges(f.ranges, f.Format(), bits);
        } else {
            f.ranges = DefaultRanges(f.Format(), bits);
        }
        kind = p.kind;
    }
    if (kind >= 0)
        HoldDigits(f, width);
    return f;
}

void StorePreset(std::vector<PresetRegister>& presets, const QByteArray& group, int address, int width, const Fields& f)
{
    if (group.isEmpty())
        return;
    const int bits = f.Bits(width);
    const bool digitsPart = !IsDefaultDigits(f, bits);
    const bool rangePart = !SameRanges(f.ranges, DefaultRanges(f.Format(), bits));
    const bool typeOrCount = f.valueType != platform::kUnsignedNumber || f.registerCount != 1;
    const auto it = std::find_if(presets.begin(), presets.end(),
                                 [&](const PresetRegister& p) { return Matches(p, group, address); });
    // Erasing loses nothing, because ShowPreset rebuilds the same defaults for an element without
    // a preset.
    if (!digitsPart && !rangePart && !typeOrCount) {
        if (it != presets.end())
            presets.erase(it);
        return;
    }
    // An index survives the insertion below, where an iterator might not. When nothing was found
    // it equals the old size, which is exactly where the new preset ends up.
    const size_t found = size_t(it - presets.begin());
    if (found == presets.size()) {
        presets.emplace_back();
        presets.back().group = group;
        presets.back().address = address;
    }
    PresetRegister& p = presets[found];
    // Kind 0 carries digits, 1 ranges and 2 both. A change of value type alone also gives 0, and
    // the default digits are then written along.
    p.kind = digitsPart && rangePart ? 2 : rangePart ? 1 : 0;
    p.registerCount = f.registerCount;
    p.valueType = f.valueType;
    if (p.kind != 1) {
        p.digits = f.digits;
        p.decimals = f.decimals;
    }
    if (rangePart) {
        p.rawUpper = f.ranges.rawUpper;
        p.rawLower = f.ranges.rawLower;
        p.engUpper = f.ranges.engUpper;
        p.engLower = f.ranges.engLower;
    }
}

bool SetDigits(Fields& f, int width, int digits)
{
    // A refused number leaves the fields untouched, so the caller can show them again.
    if (digits < 1 || digits > DigitMaximum(f.Format() == kHexNumber, f.Bits(width)))
        return false;
    f.digits = digits;
    f.decimals = std::min(f.decimals, digits);
    return true;
}

bool SetDecimals(Fields& f, int width, int decimals)
{
    if (decimals < 0 || decimals > DigitMaximum(f.Format() == kHexNumber, f.Bits(width)))
        return false;
    f.decimals = decimals;
    f.digits = std::max(f.digits, decimals);
    return true;
}

bool SetRegisterCount(Fields& f, int width, bool pairAvailable, int count)
{
    if (width != 16) {
        f.registerCount = 1;
        return count == 1;
    }
    if (count != 1 && !(count == 2 && pairAvailable))
        return false;
    // Returning early keeps the digits and ranges from being fitted again when the count has not
    // changed.
    if (count == f.registerCount)
        return true;
    f.registerCount = count;
    FitDigitsToBits(f.digits, f.decimals, f.Format() == kHexNumber, f.Bits(width));
    NormalizeRangesForCount(f.ranges, f.Format(), count);
    return true;
}

void SetValueType(Fields& f, int width, int valueType)
{
    if (valueType == f.valueType || valueType < 0 || valueType > 2)
        return;
    const int bits = f.Bits(width);
    const NumberFormat from = f.Format();
    // Ranges are converted only when signedness changes; between HEX and unsigned they stay as
    // they are.
    if (from == kSignedNumber)
        NormalizeRangesSignedOff(f.ranges, bits);
    else if (valueType == kSignedNumber)
        NormalizeRangesSignedOn(f.ranges, bits);
    // Coming from HEX, the whole HEX width becomes the whole decimal one.
    if (from == kHexNumber && f.digits == DigitMaximum(true, bits) && f.decimals == 0)
        f.digits = DigitMaximum(false, bits);
    // Set before HoldDigits, which takes its digit limit from the new format, but after the
    // conversions above, which depend on the old one.
    f.valueType = valueType;
    HoldDigits(f, width);
}

} // namespace presetregister
