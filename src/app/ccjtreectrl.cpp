/*
 * Keeps a tree of screens in step with the document and turns mouse, key and command input into
 * screen selection and edits. Attach must run first, because the document, the view and the
 * simulation state are all reached through the frame. Toolbar and menu commands and the pop-up
 * menu end in the same four handlers, which work through the document or a dialog, patch the
 * affected tree item and then refresh the page or notify the frame. User selections are announced
 * through SendWorkspaceSelect, while InsertScreenItem and RebuildScreenItems move the selection
 * without that signal.
 */
#include "app/ccjtreectrl.h"

#include "app/cmainframe.h"
#include "editor/ccopyscreendlg.h"
#include "editor/cnewscreendlg.h"
#include "editor/cpanectrl.h"
#include "editor/cscreenpropertiesdlg.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "pages/cscreenpage.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

using namespace platform;

namespace {
// Creating and copying are both refused once the document holds this many screens.
constexpr int kMaxScreens = 256;
constexpr int kFirstScreenData = CCJTreeCtrl::kScreenDataOffset; // screen 0, which a project file may hold
// Screen 65535 plus the offset 9. The address table's root, 0x10009 = 65545, lies just above this
// range and the screens' root, 0, below it, so a range check separates screens from roots.
constexpr int kLastScreenData = 65544;
} // namespace

CCJTreeCtrl::CCJTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);           // TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT
    setFrameShape(QFrame::StyledPanel); // WS_EX_CLIENTEDGE
}

