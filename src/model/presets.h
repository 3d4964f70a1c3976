#pragma once
// The device's preset files: dynamic texts and register display settings,
// each bound to one controller element by group name, address and bit.
#include <QByteArray>
#include <array>
#include <vector>

// Ready-made value/text list for a dynamic text element.
struct PresetDynText {
    static constexpr int kMaxEntries = 50;
    QByteArray group;  // element-group name (GBK)
    int address = 0;   // 0-65535; -1 when the element is absent from the address table
    int bit = 0;       // 0-255
    int count = 0;     // entries in use, 0-50
    int valueType = 0; // kept with the preset; 0 HEX, 1 unsigned, 2 signed
    std::array<QByteArray, kMaxEntries> texts;
    std::array<int, kMaxEntries> values {};
};

// Ready-made display settings for a register element. Fields its kind does not
// carry keep their defaults.
struct PresetRegister {
    int kind = 0;          // 0 digits and decimals, 1 value ranges, 2 both
    QByteArray group;      // element-group name (GBK)
    int registerCount = 1; // 1 or 2
    int address = 0;
    int digits = 0;        // kinds 0 and 2
    int decimals = 0;      // kinds 0 and 2
    int valueType = 0;     // 0 HEX/BCD, 1 unsigned decimal, 2 signed decimal
    int rawLower = 0;      // kinds 1 and 2
    int rawUpper = 0;
    int engLower = 0;
    int engUpper = 0;
};
