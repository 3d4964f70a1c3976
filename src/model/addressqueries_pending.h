/*
 * Looks up groups and elements of the address table by linear search, where the first match wins.
 * The element queries find the group first and then search inside it. A failed search yields null,
 * -1, 0 or an empty name, depending on the query.
 */
#pragma once
// TEMPORARY stand-ins for the address-table queries that arrive with the
// element classes; removed when they land.
#include "model/addresstable.h"

inline const ElementGroup* PendingFindGroup(const AddressTable& t, const QByteArray& g)
{
    for (const ElementGroup& e : t)
        if (e.name == g)
            return &e;
    return nullptr;
}
// The result points into the table's own vectors, so changing those can leave it dangling.
inline const AddressElement* PendingFindElement(const AddressTable& t, const QByteArray& g, const QByteArray& n)
{
    const ElementGroup* grp = PendingFindGroup(t, g);
    if (!grp)
        return nullptr;
    for (const AddressElement& e : grp->elements)
        if (e.name == n)
            return &e;
    return nullptr;
}
inline int AddressOfElement(const AddressTable& t, const QByteArray& g, const QByteArray& n)
{
    const AddressElement* e = PendingFindElement(t, g, n);
    return e ? e->address : -1;
}
inline int BitOfElement(const AddressTable& t, const QByteArray& g, const QByteArray& n)
{
    const AddressElement* e = PendingFindElement(t, g, n);
    // 0 is also a valid bit, so a caller that must detect a missing element needs the address
    // query, which gives -1.
    return e ? e->bit : 0;
}
inline int GroupIndexOf(const AddressTable& t, const QByteArray& g)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == g)
            return int(i);
    return -1;
}
inline int GroupCoilFlag(const AddressTable& t, const QByteArray& g)
{
    const ElementGroup* grp = PendingFindGroup(t, g);
    return grp ? grp->coilFlag : -1;
}
inline QByteArray NameOfAddress(const AddressTable& t, int address, int groupIndex, int bit, int mode)
{
    if (groupIndex < 0 || groupIndex >= int(t.size()))
        return {};
    // Address and bit must both match, since word.bit elements can share an address: address 5
    // with bit 3 is not address 5 with bit 4.
    for (const AddressElement& e : t[size_t(groupIndex)].elements)
        if (e.address == address && e.bit == bit)
            return mode == 1 ? e.name : t[size_t(groupIndex)].name;
    return {};
}