void CCJTreeCtrl::Attach(CMainFrame* frame)
{
    m_pFrame = frame;
    // The handlers capture this tree, so it must live as long as the frame can dispatch these
    // commands; `frame` must not be null.
    frame->m_documentCommands.OnCommand(res::ID_NEW_SCREEN, [this] { OnNewScreen(); });
    frame->m_documentCommands.OnCommand(res::ID_COPY_SCREEN, [this] { OnCopyScreen(); });
    frame->m_documentCommands.OnCommand(res::ID_DELETE_SCREEN, [this] { OnDeleteScreen(); });
    frame->m_documentCommands.OnCommand(res::ID_SCREEN_PROPERTIES, [this] { OnScreenProperties(); });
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
    // Null yields 0, which is also the data of the screens' root, so a caller that must tell the
    // two apart has to test the pointer itself.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

bool CCJTreeCtrl::IsScreenItem(const QTreeWidgetItem* item)
{
    const int data = GetItemData(item);
    return item && data >= kFirstScreenData && data <= kLastScreenData;
}

void CCJTreeCtrl::SetItemColor(QTreeWidgetItem* item, int rgb)
{
    // An empty variant removes the stored brush, so the palette's text colour applies again. Other
    // values are read as 0xRRGGBB: 0xFF0000 gives red.
    if (rgb < 0)
        item->setData(0, Qt::ForegroundRole, QVariant());
    else
        item->setForeground(0, QColor(QRgb(rgb)));
}

QTreeWidgetItem* CCJTreeCtrl::GetNextItemInTree(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    // Climbs until some level has a following sibling. From the last screen, index + 1 equals the
    // count, so the loop moves up to the screens' root and returns the next root, if there is one.
    for (QTreeWidgetItem* i = item; i; i = i->parent()) {
        QTreeWidgetItem* parent = i->parent();
        const int index = parent ? parent->indexOfChild(i) : indexOfTopLevelItem(i);
        const int count = parent ? parent->childCount() : topLevelItemCount();
        if (index + 1 < count)
            return parent ? parent->child(index + 1) : topLevelItem(index + 1);
    }
    return nullptr;
}

QTreeWidgetItem* CCJTreeCtrl::GetPrevItemInTree(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    // A first child is preceded by its parent; for the first root the parent is null, which ends
    // the walk.
    if (index <= 0)
        return parent;
    QTreeWidgetItem* prev = parent ? parent->child(index - 1) : topLevelItem(index - 1);
    // `prev` is not null here, since index is at least 1, so the fallback to the first root in
    // GetLastItemInTree does not come into play.
    return GetLastItemInTree(prev);
}

QTreeWidgetItem* CCJTreeCtrl::GetLastItemInTree(QTreeWidgetItem* item) const
{
    if (!item)
        item = topLevelItem(0);
    // Follows the last child at each level. In an empty tree the item is still null and null is
    // returned.
    while (item && item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

QTreeWidgetItem* CCJTreeCtrl::ScreensRoot() const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (GetItemData(topLevelItem(i)) == kScreensRootData)
            return topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* CCJTreeCtrl::AddressTableRoot() const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (GetItemData(topLevelItem(i)) == kAddressTableRootData)
            return topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* CCJTreeCtrl::ScreenItem(int number) const
{
    QTreeWidgetItem* root = ScreensRoot();
    // Screen 3 is sought as data 12. If several items carry the same number, the first one wins.
    for (int i = 0; root && i < root->childCount(); ++i)
        if (GetItemData(root->child(i)) == number + kScreenDataOffset)
            return root->child(i);
    return nullptr;
}

QString CCJTreeCtrl::ScreenItemText(const CZR24TextDoc& doc, const ScreenRecord& screen)
{
    return FromGbk(screen.description.isEmpty() ? doc.DefaultScreenName(screen.number) : screen.description);
}

QTreeWidgetItem* CCJTreeCtrl::NewScreenItem(const CZR24TextDoc& doc, const ScreenRecord& screen)
{
    auto* item = new QTreeWidgetItem(QStringList{ScreenItemText(doc, screen)});
    item->setData(0, Qt::UserRole, screen.number + kScreenDataOffset);
    return item;
}

QTreeWidgetItem* CCJTreeCtrl::InsertScreenItem(const CZR24TextDoc& doc, const ScreenRecord& screen)
{
    QTreeWidgetItem* root = ScreensRoot();
    if (!root)
        return nullptr;
    int index = 0;
    // Stops at the first item whose number is not smaller: with screens 1, 3 and 5, number 4 goes
    // in at index 2. An equal number goes in before the existing item, the same order
    // RebuildScreenItems produces.
    while (index < root->childCount() && GetItemData(root->child(index)) - kScreenDataOffset < screen.number)
        ++index;
    QTreeWidgetItem* item = NewScreenItem(doc, screen);
    root->insertChild(index, item);
    root->setExpanded(true);
    SelectItem(item);
    m_strClickedText = item->text(0);
    return item;
}

QTreeWidgetItem* CCJTreeCtrl::RebuildScreenItems(const CZR24TextDoc& doc)
{
    QTreeWidgetItem* root = ScreensRoot();
    if (!root)
        return nullptr;
    // The children are detached first and then deleted, so every item pointer kept from before
    // this call is invalid afterwards.
    qDeleteAll(root->takeChildren());
    // The order the screens inserted one by one would take: by number, a
    // later screen before an earlier one of the same number. All items go in
    // at once, so that the tree is laid out once rather than per item.
    std::vector<const ScreenRecord*> order;
    // Holds pointers into the document's list, which must not change while this function runs.
    order.reserve(doc.m_screens.size());
    for (auto s = doc.m_screens.rbegin(); s != doc.m_screens.rend(); ++s)
        order.push_back(&*s);
    // The list was read backwards and the sort is stable, so equal numbers keep the reversed
    // order. For screens 2, 1, 2 the result is 1, then the third entry, then the first.
    std::stable_sort(order.begin(), order.end(),
                     [](const ScreenRecord* a, const ScreenRecord* b) { return a->number < b->number; });
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(order.size()));
    QTreeWidgetItem* lastScreen = nullptr; // the item of the list's last screen
    for (const ScreenRecord* s : order) {
        items.append(NewScreenItem(doc, *s));
        // Compared by address, not by number, because numbers may repeat. The loop body runs only
        // if the list has an entry, so back() is valid.
        if (s == &doc.m_screens.back())
            lastScreen = items.back();
    }
    root->addChildren(items);
    if (!items.isEmpty())
        root->setExpanded(true);
    // The current screen's item is selected, else the last screen's.
    QTreeWidgetItem* current = ScreenItem(doc.m_nCurrentScreen);
    // With no screens both pointers are null, and the clicked text keeps its old value.
    if (QTreeWidgetItem* selected = current ? current : lastScreen) {
        SelectItem(selected);
        m_strClickedText = selected->text(0);
    }
    return current;
}

void CCJTreeCtrl::SelectItem(QTreeWidgetItem* item)
{
    setCurrentItem(item);
}

bool CCJTreeCtrl::EditorExists() const
{
    return View() && View()->GetCanvas();
}

bool CCJTreeCtrl::Simulating() const
{
    return m_pFrame && m_pFrame->IsSimulating();
}

CZR24TextDoc* CCJTreeCtrl::Document() const
{
    return m_pFrame ? m_pFrame->GetActiveDocument() : nullptr;
}

CZR24TextView* CCJTreeCtrl::View() const
{
    return m_pFrame ? m_pFrame->GetActiveView() : nullptr;
}

bool CCJTreeCtrl::ClickedScreen() const
{
    return IsScreenItem(currentItem());
}

void CCJTreeCtrl::SendWorkspaceSelect(bool treeClick)
{
    // The flag is up only while the signal is being delivered, so a handler must be connected
    // directly to see it; a queued one would find 0.
    if (m_pFrame)
        m_pFrame->m_bTreeClick = treeClick ? 1 : 0;
    emit WorkspaceSelect();
    if (m_pFrame)
        m_pFrame->m_bTreeClick = 0;
}

void CCJTreeCtrl::mousePressEvent(QMouseEvent* e)
{
    // The clicked text is recorded before the guard below, so it changes even when the click
    // itself is ignored.
    QTreeWidgetItem* hit = itemAt(e->position().toPoint());
    m_strClickedText = hit ? hit->text(0) : QString();
    // Returning without calling the base class keeps the selection where it is.
    if (!EditorExists() || Simulating())
        return;
    if (e->button() == Qt::LeftButton) {
        // Cleared before the signal goes out, so its handler already sees 0. This also happens on
        // a click in the empty area.
        m_bScreenDeleted = 0;
        QTreeWidget::mousePressEvent(e);
        SendWorkspaceSelect(true);
    } else if (e->button() == Qt::RightButton) {
        QTreeWidget::mousePressEvent(e);
        if (!hit)
            return;
        // The menu's handlers look at the current item, so the item under the cursor must be
        // current before the menu opens.
        SelectItem(hit);
        SendWorkspaceSelect(false); // the address table opens only on a left click
        TrackPopupMenu(e->globalPosition().toPoint());
    } else {
        QTreeWidget::mousePressEvent(e);
    }
}

void CCJTreeCtrl::TrackPopupMenu(const QPoint& globalPos)
{
    if (!ClickedScreen())
        return; // the roots' menu is empty
    // The menu is on the heap because popup() returns at once; it deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("treeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct {
        int id, text;
        void (CCJTreeCtrl::*handler)();
    } items[] = {
        {ID_TREE_NEW_SCREEN, 61362, &CCJTreeCtrl::OnNewScreen},
        {ID_TREE_DELETE_SCREEN, 61364, &CCJTreeCtrl::OnDeleteScreen},
        {ID_TREE_COPY_SCREEN, 61363, &CCJTreeCtrl::OnCopyScreen},
        {ID_TREE_SCREEN_PROPERTIES, 61365, &CCJTreeCtrl::OnScreenProperties},
    };
    for (const auto& item : items) {
        QAction* a = menu->addAction(res::LoadString(item.text));
        a->setObjectName(QString::number(item.id));
        connect(a, &QAction::triggered, this, item.handler);
    }
    // Does not block: the mouse press finishes first, and the chosen handler runs later from the
    // event loop.
    menu->popup(globalPos);
}

void CCJTreeCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!EditorExists() || Simulating())
        return;
    // The first press of the double click has already made this item current, and that is what
    // OnScreenProperties checks. The dialog runs before the base class handles the event.
    QTreeWidgetItem* hit = itemAt(e->position().toPoint());
    if (IsScreenItem(hit))
        OnScreenProperties();
    QTreeWidget::mouseDoubleClickEvent(e);
}

