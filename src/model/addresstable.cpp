/*
 * Answers queries on the address table in two ways. The free functions scan the vectors on each
 * call, building on the group and element index searches. AddressIndex scans the table once in its
 * constructor and then answers from hash tables, with the same rule that the first of equal names
 * wins. Both hand out pointers into the caller's table, so results last only as long as its
 * vectors stay unchanged.
 */
#include "model/addresstable.h"

namespace {

const AddressElement* FindElement(const AddressTable& table, const QByteArray& group, const QByteArray& element)
{
    // This must stay a reference: the returned pointer would dangle if the elements were copied
    // into a local vector.
    const std::vector<AddressElement>& elements = ElementsOf(table, group);
    const int index = IndexOfElement(elements, element);
    return index < 0 ? nullptr : &elements[size_t(index)];
}

} // namespace

const ElementGroup* FindGroup(const AddressTable& table, const QByteArray& group)
{
    const int index = GroupIndexOf(table, group);
    return index < 0 ? nullptr : &table[size_t(index)];
}

std::vector<const ElementGroup*> WordGroups(const AddressTable& table)
{
    std::vector<const ElementGroup*> groups;
    for (const ElementGroup& g : table)
        if (g.width == 16)
            groups.push_back(&g);
    return groups;
}

const std::vector<AddressElement>& ElementsOf(const AddressTable& table, const QByteArray& group)
{
    // Static, because the function returns a reference that must outlive the call even when the
    // group is missing.
    static const std::vector<AddressElement> kNone;
    const ElementGroup* g = FindGroup(table, group);
    return g ? g->elements : kNone;
}

int IndexOfElement(const std::vector<AddressElement>& elements, const QByteArray& name)
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == name)
            return int(i);
    return -1;
}

int AddressOfElement(const AddressTable& table, const QByteArray& group, const QByteArray& element)
{
    const AddressElement* e = FindElement(table, group, element);
    return e ? e->address : -1;
}

int BitOfElement(const AddressTable& table, const QByteArray& group, const QByteArray& element)
{
    const AddressElement* e = FindElement(table, group, element);
    return e ? e->bit : 0;
}

int BitOfElementIndex(const AddressTable& table, const QByteArray& group, int index)
{
    const ElementGroup* g = FindGroup(table, group);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (!g || index < 0 || index >= int(g->elements.size()))
        return 0;
    return g->elements[size_t(index)].bit;
}

QByteArray NameOfAddress(const AddressTable& table, int address, int groupIndex, int bit, int mode)
{
    if (groupIndex < 0 || groupIndex >= int(table.size()))
        return {};
    // The group comes from its index and not its name, so a later group with a duplicate name can
    // be queried here.
    const ElementGroup& g = table[size_t(groupIndex)];
    for (const AddressElement& e : g.elements)
        if (e.address == address && e.bit == bit)
            return mode == 1 ? e.name : g.name;
    return {};
}

int GroupIndexOf(const AddressTable& table, const QByteArray& group)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == group)
            return int(i);
    return -1;
}

int GroupCoilFlag(const AddressTable& table, const QByteArray& group)
{
    const ElementGroup* g = FindGroup(table, group);
    return g ? g->coilFlag : -1;
}

bool HasSecondRegister(const ElementGroup& group, int address, bool orNextButOne)
{
    // For address 100 this accepts 101, and with orNextButOne also 102. The order of the elements
    // does not matter.
    for (const AddressElement& e : group.elements)
        if (e.address == address + 1 || (orNextButOne && e.address == address + 2))
            return true;
    return false;
}

bool HasSecondRegister(const AddressTable& table, const QByteArray& group, const QByteArray& element)
{
    const int index = GroupIndexOf(table, group);
    const int address = AddressOfElement(table, group, element);
    // A missing element has address -1, and without this test -1 + 1 would match an element at
    // address 0.
    if (index < 0 || address < 0)
        return false;
    return HasSecondRegister(table[size_t(index)], address);
}

void BindToFirstElement(const AddressTable& table, int width, QByteArray& group, QByteArray& element)
{
    if (group.isEmpty()) {
        for (const ElementGroup& g : table)
            if (g.width == width) {
                group = g.name;
                break;
            }
    }
    // Runs after the group step because it may need the group just bound. A group name set by the
    // caller is used whatever its width.
    if (element.isEmpty())
        if (const ElementGroup* g = FindGroup(table, group); g && !g->elements.empty())
            element = g->elements.front().name;
}

bool AddressExists(const AddressTable& table, int address, int wordFlag)
{
    // Only the argument is masked, not the table's addresses: 0x10005 looks for address 5.
    const int wanted = address & 0xFFFF;
    for (const ElementGroup& g : table) {
        // Word groups of width 16 and 32 both pass the first test. A width from 1 to 15 would
        // match neither kind.
        const bool kindMatches = wordFlag ? g.width > 15 : g.width == 0;
        if (!kindMatches)
            continue;
        for (const AddressElement& e : g.elements)
            if (e.address == wanted)
                return true;
    }
    return false;
}

QHash<QByteArray, int> ElementNameIndex(const ElementGroup& group)
{
    QHash<QByteArray, int> names;
    names.reserve(qsizetype(group.elements.size()));
    // QHash::insert replaces the value of an existing key, so the test keeps the first position:
    // names A, B, A give A 0 and B 1.
    for (size_t e = 0; e < group.elements.size(); ++e)
        if (!names.contains(group.elements[e].name))
            names.insert(group.elements[e].name, int(e));
    return names;
}

// m_names gets one entry per group, so a group's index in the table also selects its hash.
// Duplicate groups keep an empty entry to hold the later positions in step.
AddressIndex::AddressIndex(const AddressTable& table) : m_table(table), m_names(table.size())
{
    m_groups.reserve(qsizetype(table.size()));
    for (size_t g = 0; g < table.size(); ++g) {
        if (m_groups.contains(table[g].name))
            continue; // a later group of the same name is never found
        m_groups.insert(table[g].name, int(g));
        m_names[g] = ElementNameIndex(table[g]);
    }
}

// A known group with an unknown element gives a partial result: group and groupIndex are set,
// element stays null.
AddressIndex::Found AddressIndex::Find(const QByteArray& group, const QByteArray& element) const
{
    Found found;
    found.groupIndex = GroupIndexOf(group);
    if (found.groupIndex < 0)
        return found;
    // Hashes store positions, not pointers, so the table must still have the layout it had at
    // construction.
    found.group = &m_table[size_t(found.groupIndex)];
    const QHash<QByteArray, int>& names = m_names[size_t(found.groupIndex)];
    const auto it = names.constFind(element);
    if (it != names.cend())
        found.element = &found.group->elements[size_t(*it)];
    return found;
}

int AddressIndex::AddressOfElement(const QByteArray& group, const QByteArray& element) const
{
    const AddressElement* e = Find(group, element).element;
    return e ? e->address : -1;
}

int AddressIndex::BitOfElement(const QByteArray& group, const QByteArray& element) const
{
    const AddressElement* e = Find(group, element).element;
    return e ? e->bit : 0;
}

int AddressIndex::GroupCoilFlag(const QByteArray& group) const
{
    // This calls the member, which uses the hash, not the free function of the same name. -1 sets
    // a missing group apart from coil flag 0.
    const int g = GroupIndexOf(group);
    return g < 0 ? -1 : m_table[size_t(g)].coilFlag;
}
