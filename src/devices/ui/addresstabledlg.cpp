/*
 * Edits a working copy of the document's address table, one tab per element group, and commits it
 * to the document on save, save as or OK. The grid holds the rows of the shown group alone:
 * FillGrid copies a group into it, and ReadGridInto turns the rows back into elements before the
 * tab is left or the table committed. The selected rows and the two auto-scroll flags live in the
 * document and are shared with the grid by pointer; a timer turns the flags into scrolling.
 * Commands that change the table first end the open cell edit and give up when the editor stays
 * open.
 */
#include "devices/ui/addresstabledlg.h"

#include "devices/addresstablerows.h"
#include "devices/devicehost.h"
#include "devices/newelements.h"
#include "devices/newgroup.h"
#include "devices/rowselection.h"
#include "devices/ui/addresscelledit.h"
#include "devices/ui/addressgridctrl.h"
#include "devices/ui/devicenamedlg.h"
#include "devices/ui/newelementdlg.h"
#include "devices/ui/newelementgroupdlg.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/nametabbar.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "res/stringtable.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The grid's client area is this wide; its columns follow from it.
constexpr int kGridClientWidth = 400;

} // namespace

// The working copy is taken here, at construction; OnInitDialog shows it but does not take it
// again. The timer is only connected here and starts in OnInitDialog.
CAddressTableDlg::CAddressTableDlg(IDeviceHost& host, QWidget* parent)
    : QDialog(parent), m_editTable(host.Document().m_addressTable), m_host(host)
{
    setObjectName(QStringLiteral("142"));
    setWindowTitle(QStringLiteral("地址表"));
    platform::SelectFirstEditOnOpen(this);
    // Its tabs are the groups of the table being edited, which may gain new
    // names: the window grows to show them.
    platform::KeepWithinScreen(this)->SetGrows(true);
    auto* layout = new QVBoxLayout(this);

    m_menuBar = new QMenuBar(this);
    QMenu* table = m_menuBar->addMenu(QStringLiteral("地址表(&A)"));
    QMenu* edit = m_menuBar->addMenu(QStringLiteral("编辑(&E)"));
    // Shortcut texts are only shown; no accelerator serves them.
    struct Item {
        QMenu* menu;
        int id;
        // UTF-8; Qt shows what follows the tab character in the menu's shortcut column.
        const char* label;
    };
    const Item items[] = {
        {table, ID_SAVE, "保存\tCrtl+S"},
        {table, ID_SAVE_AS, "另存为...\tCtrl+A"},
        {table, 2, "退出\tCtrl+X"},
        {edit, ID_NEW_ELEMENT_GROUP, "新建元件组\tCtrl+G"},
        {edit, ID_DELETE_ELEMENT_GROUP, "删除元件组\tCtrl+D"},
        {edit, ID_NEW_ELEMENT, "新建元件\tCtrl+E"},
        {edit, ID_DELETE_ELEMENT, "删除元件\tCtrl+F"},
    };
    // Slots count the entries in the order above, leaving out the one with id 2: save 0, save as
    // 1, new group 2, delete group 3, new element 4, delete element 5. UpdateMenu uses these
    // numbers, so moving or adding an entry means changing it too.
    int slot = 0;
    for (const Item& item : items) {
        QAction* action = item.menu->addAction(QString::fromUtf8(item.label));
        platform::Named(action, item.id);
        if (item.id != 2)
            m_actions[slot++] = action;
        switch (item.id) {
        case ID_SAVE:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnSave);
            break;
        case ID_SAVE_AS:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnSaveAs);
            break;
        case 2:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnCancel);
            break;
        case ID_NEW_ELEMENT_GROUP:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnNewElementGroup);
            break;
        case ID_DELETE_ELEMENT_GROUP:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnDeleteElementGroup);
            break;
        case ID_NEW_ELEMENT:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnNewElement);
            break;
        case ID_DELETE_ELEMENT:
            connect(action, &QAction::triggered, this, &CAddressTableDlg::OnDeleteElement);
            break;
        }
    }
    layout->setMenuBar(m_menuBar);

    // One tab a group, captioned whole; tabs beyond the bar's edge are
    // scrolled to.
    m_tab = new platform::NameTabBar(this);
    m_tab->setObjectName(QStringLiteral("1055"));
    // QTabBar reports a change only after it has happened, so input is caught before the bar sees
    // it; that is the one point where leaving a tab can still be refused.
    m_tab->installEventFilter(this);
    layout->addWidget(m_tab);

    m_grid = new CAddressGridCtrl(this);
    m_grid->setObjectName(QStringLiteral("1056"));
    // Both borders are added on top of the client width: with a frame of 1 pixel the grid is 402
    // wide, and OnInitDialog takes the 2 off again to share out 400 among the columns.
    const int frame = 2 * m_grid->frameWidth();
    const int rows = kDragVisibleRows * m_grid->verticalHeader()->defaultSectionSize();
    m_grid->setFixedSize(kGridClientWidth + frame, rows + m_grid->horizontalHeader()->sizeHint().height() + frame);
    layout->addWidget(m_grid);

    const auto [ok, cancel] = platform::AddOkCancelRow(this, layout);

    CZR24TextDoc& doc = host.Document();
    // These are pointers into the document, so a drag in the grid and OnTimer here work on the
    // same list and flags. The document has to outlive the grid's use of them.
    m_grid->SetSelection(&doc.m_selectedRows, &doc.m_bAutoScrollDown, &doc.m_bAutoScrollUp);
    connect(m_grid, &CAddressGridCtrl::LButtonDown, this, &CAddressTableDlg::OnLButtonDown);
    connect(m_grid, &CAddressGridCtrl::KeyDown, this, &CAddressTableDlg::OnKeyDown);
    connect(m_grid, &CAddressGridCtrl::AddressCellChanged, this, &CAddressTableDlg::OnCommitCell);
    connect(m_tab, &QTabBar::currentChanged, this, &CAddressTableDlg::OnSelchangeTab);
    connect(ok, &QPushButton::clicked, this, &CAddressTableDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CAddressTableDlg::OnCancel);
    connect(&m_timer, &QTimer::timeout, this, &CAddressTableDlg::OnTimer);
    platform::SetReadingTabOrder(this);
}