void CCJTreeCtrl::keyPressEvent(QKeyEvent* e)
{
    if (Simulating()) {
        // An ignored key event is passed on to the parent widget.
        e->ignore();
        return;
    }
    // Only Up and Down are special: they follow the current screen's own links instead of moving
    // by rows. The other keys keep the standard tree behaviour.
    if (e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) {
        QTreeWidget::keyPressEvent(e);
        return;
    }
    CZR24TextDoc* doc = Document();
    const ScreenRecord* current = doc ? doc->FindScreen(doc->m_nCurrentScreen) : nullptr;
    // The key is swallowed here, so the arrows do not move the selection when a root is current.
    if (!current || !ClickedScreen())
        return;
    const int target = e->key() == Qt::Key_Up ? current->upScreen : current->downScreen;
    // With screen 3 current and downScreen 7, Down selects the item with data 16. A link to a
    // screen without an item does nothing.
    if (QTreeWidgetItem* item = ScreenItem(target)) {
        SelectItem(item);
        SendWorkspaceSelect(false);
    }
}

void CCJTreeCtrl::ShowScreenPage(CZR24TextView* view, CZR24TextDoc& doc, int number)
{
    const ScreenRecord* screen = doc.FindScreen(number);
    // The page is refilled only if it and the screen both exist; the canvas below is repainted
    // whenever there is one.
    if (view && view->m_pScreenPage && screen)
        view->ShowScreenPage(*screen);
    if (QWidget* canvas = view ? view->GetCanvas() : nullptr)
        canvas->update();
}

