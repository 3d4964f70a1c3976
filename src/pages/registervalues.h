#pragma once
#include "platform/numberformat.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>

struct ElementGroup;
struct PresetRegister;

// The rules of a register's display format, ranges and register pairs, as
// plain functions over the shared value layer. The register page binds its
// controls to them; the preset register editor uses them too.
//
// A register is 16-bit when its data width is 16 and it has one register
// (platform::NumberBits); every other register is 32-bit.

// ---- Display format -------------------------------------------------------

// The number format of a register's values: HEX, signed or unsigned decimal.
platform::NumberFormat RegisterFormat(bool hex, bool isSigned);

// Most digits a register shows: HEX 4 (16-bit) or 8, decimal 5 or 10.
int DigitMaximum(bool hex, int bits);

// Offset of the preview digits: left indent (1) starts at digit
// maxDigits - digits + 1, right indent at 1.
inline int IndentOffset(int indent, int maxDigits, int digits)
{
    return indent == 1 ? maxDigits - digits : 0;
}

// The preview of a format: "-" when `sign`, "0." when every digit is a
// decimal, then the digits (offset + j) mod 10 for j = 1..digits with the
// point before the last `decimals` ones. 5 digits, 2 decimals: "123.45".
QByteArray ComposeRegisterText(int digits, int decimals, int offset, bool sign);

// Size of a display text on the canvas: 8 x 16 pixels per character, 16 x 32
// under double size.
QSize RegisterTextSize(int characters, bool doubled);

// A display text (its leading "-" removed) moved to the other indent by
// `shift` = maxDigits - digits: each digit c ("0" counting as 10) becomes
// (c - shift) mod 10 going right, (c + shift) mod 10 going left; "." and a
// "0" in the first position stay.
QByteArray ReindentRegisterText(const QByteArray& body, int shift, bool toLeft);

// Digit count and decimals fitted to a register whose width or count changed
// (HEX 16-bit: both at most 4; HEX 32-bit: 4 digits become 8; decimal 16-bit:
// both at most 5; decimal 32-bit: 5 digits become 10).
void FitDigitsToBits(int& digits, int& decimals, bool hex, int bits);

// ---- Range values ---------------------------------------------------------

// The four range values of a register as it stores them (32 bits each).
struct RegisterRanges {
    qint32 rawUpper = 0xFFFF;
    qint32 rawLower = 0;
    qint32 engUpper = 0xFFFF;
    qint32 engLower = 0;
};
// Bits of the values a rule changed.
enum RangeMask { kRawUpperBit = 1, kRawLowerBit = 2, kEngUpperBit = 4, kEngLowerBit = 8, kAllRangeBits = 15 };

// A stored value as the register reads it: a 16-bit register reads the low
// 16 bits (signed or not by its format), a 32-bit one all 32.
qint64 RangeValue(qint32 stored, platform::NumberFormat format, int bits);
// Its text in the format ("FFFF", "65535", "-1").
QByteArray RangeText(qint32 stored, platform::NumberFormat format, int bits);
// Check of a typed range text (either letter case); "" and a lone "-" pass.
// Beyond the number check a signed text of 11 characters must start with "-".
bool CheckRangeText(const QByteArray& text, platform::NumberFormat format, int bits);
// The stored value of an accepted text.
qint32 RangeTextValue(const QByteArray& text, platform::NumberFormat format);

// The values of a 16-bit register in the one form the session keeps: the
// file holds 16 bits, so a reopened signed -100 reads back as 65436; here it
// becomes -100 again, and a rule or a widening to 32 bits sees what the
// session saw. 32-bit registers are left as they are.
void CanonicalRanges(RegisterRanges& r, platform::NumberFormat format, int bits);

// Normalisation of the ranges when the register's type changes. Each returns
// the mask of the values it changed.
// The register became signed (it was unsigned decimal).
int NormalizeRangesSignedOn(RegisterRanges& r, int bits);
// The register became unsigned (it was signed).
int NormalizeRangesSignedOff(RegisterRanges& r, int bits);
// A signed register became HEX.
int NormalizeRangesSignedToHex(RegisterRanges& r, int bits);
// A register of a 16-bit type got register count `count` (1 or 2).
int NormalizeRangesForCount(RegisterRanges& r, platform::NumberFormat format, int count);
// A register of one register got a type of data width `width` (16 or 32).
int NormalizeRangesForWidth(RegisterRanges& r, platform::NumberFormat format, int width);

// ---- Register pairs -------------------------------------------------------

// The pair texts of a group: entry i is element i's name, "," and the name
// of the element after it ("D0,D1"); the last element starts no pair.
QStringList RegisterPairTexts(const ElementGroup& group);

// ---- Presets --------------------------------------------------------------

// A preset held to the limits the page keeps for a register of data width
// `width` and register count `currentCount`: a count other than 1 or 2, or a
// count of 2 that the register cannot take (32-bit width, no second register
// when `pairAvailable` is false), keeps the register's count; a value type
// other than 0..2 keeps `currentFormat`; digits are held to 1..DigitMaximum of
// the resulting format and bits; decimals to 0..digits, and 0 under HEX.
PresetRegister ClampedPreset(const PresetRegister& preset, int width, int currentCount, bool pairAvailable,
                             platform::NumberFormat currentFormat);

