#pragma once
#include "platform/numberformat.h"

#include <QByteArray>
#include <QList>

class CTextElement;
struct PresetDynText;

// The rules of a dynamic text's value/text entries, shared by the dynamic
// text page, its value/text list and the preset editor. Values are 16-bit;
// an entry stores its value as decimal text ("255", "-1") whatever the list
// shows; an empty value text is a row without a value yet.
namespace valuetext {

// Rows of the value/text list.
constexpr int kRows = 32;

// The list's display modes.
enum DisplayMode { kUnsignedMode = 1, kSignedMode = 2, kHexMode = 3 };

// The number format of a display mode (any mode but signed and HEX is
// unsigned decimal).
platform::NumberFormat FormatOfMode(int mode);
// The display mode of an element's format bits.
int ModeOfElement(const CTextElement& text);

// The cell text of a stored value in a mode: HEX its low 16 bits in upper
// case, signed the low 16 bits read as a signed number, unsigned the low 16
// bits; "" stays "".
QByteArray ShowValue(const QByteArray& stored, int mode);

// The filter of a value cell as it is typed: `typed` upper-cased when it
// holds only what the mode allows (decimal digits; signed also a leading '-';
// HEX digits of either case), else `previous` unchanged.
QByteArray FilterValueText(const QByteArray& typed, const QByteArray& previous, int mode);

// What a value cell holds.
enum class CellValue {
    Empty,      // no value
    Value,      // a value of the mode's 16-bit range
    Incomplete, // a lone "-": nothing yet
    OutOfRange, // beyond the range, or not a number of the mode
};
// Reads a value cell in a mode; a value gives its stored form in *stored.
CellValue ReadCellValue(const QByteArray& cell, int mode, QByteArray* stored);

// The first pair of rows (i < j, rows 0 to 31) whose value cells hold the same
// value in the mode, whatever way it was typed ("7", "007"); false when none.
bool FindDuplicateValue(const QList<QByteArray>& cells, int mode, int* first = nullptr, int* second = nullptr);

// Bytes a text may have (an entry text, or a static text): 24, 12 on a
// double-size element.
int TextLimit(bool doubleSize);

// The element's width by its entries: 8 pixels per byte of the longest text,
// 16 on a double-size element; 0 when every text is empty.
int WidthOfEntries(const CTextElement& text);

// Cuts every entry text to `limit` bytes on a character boundary.
void CutEntryTexts(CTextElement& text, int limit);

// Makes a bit element's entries: entries 0 and 1 with the values 0 and 1 and
// the texts given (the missing ones added); every later entry empty.
void MakeBitEntries(CTextElement& text, const QByteArray& text0, const QByteArray& text1);

// Replaces the element's entries by the preset's pairs: each value the
// decimal text of its low 16 bits (read as signed on a signed element), each
// text cut to the element's limit; the current entry becomes entry 0.
void ApplyPresetEntries(CTextElement& text, const PresetDynText& preset);

} // namespace valuetext
