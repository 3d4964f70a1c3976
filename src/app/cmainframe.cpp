/*
 * Builds the main window around one document, sends commands to their handlers, and keeps the
 * screen tree, the view and the panel simulation in step. OnCreate has to run first, because the
 * status panes, the tree and the actions used by the other methods are made there; SetActiveView
 * then supplies the view and the order in which command maps are tried. Choosing a screen in the
 * tree stores the working element list, loads that of the chosen screen and shows it in the view.
 * A running simulation blocks that change as well as the file and download commands, and ends
 * through StopSimulation whether by command, on close or on destruction.
 */
#include "app/cmainframe.h"

#include "app/ccjtreectrl.h"
#include "app/ccoolbar.h"
#include "app/ccooltabctrl.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/deviceinfodlg.h"
#include "download/cdownloadsession.h"
#include "download/cglyphdownloadsession.h"
#include "download/cpagedownloadsession.h"
#include "download/simulation.h"
#include "download/ui/cpagerangedlg.h"
#include "download/ui/cpingsetdlg.h"
#include "download/ui/csimulatordlg.h"
#include "editor/cpanectrl.h"
#include "editor/czr24textview.h"
#include "editor/editordevicehost.h"
#include "model/cpanelelement.h"
#include "model/czr24textdoc.h"
#include "pages/cpropertydlg.h"
#include "platform/message.h"
#include "platform/toolbarpictures.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/idlecommandupdater.h"
#include "platform/ui/taborder.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimerEvent>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <algorithm>
#include <optional>

using namespace res;

namespace {
// The three colour bytes are equal, so the value gives the same grey in RGB and in BGR order.
constexpr int kRootGrey = 0x7D7D7D;
}

// The document is dereferenced for the simulation, so doc must not be null. The frame keeps the
// plain pointer and does not delete it.
CMainFrame::CMainFrame(CZR24TextDoc* doc) : m_pDocument(doc), m_pSimulation(std::make_unique<CSimulation>(*doc))
{
    // The serial layer is linked into the program, so the presence check of
    // the serial library (message 61207) always passes.
    setObjectName(QStringLiteral("128"));
    // PreCreateWindow: no maximise box, no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

CMainFrame::~CMainFrame()
{
    // Must come before the members and child widgets are destroyed, since stopping still reaches
    // the simulation object, the view and the status panes.
    StopSimulation();
}

bool CMainFrame::OnCreate()
{
    // The actions come first: the menus and the toolbar fetch them from the router by command id.
    // The status bar has to exist before the first show or paint, because RecalcLayoutForDpi uses
    // its three labels unchecked.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    // Workspace bar, its tab control and the tree as the tab's only page.
    m_wndWorkspace = new CCoolBar(this);
    m_wndWorkspace->Create(LoadString(61204), this, QSize(120, 260), true, 123);
    // Made without a parent; Create is then given the workspace bar as parent.
    m_tabCtrl = new CCoolTabCtrl;
    m_tabCtrl->Create(2, QRect(0, 0, 100, 100), m_wndWorkspace, 125);
    m_wndWorkspace->SetClient(m_tabCtrl);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndWorkspace);
    resizeDocks({m_wndWorkspace}, {m_wndWorkspace->m_defaultSize.width()}, Qt::Horizontal);
    m_workspaceTree = new CCJTreeCtrl(m_tabCtrl);
    m_workspaceTree->setGeometry(0, 0, 50, 50);
    m_workspaceTree->Attach(this);
    connect(m_workspaceTree, &CCJTreeCtrl::WorkspaceSelect, this, &CMainFrame::OnTreeSelChanged);
    m_tabCtrl->AddPage(m_workspaceTree, LoadString(61205));
    m_tabCtrl->UpdateTabs();

    // The two roots, grey until the editor exists.
    m_workspaceTree->clear();
    // The order of the two roots matters: OpenScreenTree and ResetScreenTree find the screens root
    // as top-level item 0.
    QTreeWidgetItem* screens = m_workspaceTree->InsertItem(LoadString(61347), CCJTreeCtrl::kScreensRootData);
    QTreeWidgetItem* table = m_workspaceTree->InsertItem(LoadString(61348), CCJTreeCtrl::kAddressTableRootData);
    m_workspaceTree->SetItemColor(screens, kRootGrey);
    m_workspaceTree->SetItemColor(table, kRootGrey);
    screens->setExpanded(true);

    // First position: a tenth of the screen in from the top-left corner.
    if (const QScreen* s = screen())
        move(s->geometry().width() / 10, s->geometry().height() / 10);
    InstallCommands();
    InstallPaneRing();
    return true;
}

