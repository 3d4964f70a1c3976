/*
 * Builds the same confirm and cancel pair either as loose buttons or inside a standard button box.
 * Both forms share texts and object names, so a lookup by name works with either.
 */
#include "platform/ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace platform {

DialogButtons NewOkCancel(QWidget* parent)
{
    DialogButtons b;
    b.ok = new QPushButton(QStringLiteral("确定"), parent);
    b.ok->setObjectName(QStringLiteral("1"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(QStringLiteral("取消"), parent);
    b.cancel->setObjectName(QStringLiteral("2"));
    return b;
}

DialogButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout)
{
    const DialogButtons b = NewOkCancel(parent);
    auto* row = new QHBoxLayout;
    // The stretch comes first and takes the spare width, pushing both buttons right.
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    layout->addLayout(row);
    return b;
}

QDialogButtonBox* NewOkCancelBox(QWidget* parent)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, parent);
    // New text leaves the button's role alone, so the box still emits accepted and rejected.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    return buttons;
}

} // namespace platform
