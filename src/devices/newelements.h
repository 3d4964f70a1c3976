#pragma once
// New elements of the address-table editor: one element, or a batch whose
// names are numbered in octal, decimal or hexadecimal and whose addresses
// step by an interval (by bits within words in a word.bit group).
#include "model/addresstable.h"

#include <QByteArray>
#include <functional>
#include <vector>

// Numbering bases, in the order of the dialog's radio buttons.
enum NumberBase { kOctalBase = 0, kDecimalBase = 1, kHexBase = 2 };

// Limits of the new-element dialog.
inline constexpr int kMaxNewElementNameBytes = 10;
inline constexpr int kMaxNewElementCount = 10000;
inline constexpr int kMaxStartAddressChars = 6;
// The start number plus the count may not exceed this.
inline constexpr long long kNumberingEnd = 65536;

// The value of a start number in `base`: digits of the base only, "" is 0;
// -1 for any other text or one too long to hold a numbering.
long long NumberInBase(const QByteArray& text, int base);
// A value in `base`: octal, decimal or upper-case hexadecimal digits.
QByteArray NumberText(long long value, int base);
// A start number written in `from` written again in `to` ("" stays "").
QByteArray ConvertNumberBase(const QByteArray& text, int from, int to);

// True when the start number (digits of the base) plus `count` stays within
// kNumberingEnd: what the dialog keeps while the user types.
bool IsNumberingInRange(const QByteArray& startNumber, int base, long long count);

// True when a start address may stand while it is typed: 0-9, A-F and "."
// (either case), its word part (before the first ".") at most FFFF.
bool IsStartAddressTyped(const QByteArray& text);

// What the dialog hands over.
struct NewElementSpec {
    QByteArray groupName;
    QByteArray name;         // full name, or the name without its number
    QByteArray startAddress; // hexadecimal, word.bit in a word.bit group
    QByteArray startNumber;  // empty: no numbering
    int base = kDecimalBase;
    int count = 1;
    int interval = 1;
    int position = 0; // the new elements follow the first `position` elements
};

// The message id that refuses the dialog's OK, 0 when accepted. `groups` is
// the dialog's group list; `batch` the batch box.
int CheckNewElement(const NewElementSpec& request, bool batch, const AddressTable& groups);

// One element a request names; its address may lie beyond 0xFFFF.
struct NumberedElement {
    QByteArray name;
    long long address = 0;
    int bit = 0;
};
// The elements a request names, in creation order, before anything is skipped.
std::vector<NumberedElement> NumberNewElements(const ElementGroup& group, const NewElementSpec& request);

// Inserts the request's elements into `group` after its first `position`
// elements. An element whose name the group already holds is replaced in
// place (address and bit) when `replace(name)` says so, else skipped;
// elements beyond 0xFFFF are skipped, and the group never grows beyond
// `maxElements`.
void InsertNewElements(ElementGroup& group, const NewElementSpec& request,
                       const std::function<bool(const QByteArray&)>& replace, int maxElements);
