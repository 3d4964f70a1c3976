#include "app/ccjtreectrl.h"

CCJTreeCtrl::CCJTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);           // TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT
    setFrameShape(QFrame::StyledPanel); // WS_EX_CLIENTEDGE
}

QTreeWidgetItem* CCJTreeCtrl::InsertItem(const QString& text, int data, QTreeWidgetItem* parent)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, data);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

int CCJTreeCtrl::GetItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CCJTreeCtrl::SetItemColor(QTreeWidgetItem* item, int rgb)
{
    if (rgb < 0)
        item->setData(0, Qt::ForegroundRole, QVariant());
    else
        item->setForeground(0, QColor(QRgb(rgb)));
}
