#pragma once
// New element groups of the address-table editor.
#include "model/addresstable.h"

#include <QByteArray>
#include <QString>

// A table holds at most this many groups.
inline constexpr int kMaxElementGroups = 251;

// Element kinds in the order of the dialog's kind list.
enum ElementKind { kBitKind = 0, kWordKind = 1, kDoubleWordKind = 2 };

// The message id that refuses a new group named `name` (as typed) next to
// `groups`, 0 when it is accepted: empty 61231; a character outside ASCII,
// or a name the device file would not read back, 61279; taken 61280; the
// table full 61277.
int CheckNewGroup(const QString& name, const AddressTable& groups);

// The group the dialog describes: no elements; coil flag 1 when the
// controller has coil commands (choice 0); the interval only for 32-bit
// groups, else 1.
ElementGroup MakeNewGroup(const QByteArray& name, int kind, int coilChoice, int interval);
