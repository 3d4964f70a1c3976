#pragma once
#include <QByteArray>
#include <QHash>
#include <utility>
#include <vector>

// One element of the device's address table.
struct AddressElement {
    QByteArray name; // GBK
    int address = 0; // 16-bit in practice; hexadecimal in the device file
    int bit = 0;     // 0-15 for word.bit elements, else 0; a device file may give any value
};

// A bit that the panel can address within a word. The device file reader
// keeps what the file says (-1 for a bad text): whoever computes with a bit
// tests it here first.
inline bool IsBitOfWord(int bit)
{
    return bit >= 0 && bit <= 15;
}

// One group of the device's address table.
struct ElementGroup {
    std::vector<AddressElement> elements;
    QByteArray name;  // GBK
    int coilFlag = 0; // bit groups: 1 coil addresses, 0 word.bit addresses
    int width = 0;    // 0 bit group, 16 or 32 word group
    int interval = 0; // address step of consecutive 32-bit elements
};

using AddressTable = std::vector<ElementGroup>;

// Bits are addressed as word.bit only in bit groups with coil flag 0.
inline bool IsWordBitGroup(const ElementGroup& g)
{
    return g.width == 0 && g.coilFlag == 0;
}

// Queries over the device's address table. Names are compared byte for byte;
// among equal names the first in table order wins.

// The first group named `group`, or nullptr.
const ElementGroup* FindGroup(const AddressTable& table, const QByteArray& group);
inline ElementGroup* FindGroup(AddressTable& table, const QByteArray& group)
{
    return const_cast<ElementGroup*>(FindGroup(std::as_const(table), group));
}
// The groups of 16-bit elements, in table order: the ones that can hold a
// screen number or a register copy.
std::vector<const ElementGroup*> WordGroups(const AddressTable& table);
// The elements of the first group named `group`; empty when there is none.
const std::vector<AddressElement>& ElementsOf(const AddressTable& table, const QByteArray& group);
// Position of the first element named `name` in `elements`, -1 when none.
int IndexOfElement(const std::vector<AddressElement>& elements, const QByteArray& name);

// Address of the first element named `element` in the first group named
// `group`; -1 when that group is missing or does not hold the element.
int AddressOfElement(const AddressTable& table, const QByteArray& group, const QByteArray& element);

// Bit of that element; 0 when the group or the element is missing.
int BitOfElement(const AddressTable& table, const QByteArray& group, const QByteArray& element);

// Bit of the element at `index` of the first group named `group`; 0 when the
// group is missing or the index is outside its elements.
int BitOfElementIndex(const AddressTable& table, const QByteArray& group, int index);

// With mode 1 the name of the first element of group `groupIndex` whose
// address and bit match, with any other mode that group's name; "" when the
// index is out of range or no element matches.
QByteArray NameOfAddress(const AddressTable& table, int address, int groupIndex, int bit, int mode);

// Index of the first group named `group`; -1 when none.
int GroupIndexOf(const AddressTable& table, const QByteArray& group);

// Coil flag of the first group named `group`; -1 when none.
int GroupCoilFlag(const AddressTable& table, const QByteArray& group);

// Whether the group holds an element at address + 1 (or, with `orNextButOne`,
// at address + 2): the second register of a pair.
bool HasSecondRegister(const ElementGroup& group, int address, bool orNextButOne = false);
// Whether the first group named `group` holds an element at the address one
// above that of its element `element`; false when either is missing.
bool HasSecondRegister(const AddressTable& table, const QByteArray& group, const QByteArray& element);

// Binds a new element of data width `width` (0 bit, 16, 32): an empty group
// name becomes that of the table's first group of the width, then an empty
// element name that of the group's first element. A name already set is
// kept; a name stays empty when the table has no such group or element.
void BindToFirstElement(const AddressTable& table, int width, QByteArray& group, QByteArray& element);

// True when an element of a word group (wordFlag non-zero) or of a bit group
// (wordFlag zero) has the address given by the low 16 bits of `address`.
bool AddressExists(const AddressTable& table, int address, int wordFlag);

// Index of the first element of each name in `group`.
QHash<QByteArray, int> ElementNameIndex(const ElementGroup& group);

// The name queries above (AddressOfElement, BitOfElement, GroupIndexOf,
// GroupCoilFlag) over one table through hash tables built once, for callers
// that ask many, such as the project file's writer. Valid while the table
// is neither changed nor destroyed.
class AddressIndex {
public:
    explicit AddressIndex(const AddressTable& table);

    // The first group named `group` and the first element named `element` in
    // it, each null when missing; groupIndex -1 without the group.
    struct Found {
        int groupIndex = -1;
        const ElementGroup* group = nullptr;
        const AddressElement* element = nullptr;
    };
    Found Find(const QByteArray& group, const QByteArray& element) const;

    int AddressOfElement(const QByteArray& group, const QByteArray& element) const;
    int BitOfElement(const QByteArray& group, const QByteArray& element) const;
    int GroupIndexOf(const QByteArray& group) const { return m_groups.value(group, -1); }
    int GroupCoilFlag(const QByteArray& group) const;

private:
    const AddressTable& m_table;
    QHash<QByteArray, int> m_groups;             // index of the first group of each name
    std::vector<QHash<QByteArray, int>> m_names; // per group: index of the first element of each name
};
