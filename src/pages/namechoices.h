#pragma once
#include "model/addresstable.h"
#include "platform/ui/namewidth.h"

#include <QList>

namespace platform {
class EventComboBox;
}

// The names a window's group and element boxes may be given: the groups of
// the device's address table of the widths the window offers, and every
// element of them, in table order.
struct NameChoices {
    platform::NameSetPtr groups;
    platform::NameSetPtr elements;
};
// The choices of `widths` in `table`, gathered once per change of the
// table's names: until they change, every call gives the same sets, whose
// widest names are then known already.
NameChoices NameChoicesOf(const AddressTable& table, const QList<int>& widths);

// The names of `elements`, in their order, as a box lists them.
QStringList NamesOf(const std::vector<AddressElement>& elements);

// Gives the name boxes `group` and `element` (either may be null) `choices`'
// groups and elements as their choices (platform::MakeNameBox).
void OfferNameChoices(const NameChoices& choices, platform::EventComboBox* group, platform::EventComboBox* element);
