/*
 * Turns an element group into the text rows of the address grid and back, and applies deletions
 * and single-cell edits to the elements themselves. AddressText and ParseAddressText are the two
 * directions of one address format, shared by filling, reading back and cell commits. The filters
 * only judge typed text and touch no group.
 */
#include "devices/addresstablerows.h"

#include "model/devicefile.h"
#include "model/numbertext.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

AddressColumnWidths AddressColumnWidthsFor(int w)
{
    return {w / 8, w / 4 + 120, 4 * w / 7 - 100};
}

QByteArray AddressText(const ElementGroup& group, const AddressElement& element)
{
    // Address 26 with bit 11 gives "1A.B" in a word.bit group and "1A" in any other; bit 0 still
    // shows as ".0".
    QByteArray text = QByteArray::number(uint(element.address), 16).toUpper();
    if (IsWordBitGroup(group))
        text += "." + QByteArray::number(uint(element.bit), 16).toUpper();
    return text;
}

void ParseAddressText(const QByteArray& text, int& address, int& bit)
{
    const int dot = text.indexOf('.');
    if (dot < 0) {
        address = HexTextToInt(text);
        bit = 0;
        return;
    }
    address = HexTextToInt(text.left(dot));
    bit = HexTextToInt(text.mid(dot + 1));
}

std::vector<AddressRow> RowsOfGroup(const ElementGroup& group)
{
    const int elements = int(std::min<size_t>(group.elements.size(), kMaxGridRows));
    // Three elements give 13 rows, while 65530 leave room for only five blank ones.
    const int total = std::min(elements + kBlankRows, kMaxGridRows);
    std::vector<AddressRow> rows(static_cast<size_t>(total));
    for (int i = 0; i < elements; ++i) {
        const AddressElement& e = group.elements[size_t(i)];
        rows[size_t(i)] = {QByteArray::number(i + 1), e.name, AddressText(group, e)};
    }
    return rows;
}

std::vector<AddressElement> ElementsOfRows(const std::vector<AddressRow>& rows, ReadBack how)
{
    std::vector<AddressElement> elements;
    for (const AddressRow& row : rows) {
        // Skipped rows leave no gap, so an element's index can differ from its row. Except with
        // Ok, a named row without an address is kept and parses to address 0.
        if (row.name.isEmpty() || (how == ReadBack::Ok && row.address.isEmpty()))
            continue;
        AddressElement e;
        e.name = how == ReadBack::LeaveTab ? row.name : row.name.trimmed();
        ParseAddressText(row.address, e.address, e.bit);
        elements.push_back(e);
    }
    return elements;
}

void DeleteRows(std::vector<AddressElement>& elements, std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    for (int r : rows) {
        // Each erase moves the later elements down by one. Rows {4, 1, 1} become {1, 4}: index 1
        // goes first, then the element of row 4 is found at index 3.
        const int at = r - removed;
        if (r < 0 || at >= int(elements.size()))
            continue;
        elements.erase(elements.begin() + at);
        ++removed;
    }
}

void CommitCell(ElementGroup& group, int row, int column, const QByteArray& text)
{
    if (row < 0 || row >= kMaxGridRows || (column != kNameColumn && column != kAddressColumn))
        return;
    // Row index 5 in a two-element group makes it six long, with blank elements at 2 to 4.
    if (size_t(row) >= group.elements.size())
        group.elements.resize(size_t(row) + 1);
    AddressElement& e = group.elements[size_t(row)];
    if (column == kNameColumn)
        e.name = text;
    else
        ParseAddressText(text, e.address, e.bit);
}

int RowCountAfterTyping(const std::vector<AddressRow>& rows)
{
    const int count = int(rows.size());
    int last = 0;
    // A name further up already has ten rows below it. With 13 rows and a name at index 3 the
    // result is 3 + 11 = 14.
    for (int r = std::max(0, count - kBlankRows); r < count; ++r)
        if (!rows[size_t(r)].name.isEmpty())
            last = r;
    return std::min(std::max(count, last + kBlankRows + 1), kMaxGridRows);
}

AddressFilter AddressFilterOf(const ElementGroup& group)
{
    return IsWordBitGroup(group) ? AddressFilter::WordBit : AddressFilter::Word;
}

std::optional<QByteArray> FilterAddressText(const QByteArray& typed, AddressFilter filter)
{
    const QByteArray text = typed.toUpper();
    for (char c : text)
        if (!IsHexDigit(c) && !(filter == AddressFilter::WordBit && c == '.'))
            return std::nullopt;
    if (filter == AddressFilter::Word)
        return text.size() <= 4 ? std::optional<QByteArray>(text) : std::nullopt;
    // Word.bit: a word of at most four digits, then at most "." and one digit.
    const int dot = text.indexOf('.');
    // The longest form has six characters, as in "12AB.F".
    if (dot == 0 || text.size() > 6)
        return std::nullopt;
    if (dot < 0)
        return text.size() <= 4 ? std::optional<QByteArray>(text) : std::nullopt;
    if (dot > 4 || text.size() - dot - 1 > 1)
        return std::nullopt;
    return text;
}

bool IsAcceptedNameText(const QByteArray& typed)
{
    return typed.size() <= kMaxCellBytes && IsStorableName(typed);
}