CAddressTableDlg::~CAddressTableDlg() = default;

// Fills the dialog before it is shown. Any result other than Accepted, closing the window
// included, comes back as IDCANCEL.
int CAddressTableDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CAddressTableDlg::OnInitDialog()
{
    CZR24TextDoc& doc = m_host.Document();
    {
        // Removing the current tab makes the bar pick another and report it; unblocked,
        // OnSelchangeTab would load groups into the grid while the tabs are being taken down.
        const QSignalBlocker block(m_tab);
        while (m_tab->count() > 0)
            m_tab->removeTab(0);
    }
    const AddressColumnWidths w = AddressColumnWidthsFor(m_grid->width() - 2 * m_grid->frameWidth());
    m_grid->DeleteAllItems();
    m_grid->SetColumns({res::LoadString(61350), res::LoadString(61351), res::LoadString(61352)},
                       {w.number, w.name, w.address}, {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft});
    m_grid->SetEditable(doc.m_bCanEdit != 0);
    doc.m_selectedRows.clear();
    // Otherwise the dialog opens without tabs and with an empty grid. ShownGroup is then -1, and
    // OK would commit an empty table.
    if (!m_editTable.empty() && doc.m_bDeviceChanged == 0) {
        RebuildTabs();
        FillGrid(0);
    }
    doc.m_editAddressTable = doc.m_addressTable;
    // Has to follow RebuildTabs, as it enables entries by the number of tabs.
    UpdateMenu();
    // Ten ticks a second, each scrolling by one row: a held drag moves about ten rows a second.
    m_timer.start(100);
    m_grid->setFocus();
    m_grid->m_bReady = 1;
}