// Makes one QAction for a command and registers it with the router, so that menu entry, toolbar
// button and accelerator share one text, enabled state and check mark.
void CMainFrame::CreateActions()
{
    // Menu captions by command id. Items with id 0 are separators and carry no command.
    QHash<int, QString> menuTexts;
    for (const MenuDef& m : MainMenu())
        for (const MenuItem& item : m.items)
            if (item.id)
                menuTexts.insert(item.id, QString::fromUtf8(item.text));
    const std::vector<int>& toolbar = ToolbarButtons();
    for (int id : AllCommands()) {
        // A command that stands in no menu has no caption in the table and takes its status prompt
        // as text instead.
        auto* a = new QAction(menuTexts.value(id, CommandPrompt(id)), this);
        a->setObjectName(QString::number(id));
        a->setStatusTip(CommandPrompt(id));
        a->setToolTip(CommandTip(id));
        if (std::find(toolbar.begin(), toolbar.end(), id) != toolbar.end())
            a->setIcon(QIcon(platform::ToolbarPicture(id)));
        // One command may have several accelerators. They are gathered first because setShortcuts
        // replaces the whole list.
        QList<QKeySequence> keys;
        for (const Accelerator& acc : Accelerators())
            if (acc.id == id)
                keys << QKeySequence(QString::fromLatin1(acc.keys));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the accelerators work wherever the command sits
        m_router.AddAction(id, a);
    }
}

void CMainFrame::CreateMenus()
{
    // Made before the loop, which hands it each finished menu to watch.
    m_pUpdater = new platform::IdleCommandUpdater(m_router, this);
    for (const MenuDef& m : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title));
        for (const MenuItem& item : m.items) {
            if (item.id)
                menu->addAction(m_router.Action(item.id));
            else
                menu->addSeparator();
        }
        m_pUpdater->WatchMenu(menu);
    }
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("59392"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(platform::kToolbarPictureWidth, platform::kToolbarPictureHeight));
    // As in the menus, id 0 stands for a separator.
    for (int id : ToolbarButtons()) {
        if (id)
            m_wndToolBar->addAction(m_router.Action(id));
        else
            m_wndToolBar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("59393"));
    bar->setSizeGripEnabled(false);
    // Pane 0 starts empty and is filled by the command prompts that event() catches; panes 1 and 2
    // start with their default texts.
    const QString texts[3] = {QString(), LoadString(61406), LoadString(61407)};
    for (int i = 0; i < 3; ++i) {
        m_panes[i] = new QLabel(texts[i], bar);
        m_panes[i]->setFrameShape(QFrame::Panel);
        m_panes[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_panes[i]);
    }
    setStatusBar(bar);
}

