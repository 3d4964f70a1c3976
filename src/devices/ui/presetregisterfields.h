#pragma once
#include "model/addresstable.h"
#include "model/presets.h"
#include "pages/registervalues.h"

#include <QByteArray>
#include <vector>

// The rules of the register preset editor over its working copy of the
// device's presets, apart from any widget. A preset is found by its group
// name and address and keeps only what differs from the defaults of the
// element: digits and decimals (kind 0), the ranges (kind 1) or both (kind 2).
// The register's bits follow the element's width and the register count
// (platform::NumberBits); the value types are the value layer's formats.
namespace presetregister {

// What the editor shows of one element.
struct Fields {
    int digits = 5;
    int decimals = 0;
    int registerCount = 1;
    int valueType = platform::kUnsignedNumber;
    RegisterRanges ranges;

    platform::NumberFormat Format() const { return platform::NumberFormat(valueType); }
    int Bits(int width) const { return platform::NumberBits(width, registerCount); }
};

// An element without a preset: one register, unsigned, 5 digits (10 for a
// 32-bit element), no decimals, the whole unsigned range.
Fields DefaultFields(int width);
// Raw and engineering range 0 to the format's maximum over `bits`.
RegisterRanges DefaultRanges(platform::NumberFormat format, int bits);

// The fields of the element's presets, in vector order, each over the
// element's own defaults; digits, count and type held to what the element
// can take (`pairAvailable`: its group holds the next address).
Fields ShowPreset(const std::vector<PresetRegister>& presets, const QByteArray& group, int address, int width,
                  bool pairAvailable);

// Stores the fields as the element's preset. The digits part counts when it
// differs from the default digits of the register's bits, the range part
// when a range differs from the default range of the value type; a changed
// value type or register count alone keeps a preset of kind 0. A preset that
// keeps nothing is removed.
void StorePreset(std::vector<PresetRegister>& presets, const QByteArray& group, int address, int width,
                 const Fields& fields);

// Edits; each returns false when it refused the value and left the fields.
// Digits 1 to the maximum of the type and bits; decimals follow down.
bool SetDigits(Fields& f, int width, int digits);
// Decimals 0 to that maximum; digits follow up.
bool SetDecimals(Fields& f, int width, int decimals);
// A 32-bit element keeps one register; a 16-bit one takes 1, or 2 when its
// group holds the next address. Digits and ranges follow the new bits.
bool SetRegisterCount(Fields& f, int width, bool pairAvailable, int count);
// Ranges and digits carried over to another value type.
void SetValueType(Fields& f, int width, int valueType);

// The limits of digits and decimals for the type and bits: digits above the
// maximum become the maximum with no decimals; HEX has no decimals.
void HoldDigits(Fields& f, int width);

} // namespace presetregister
