/*
 * Turns a function key's stored numbers into the page's texts and back, and decides which keys,
 * stations, limits and register counts are accepted. FormatOf and ValueBits derive the format and
 * bit width that ShowValues passes to the number formatting, while the text functions take them
 * from the caller. DefaultLimit and AtLeastOneStep are the shared last steps behind the conversion
 * and clamp functions. Nothing here keeps state; StoreValues is the one function that writes to a
 * key.
 */
#include "model/functionkeyvalues.h"

#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/panelkeys.h"
#include "model/panelrecords.h"

#include <algorithm>

using platform::NumberFormat;

namespace functionkey {

namespace {

// The key list's order: arrows, digits, F1-F4, SET, ENT, +/-, CLR, ESC, ALM.
const int kListOrder[panelkeys::kKeyCount] = {
    panelkeys::kLeft, panelkeys::kRight, panelkeys::kDown, panelkeys::kUp, 8,  9,  10, 11, 12, 13, 14, 15,
    16,               17,                20,               21,             22, 23, 5,  6,  18, 19, 4,  7,
};

// The coil action "取反" (0 ON, 1 OFF, 2 toggle, 3 momentary ON, 4 momentary OFF).
constexpr int kToggleAction = 2;

// Read in both directions: the position is the radio index, the entry the element's function code.
// FunctionCaptionId also relies on this order, so moving an entry shifts the captions too.
const int kFunctionOfRadio[5] = {CFunctionKeyElement::kJump, CFunctionKeyElement::kSetCoil,
                                 CFunctionKeyElement::kSetRegister, CFunctionKeyElement::kIncrement,
                                 CFunctionKeyElement::kDecrement};

} // namespace

int FunctionOfRadio(int radio)
{
    return radio >= 0 && radio < 5 ? kFunctionOfRadio[radio] : -1;
}

int RadioOfFunction(int function)
{
    for (int i = 0; i < 5; ++i)
        if (kFunctionOfRadio[i] == function)
            return i;
    return -1;
}

// For example kSetRegister is radio 2 and gives 61343.
int FunctionCaptionId(int function)
{
    // 61341 "画面" follows the radio order: jump, coil, register, +, -.
    const int radio = RadioOfFunction(function);
    return radio < 0 ? 0 : 61341 + radio;
}

// Starts from all 24 keys and removes the taken ones, so the result keeps the list order. Dropping
// a code that is already gone does nothing, so two elements on the same key do no harm.
std::vector<int> AvailableKeys(const ElementList& screen, const CFunctionKeyElement* key, bool hasAlarms)
{
    std::vector<int> keys(std::begin(kListOrder), std::end(kListOrder));
    auto drop = [&keys](int code) { keys.erase(std::remove(keys.begin(), keys.end(), code), keys.end()); };
    for (const ElementRef& ref : screen) {
        // The edited key is skipped by object identity, not by key code; otherwise its own current
        // key would vanish from its list.
        if (ref.type == kFunctionKey && ref.element.get() != key) {
            if (auto* other = dynamic_cast<const CFunctionKeyElement*>(ref.element.get()))
                drop(other->GetKey());
        } else if (ref.type == kRegister) {
            if (auto* reg = dynamic_cast<const CRegisterElement*>(ref.element.get()); reg && reg->IsSettable())
                drop(panelkeys::kSet);
        }
    }
    if (hasAlarms)
        drop(panelkeys::kAlm);
    return keys;
}

// With coil flag 1, station 0 passes for a set-coil key with action 0 (ON) but fails with action 2
// (toggle). Station 256 fails in every case.
bool IsValidStation(qint64 station, int coilFlag, int function, int coilAction)
{
    const bool zeroAllowed =
        coilFlag == 1 && ((function == CFunctionKeyElement::kSetCoil && coilAction != kToggleAction) ||
                          function == CFunctionKeyElement::kSetRegister);
    return (zeroAllowed && station == 0) || (station >= kMinStation && station <= kMaxStation);
}

int StationForCoilAction(int station, int coilAction)
{
    return station == 0 && coilAction == kToggleAction ? 1 : station;
}

// The range is checked before the cast, so that only the codes 0 to 2 become a NumberFormat.
NumberFormat FormatOf(const CFunctionKeyElement& key)
{
    const int format = key.GetDataFormat();
    return format >= 0 && format <= 2 ? NumberFormat(format) : platform::kUnsignedNumber;
}

int ValueBits(const CFunctionKeyElement& key)
{
    return platform::NumberBits(key.m_nDataWidth, key.m_nRegisterCount);
}

ValueTexts ShowValues(const CFunctionKeyElement& key)
{
    const NumberFormat format = FormatOf(key);
    const int bits = ValueBits(key);
    return {platform::FormatNumber(key.m_nParameter, format, bits), platform::FormatNumber(key.m_nStep, format, bits),
            platform::FormatNumber(key.m_nLimit, format, bits)};
}

// The format comes from the caller, not from the key: the texts must be read in the format they
// are written in, and the key's own data format is left as it is.
void StoreValues(CFunctionKeyElement& key, const ValueTexts& texts, NumberFormat format)
{
    key.m_nParameter = platform::StoredNumber(texts.parameter, format);
    key.m_nStep = platform::StoredNumber(texts.step, format);
    key.m_nLimit = platform::StoredNumber(texts.limit, format);
}

// Every function other than increment gets the minimum, not just decrement.
QByteArray DefaultLimit(int function, NumberFormat format, int bits)
{
    return function == CFunctionKeyElement::kIncrement ? platform::NumberMaxText(format, bits)
                                                       : platform::NumberMinText(format, bits);
}

// The special text applies only when the button is chosen; ConvertFormat takes its limit from
// DefaultLimit, without this case.
QByteArray ChosenLimit(int function, NumberFormat format, int bits)
{
    if (function == CFunctionKeyElement::kDecrement && format == platform::kSignedNumber && bits == 16)
        return "-32767";
    return DefaultLimit(function, format, bits);
}

// A signed step of "-5" or a step of "0" becomes "1"; a step of 1 or more comes back with its text
// unchanged.
QByteArray AtLeastOneStep(const QByteArray& step, NumberFormat format)
{
    return platform::NumberTextValue(step, format) < 1 ? QByteArray("1") : step;
}

// The step is checked after its conversion and therefore read in `to`, the format its text now
// has. The old limit text is not used at all.
ValueTexts ConvertFormat(const ValueTexts& texts, NumberFormat from, NumberFormat to, int bits, int function)
{
    return {platform::ConvertNumberText(texts.parameter, from, to, bits),
            AtLeastOneStep(platform::ConvertNumberText(texts.step, from, to, bits), to),
            DefaultLimit(function, to, bits)};
}

// The limit is passed through unclamped, so it can lie outside the new width until the caller
// replaces it.
ValueTexts ClampToBits(const ValueTexts& texts, NumberFormat format, int bits)
{
    return {platform::ClampNumberText(texts.parameter, format, bits),
            AtLeastOneStep(platform::ClampNumberText(texts.step, format, bits), format), texts.limit};
}

// "2" gives 2 for a 16-bit element with a second register, but 0 at data width 32 or without that
// register. "3" and text that is no number give 0 as well.
int RegisterCountOf(const QByteArray& text, int dataWidth, bool hasSecondRegister)
{
    const std::optional<qint64> count = platform::ParseDecimalText(text);
    if (!count || *count < 1 || *count > 2)
        return 0;
    if (*count == 2 && (dataWidth == 32 || !hasSecondRegister))
        return 0;
    return int(*count);
}

} // namespace functionkey