// Fills the frame's two command maps. The handlers run later, when a command is executed or its
// state is refreshed, so m_pView may still be null here and the update handlers test it at each
// call.
void CMainFrame::InstallCommands()
{
    using platform::CCmdUI;
    m_commands.OnCommand(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    m_commands.OnCommand(ID_PAGE_DOWNLOAD, [this] { OnPageDownload(); });
    m_commands.OnCommand(ID_GLYPH_DOWNLOAD, [this] { OnGlyphDownload(); });
    m_commands.OnCommand(ID_PING_SET, [this] { OnPingSet(); });
    m_commands.OnCommand(ID_SIMULATE, [this] { OnSimulate(); });
    // The simulation needs the editor and a device's plug-in (address-table mode).
    m_commands.OnUpdate(ID_SIMULATE, [this](CCmdUI& c) {
        // Stays enabled while the simulation runs, because the same command also stops it.
        c.Enable(IsSimulating() || (m_pView && m_pView->GetCanvas() && m_bAddressTableMode == 1));
        c.SetCheck(IsSimulating());
    });
    // The page and glyph downloads open COM1 with their own link: the
    // simulation holds the port while it runs.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_PAGE_DOWNLOAD, ID_GLYPH_DOWNLOAD})
        m_commands.OnUpdate(id, [this](CCmdUI& c) { c.Enable(!IsSimulating()); });
    // Goes through close(), so leaving by the menu asks the same save question in closeEvent as
    // the window's close button.
    m_commands.OnCommand(ID_APP_EXIT, [this] { close(); });
    m_commands.OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    // isVisibleTo(this) gives the bar's own setting even while the frame itself is hidden, where
    // isVisible() would be false.
    m_commands.OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI& c) { c.SetCheck(m_wndToolBar->isVisibleTo(this)); });
    m_commands.OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    m_commands.OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI& c) { c.SetCheck(statusBar()->isVisibleTo(this)); });
    // New screen and copy screen (the document's): enabled once the editor
    // exists, as editor commands not while simulating.
    for (int id : {ID_NEW_SCREEN, ID_COPY_SCREEN})
        m_documentCommands.OnUpdate(
            id, [this](CCmdUI& c) { c.Enable(m_pView && m_pView->GetCanvas() && !IsSimulating()); });
}

// Call it once the view exists: view is dereferenced and must not be null. The central widget
// belongs to the frame from here on. The maps are added in routing order, the view's first, then
// the document's, then the frame's own.
void CMainFrame::SetActiveView(CZR24TextView* view)
{
    m_pView = view;
    setCentralWidget(view);
    m_router.AddTarget(&view->m_commands);
    m_router.AddTarget(&m_documentCommands);
    m_router.AddTarget(&m_commands);
}

void CMainFrame::SetModified()
{
    // closeEvent compares the flag with exactly 1 before it asks about saving.
    m_pDocument->m_bDirty = 1;
}

// Does nothing until the editor's canvas exists. update() only schedules the repaint, so several
// calls in a row can end in one paint.
void CMainFrame::RefreshCanvas()
{
    if (m_pView && m_pView->GetCanvas())
        m_pView->GetCanvas()->update();
}

// A number without a tree item is ignored, as it is in SelectScreenItem.
void CMainFrame::RenameScreenItem(int number, const QString& text)
{
    if (QTreeWidgetItem* item = m_workspaceTree->ScreenItem(number))
        item->setText(0, text);
}

void CMainFrame::InsertScreenItem(int number)
{
    // The screen must already be in the document; an unknown number adds nothing to the tree.
    if (const ScreenRecord* screen = m_pDocument->FindScreen(number))
        m_workspaceTree->InsertScreenItem(*m_pDocument, *screen);
}

void CMainFrame::SelectScreenItem(int number)
{
    if (QTreeWidgetItem* item = m_workspaceTree->ScreenItem(number))
        m_workspaceTree->SelectItem(item);
}

void CMainFrame::ShowScreenPage(int number)
{
    CCJTreeCtrl::ShowScreenPage(m_pView, *m_pDocument, number);
}

// Takes the grey set in OnCreate off the two roots, then adds a first item below the screens root
// and makes it current.
void CMainFrame::OpenScreenTree(const QString& firstItemText)
{
    CCJTreeCtrl& tree = *m_workspaceTree;
    QTreeWidgetItem* screens = tree.topLevelItem(0);
    for (int i = 0; i < 2 && i < tree.topLevelItemCount(); ++i)
        tree.SetItemColor(tree.topLevelItem(i), 0);
    tree.viewport()->update();
    if (screens) {
        // The item's data is the number of screens plus 9: with one screen in the document it is
        // 10, the same value that ResetScreenTree writes.
        QTreeWidgetItem* item = tree.InsertItem(firstItemText, int(m_pDocument->GetScreenList().size()) + 9, screens);
        tree.setCurrentItem(item);
    }
}

