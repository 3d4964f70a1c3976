#pragma once
#include "model/addresstable.h"
#include "model/recordio.h"

#include <QByteArray>

// A small device table shared by the element tests:
//   0 "X"  coil bit group:   X0 @0, X1 @1
//   1 "D"  16-bit group:     D0 @5, D100 @100 (0x64), D300 @0x12C
//   2 "W"  word.bit group:   W1.3 @1 bit 3, W1.0 @1 bit 0
//   3 "D"  32-bit group of the same name: DX @7
inline AddressTable TestTable()
{
    AddressTable t(4);
    t[0].name = "X";
    t[0].coilFlag = 1;
    t[0].elements = {{"X0", 0, 0}, {"X1", 1, 0}};
    t[1].name = "D";
    t[1].width = 16;
    t[1].elements = {{"D0", 5, 0}, {"D100", 100, 0}, {"D300", 0x12C, 0}};
    t[2].name = "W";
    t[2].coilFlag = 0;
    t[2].elements = {{"W1.3", 1, 3}, {"W1.0", 1, 0}};
    t[3].name = "D";
    t[3].width = 32;
    t[3].elements = {{"DX", 7, 0}};
    return t;
}

// Address-table mode over `table`, or numeric mode.
inline AddressContext TableMode(const AddressTable& table, int version = 6) { return {true, &table, version}; }
inline AddressContext NumericMode(const AddressTable& table, int version = 6) { return {false, &table, version}; }

// Bytes written by an element's record writer.
template <typename E> QByteArray Written(const E& e, const AddressContext& ctx)
{
    QByteArray b;
    RecordWriter w(b);
    e.WriteRecord(w, ctx);
    return b;
}

// Bytes from a hex text with blanks.
inline QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
