#pragma once
#include <QTreeWidget>

// The workspace tree: the root "画面" with one item per screen, and the root
// "地址表". Item data is the screen number + 9, 0 for the screens' root and
// 0x10009 for the address table's.
class CCJTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CCJTreeCtrl(QWidget* parent = nullptr);

    static constexpr int kScreensRootData = 0;
    static constexpr int kAddressTableRootData = 0x10009;

    // Appends an item under `parent` (a root when null) with its data.
    QTreeWidgetItem* InsertItem(const QString& text, int data, QTreeWidgetItem* parent = nullptr);
    static int GetItemData(const QTreeWidgetItem* item);
    // Text colour of an item; -1 restores the tree's own colour.
    void SetItemColor(QTreeWidgetItem* item, int rgb);
};
