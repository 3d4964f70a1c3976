#pragma once
// The rules of the global-buttons editor that decide, apart from its
// widgets: the new button, the station and target checks, and the texts of its register
// values by data format and register kind.
#include "model/panelrecords.h"
#include "platform/numberformat.h"

#include <QByteArray>
#include <vector>

namespace globalbuttons {

// The editor keeps at most this many buttons.
constexpr int kMaxButtons = 16;


// The button's port (0 RS485, 1 COM1) for the project's default port, which
// counts 0 RS232 and 1 RS485.
int PortOfDefaultPort(int defaultPort);
// A button just added on key `keyCode`: set coil, ON, station 1, one
// register, target screen 1, parameter 65535, step and limit 0, unsigned,
// no password, no element yet.
GlobalButton NewButton(int keyCode, int defaultPort);
// The port the dialog shows: the stored one when it is 0 or 1, else 0.
inline int ShownPort(const GlobalButton& b)
{
    return b.port == 0 || b.port == 1 ? b.port : 0;
}

// The station check: 0 is allowed on a coil group (coil flag 1) for a
// set-coil button whose action is not toggle and for a set-register button;
// otherwise 1 to 255.
bool IsValidStation(qint64 station, int coilFlag, int function, int coilAction);

// The bits of the register values: 16 for one 16-bit register (width 16
// and a count text reading 1), else 32.
int ValueBits(int width, const QByteArray& registerCountText);

// A button's register values as the dialog edits them: the texts in the
// current format and the 32-bit numbers they stand for.
struct Values {
    QByteArray parameterText, stepText, limitText;
    qint32 parameter = 0, step = 0, limit = 0;
};

// The texts of the button's values in its format over `bits`: HEX and
// unsigned over 32 bits; signed over one register with the parameter and the
// limit read as 16-bit numbers and the step in full, else over 32 bits.
// False (texts untouched) for a stored format outside 0-2.
bool FormatValues(const GlobalButton& b, int bits, Values& values);
// Stores the three numbers into the button.
void StoreValues(GlobalButton& b, const Values& values);

// The check of a typed parameter or limit text (upper-cased first): the
// shared number-text check of the format over `bits`.
// A format outside 0-2 refuses every text.
bool CheckValueText(const QByteArray& text, int format, int bits);
// A step text must also stand for at least 1: "", "0", "00" and negative
// texts are refused.
bool CheckStepText(const QByteArray& text, int format, int bits);
// An accepted text as the edit keeps it: upper case, and a text ending in
// "-" becomes "-".
QByteArray AcceptedText(const QByteArray& text);

// The limit a button takes by default: the maximum of the format for an
// increment button, else its minimum.
QByteArray DefaultLimit(int function, platform::NumberFormat format, int bits);

// After the register kind may have changed: parameter and step pulled into
// the range of `bits` (a HEX text that is not hexadecimal counts as above),
// the limit defaulted; the numbers follow the texts. A format outside 0-2
// changes nothing.
Values ApplyRange(const Values& values, int format, int bits, int function);

// A change of the data format from `from` to `to`: parameter and step carried
// over (negative values have no HEX or unsigned form: a parameter becomes 0,
// a step 1; values above the signed maximum become it), the limit defaulted.
// `from` is the button's stored format, which may lie outside 0-2.
Values ConvertFormat(const Values& values, int from, platform::NumberFormat to, int bits, int function);

// The register count a text asks for: 1, or 2 for a 16-bit element whose
// group holds the element at the next address; 0 when refused (a text that
// is not all digits, 0, 3 ...).
int RegisterCountOf(const QByteArray& text, int width, bool hasNextAddress);

// Number of entries of the password-level list ("1级" ...): the levels the
// project's users define, 0 while there are none.
int LevelEntryCount(int maxPasswordLevel);

} // namespace globalbuttons
