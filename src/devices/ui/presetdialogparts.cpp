#include "devices/ui/presetdialogparts.h"

#include "platform/ui/eventcombobox.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace presetdialog {

platform::EventComboBox* Combo(const char* id, bool editable, QWidget* parent)
{
    auto* box = new platform::EventComboBox(editable, parent);
    box->setObjectName(QString::fromLatin1(id));
    return box;
}

ElementBoxes AddElementBoxes(QGridLayout* grid, QWidget* parent)
{
    const ElementBoxes boxes{Combo("1131", false, parent), Combo("1256", false, parent), Combo("1089", true, parent)};
    grid->addWidget(new QLabel(QStringLiteral("元件类型:"), parent), 0, 0);
    grid->addWidget(boxes.type, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("元件组:"), parent), 1, 0);
    grid->addWidget(boxes.group, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("元件名:"), parent), 2, 0);
    grid->addWidget(boxes.element, 2, 1);
    return boxes;
}

void AddOkCancel(QDialog* dlg, QBoxLayout* layout, std::function<void()> onOk)
{
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), dlg);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dlg);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dlg, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
}

} // namespace presetdialog
