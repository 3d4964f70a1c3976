#pragma once
#include "model/addresstable.h"
#include "model/presets.h"
#include "pages/valuetextrules.h"

#include <QByteArray>
#include <array>
#include <vector>

// The rules of the dynamic-text preset editor over its working copy of the
// device's presets, apart from any widget. A preset is found by its group
// name, address and bit; its values are 16-bit, stored as the preset file
// holds them (0 to 65535), and shown in the list's display mode.
namespace presetdyntext {

// The element a preset belongs to.
struct Key {
    QByteArray group;
    int address = -1; // -1: the element is not in the address table
    int bit = 0;      // the element's bit in a group of word.bit addresses, else 0
};
Key KeyOf(const AddressTable& table, const QByteArray& group, const QByteArray& element);

// Index of the first preset of the key; -1 when none.
int FindPreset(const std::vector<PresetDynText>& presets, const Key& key);

// The value type of a preset (0 HEX, 1 unsigned, 2 signed) and the list's
// display mode that shows it; an unknown type shows as unsigned.
int ModeOfValueType(int valueType);
int ValueTypeOfMode(int mode);

// One row of the value/text list: the value cell as shown and the text.
struct Row {
    QByteArray value;
    QByteArray text;
};
using Rows = std::array<Row, valuetext::kRows>;

// The row that shows entry `j` of value `value`: on a word element row j
// (none beyond the list); on a bit element the row of the value, 0 or 1
// (none for any other value). -1 when no row shows it.
int RowOfEntry(int j, int value, bool bit);

// The rows of the key's presets, shown in `mode`; every preset of the key is
// written in order, each entry into its row. The value type of the last of
// them in *valueType, -1 when the key has none.
Rows RowsOf(const std::vector<PresetDynText>& presets, const Key& key, int mode, bool bit, int* valueType);

// Stores the rows, read in `mode`, as the key's preset with `valueType`. A
// row counts when its text and its value are there; the counted rows become
// the entries in row order, followed by the preset's entries that no row
// showed. A key left without entries loses its preset; a key without a
// preset gets one only when a row counted.
void StoreRows(std::vector<PresetDynText>& presets, const Key& key, const Rows& rows, int mode, bool bit,
               int valueType);

// Checks of a cell as it is typed: a text of at most 24 bytes; a value of
// the mode's 16-bit range ("" and a lone "-" pass).
bool AcceptText(const QByteArray& text);
bool AcceptValue(const QByteArray& value, int mode);

} // namespace presetdyntext
