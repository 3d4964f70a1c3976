/*
 * Builds the combo boxes the preset editors share, each a child of the given parent, and places
 * them with their labels in the caller's grid.
 */
#include "devices/ui/presetdialogparts.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/namebox.h"

#include <QGridLayout>
#include <QLabel>

namespace presetdialog {

platform::EventComboBox* Combo(const char* id, bool editable, QWidget* parent)
{
    auto* box = new platform::EventComboBox(editable, parent);
    box->setObjectName(QString::fromLatin1(id));
    return box;
}

ElementBoxes AddElementBoxes(QGridLayout* grid, QWidget* parent)
{
    // The values follow the field order of ElementBoxes. All three have the same type, so a swap
    // would compile and mix up the boxes.
    const ElementBoxes boxes{Combo("1131", false, parent), Combo("1256", false, parent), Combo("1089", true, parent)};
    platform::MakeNameBox(boxes.group);
    platform::MakeNameBox(boxes.element);
    grid->addWidget(new QLabel(QStringLiteral("元件类型:"), parent), 0, 0);
    grid->addWidget(boxes.type, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("元件组:"), parent), 1, 0);
    grid->addWidget(boxes.group, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("元件名:"), parent), 2, 0);
    grid->addWidget(boxes.element, 2, 1);
    return boxes;
}

} // namespace presetdialog
