#include "pages/namechoices.h"

#include "platform/gbk.h"
#include "platform/ui/namebox.h"

#include <algorithm>
#include <map>

namespace {

// Whether `a` and `b` hold the same groups of the same widths with the same
// names: a comparison of bytes, far cheaper than gathering the names again.
bool SameNames(const AddressTable& a, const AddressTable& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ElementGroup& x, const ElementGroup& y) {
        return x.width == y.width && x.name == y.name &&
               std::equal(x.elements.begin(), x.elements.end(), y.elements.begin(), y.elements.end(),
                          [](const AddressElement& e, const AddressElement& f) { return e.name == f.name; });
    });
}

NameChoices Gather(const AddressTable& table, const QList<int>& widths)
{
    QStringList groups, elements;
    for (const ElementGroup& g : table) {
        if (!widths.contains(g.width))
            continue;
        groups << platform::FromGbk(g.name);
        elements << NamesOf(g.elements);
    }
    return {std::make_shared<platform::NameSet>(std::move(groups)),
            std::make_shared<platform::NameSet>(std::move(elements))};
}

} // namespace

NameChoices NameChoicesOf(const AddressTable& table, const QList<int>& widths)
{
    // The table the choices were gathered from (its bytes are shared, not
    // copied), and the choices of each set of widths asked for since.
    static AddressTable gathered;
    static std::map<QList<int>, NameChoices> choices;
    if (!SameNames(table, gathered)) {
        gathered = table;
        choices.clear();
    }
    QList<int> key = widths;
    std::sort(key.begin(), key.end());
    const auto known = choices.find(key);
    if (known != choices.end())
        return known->second;
    return choices[key] = Gather(table, widths);
}

QStringList NamesOf(const std::vector<AddressElement>& elements)
{
    QStringList names;
    names.reserve(qsizetype(elements.size()));
    for (const AddressElement& e : elements)
        names << platform::FromGbk(e.name);
    return names;
}

void OfferNameChoices(const NameChoices& choices, platform::EventComboBox* group, platform::EventComboBox* element)
{
    if (group)
        platform::MakeNameBox(group, choices.groups);
    if (element)
        platform::MakeNameBox(element, choices.elements);
}