// A tab's index is also its group's index in m_editTable: RebuildTabs adds tabs in table order,
// and a new group goes to the end of both. Keep the two in step, since edits and deletions find
// their group this way. Gives -1 when no tab is current or the table has no such group.
int CAddressTableDlg::ShownGroup() const
{
    const int index = m_tab->currentIndex();
    return index >= 0 && index < int(m_editTable.size()) ? index : -1;
}

// An index out of range leaves the grid as it is, so callers may pass ShownGroup() unchecked. The
// address filter is set along with the rows because it depends on the group.
void CAddressTableDlg::FillGrid(int group)
{
    if (group < 0 || group >= int(m_editTable.size()))
        return;
    const ElementGroup& g = m_editTable[size_t(group)];
    m_grid->setUpdatesEnabled(false);
    m_grid->SetAddressRows(RowsOfGroup(g));
    m_grid->setUpdatesEnabled(true);
    m_grid->m_addressFilter = AddressFilterOf(g);
}

// Replaces the group's elements as a whole with those parsed from the grid's rows. It reads the
// cells and not an open editor, so the callers make sure beforehand that no editor is open.
void CAddressTableDlg::ReadGridInto(int group, ReadBack how)
{
    if (group < 0 || group >= int(m_editTable.size()))
        return;
    m_editTable[size_t(group)].elements = ElementsOfRows(m_grid->AddressRows(), how);
}

bool CAddressTableDlg::EndCellEdit()
{
    return m_grid->EndEditing();
}

// Leaves the first group's tab current, or none for an empty table. The change is not signalled,
// so OnSelchangeTab does not run and the caller fills the grid itself.
void CAddressTableDlg::RebuildTabs()
{
    const QSignalBlocker block(m_tab);
    while (m_tab->count() > 0)
        m_tab->removeTab(0);
    for (const ElementGroup& g : m_editTable)
        m_tab->addTab(platform::FromGbk(g.name));
    m_tab->setCurrentIndex(m_editTable.empty() ? -1 : 0);
}

// New groups need only an editable document; the other editing entries also need a tab to work on.
// Call it again after tabs are added or removed.
void CAddressTableDlg::UpdateMenu()
{
    const bool editable = m_host.Document().m_bCanEdit == 1;
    const bool tabs = m_tab->count() > 0;
    m_actions[2]->setEnabled(editable);         // new group
    m_actions[3]->setEnabled(editable && tabs); // delete group
    m_actions[4]->setEnabled(editable && tabs); // new element
    m_actions[5]->setEnabled(editable && tabs); // delete element
    m_actions[0]->setEnabled(true);
    m_actions[1]->setEnabled(true);
}

// The document writes its own state and is not handed m_editTable, so CommitAddressTable must have
// succeeded first. An empty path counts as kErrorDeviceFile; on failure the specific message comes
// first, then the general one.
bool CAddressTableDlg::WriteDeviceFile(const QByteArray& deviceName)
{
    CZR24TextDoc& doc = m_host.Document();
    const QString path = DataFileToWrite(DeviceFileName(deviceName));
    const int error = path.isEmpty() ? kErrorDeviceFile : doc.WriteDeviceFile(path);
    if (error) {
        platform::ShowMessage(error);
        platform::ShowMessage(61234);
        return false;
    }
    return true;
}

// A click in the number column selects rows; one in another column drops the selection and opens
// the cell for editing.
void CAddressTableDlg::OnLButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    CZR24TextDoc& doc = m_host.Document();
    if (doc.m_bCanEdit == 0) {
        m_grid->setFocus();
        return;
    }
    if (!m_grid->m_bClick)
        return;
    int column = 0;
    const int row = m_grid->HitTestCell(point, &column);
    if (row < 0)
        return;
    m_grid->m_nHitColumn = column;
    if (column == kNumberColumn) {
        if (!EndCellEdit())
            return;
        SelectRowByClick(doc.m_selectedRows, m_grid->m_nAnchor, row, modifiers & Qt::ShiftModifier,
                         modifiers & Qt::ControlModifier);
        m_grid->viewport()->update();
        return;
    }
    // With the selection gone, a later Delete finds no rows and only shows message 61287 instead
    // of removing rows picked earlier.
    if (!doc.m_selectedRows.empty()) {
        doc.m_selectedRows.clear();
        m_grid->viewport()->update();
    }
    // An open editor ends first; one left holding a duplicate keeps the focus.
    if (!m_grid->EndEditing())
        return;
    m_grid->EditCell(row, column);
    // Set when a cell is clicked for editing, whether or not its text then changes. OnSave goes on
    // to ask about the device file because of it, and OnOK writes the file.
    m_bModified = 1;
}

