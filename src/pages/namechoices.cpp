#include "pages/namechoices.h"

#include "platform/gbk.h"
#include "platform/ui/namebox.h"

#include <algorithm>
#include <map>

namespace {

// Whether two names hold the same bytes: the same shared bytes where the
// table has not changed since it was copied, else compared.
bool SameName(const QByteArray& a, const QByteArray& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Whether `a` and `b` hold the same groups of the same widths with the same
// names: far cheaper than gathering the names again.
bool SameNames(const AddressTable& a, const AddressTable& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ElementGroup& x, const ElementGroup& y) {
        return x.width == y.width && SameName(x.name, y.name) &&
               std::equal(x.elements.begin(), x.elements.end(), y.elements.begin(), y.elements.end(),
                          [](const AddressElement& e, const AddressElement& f) { return SameName(e.name, f.name); });
    });
}

// The names of one table, each converted once: the group names, and the
// names of each group's elements.
struct TableNames {
    AddressTable table; // the table they were gathered from (its bytes shared, not copied)
    QStringList groups;
    std::vector<platform::NameSetPtr> elements;
    std::map<QList<int>, NameChoices> choices; // by the widths asked for
};

} // namespace

NameChoices NameChoicesOf(const AddressTable& table, const QList<int>& widths)
{
    static TableNames gathered;
    if (!SameNames(table, gathered.table)) {
        gathered = TableNames{table, {}, {}, {}};
        for (const ElementGroup& g : table) {
            gathered.groups << platform::FromGbk(g.name);
            gathered.elements.push_back(std::make_shared<platform::NameSet>(NamesOf(g.elements)));
        }
    }
    QList<int> key = widths;
    std::sort(key.begin(), key.end());
    NameChoices& choices = gathered.choices[key];
    if (!choices.groups) {
        QStringList groups;
        std::vector<platform::NameSetPtr> elements;
        for (size_t i = 0; i < table.size(); ++i) {
            if (!widths.contains(table[i].width))
                continue;
            groups << gathered.groups[qsizetype(i)];
            elements.push_back(gathered.elements[i]);
        }
        choices = {std::make_shared<platform::NameSet>(std::move(groups)),
                   std::make_shared<platform::NameSet>(std::move(elements))};
    }
    return choices;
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