// Cuts the screens root down to one item with the given text. With items A, B and C, C is kept, A
// and B are deleted, and C gets the new text and the data 10. A root without children is left as
// it is.
void CMainFrame::ResetScreenTree(const QString& text)
{
    CCJTreeCtrl& tree = *m_workspaceTree;
    QTreeWidgetItem* screens = tree.topLevelItem(0);
    if (!screens)
        return;
    // The last item stays and is selected; the others go at once.
    if (screens->childCount() > 1) {
        // takeChildren detaches the items from the tree, which then no longer owns them; so the
        // unwanted ones are deleted here and the last one is put back.
        QList<QTreeWidgetItem*> items = screens->takeChildren();
        QTreeWidgetItem* last = items.takeLast();
        qDeleteAll(items);
        screens->addChild(last);
        tree.setCurrentItem(last);
    }
    if (screens->childCount() > 0) {
        // After the block above, child 0 is the one item left, whether it was the last of several
        // or the sole child.
        screens->child(0)->setText(0, text);
        screens->child(0)->setData(0, Qt::UserRole, 10);
    }
}

void CMainFrame::RebuildScreenTree()
{
    m_workspaceTree->RebuildScreenItems(*m_pDocument);
}

// Walks the tree depth first from the first root and takes row + 1 steps, so row 0 is the item
// right after that root. Items under collapsed parents count too. A row past the end leaves the
// selection unchanged.
void CMainFrame::SelectTreeRow(int row)
{
    QTreeWidgetItemIterator it(m_workspaceTree);
    for (int step = 0; *it && step < row + 1; ++step)
        ++it;
    if (*it)
        m_workspaceTree->setCurrentItem(*it);
}

// Pane numbers outside 0 to 2 are ignored. Text put in pane 0 lasts until the next command prompt
// replaces it.
void CMainFrame::SetStatusPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane > 2)
        return;
    m_panes[pane]->setText(text);
    statusBar()->update();
}

QString CMainFrame::StatusPaneText(int pane) const
{
    return pane >= 0 && pane <= 2 ? m_panes[pane]->text() : QString();
}

int CMainFrame::GetColorDepth() const
{
    // Falls back to 32 when the window has no screen.
    return screen() ? screen()->depth() : 32;
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(LoadString(61227) + QLatin1Char('-') + m_pDocument->m_strProjectPath);
}

// Turns the wanted outer size into the client size that setFixedSize expects, by taking off the
// window frame. At 120 dpi the outer width is 778 * 120 / 96 = 972, rounded down. While
// simulating, the room around the view plus the panel picture sets a lower limit in both
// directions, so the window can grow but does not shrink below the dpi size.
void CMainFrame::RecalcLayoutForDpi()
{
    const int dpi = screen() ? int(screen()->logicalDotsPerInchY()) : 96;
    const QRect outer = frameGeometry(), inner = geometry();
    // Height: 570 * dpi / 96 below the top of the view's client area.
    const int viewTop = m_pView ? m_pView->mapTo(this, QPoint(0, 0)).y() : 0;
    // The bottom edge is meant to lie 570 * dpi / 96 below the view's top, so the title bar and
    // whatever stands above the view are added. At 96 dpi with a 30-pixel title and the view 50
    // pixels down, the outer height is 570 + 30 + 50 = 650.
    const int outerHeight = 570 * dpi / 96 + (inner.top() - outer.top()) + viewTop;
    QSize size(FrameWidthForDpi(dpi) - (outer.width() - inner.width()),
               outerHeight - (outer.height() - inner.height()));
    // While simulating, the frame grows until the view holds the whole panel picture.
    if (IsSimulating() && m_pView)
        size = size.expandedTo(this->size() - m_pView->size() +
                               QSize(CSimulatorDlg::kPictureWidth, CSimulatorDlg::kPictureHeight));
    setFixedSize(size);
    // Read after the resize, so the panes follow the new width: 800 gives 100, 200 and 200.
    const int w = width();
    m_panes[0]->setFixedWidth(w / 8);
    m_panes[1]->setFixedWidth(w / 4);
    m_panes[2]->setFixedWidth(w / 4);
}

