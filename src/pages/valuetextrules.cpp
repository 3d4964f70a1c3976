/*
 * Translates a value cell between the text a user types or sees and the decimal text an entry
 * stores, and rebuilds an element's entries under the same limits. ReadCellValue is the way in and
 * ShowValue the way out; FormatOfMode ties both to the number format of the mode. Duplicate search
 * compares through ReadCellValue, so it accepts the same cells as numbers. No state is kept here:
 * the entry functions change the element they are given.
 */
#include "pages/valuetextrules.h"

#include "model/ctextelement.h"
#include "model/presets.h"
#include "platform/gbk.h"

#include <algorithm>

using platform::NumberFormat;

namespace valuetext {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}

// The number of a value cell in a mode; false when it is none.
bool CellNumber(const QByteArray& cell, int mode, qint64* value)
{
    QByteArray stored;
    if (ReadCellValue(cell, mode, &stored) != CellValue::Value)
        return false;
    *value = stored.toLongLong();
    return true;
}

} // namespace

NumberFormat FormatOfMode(int mode)
{
    switch (mode) {
    case kHexMode:
        return platform::kHexNumber;
    case kSignedMode:
        return platform::kSignedNumber;
    default:
        return platform::kUnsignedNumber;
    }
}

int ModeOfElement(const CTextElement& text)
{
    if (text.IsHexFormat())
        return kHexMode;
    return text.IsSigned() ? kSignedMode : kUnsignedMode;
}

// Masking to 16 bits first lets one stored text serve all modes: "-1" becomes 0xFFFF, shown as
// "FFFF", "65535" or "-1". A stored "65535" therefore also shows as "-1" in signed mode.
QByteArray ShowValue(const QByteArray& stored, int mode)
{
    if (stored.isEmpty())
        return {};
    const qint64 value = platform::NumberTextValue(stored, platform::kSignedNumber);
    return platform::FormatNumber(value & 0xFFFF, FormatOfMode(mode), 16);
}

// One bad character rejects the whole edit, not just that character. Only characters are checked,
// so "99999" or a lone "-" passes here and is judged by ReadCellValue.
QByteArray FilterValueText(const QByteArray& typed, const QByteArray& previous, int mode)
{
    const QByteArray upper = typed.toUpper();
    for (int i = 0; i < upper.size(); ++i) {
        const char c = upper[i];
        const bool ok = mode == kHexMode ? IsHexDigit(c) : IsDigit(c) || (mode == kSignedMode && i == 0 && c == '-');
        if (!ok)
            return previous;
    }
    return upper;
}

// *stored is written only for Empty and Value; for the other results it keeps what it held.
CellValue ReadCellValue(const QByteArray& cell, int mode, QByteArray* stored)
{
    const QByteArray text = cell.toUpper();
    if (text.isEmpty()) {
        if (stored)
            *stored = QByteArray();
        return CellValue::Empty;
    }
    const NumberFormat format = FormatOfMode(mode);
    if (text == "-")
        return format == platform::kSignedNumber ? CellValue::Incomplete : CellValue::OutOfRange;
    // With an empty `previous`, a refused text comes back empty and so differs from `text`, which
    // is not empty at this point.
    if (FilterValueText(text, QByteArray(), mode) != text)
        return CellValue::OutOfRange;
    if (!platform::IsValidNumberText(text, format, 16))
        return CellValue::OutOfRange;
    if (stored)
        *stored = QByteArray::number(platform::NumberTextValue(text, format));
    return CellValue::Value;
}

bool FindDuplicateValue(const QList<QByteArray>& cells, int mode, int* first, int* second)
{
    const int rows = std::min<int>(int(cells.size()), kRows);
    for (int i = 0; i < rows; ++i) {
        if (cells[i].isEmpty())
            continue;
        qint64 a = 0;
        const bool aNumber = CellNumber(cells[i], mode, &a);
        for (int j = i + 1; j < rows; ++j) {
            if (cells[j].isEmpty())
                continue;
            qint64 b = 0;
            // Numbers compare by value, so "0A" and "a" match in HEX mode. If either cell is no
            // number, the raw bytes decide: two cells holding "-" count as duplicates.
            const bool same = aNumber && CellNumber(cells[j], mode, &b) ? a == b : cells[i] == cells[j];
            if (same) {
                if (first)
                    *first = i;
                if (second)
                    *second = j;
                return true;
            }
        }
    }
    return false;
}

int TextLimit(bool doubleSize)
{
    return doubleSize ? TextEntry::kMaxText / 2 : TextEntry::kMaxText;
}

// A two-byte GBK character counts as two: a longest text of 5 bytes gives 40 pixels, or 80 in
// double size.
int WidthOfEntries(const CTextElement& text)
{
    int longest = 0;
    for (const TextEntry& e : text.m_entries)
        longest = std::max(longest, int(e.text.size()));
    return longest * (text.IsDoubleSize() ? 16 : 8);
}

void CutEntryTexts(CTextElement& text, int limit)
{
    for (TextEntry& e : text.m_entries)
        e.text = platform::GbkLeft(e.text, limit);
}

void MakeBitEntries(CTextElement& text, const QByteArray& text0, const QByteArray& text1)
{
    // Entries 0 and 1 must exist before they are set; surplus entries are blanked, not removed, so
    // the count never shrinks.
    while (text.GetEntryCount() < 2)
        text.AddEntry(QByteArray(), QByteArray());
    text.SetEntry(0, text0, "0");
    text.SetEntry(1, text1, "1");
    for (int i = 2; i < text.GetEntryCount(); ++i)
        text.SetEntry(i, QByteArray(), QByteArray());
}

void ApplyPresetEntries(CTextElement& text, const PresetDynText& preset)
{
    const int limit = TextLimit(text.IsDoubleSize());
    // The clamp keeps a bad count from indexing outside the preset's arrays.
    const int count = std::clamp(preset.count, 0, PresetDynText::kMaxEntries);
    text.m_entries.clear();
    for (int i = 0; i < count; ++i) {
        const int low = preset.values[size_t(i)] & 0xFFFF;
        // A preset value of 65535 is stored as "-1" on a signed element and as "65535" otherwise.
        const int value = text.IsSigned() ? int(qint16(low)) : low;
        text.AddEntry(platform::GbkLeft(preset.texts[size_t(i)], limit), QByteArray::number(value));
    }
    text.SetCurrentEntry(0);
}

} // namespace valuetext
