#pragma once
#include <QByteArray>
#include <vector>

// One element of the device's address table.
struct AddressElement {
    QByteArray name; // GBK
    int address = 0; // 16-bit in practice; hexadecimal in the device file
    int bit = 0;     // 0-15 for word.bit elements, else 0
};

// One group of the device's address table.
struct ElementGroup {
    std::vector<AddressElement> elements;
    QByteArray name;  // GBK
    int coilFlag = 0; // bit groups: 1 coil addresses, 0 word.bit addresses
    int width = 0;    // 0 bit group, 16 or 32 word group
    int interval = 0; // address step of consecutive 32-bit elements
};

using AddressTable = std::vector<ElementGroup>;