// Handles two kinds of item: the address-table root may open dialogs, and a screen item makes its
// screen current. Nothing happens without a current item or during a simulation.
void CMainFrame::OnTreeSelChanged()
{
    const QTreeWidgetItem* item = m_workspaceTree->currentItem();
    // The simulation owns the current screen while it runs.
    if (!item || IsSimulating())
        return;
    if (CCJTreeCtrl::GetItemData(item) == CCJTreeCtrl::kAddressTableRootData) {
        // A left click on "地址表" with the editor open: the device definition
        // when no device is named; the address-table editor follows its OK.
        if (m_bTreeClick && m_pView && m_pView->GetCanvas()) {
            // The lambda captures this local pointer by value, so the callback keeps to the view
            // that was active when the dialogs opened.
            CZR24TextView* view = m_pView;
            EditorDeviceHost host(*this, view, [view] { view->OnAddressTableChanged(); });
            if (m_pDocument->m_strDeviceName.isEmpty()) {
                CDeviceInfoDlg info(host, this);
                // Leaving the device dialog with anything but OK also skips the address-table
                // editor.
                if (info.DoModal() != platform::IDOK)
                    return;
            }
            // The editor's copy of the table is taken only now.
            CAddressTableDlg editor(host, this);
            editor.DoModal();
        }
        // Returns even when no dialog was opened, so this root never reaches the screen code
        // below.
        return;
    }
    if (!CCJTreeCtrl::IsScreenItem(item))
        return;
    CZR24TextDoc& doc = *m_pDocument;
    // A screen item's data is its screen number plus a fixed offset, which is taken off again
    // here.
    const int number = CCJTreeCtrl::GetItemData(item) - CCJTreeCtrl::kScreenDataOffset;
    const ScreenRecord* next = doc.FindScreen(number);
    if (!next)
        return; // never a screen that no longer exists
    // Store first: the working list still belongs to the old screen, and m_nCurrentScreen still
    // names it. The new list is copied only afterwards, so that the copy reflects what was just
    // stored.
    doc.StoreWorkingList();
    ElementList elements = next->elements;
    // Clears the selection marks of the outgoing list while it is still the working list. Entries
    // without an element are skipped.
    for (ElementRef& ref : doc.m_elements)
        if (ref.element)
            ref.element->m_bSelected = 0;
    doc.SetElementList(std::move(elements));
    // Set together with the new list and before the page is shown, so that list and number agree
    // when the view is brought up to date.
    doc.m_nCurrentScreen = number;
    CCJTreeCtrl::ShowScreenPage(m_pView, doc, number);
}

void CMainFrame::OnHelpContents()
{
    // The file name is appended without a separator, so m_strProgramFolder has to end with one. A
    // missing file and a failed open give the same message.
    const QString path = m_strProgramFolder + QStringLiteral("VX4600Help.chm");
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::ShowMessage(61408);
}

