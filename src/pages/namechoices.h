#pragma once
#include "model/addresstable.h"

#include <QStringList>

namespace platform {
class EventComboBox;
}

// The names a window's group and element boxes may be given: the groups of
// the device's address table of the widths the window offers, and every
// element of them, in table order.
struct NameChoices {
    QStringList groups;
    QStringList elements;
};
NameChoices NameChoicesOf(const AddressTable& table, const QList<int>& widths);

// Makes the name boxes `group` and `element` (either may be null) ask for the
// widest of `choices`' groups and elements.
void OfferNameChoices(const NameChoices& choices, platform::EventComboBox* group, platform::EventComboBox* element);
