/*
 * Supplies defaults, input checks and format conversions for global buttons, and keeps no state of
 * its own. Register values travel as a Values copy: FormatValues fills it from a button,
 * ApplyRange and ConvertFormat return an adjusted copy, and StoreValues writes only the numbers
 * back. ValueBits gives the bit count that the formatting, checking and conversion steps take, so
 * it has to be worked out again when the register count or width changes.
 */
#include "settings/globalbuttonrules.h"

#include "model/functionkeyvalues.h"

#include <algorithm>

using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;
using platform::NumberFormat;

namespace globalbuttons {

namespace {

// Guards each cast of a stored int to NumberFormat; it relies on hexadecimal being the lowest and
// signed the highest enumerator.
bool IsFormat(int format)
{
    return format >= kHexNumber && format <= kSignedNumber;
}

// Takes the value as unsigned, so a negative 32-bit number prints as its bit pattern: -1 gives
// "FFFFFFFF".
QByteArray Hex(quint32 v)
{
    return QByteArray::number(v, 16).toUpper();
}

// Parameter and step, the two values a format change carries over.
struct Carried {
    QByteArray* text;
    qint32* value;
};

} // namespace

// The two numberings are reversed, so 1 maps to 0, and any other value, not just 0, maps to 1.
int PortOfDefaultPort(int defaultPort)
{
    // The RS485 link keeps its name; RS232 is the panel's COM1.
    return defaultPort == 1 ? 0 : 1;
}

GlobalButton NewButton(int keyCode, int defaultPort)
{
    GlobalButton b;
    SetFunction(b, kSetCoil);
    SetCoilAction(b, 0);
    b.station = 1;
    b.registerCount = 1;
    b.jumpScreen = 1;
    b.dataWidth = 0;
    b.passwordLevel = 0;
    b.parameter = 65535;
    b.step = 0;
    b.limit = 0;
    b.dataFormat = kUnsignedNumber;
    b.keyCode = keyCode;
    b.port = PortOfDefaultPort(defaultPort);
    return b;
}

bool IsValidStation(qint64 station, int coilFlag, int function, int coilAction)
{
    return functionkey::IsValidStation(station, coilFlag, ElementFunction(function), coilAction);
}

int ValueBits(int width, const QByteArray& registerCountText)
{
    // A count text that does not parse is passed on as 0 registers.
    const std::optional<qint64> count = platform::ParseDecimalText(registerCountText);
    return platform::NumberBits(width, count ? int(*count) : 0);
}

bool FormatValues(const GlobalButton& b, int bits, Values& values)
{
    if (!IsFormat(b.dataFormat))
        return false;
    const auto format = NumberFormat(b.dataFormat);
    values.parameter = b.parameter;
    values.step = b.step;
    values.limit = b.limit;
    values.parameterText = platform::FormatNumber(b.parameter, format, bits);
    // A signed step is shown in full even over one register.
    values.stepText = platform::FormatNumber(b.step, format, format == kSignedNumber ? 32 : bits);
    values.limitText = platform::FormatNumber(b.limit, format, bits);
    return true;
}

void StoreValues(GlobalButton& b, const Values& values)
{
    b.parameter = values.parameter;
    b.step = values.step;
    b.limit = values.limit;
}

bool CheckValueText(const QByteArray& text, int format, int bits)
{
    return IsFormat(format) && platform::IsValidNumberText(text, NumberFormat(format), bits);
}

bool CheckStepText(const QByteArray& text, int format, int bits)
{
    return IsFormat(format) && platform::IsValidStepText(text, NumberFormat(format), bits);
}

QByteArray AcceptedText(const QByteArray& text)
{
    // Any text with a trailing minus collapses to the sign alone: "12-" becomes "-", while "ff"
    // becomes "FF".
    const QByteArray upper = text.toUpper();
    return upper.endsWith('-') ? QByteArray("-") : upper;
}

QByteArray DefaultLimit(int function, NumberFormat format, int bits)
{
    return functionkey::DefaultLimit(ElementFunction(function), format, bits);
}

Values ApplyRange(const Values& values, int format, int bits, int function)
{
    if (!IsFormat(format))
        return values;
    const auto f = NumberFormat(format);
    Values v = values;
    // Only the move to one register can leave a text too large, so 32-bit texts are kept as they
    // are.
    if (bits == 16) {
        v.parameterText = platform::ClampNumberText(v.parameterText, f, bits);
        v.stepText = platform::ClampNumberText(v.stepText, f, bits);
    }
    v.limitText = DefaultLimit(function, f, bits);
    // Numbers are derived last, from the clamped texts, so that both forms agree.
    v.parameter = platform::StoredNumber(v.parameterText, f);
    v.step = platform::StoredNumber(v.stepText, f);
    v.limit = platform::StoredNumber(v.limitText, f);
    return v;
}

Values ConvertFormat(const Values& values, int from, NumberFormat to, int bits, int function)
{
    Values v = values;
    // The pointers refer to the copy v, so the loop below changes the result and leaves the
    // caller's values alone.
    const Carried carried[2] = {{&v.parameterText, &v.parameter}, {&v.stepText, &v.step}};
    const bool single = bits == 16;
    if (from != to) {
        for (int i = 0; i < 2; ++i) {
            QByteArray& text = *carried[i].text;
            qint32& value = *carried[i].value;
            const bool isStep = i == 1;
            switch (to) {
            case kHexNumber:
                if (single) {
                    // One register keeps the low 16 bits, so -1 becomes 65535 and reads "FFFF";
                    // over 32 bits a negative signed parameter becomes 0 instead.
                    value = quint16(value);
                } else if (from == kSignedNumber && value < 0) {
                    value = 0;
                }
                text = Hex(quint32(value));
                break;
            case kUnsignedNumber:
                if (from == kHexNumber) {
                    text = QByteArray::number(quint32(value));
                } else if (from == kSignedNumber && (single ? qint16(quint16(value)) < 0 : value < 0)) {
                    value = isStep ? 1 : 0;
                    text = QByteArray::number(value);
                }
                break;
            case kSignedNumber:
                if (from == kHexNumber)
                    text = single ? QByteArray::number(qint16(quint16(value))) : QByteArray::number(value);
                // Coming from unsigned, 40000 over one register becomes 32767. Over 32 bits,
                // 3000000000 is held as a negative qint32, so the quint32 cast is what reveals it
                // as too large.
                if (single ? platform::NumberTextValue(text, kSignedNumber) > 32767 : quint32(value) > 2147483647u) {
                    value = single ? 32767 : 2147483647;
                    text = QByteArray::number(value);
                }
                break;
            }
        }
    }
    // The limit is never converted; it restarts from the default of the new format, even when both
    // formats are equal.
    v.limitText = DefaultLimit(function, to, bits);
    v.limit = platform::StoredNumber(v.limitText, to);
    return v;
}

int RegisterCountOf(const QByteArray& text, int width, bool hasNextAddress)
{
    // The empty test is needed because all_of is true for an empty range; signs and blanks are
    // refused too.
    const bool digits =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? functionkey::RegisterCountOf(text, width, hasNextAddress) : 0;
}

int LevelEntryCount(int maxPasswordLevel)
{
    return std::clamp(maxPasswordLevel, 0, 3);
}

} // namespace globalbuttons