// Ends the cell edit, then asks before deleting the selected rows. The menu's delete entry comes
// through here as well.
void CAddressTableDlg::OnKeyDown(int key)
{
    CZR24TextDoc& doc = m_host.Document();
    if (doc.m_bCanEdit == 0 || key != Qt::Key_Delete)
        return;
    if (!EndCellEdit())
        return;
    if (doc.m_selectedRows.empty()) {
        platform::ShowMessage(61287);
        return;
    }
    if (platform::ShowMessage(61286, platform::MB_YESNO) != platform::IDYES)
        return;
    const int shown = ShownGroup();
    if (shown >= 0) {
        // The selected grid rows are deleted from the working copy and the grid is refilled from
        // it. No ReadGridInto is needed, as OnCommitCell has passed on each keystroke. The
        // selection may be cleared only after this call has used it.
        DeleteRows(m_editTable[size_t(shown)].elements, doc.m_selectedRows);
        doc.m_editAddressTable = m_editTable;
        FillGrid(shown);
    }
    doc.m_selectedRows.clear();
    m_bModified = 1;
    m_grid->viewport()->update();
}

void CAddressTableDlg::OnDeleteElement()
{
    OnKeyDown(Qt::Key_Delete);
}

// Must run before the tab changes, while ShownGroup still names the group being left; any later,
// the grid's rows would be stored in the wrong group. False means the cell editor stayed open and
// the tab must not change.
bool CAddressTableDlg::OnSelchangingTab()
{
    m_tab->setFocus();
    if (!EndCellEdit())
        return false;
    m_grid->setFocus();
    ReadGridInto(ShownGroup(), ReadBack::LeaveTab);
    return true;
}

// Runs once the new tab is current and replaces the old group's rows in the grid. Selection and
// scroll flags refer to those old rows, so they are reset. Without a tab the document's group
// index becomes 0, not -1.
void CAddressTableDlg::OnSelchangeTab()
{
    CZR24TextDoc& doc = m_host.Document();
    m_tab->setFocus();
    const int shown = ShownGroup();
    doc.m_nEditGroupIndex = std::max(shown, 0);
    FillGrid(shown);
    doc.m_bAutoScrollDown = 0;
    doc.m_bAutoScrollUp = 0;
    doc.m_selectedRows.clear();
    m_grid->viewport()->update();
}

// Returning true swallows the event, so the bar never acts on it and the tab stays. Whatever is
// passed on may switch the tab, which then brings OnSelchangeTab.
bool CAddressTableDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tab) {
        // Every change of the shown tab by the user passes the leaving check.
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const int index = m_tab->tabAt(e->position().toPoint());
            // A press on the current tab or beside the tabs changes nothing, so it skips the check
            // and leaves an open editor alone.
            if (e->button() == Qt::LeftButton && index >= 0 && index != m_tab->currentIndex() && !OnSelchangingTab())
                return true;
            break;
        }
        // Swallowed outright, as are the arrow, Home and End keys below, so that none of them
        // switches tabs without the read-back.
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
                key == Qt::Key_Up || key == Qt::Key_Down)
                return true;
            // The keys that change the tab, which the bar takes from anywhere
            // in the dialog.
            if (platform::TabChangeStep(*press) != 0 && m_tab->count() > 1 && !OnSelchangingTab())
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Carries on a drag's scrolling while the pointer rests. When both flags are set, down wins.
void CAddressTableDlg::OnTimer()
{
    CZR24TextDoc& doc = m_host.Document();
    // The button is polled instead of waiting for a release event, so scrolling stops even if the
    // release went to another window.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        doc.m_bAutoScrollDown = 0;
        doc.m_bAutoScrollUp = 0;
    }
    if (doc.m_bAutoScrollDown) {
        m_grid->ScrollRows(1);
        StepAutoScroll(doc.m_selectedRows, true, m_grid->GetItemCount());
    } else if (doc.m_bAutoScrollUp) {
        m_grid->ScrollRows(-1);
        StepAutoScroll(doc.m_selectedRows, false, m_grid->GetItemCount());
    } else {
        // Idle ticks end here, which saves repainting the grid ten times a second.
        return;
    }
    m_grid->viewport()->update();
}

