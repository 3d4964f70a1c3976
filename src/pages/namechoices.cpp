#include "pages/namechoices.h"

#include "platform/gbk.h"
#include "platform/ui/screenroom.h"

NameChoices NameChoicesOf(const AddressTable& table, const QList<int>& widths)
{
    NameChoices choices;
    for (const ElementGroup& g : table) {
        if (!widths.contains(g.width))
            continue;
        choices.groups << platform::FromGbk(g.name);
        for (const AddressElement& e : g.elements)
            choices.elements << platform::FromGbk(e.name);
    }
    return choices;
}

void OfferNameChoices(const NameChoices& choices, platform::EventComboBox* group, platform::EventComboBox* element)
{
    if (group)
        platform::SetNameChoices(group, choices.groups);
    if (element)
        platform::SetNameChoices(element, choices.elements);
}
