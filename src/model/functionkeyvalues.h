#pragma once
#include "model/addresstable.h"
#include "model/elementref.h"
#include "platform/numberformat.h"

#include <QByteArray>
#include <vector>

class CFunctionKeyElement;

// The rules of a function key that decide, apart from the widgets of its
// page: which keys a key may take, the station and jump-screen checks, and
// the texts of the register functions (parameter, step, limit, register
// count). The global buttons, panel-wide function keys, share the checks.
namespace functionkey {

// The page's function radio buttons, in their order: 0 jump to screen, 1 set
// coil, 2 set register, 3 increment, 4 decrement. Element function code of a
// radio index and back; -1 outside 0-4.
int FunctionOfRadio(int radio);
int RadioOfFunction(int function);
// String id of the caption of the function's group box (61341-61345); 0
// outside 0-4.
int FunctionCaptionId(int function);

// The keys `key` may take on a screen whose working list is `screen`, as
// element key codes in the key list's order: without the keys of the other
// function keys of the screen, without 'SET' while the screen holds a
// settable register and without 'ALM' while the project has alarms.
std::vector<int> AvailableKeys(const ElementList& screen, const CFunctionKeyElement* key, bool hasAlarms);

// Station 0 is allowed on a coil group (coil flag 1) for a set-coil key whose
// action is not toggle and for a set-register key; otherwise 1 to 255.
bool IsValidStation(qint64 station, int coilFlag, int function, int coilAction);
// The station once the coil action has become `coilAction`: toggling needs a
// station, so a station of 0 becomes 1 (the caller shows 61241); any other
// station stays.
int StationForCoilAction(int station, int coilAction);
// A jump screen is 1 to 65535.
inline bool IsValidJumpScreen(qint64 screen) { return screen >= 1 && screen <= 65535; }

// The key's data format; a code outside 0-2 reads as unsigned.
platform::NumberFormat FormatOf(const CFunctionKeyElement& key);
// The bits of a key's register value (16 for one register of a 16-bit
// element, else 32).
int ValueBits(const CFunctionKeyElement& key);

// The page's texts of a key's register value.
struct ValueTexts {
    QByteArray parameter;
    QByteArray step;
    QByteArray limit;
    bool operator==(const ValueTexts& o) const
    {
        return parameter == o.parameter && step == o.step && limit == o.limit;
    }
};

// The key's values shown in its format over its bits.
ValueTexts ShowValues(const CFunctionKeyElement& key);
// Stores the values of the texts (in `format`) into the key.
void StoreValues(CFunctionKeyElement& key, const ValueTexts& texts, platform::NumberFormat format);

// The default limit: the maximum for an increment key, else the minimum.
QByteArray DefaultLimit(int function, platform::NumberFormat format, int bits);
// The limit an increment or decrement key is given when its button is
// chosen: the maximum, or the minimum for a decrement key (-32767 for a
// signed 16-bit one).
QByteArray ChosenLimit(int function, platform::NumberFormat format, int bits);

// A step text after a conversion or a clamp: a value below 1 becomes "1".
QByteArray AtLeastOneStep(const QByteArray& step, platform::NumberFormat format);

// The texts after a change of the data format: parameter and step converted
// (a value beyond the new range pulled to its limit), the limit defaulted.
ValueTexts ConvertFormat(const ValueTexts& texts, platform::NumberFormat from, platform::NumberFormat to, int bits,
                         int function);
// Parameter and step pulled into the range of `bits` after the width of a
// key changed (the limit is left to the caller).
ValueTexts ClampToBits(const ValueTexts& texts, platform::NumberFormat format, int bits);

// The register count a text asks for: 1, or 2 when the element is 16-bit
// and its group holds the second register; 0 when refused.
int RegisterCountOf(const QByteArray& text, int dataWidth, bool hasSecondRegister);

} // namespace functionkey
