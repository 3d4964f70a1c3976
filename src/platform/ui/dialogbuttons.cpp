#include "platform/ui/dialogbuttons.h"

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
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    layout->addLayout(row);
    return b;
}

} // namespace platform
