#pragma once
// The address-table editor's grid rows: filling them from an element group,
// reading them back, deleting selected rows, storing one edited cell, and the
// filters of what may be typed into a name or an address cell.
#include "model/addresstable.h"

#include <QByteArray>
#include <optional>
#include <vector>

// Columns of the address grid.
enum AddressColumn { kNumberColumn = 0, kNameColumn = 1, kAddressColumn = 2 };

// One grid row as shown: row number, element name, address text (GBK).
struct AddressRow {
    QByteArray number;
    QByteArray name;
    QByteArray address;
};

// Blank rows that follow the elements of a group in the grid.
inline constexpr int kBlankRows = 10;
// Most rows the grid holds, and most elements of a group.
inline constexpr int kMaxGridRows = 65535;
// Longest cell text in bytes.
inline constexpr int kMaxCellBytes = 999;

// Column widths of the grid for a client area `w` pixels wide.
struct AddressColumnWidths {
    int number, name, address;
};
AddressColumnWidths AddressColumnWidthsFor(int w);

// The address as the grid shows it: upper-case hexadecimal without leading
// zeros; in a word.bit group followed by "." and the bit.
QByteArray AddressText(const ElementGroup& group, const AddressElement& element);

// Address and bit of a typed address text: with a "." the word before it and
// the bit after it, else the whole text and bit 0; hexadecimal, an empty text
// is 0 and a non-hexadecimal one -1.
void ParseAddressText(const QByteArray& text, int& address, int& bit);

// The rows of a group: one per element, numbered from 1, then blank rows up
// to the element count + kBlankRows (never more than kMaxGridRows).
std::vector<AddressRow> RowsOfGroup(const ElementGroup& group);

// Who reads the grid back: which rows become elements and how names are taken.
enum class ReadBack {
    LeaveTab, // a row with a name; the name as it stands
    Ok,       // a row with a name and an address; the name without surrounding blanks
    Save,     // a row with a name; the name without surrounding blanks (Save and Save As)
};
// The elements of every row of the grid that qualifies, in row order.
std::vector<AddressElement> ElementsOfRows(const std::vector<AddressRow>& rows, ReadBack how);

// Removes the elements shown at the selected rows; rows that hold no element
// are ignored and a row listed twice counts once.
void DeleteRows(std::vector<AddressElement>& elements, std::vector<int> rows);

// Stores the text of cell (row, column) into the group, extending it with
// blank elements up to the row. Rows at or beyond kMaxGridRows are ignored.
void CommitCell(ElementGroup& group, int row, int column, const QByteArray& text);

// The row count the grid grows to after a keystroke in `rows`: ten blank rows
// after the last named row among the last ten (kMaxGridRows at most).
int RowCountAfterTyping(const std::vector<AddressRow>& rows);

// What an address cell accepts, by the shown group.
enum class AddressFilter {
    WordBit, // word.bit group: up to 4 hexadecimal digits, "." and one digit
    Word,    // any other group: up to 4 hexadecimal digits
};
AddressFilter AddressFilterOf(const ElementGroup& group);

// The text an address cell shows after a change to `typed`: the upper-cased
// text when it is accepted, nothing when the change is to be undone.
std::optional<QByteArray> FilterAddressText(const QByteArray& typed, AddressFilter filter);

// True when a name cell may hold `typed`: the device file writer stores it as
// it stands (IsStorableName: no blank at either end among its rules) and it is
// at most kMaxCellBytes long.
bool IsAcceptedNameText(const QByteArray& typed);
