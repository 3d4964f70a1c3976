#pragma once
#include <QByteArray>
#include <QTreeWidget>

class CMainFrame;
class CZR24TextDoc;
class CZR24TextView;
struct ScreenRecord;

// The workspace tree: the root "画面" with one item per screen in ascending
// number order, and the root "地址表". Item data is the screen number + 9, 0
// for the screens' root and 0x10009 for the address table's; the roots are
// told apart by their data, never by their text. Clicks are ignored until the
// editor exists. Every selection ends in WorkspaceSelect (WM_WORKSPACE_SELECT),
// handled by the main frame.
class CCJTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CCJTreeCtrl(QWidget* parent = nullptr);

    static constexpr int kScreensRootData = 0;
    static constexpr int kAddressTableRootData = 0x10009;
    static constexpr int kScreenDataOffset = 9;
    // Commands of the pop-up menu, in menu order.
    static constexpr int ID_TREE_NEW_SCREEN = 61210;
    static constexpr int ID_TREE_DELETE_SCREEN = 61207;
    static constexpr int ID_TREE_COPY_SCREEN = 61208;
    static constexpr int ID_TREE_SCREEN_PROPERTIES = 61209;

    // The frame whose document, view and handler the tree works with; also
    // routes the screen commands (32782, 32783, 32791, 32800) to the tree.
    void Attach(CMainFrame* frame);

    // Appends an item under `parent` (a root when null) with its data.
    QTreeWidgetItem* InsertItem(const QString& text, int data, QTreeWidgetItem* parent = nullptr);
    static int GetItemData(const QTreeWidgetItem* item);
    static bool IsScreenItem(const QTreeWidgetItem* item);
    // Text colour of an item; -1 restores the tree's own colour.
    void SetItemColor(QTreeWidgetItem* item, int rgb);

    // Pre-order walk: first child, else the next sibling of the item or of
    // its nearest ancestor that has one; null after the last item.
    QTreeWidgetItem* GetNextItemInTree(QTreeWidgetItem* item) const;
    // The last descendant of the previous sibling, else the parent.
    QTreeWidgetItem* GetPrevItemInTree(QTreeWidgetItem* item) const;
    // The last descendant of `item` (of the first root when null).
    QTreeWidgetItem* GetLastItemInTree(QTreeWidgetItem* item) const;

    QTreeWidgetItem* ScreensRoot() const;
    QTreeWidgetItem* AddressTableRoot() const;
    // The item of screen `number`, or null.
    QTreeWidgetItem* ScreenItem(int number) const;
    // A screen's item text: its description, or the default name when empty.
    static QString ScreenItemText(const CZR24TextDoc& doc, const ScreenRecord& screen);
    // Inserts the item of `screen` in its place by number and selects it.
    QTreeWidgetItem* InsertScreenItem(const CZR24TextDoc& doc, const ScreenRecord& screen);
    // Replaces every screen item by one per screen of the document, in number
    // order, in one insertion; selects the current screen's item and returns
    // it (null when it has none: then the last screen's item is selected).
    QTreeWidgetItem* RebuildScreenItems(const CZR24TextDoc& doc);
    // Makes `item` the selected (caret) item.
    void SelectItem(QTreeWidgetItem* item);

    // Screen commands (pop-up menu, toolbar, menu).
    void OnNewScreen();
    void OnDeleteScreen();
    void OnCopyScreen();
    void OnScreenProperties();

    // Fills the screen page from screen `number`, shows it and hides the
    // eight element pages; repaints the canvas.
    static void ShowScreenPage(CZR24TextView* view, CZR24TextDoc& doc, int number);

    QString m_strClickedText; // text of the item under the last left or right click
    int m_bScreenDeleted = 0; // g_bScreenDeleted: set by a delete, cleared by a left click

signals:
    // WM_WORKSPACE_SELECT to the main frame.
    void WorkspaceSelect();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A new item of `screen`, in no tree yet.
    static QTreeWidgetItem* NewScreenItem(const CZR24TextDoc& doc, const ScreenRecord& screen);
    bool EditorExists() const;
    // While the simulation runs the tree takes no clicks or keys: the
    // simulated screen keeps the highlight.
    bool Simulating() const;
    CZR24TextDoc* Document() const;
    CZR24TextView* View() const;
    // The clicked text names a screen item rather than a root.
    bool ClickedScreen() const;
    // Runs the pop-up menu of a right click at `globalPos`.
    void TrackPopupMenu(const QPoint& globalPos);
    void SendWorkspaceSelect(bool treeClick);

    CMainFrame* m_pFrame = nullptr;
};
