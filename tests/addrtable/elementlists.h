#pragma once
// Element lists for the address-table tests: made by number, read back as
// their names.
#include "model/addresstable.h"

#include <QByteArray>
#include <vector>

// `count` elements named `prefix` and 0, 1, ... at those addresses.
inline std::vector<AddressElement> Elements(const char* prefix, int count)
{
    std::vector<AddressElement> elements;
    for (int i = 0; i < count; ++i)
        elements.push_back({prefix + QByteArray::number(i), i, 0});
    return elements;
}

// The names in order, separated by spaces.
inline QByteArray Names(const std::vector<AddressElement>& elements)
{
    QByteArray names;
    for (const AddressElement& e : elements)
        names += (names.isEmpty() ? "" : " ") + e.name;
    return names;
}