// Takes each keystroke straight into the working copy, so refilling the grid from it keeps what
// was typed. The signal carries no column; it comes from the open editor, hence the test for one.
void CAddressTableDlg::OnCommitCell(const QByteArray& text, int row)
{
    const int shown = ShownGroup();
    if (shown < 0 || !m_grid->m_pEditor)
        return;
    CommitCell(m_editTable[size_t(shown)], row, m_grid->EditorColumn(), text);
    m_host.Document().m_editAddressTable = m_editTable;
}

void CAddressTableDlg::OnNewElement()
{
    if (!EndCellEdit())
        return;
    CNewElementDlg dlg(m_host.Document(), this);
    if (dlg.DoModal() != platform::IDOK)
        return;
    m_bModified = 1;
    const NewElementSpec request = dlg.Request();
    // Looked up by name, since the request may be for a group other than the shown one. No match
    // inserts nothing; the shown group is reloaded either way.
    if (ElementGroup* g = FindGroup(m_editTable, request.groupName)) {
        // Puts the element's name between two resource strings as a question; only a yes returns
        // true. The name is GBK and is converted for display.
        const auto replace = [](const QByteArray& name) {
            const QString question = res::LoadString(61284) + platform::FromGbk(name) + res::LoadString(61285);
            return platform::ShowMessage(question, platform::MB_YESNO) == platform::IDYES;
        };
        InsertNewElements(*g, request, replace, kMaxGridRows);
    }
    m_host.Document().m_editAddressTable = m_editTable;
    FillGrid(ShownGroup());
}

void CAddressTableDlg::OnNewElementGroup()
{
    if (!EndCellEdit())
        return;
    CNewElementGroupDlg dlg(m_host.Document(), this);
    if (dlg.DoModal() != platform::IDOK)
        return;
    m_bModified = 1;
    const ElementGroup group = MakeNewGroup(dlg.m_strGroupName, dlg.m_nKind, dlg.m_nCoilChoice, dlg.m_nInterval);
    m_grid->m_addressFilter = AddressFilterOf(group);
    // The group goes into the table before its tab is added, so the new tab's index is already
    // valid for ShownGroup.
    m_editTable.push_back(group);
    CZR24TextDoc& doc = m_host.Document();
    doc.m_editAddressTable = m_editTable;
    {
        // A tab selected here sends no change of its own.
        const QSignalBlocker block(m_tab);
        m_tab->addTab(platform::FromGbk(group.name));
        m_tab->setCurrentIndex(m_tab->count() - 1);
    }
    // Set by hand because the tab change was blocked. With two groups before, the new one gets tab
    // 2 and index 2.
    doc.m_nEditGroupIndex = m_tab->count() - 1;
    m_grid->SetAddressRows(std::vector<AddressRow>(size_t(kBlankRows)));
    UpdateMenu();
    doc.m_selectedRows.clear();
}

// Removes the shown group after a yes and then shows the first remaining one, whichever was
// deleted.
void CAddressTableDlg::OnDeleteElementGroup()
{
    if (!EndCellEdit())
        return;
    const int shown = ShownGroup();
    if (shown < 0)
        return;
    if (platform::ShowMessage(61236, platform::MB_YESNO) != platform::IDYES)
        return;
    CZR24TextDoc& doc = m_host.Document();
    m_editTable.erase(m_editTable.begin() + shown);
    doc.m_editAddressTable = m_editTable;
    // Needed for the last group: with no group left, FillGrid is not called and the deleted rows
    // would stay in view.
    m_grid->DeleteAllItems();
    RebuildTabs();
    doc.m_nEditGroupIndex = 0;
    if (!m_editTable.empty())
        FillGrid(0);
    doc.m_selectedRows.clear();
    m_tab->update();
    m_grid->viewport()->update();
    m_bModified = 1;
    UpdateMenu();
}