void CCJTreeCtrl::OnNewScreen()
{
    CZR24TextDoc* doc = Document();
    if (!doc)
        return;
    if (doc->m_screens.size() >= kMaxScreens) {
        ShowMessage(61388);
        return;
    }
    // The frame cannot be null here, because Document() returned a document through it. The
    // dialog's result is not used and no item is added in this handler.
    CNewScreenDlg dlg(*m_pFrame);
    dlg.exec();
}

void CCJTreeCtrl::OnCopyScreen()
{
    CZR24TextDoc* doc = Document();
    if (!doc)
        return;
    if (doc->m_screens.size() >= kMaxScreens) {
        ShowMessage(61388);
        return;
    }
    CCopyScreenDlg dlg(*m_pFrame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int target = dlg.m_nTarget;
    // A false result abandons the copy before the target is compared or overwritten.
    if (!doc->CommitWorkingList())
        return;
    // A screen cannot be copied onto itself.
    if (target == doc->m_nCurrentScreen) {
        ShowMessage(61222);
        return;
    }
    // An existing target is overwritten only after an explicit Yes.
    if (doc->FindScreen(target) &&
        ShowMessage(QString::number(target) + res::LoadString(61247), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    const CZR24TextDoc::Copied copied = doc->CopyCurrentScreenTo(target);
    if (copied == CZR24TextDoc::Copied::kRefused)
        return;
    if (copied == CZR24TextDoc::Copied::kAdded) {
        // Also selects the new item and records its text, which the replace branch has to do
        // itself.
        InsertScreenItem(*doc, *doc->FindScreen(target));
    } else if (QTreeWidgetItem* item = ScreenItem(target)) {
        // The replaced screen takes the default name; its item shows it.
        item->setText(0, ScreenItemText(*doc, *doc->FindScreen(target)));
        SelectItem(item);
        m_strClickedText = item->text(0);
    }
    // No WorkspaceSelect is sent after a copy, so the page and canvas are refreshed directly.
    ShowScreenPage(View(), *doc, target);
    doc->m_bDirty = 1;
}

void CCJTreeCtrl::OnDeleteScreen()
{
    CZR24TextDoc* doc = Document();
    if (!doc)
        return;
    if (!IsScreenItem(currentItem())) {
        ShowMessage(61332);
        return;
    }
    // The selected item only permits the command; the screen deleted is the document's current
    // one. Its number is saved now because it is needed to find the item after the delete.
    const int deleted = doc->m_nCurrentScreen;
    const QString question = res::LoadString(61275) + QString::number(deleted) + res::LoadString(61276);
    if (ShowMessage(question, MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        // Taken before the delete, since the choice between reusing and removing the item depends
        // on the earlier count.
        const bool only = doc->m_screens.size() == 1;
        const std::optional<int> deletedTo = doc->DeleteCurrentScreen();
        if (!deletedTo)
            return;
        const int shown = *deletedTo;
        QTreeWidgetItem* item = ScreenItem(deleted);
        // The only screen's item is reused, not removed: it takes the number and text of the
        // screen the document now holds. If that is screen 1, its data becomes 10.
        if (only) {
            if (!item)
                item = currentItem();
            item->setData(0, Qt::UserRole, shown + kScreenDataOffset);
            item->setText(0, ScreenItemText(*doc, doc->m_screens.front()));
        } else {
            // Deleting the item also takes it out of the tree; deleting null does nothing.
            delete item;
            item = ScreenItem(shown);
        }
        SelectItem(item);
        // Set before the signal below, so its handler can tell a deletion from an ordinary
        // selection.
        m_bScreenDeleted = 1;
        doc->m_bDirty = 1;
    }
    // Also sent when the question is answered with No, but not when the document refuses the
    // delete.
    SendWorkspaceSelect(false);
}

void CCJTreeCtrl::OnScreenProperties()
{
    CZR24TextDoc* doc = Document();
    if (!doc || !EditorExists() || !ClickedScreen())
        return;
    CScreenPropertiesDlg dlg(*m_pFrame);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Looked up after the dialog closes, so no record pointer is held while the dialog may change
    // the list.
    const ScreenRecord* screen = doc->FindScreen(doc->m_nCurrentScreen);
    if (!screen)
        return;
    if (QTreeWidgetItem* item = ScreenItem(screen->number))
        item->setText(0, ScreenItemText(*doc, *screen));
    ShowScreenPage(View(), *doc, screen->number);
    doc->m_bDirty = 1;
}
