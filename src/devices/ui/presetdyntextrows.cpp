/*
 * Turns the dynamic-text presets of one element into the rows of a value/text list and back. KeyOf
 * resolves the element's names to an address and bit, RowsOf fills the rows from the presets with
 * that key, and StoreRows writes edited rows back into the caller's vector. Both directions ask
 * RowOfEntry where an entry belongs, so entries the list could not show are recognised on the way
 * back and kept. Nothing is remembered between calls: the caller must pass StoreRows the mode the
 * rows are written in.
 */
#include "devices/ui/presetdyntextrows.h"

#include "model/ctextelement.h"
#include "platform/numberformat.h"

#include <algorithm>

namespace presetdyntext {

Key KeyOf(const AddressTable& table, const QByteArray& group, const QByteArray& element)
{
    Key key;
    key.group = group;
    key.address = AddressOfElement(table, group, element);
    // Only a group whose coil flag is 0 is asked for a bit; elsewhere the address alone tells the
    // elements of a group apart.
    key.bit = GroupCoilFlag(table, group) == 0 ? BitOfElement(table, group, element) : 0;
    return key;
}

namespace {
bool Matches(const PresetDynText& p, const Key& key)
{
    return p.group == key.group && p.address == key.address && p.bit == key.bit;
}
} // namespace

int FindPreset(const std::vector<PresetDynText>& presets, const Key& key)
{
    for (size_t i = 0; i < presets.size(); ++i)
        if (Matches(presets[i], key))
            return int(i);
    return -1;
}

int ModeOfValueType(int valueType)
{
    switch (valueType) {
    case 0:
        return valuetext::kHexMode;
    case 2:
        return valuetext::kSignedMode;
    default:
        return valuetext::kUnsignedMode;
    }
}

int ValueTypeOfMode(int mode)
{
    switch (mode) {
    case valuetext::kHexMode:
        return 0;
    case valuetext::kSignedMode:
        return 2;
    default:
        return 1;
    }
}

int RowOfEntry(int j, int value, bool bit)
{
    // The row follows the value here, not the position: a single entry of value 1 lands in row 1
    // and leaves row 0 empty.
    if (bit)
        return (value & 0xFFFF) <= 1 ? value & 0xFFFF : -1;
    return j < valuetext::kRows ? j : -1;
}

Rows RowsOf(const std::vector<PresetDynText>& presets, const Key& key, int mode, bool bit, int* valueType)
{
    Rows rows;
    int type = -1;
    for (const PresetDynText& p : presets) {
        if (!Matches(p, key))
            continue;
        const int count = std::clamp(p.count, 0, PresetDynText::kMaxEntries);
        for (int j = 0; j < count; ++j) {
            const int value = p.values[size_t(j)] & 0xFFFF;
            const int row = RowOfEntry(j, value, bit);
            if (row < 0)
                continue;
            rows[size_t(row)].value = valuetext::ShowValue(QByteArray::number(value), mode);
            rows[size_t(row)].text = p.texts[size_t(j)];
        }
        type = p.valueType;
    }
    if (valueType)
        *valueType = type;
    return rows;
}

void StoreRows(std::vector<PresetDynText>& presets, const Key& key, const Rows& rows, int mode, bool bit, int valueType)
{
    std::vector<std::pair<int, QByteArray>> entries;
    for (const Row& row : rows) {
        QByteArray stored;
        // A cell that AcceptValue let pass while it was typed, such as a lone "-", is no value
        // yet, so its row is dropped here.
        if (row.text.isEmpty() || valuetext::ReadCellValue(row.value, mode, &stored) != valuetext::CellValue::Value)
            continue;
        entries.emplace_back(int(platform::ParseDecimalText(stored).value_or(0) & 0xFFFF), row.text);
    }
    const int found = FindPreset(presets, key);
    if (found >= 0) {
        // Entries no row showed stay behind the rows.
        const PresetDynText& old = presets[size_t(found)];
        const int oldCount = std::clamp(old.count, 0, PresetDynText::kMaxEntries);
        for (int j = 0; j < oldCount; ++j)
            if (RowOfEntry(j, old.values[size_t(j)], bit) < 0)
                entries.emplace_back(old.values[size_t(j)], old.texts[size_t(j)]);
    }
    if (entries.empty()) {
        if (found >= 0)
            presets.erase(presets.begin() + found);
        return;
    }
    if (found < 0) {
        presets.emplace_back();
        presets.back().group = key.group;
        presets.back().address = key.address;
        presets.back().bit = key.bit;
    }
    // Taken only after the insertion above, since emplace_back can move the vector's elements and
    // leave an earlier reference dangling.
    PresetDynText& p = found >= 0 ? presets[size_t(found)] : presets.back();
    p.valueType = valueType;
    // Entries beyond kMaxEntries are cut from the end, behind the rows' own entries; the loop
    // below also clears the unused slots, so no old text stays in them.
    p.count = int(std::min<size_t>(entries.size(), PresetDynText::kMaxEntries));
    for (size_t j = 0; j < size_t(PresetDynText::kMaxEntries); ++j) {
        p.values[j] = j < size_t(p.count) ? entries[j].first : 0;
        p.texts[j] = j < size_t(p.count) ? entries[j].second : QByteArray();
    }
}

bool AcceptText(const QByteArray& text)
{
    return text.size() <= TextEntry::kMaxText;
}

bool AcceptValue(const QByteArray& value, int mode)
{
    return valuetext::ReadCellValue(value, mode, nullptr) != valuetext::CellValue::OutOfRange;
}

} // namespace presetdyntext