// With a cell editor open the command only ends that edit; saving takes a second call. The table
// is committed to the document first, and writing the device file is a separate question, so
// answering no still keeps the commit.
void CAddressTableDlg::OnSave()
{
    if (m_grid->m_pEditor) {
        EndCellEdit();
        return;
    }
    CZR24TextDoc& doc = m_host.Document();
    // Tested before the grid is read back, so without a device name nothing is committed.
    if (doc.m_strDeviceName.isEmpty()) {
        platform::ShowMessage(61281);
        return;
    }
    m_grid->setFocus();
    ReadGridInto(ShownGroup(), ReadBack::Save);
    if (!doc.CommitAddressTable(m_editTable))
        return;
    m_host.OnAddressTableChanged();
    if (!m_bModified)
        return;
    if (platform::ShowMessage(61232, platform::MB_YESNO) != platform::IDYES)
        return;
    if (WriteDeviceFile(doc.m_strDeviceName))
        platform::ShowMessage(61235);
}

// The name is asked for first, so cancelling the prompt leaves the document's table untouched.
// Unlike OnSave, it writes the file whether or not anything was modified.
void CAddressTableDlg::OnSaveAs()
{
    if (m_grid->m_pEditor) {
        EndCellEdit();
        return;
    }
    CDeviceNameDlg prompt(m_host, this);
    if (prompt.DoModal() != platform::IDOK)
        return;
    CZR24TextDoc& doc = m_host.Document();
    m_grid->setFocus();
    ReadGridInto(ShownGroup(), ReadBack::Save);
    if (!doc.CommitAddressTable(m_editTable))
        return;
    // The project's elements follow the table it now holds.
    m_host.OnAddressTableChanged();
    if (WriteDeviceFile(prompt.m_strDeviceName))
        platform::ShowMessage(61235);
}

void CAddressTableDlg::OnOK()
{
    if (m_grid->m_pEditor) {
        EndCellEdit();
        return;
    }
    CZR24TextDoc& doc = m_host.Document();
    m_grid->setFocus();
    // No shown group means there are no rows to read back, and an empty table is committed.
    if (ShownGroup() < 0)
        m_editTable.clear();
    else
        ReadGridInto(ShownGroup(), ReadBack::Ok);
    // A held project keeps its table: the dialog stays open with the edits.
    if (!doc.CommitAddressTable(m_editTable))
        return;
    m_host.OnAddressTableChanged();
    // A failed write keeps the dialog open, although the document already holds the new table.
    // Unmodified tables skip the file.
    if (m_bModified && !WriteDeviceFile(doc.m_strDeviceName))
        return;
    doc.m_bDeviceChanged = 0;
    doc.m_nEditGroupIndex = 0;
    m_timer.stop();
    accept();
}

// Drops the working copy, but a table already committed by save or save as stays in the document.
void CAddressTableDlg::OnCancel()
{
    CZR24TextDoc& doc = m_host.Document();
    doc.m_bDeviceChanged = 0;
    doc.m_nEditGroupIndex = 0;
    m_timer.stop();
    // The base version is named explicitly: this class's reject() calls OnCancel, so a plain call
    // would recurse without end.
    QDialog::reject();
}

// QDialog calls this for Escape, which thus gets the same clean-up as the cancel button.
void CAddressTableDlg::reject()
{
    OnCancel();
}

void CAddressTableDlg::closeEvent(QCloseEvent* e)
{
    m_host.Document().m_bDeviceChanged = 0;
    // For a visible dialog QDialog's handler calls reject(), so closing the window also ends in
    // OnCancel, which stops the timer.
    QDialog::closeEvent(e);
}