void CMainFrame::OnPageDownload()
{
    // This link lives for one download and is separate from m_serialLink. It is declared before
    // the session that uses it, and so is destroyed after it.
    CSerialLink link;
    PageLinkSettings settings;
    settings.station = m_nLinkStation;
    CPageDownloadSession session(link, settings);
    session.chooseFile = [this] {
        platform::FileDialogRequest request;
        request.filter = QStringLiteral("二进制文件(*.bin)");
        request.defaultSuffix = QStringLiteral("bin");
        return platform::RunFileDialog(request, this);
    };
    // Cancelling gives an empty result. After OK the range is read from the two members, which are
    // also handed to the dialog the next time it opens.
    session.chooseRange = [this]() -> std::optional<PageRange> {
        CPageRangeDlg dlg(m_nFirstPage, m_nLastPage, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return PageRange{m_nFirstPage, m_nLastPage};
    };
    session.Run();
}

void CMainFrame::OnGlyphDownload()
{
    CSerialLink link;
    PageLinkSettings settings;
    settings.station = m_nLinkStation;
    // The temporary session lasts until Run returns. It works on the frame's own glyph table, the
    // one that Glyphs() hands to the editor.
    CGlyphDownloadSession(link, m_glyphs, settings).Run();
}

void CMainFrame::OnPingSet()
{
    CPingSetDlg dlg(m_nPingStation, this);
    dlg.exec();
}

// Refreshing here means that a new project path or a changed dpi takes effect at the next repaint,
// without a separate notification.
void CMainFrame::paintEvent(QPaintEvent* e)
{
    UpdateTitle();
    RecalcLayoutForDpi();
    QMainWindow::paintEvent(e);
}

void CMainFrame::showEvent(QShowEvent* e)
{
    // The base class goes first; title and size are then set at once, without waiting for the
    // first paint.
    QMainWindow::showEvent(e);
    UpdateTitle();
    RecalcLayoutForDpi();
}

void CMainFrame::InstallPaneRing()
{
    // Ctrl+Tab and Ctrl+Shift+Tab, before the control with the focus sees
    // them, so that a list or a box does not keep them.
    for (bool next : {true, false}) {
        auto* key = new QShortcut(
            next ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
        // The result is not used: with the keyboard in none of the panes, the shortcut leaves the
        // focus where it is.
        connect(key, &QShortcut::activated, this, [this, next] { FocusNextPane(next); });
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* e)
{
    // What a control that keeps Tab hands on up (platform::LeaveByCtrlTab).
    if (platform::IsCtrlTabKeyPress(e) && FocusNextPane(!platform::IsBackwardTab(e))) {
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// Finds the pane that has the keyboard, then tries the other two in ring order and stops at the
// first that takes it. A pane that cannot take the focus is passed over.
bool CMainFrame::FocusNextPane(bool next)
{
    // The ring: the screen tree, the canvas, the shown page.
    enum { kTree, kCanvas, kPage, kPanes };
    QWidget* focus = QApplication::focusWidget();
    const QWidget* page = m_pView ? m_pView->ShownPage() : nullptr;
    int at = -1;
    if (m_pView && m_pView->CanvasHasKeyboard())
        at = kCanvas;
    else if (page && page->isAncestorOf(focus))
        at = kPage;
    else if (focus && m_wndWorkspace->isAncestorOf(focus))
        at = kTree;
    if (at < 0)
        return false;
    for (int step = 1; step < kPanes; ++step) {
        // Going back adds kPanes - step rather than subtracting step, which keeps the sum from
        // going negative. From the canvas (1), step 1 back gives (1 + 2) % 3 = 0, the tree, and
        // step 2 gives (1 + 1) % 3 = 2, the page.
        switch ((at + (next ? step : kPanes - step)) % kPanes) {
        case kTree:
            m_workspaceTree->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        case kCanvas:
            if (m_pView->GetCanvas()) {
                m_pView->FocusCanvas();
                return true;
            }
            break;
        case kPage:
            if (m_pView->FocusShownPage())
                return true;
            break;
        }
    }
    // Reached from the tree when neither canvas nor page took the focus. The keyboard stays in the
    // tree, but the key still counts as handled.
    return true;
}

// With unsaved changes, Cancel keeps the window open, No closes without saving, and Yes saves
// first. A save that was cancelled also keeps the window open.
void CMainFrame::closeEvent(QCloseEvent* e)
{
    if (m_pDocument->m_bDirty == 1) {
        const int answer = platform::ShowMessage(61212, platform::MB_YESNOCANCEL | platform::MB_ICONINFORMATION);
        if (answer == platform::IDCANCEL) {
            e->ignore();
            return;
        }
        if (answer == platform::IDYES && m_pView) {
            // The file holds the project, not the values the simulation showed.
            StopSimulation();
            // Has to be set before SaveProject is called.
            m_pView->m_bSaveAs = 1;
            m_pView->SaveProject();
        }
    }
    // Both the document and the view must report the cancelled save. The two flags are reset so
    // that the next attempt to close is judged afresh.
    if (m_pView && m_pDocument->m_bSaveCancelled == 1 && m_pView->m_bSaveCancelledView == 1) {
        m_pDocument->m_bSaveCancelled = 0;
        m_pView->m_bSaveCancelledView = 0;
        e->ignore();
        return;
    }
    StopSimulation();
    e->accept();
}

bool CMainFrame::IsSimulating() const
{
    return m_pSimulation->IsRunning();
}

// Works as a switch: a running simulation is stopped, otherwise one is started. If the plug-in
// does not load or Start fails, it returns before the view, the window size or the timer has been
// touched.
void CMainFrame::OnSimulate()
{
    if (IsSimulating()) {
        StopSimulation();
        return;
    }
    // The same condition as in the command's update handler, tested again because this public
    // method can also be called directly.
    if (!m_pView || !m_pView->GetCanvas() || m_bAddressTableMode != 1)
        return;
    CZR24TextDoc& doc = *m_pDocument;
    if (!LoadProtocolPlugin(m_strProgramFolder, doc.m_strDllName, m_protocol))
        return; // 61243 shown
    // The PC's port of the download, at the controller link's parameters of
    // the project's default port (0 RS232, 1 RS485).
    const SerialLinkParams& params = doc.m_nDefaultPort == 1 ? doc.m_link485 : doc.m_link232;
    // The port name comes from the download port, while speed and framing come from the controller
    // link chosen above; a default port other than 1 means RS232.
    SimLinkSettings link;
    link.port = CDownloadSession::PortName(doc.m_nDownloadPort);
    link.baud = params.baud;
    link.dataBits = params.dataBits;
    link.parity = params.parity;
    link.stopBits = params.stopBits;
    CSimulation& sim = *m_pSimulation;
    // An alarm list left open keeps what was typed in it: the hold refuses its
    // OK until the simulation stops.
    if (!sim.Start(m_protocol, link))
        return;
    // Only after Start has succeeded: RecalcLayoutForDpi asks IsSimulating whether to make room
    // for the panel picture.
    m_pView->ShowSimulation(true);
    RecalcLayoutForDpi();
    m_nSimulationTimer = startTimer(CSimulation::kTimerMs);
}

// May be called at any time after construction, also twice in a row, as closeEvent and the
// destructor do. With no simulation running, it returns before the view and the window size are
// touched.
void CMainFrame::StopSimulation()
{
    if (m_nSimulationTimer) {
        killTimer(m_nSimulationTimer);
        m_nSimulationTimer = 0;
    }
    // Remembered before Stop, because afterwards IsSimulating can no longer tell whether there was
    // anything to undo in the window.
    const bool running = IsSimulating();
    m_pSimulation->Stop();
    if (!running)
        return;
    if (m_pView)
        m_pView->ShowSimulation(false);
    // By now the simulation has stopped, so this brings back the plain dpi size.
    RecalcLayoutForDpi();
}

void CMainFrame::OnTimer(int id)
{
    m_pSimulation->OnTimer(id);
}

void CMainFrame::timerEvent(QTimerEvent* e)
{
    // Qt picks its own timer id, so it is translated to the id that the simulation knows. Without
    // a running timer the member is 0, which is not a valid Qt timer id, and the event goes to the
    // base class.
    if (e->timerId() == m_nSimulationTimer)
        OnTimer(CSimulation::kTimerId);
    else
        QMainWindow::timerEvent(e);
}

bool CMainFrame::event(QEvent* e)
{
    // Command prompts go to the message pane only.
    if (e->type() == QEvent::StatusTip) {
        // A prompt can arrive before CreateStatusBar has made the label.
        if (m_panes[0])
            m_panes[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // Ends the event here. QMainWindow would show the tip as a temporary status-bar message,
        // which hides the panes added with addWidget.
        return true;
    }
    return QMainWindow::event(e);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    // No file replaces the project a running simulation holds: the pointer
    // shows that it cannot be dropped.
    if (!m_pDocument->IsHeld() && e->mimeData()->hasUrls() && e->mimeData()->urls().first().isLocalFile())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    // A single-document program opens the first of the dropped files.
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        e->acceptProposedAction();
        // The frame does not open the file itself; that is left to whatever is connected to the
        // signal.
        emit FileDropped(urls.first().toLocalFile());
    }
}
