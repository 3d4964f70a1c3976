/*
 * Drives the editor's main frame through its commands and checks what the document, the view and
 * its property pages, and the workspace tree hold afterwards. A typical test starts a project with
 * NewProject(), changes the document directly or runs a command, then reads the state back. The
 * document keeps a working element list beside the element lists of its screen records, and
 * several tests depend on which of the two they fill. Device dialogs and message boxes are
 * answered in advance, so an answer has to be set before the command or the close that asks for
 * it.
 */
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "editorfixture.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "pages/cdynamictextpage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cscreenpage.h"
#include "res/stringtable.h"

#include <QAction>
#include <QLineEdit>
#include <QSet>

using namespace res;

namespace {

using EditorView = EditorFixture;

// Object names of the visible pages.
QStringList VisiblePages(CZR24TextView* view)
{
    // isVisibleTo(view) tells whether a page would show if the view did, so the result does not
    // depend on the view itself being on screen. Null entries of Pages() are skipped.
    QStringList shown;
    for (CPropertyDlg* p : view->Pages())
        if (p && p->isVisibleTo(view))
            shown << p->objectName();
    return shown;
}

// Builds a 16 x 16 lamp at the given place and returns it with its kind. It belongs to no list
// until the caller adds it, and it starts without the selection or station that some tests set on
// their own lamps.
ElementRef Lamp(int x, int y)
{
    auto e = std::make_shared<CIndicatorLampElement>();
    e->SetPos(x, y);
    e->SetSize(16, 16);
    return {kIndicatorLamp, e};
}

} // namespace

TEST_F(EditorView, FileNewMakesTheEditorAndEnablesItsCommands)
{
    // The actions' enabled state is refreshed first, because the loop below reads the actions and
    // does not ask the command handlers. The comparison is with an exact set, so a command newly
    // enabled without a project fails here as much as one that is missing.
    frame->Commands().UpdateCommandUI();
    QSet<int> enabled;
    for (int id : AllCommands())
        if (frame->Commands().Action(id)->isEnabled())
            enabled.insert(id);
    EXPECT_EQ(enabled, (QSet<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_DOWNLOAD_PORT, ID_HELP_CONTENTS, ID_APP_ABOUT,
                                  ID_PAGE_DOWNLOAD, ID_GLYPH_DOWNLOAD, ID_PING_SET, ID_APP_EXIT, ID_VIEW_TOOLBAR,
                                  ID_VIEW_STATUS_BAR}));

    NewProject();
    EXPECT_EQ(canvas->objectName(), QStringLiteral("65535"));
    EXPECT_EQ(canvas->parentWidget(), view);
    EXPECT_EQ(canvas->size(), QSize(486, 178));
    QStringList order;
    for (CPropertyDlg* p : view->Pages())
        order << p->objectName();
    // Both the members and their order are fixed here, while only page 140 may be visible in a new
    // project.
    EXPECT_EQ(order, QStringList({"133", "137", "135", "141", "139", "136", "140", "134", "138"}));
    EXPECT_EQ(VisiblePages(view), QStringList{"140"});
    EXPECT_EQ(view->m_pScreenPage->parentWidget(), view);

    CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(tree.topLevelItem(i)->foreground(0).color(), QColor(0, 0, 0));
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* item = tree.topLevelItem(0)->child(0);
    EXPECT_EQ(item->text(0), QStringLiteral("画面1"));
    // A screen's tree item carries the screen number plus 9: screen 1 has 10 here, and the tests
    // below insert screen 2 with 11 and screen 7 with 16.
    EXPECT_EQ(CCJTreeCtrl::GetItemData(item), 10);
    EXPECT_EQ(tree.currentItem(), item);
    EXPECT_EQ(doc->m_bDeviceChosen, 0);
    EXPECT_EQ(view->m_bAskDevice, 1);

    for (int id :
         {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_DEVICE, ID_DOWNLOAD, ID_SHOW_GRID, ID_DELETE_SCREEN, ID_SCREEN_PROPERTIES,
          ID_ALARM_LIST, ID_SYSTEM_SETTINGS, ID_TOOL_LAMP, ID_TOOL_FUNCTION_KEY, ID_TOOL_STATIC_TEXT,
          ID_TOOL_DYNAMIC_TEXT, ID_TOOL_REGISTER, ID_TOOL_BAR_GRAPH, ID_TOOL_TREND_CHART, ID_TOOL_PICTURE})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_DELETE_ELEMENT)); // nothing selected
    EXPECT_EQ(frame->Commands().Query(ID_SHOW_GRID).m_nCheck, 1);
    // What a running simulation disables is checked with one running
    // (tests/simulator/command_test.cpp).
}

TEST_F(EditorView, FileNewAsksForTheDevice)
{
    // Cancelled: no editor.
    AnswerDeviceDialog(QString());
    // The empty device name stands for a cancelled dialog. The command must then leave neither a
    // canvas nor a screen item in the tree.
    Run(ID_FILE_NEW);
    EXPECT_EQ(view->GetCanvas(), nullptr);
    EXPECT_EQ(frame->GetWorkspaceTree().topLevelItem(0)->childCount(), 0);

    // The shipped device chosen: the editor exists, bound to its address table.
    doc->m_link485.baud = 4800;
    AnswerDeviceDialog(QStringLiteral("ModbusRTU"));
    Run(ID_FILE_NEW);
    ASSERT_NE(view->GetCanvas(), nullptr);
    EXPECT_EQ(doc->m_strDeviceName, QByteArray("ModbusRTU"));
    EXPECT_FALSE(doc->m_addressTable.empty());
    EXPECT_EQ(frame->StatusPaneText(1), QStringLiteral("ModbusRTU"));
    EXPECT_EQ(doc->m_link485.baud, 4800); // stored back through the filters
    EXPECT_EQ(doc->m_bDeviceChosen, 0);
    EXPECT_EQ(frame->GetWorkspaceTree().topLevelItem(0)->childCount(), 1);
}

TEST_F(EditorView, LayoutPlacesCanvasAndPages)
{
    // The pages take the full width and whatever height is left below the canvas. The canvas ends
    // at 37 + 178 = 215, the pages start another 37 lower at 252, and 600 - 252 leaves them 348.
    NewProject();
    view->resize(800, 600);
    EXPECT_EQ(canvas->geometry(), QRect(20, 37, 486, 178));
    for (CPropertyDlg* p : view->Pages())
        EXPECT_EQ(p->geometry(), QRect(0, 252, 800, 348)) << p->objectName().toStdString();
}

TEST_F(EditorView, ElementToolsFollowTheScreenLimits)
{
    NewProject();
    ElementList& list = doc->GetElementList();
    // The limit is 24 function keys on a screen: with 23 the tool is still enabled, and the 24th
    // disables it. The keys go straight into the working list, which is the list the tool's state
    // follows.
    for (int i = 0; i < 23; ++i)
        list.push_back({kFunctionKey, std::make_shared<CFunctionKeyElement>()});
    EXPECT_TRUE(Enabled(ID_TOOL_FUNCTION_KEY));
    list.push_back({kFunctionKey, std::make_shared<CFunctionKeyElement>()});
    EXPECT_FALSE(Enabled(ID_TOOL_FUNCTION_KEY));

    // The limit is 10 trend charts, made with true. Nine of them and five bar graphs are 14 charts
    // of the same kind, yet the tool stays enabled; the tenth trend chart disables it.
    for (int i = 0; i < 9; ++i)
        list.push_back({kChart, std::make_shared<CChartElement>(true)});
    for (int i = 0; i < 5; ++i)
        list.push_back({kChart, std::make_shared<CChartElement>(false)}); // bar graphs do not count
    EXPECT_TRUE(Enabled(ID_TOOL_TREND_CHART));
    list.push_back({kChart, std::make_shared<CChartElement>(true)});
    EXPECT_FALSE(Enabled(ID_TOOL_TREND_CHART));
}

// The command is disabled by a function key with key 7, by a global button with code 9, by the
// view's availability flag being 0, or by an empty device name. Each condition is undone before
// the next is set, so every check rests on one cause.
TEST_F(EditorView, AlarmListRule)
{
    NewProject();
    EXPECT_TRUE(Enabled(ID_ALARM_LIST));

    // An ALM key on another screen.
    ScreenRecord second;
    second.number = 2;
    auto alm = std::make_shared<CFunctionKeyElement>();
    alm->SetKey(7);
    second.elements.push_back({kFunctionKey, alm});
    // The record is copied into the list, but its element is shared, so the later alm->SetKey(8)
    // reaches the document's copy as well.
    doc->GetScreenList().push_back(second);
    EXPECT_FALSE(Enabled(ID_ALARM_LIST));
    alm->SetKey(8);
    EXPECT_TRUE(Enabled(ID_ALARM_LIST));

    // The rule writes the working list back into the current screen first.
    doc->GetElementList().push_back(Lamp(0, 0));
    // Called for its side effect only: asking for the command's state copies the working list, now
    // one lamp, into the first screen record.
    Enabled(ID_ALARM_LIST);
    EXPECT_EQ(doc->GetScreenList().front().elements.size(), 1u);

    GlobalButton button;
    button.keyCode = 9;
    doc->m_globalButtons.push_back(button);
    EXPECT_FALSE(Enabled(ID_ALARM_LIST));
    doc->m_globalButtons.clear();

    view->m_bAlarmListAvailable = 0;
    EXPECT_FALSE(Enabled(ID_ALARM_LIST));
    view->m_bAlarmListAvailable = 1;
    doc->m_strDeviceName.clear();
    EXPECT_FALSE(Enabled(ID_ALARM_LIST));
}

TEST_F(EditorView, LaterFileNewResetsTheProjectButKeepsTheDevice)
{
    NewProject();
    Place(ID_TOOL_LAMP, {40, 40});
    ScreenRecord second;
    second.number = 2;
    second.elements.push_back(Lamp(3, 3));
    doc->GetScreenList().push_back(second);
    // This pointer is used again after File New, so the command has to empty the tree's top-level
    // item and not replace it.
    QTreeWidgetItem* root = frame->GetWorkspaceTree().topLevelItem(0);
    frame->GetWorkspaceTree().InsertItem("画面2", 11, root);
    doc->m_alarmSegments.resize(1);
    doc->m_globalButtons.resize(1);
    doc->m_registerCopyGroups.resize(1);
    doc->m_userPasswords.resize(1);
    doc->m_nStation = 9;
    doc->m_nTimeout = 50;
    doc->m_strProjectPath = "/tmp/a.tdcf";
    doc->m_link485.baud = 38400;
    doc->m_nDefaultPort = 1;
    for (int i = 0; i < 3; ++i)
        frame->m_glyphs.Append(0xB0, uint8_t(0xA1 + i));
    // The question to save comes only for a modified project, so there is no point in going on if
    // the steps above left it unmarked.
    ASSERT_EQ(doc->m_bDirty, 1);

    // Cancel keeps everything.
    MessageRecorder::Instance().Answer(platform::IDCANCEL);
    Run(ID_FILE_NEW);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"要将变更保存到未命名吗?"});
    EXPECT_EQ(doc->GetScreenList().size(), 2u);
    EXPECT_EQ(doc->m_bDirty, 1);

    // No resets without saving; the device stays.
    doc->m_bDeviceChosen = 1;
    // Both flags are set to the opposite of what File New leaves, so the checks at the end show
    // that the command sets them again.
    view->m_bAskDevice = 0;
    MessageRecorder::Instance().Answer(platform::IDNO);
    Run(ID_FILE_NEW);
    ASSERT_EQ(doc->GetScreenList().size(), 1u);
    const ScreenRecord& only = doc->GetScreenList().front();
    EXPECT_TRUE(only.elements.empty());
    EXPECT_TRUE(doc->GetElementList().empty());
    EXPECT_EQ(only.number, 1);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 1
    // would become part of \xe6.
    EXPECT_EQ(only.description, QByteArray("\xbb\xad\xc3\xe6"
                                           "1"));
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(CCJTreeCtrl::GetItemData(root->child(0)), 10);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("画面1"));
    EXPECT_TRUE(doc->m_alarmSegments.empty() && doc->m_globalButtons.empty() && doc->m_registerCopyGroups.empty() &&
                doc->m_userPasswords.empty());
    // The station and the timeout return to 1 and 300 from the 9 and 50 set above. The device
    // name, its address table, the baud rate and the default port belong to the device and
    // survive.
    EXPECT_EQ(doc->m_nStation, 1);
    EXPECT_EQ(doc->m_nTimeout, 300);
    EXPECT_TRUE(doc->m_strProjectPath.isEmpty());
    EXPECT_EQ(frame->m_glyphs.Count(), 0);
    EXPECT_EQ(doc->m_bDirty, 0);
    EXPECT_EQ(doc->m_strDeviceName, QByteArray("ModbusRTU"));
    EXPECT_FALSE(doc->m_addressTable.empty());
    EXPECT_EQ(doc->m_link485.baud, 38400);
    EXPECT_EQ(doc->m_nDefaultPort, 1);
    EXPECT_EQ(VisiblePages(view), QStringList{"140"});
    EXPECT_EQ(doc->m_bDeviceChosen, 0);
    EXPECT_EQ(view->m_bAskDevice, 1);
}

TEST_F(EditorView, GoToElementShowsItsPage)
{
    NewProject();
    ScreenRecord second;
    second.number = 7;
    auto text = std::make_shared<CTextElement>(true);
    text->AddEntry("a", "0");
    second.elements.push_back(Lamp(0, 0));
    second.elements.push_back({kText, text});
    second.elements.push_back({kPicture, std::make_shared<CPictureElement>()});
    doc->GetScreenList().push_back(second);
    frame->GetWorkspaceTree().InsertItem("画面7", 16, frame->GetWorkspaceTree().topLevelItem(0));

    // The first two arguments are zero-based positions, not numbers. Screen position 1 is the
    // record numbered 7, and element position 1 is the text, which the canvas holds as drag index
    // 2, one higher.
    view->GoToElement(1, 1, kText);
    EXPECT_EQ(doc->m_nCurrentScreen, 7);
    EXPECT_EQ(doc->GetElementList().size(), 3u);
    EXPECT_TRUE(text->m_bSelected);
    EXPECT_EQ(canvas->m_nDragIndex, 2);
    EXPECT_EQ(VisiblePages(view), QStringList{"135"});
    EXPECT_EQ(view->m_pDynamicTextPage->Element(), text.get());
    EXPECT_EQ(CCJTreeCtrl::GetItemData(frame->GetWorkspaceTree().currentItem()), 16);

    // The target is on the screen already shown, so the old selection has to be cleared without a
    // screen change to do it. Either no page or the page of a new project is accepted for a
    // picture.
    view->GoToElement(1, 2, kPicture);
    EXPECT_FALSE(text->m_bSelected);
    EXPECT_TRUE(VisiblePages(view).isEmpty() || VisiblePages(view) == QStringList{"140"});
}

TEST_F(EditorView, GridCommandTogglesTheGridAndMarksModified)
{
    NewProject();
    Run(ID_SHOW_GRID);
    EXPECT_EQ(g_bShowGrid, 0);
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_EQ(frame->Commands().Query(ID_SHOW_GRID).m_nCheck, 0);
    // The flag is global and outlives the test, so the second run also puts the grid back on for
    // the tests that follow.
    Run(ID_SHOW_GRID);
    EXPECT_EQ(g_bShowGrid, 1);
}

// A device command that changes the project's device marks it modified, so
// that closing asks to save; choosing the project's own device again does not.
TEST_F(EditorView, DeviceChangeAsksBeforeClosing)
{
    struct Case {
        QByteArray projectDevice;
        int dirty;
    };
    // The unmodified case really closes the frame, so it comes last and no round starts on a
    // closed one.
    const Case cases[] = {{"Other", 1}, {"ModbusRTU", 0}};
    for (const Case& c : cases) {
        // The first case ends modified, its close having been cancelled. Without this the next new
        // project would start from a modified one, which asks to save.
        doc->m_bDirty = 0;
        NewProject();
        // Written directly, so the project has another device without being marked modified; only
        // the command below can set the flag.
        doc->m_strDeviceName = c.projectDevice;
        MessageRecorder& rec = MessageRecorder::Instance();
        rec.Reset();
        AnswerDeviceDialog(QStringLiteral("ModbusRTU"));
        Run(ID_DEVICE);
        EXPECT_EQ(doc->m_strDeviceName, QByteArray("ModbusRTU"));
        EXPECT_EQ(doc->m_bDirty, c.dirty) << c.projectDevice.constData();
        rec.Answer(platform::IDCANCEL);
        // In the modified case the close asks, gets Cancel and is refused. In the other it asks
        // nothing and succeeds.
        EXPECT_EQ(frame->close(), c.dirty == 0) << c.projectDevice.constData();
        EXPECT_EQ(rec.texts, c.dirty ? QStringList {res::LoadString(61212)} : QStringList {})
            << c.projectDevice.constData();
        // When nothing was asked the Cancel is still waiting, and it must not answer a later
        // question.
        rec.Reset();
    }
}

TEST_F(EditorView, RefreshAfterDeviceChangeUnbindsTheElements)
{
    NewProject();
    auto key = std::make_shared<CFunctionKeyElement>();
    key->SetFunction(CFunctionKeyElement::kSetRegister);
    key->m_strGroup = "old";
    key->m_strElement = "x";
    auto lamp = std::make_shared<CIndicatorLampElement>();
    lamp->m_strGroup = "old";
    lamp->m_strElement = "y";
    lamp->m_nAddressByte2 = 5;
    doc->GetScreenList().front().elements = {{kFunctionKey, key}, {kIndicatorLamp, lamp}};
    doc->m_bDeviceChanged = 1;
    view->OnAddressTableChanged();
    EXPECT_EQ(key->m_nDataWidth, 16);
    EXPECT_EQ(key->m_strType, QByteArray("16\xce\xbb\xd7\xd6\xd4\xaa\xbc\xfe"));
    // The key takes the first group of its width and that group's first element.
    const ElementGroup* words = nullptr;
    // Only the first match is kept. The pointer refers into the document's table, so the table
    // must not change before the checks below.
    for (const ElementGroup& g : doc->m_addressTable)
        if (!words && g.width == 16)
            words = &g;
    ASSERT_TRUE(words && !words->elements.empty());
    EXPECT_EQ(key->m_strGroup, words->name);
    EXPECT_EQ(key->m_strElement, words->elements.front().name);
    EXPECT_EQ(lamp->m_nDataWidth, 0);
    EXPECT_NE(lamp->m_strGroup, QByteArray("old"));
    EXPECT_NE(lamp->m_strElement, QByteArray("y"));
    // The old address goes with the old name: the 5 set above must not stay behind under the new
    // element.
    EXPECT_EQ(lamp->m_nAddressByte2, 0);

    // Without a device change an element whose group left the table takes the
    // first group of its width.
    doc->m_bDeviceChanged = 0;
    lamp->m_strGroup = "gone";
    view->OnAddressTableChanged();
    QByteArray firstBitGroup;
    for (const ElementGroup& g : doc->m_addressTable)
        if (g.width == 0 && firstBitGroup.isEmpty())
            firstBitGroup = g.name;
    EXPECT_EQ(lamp->m_strGroup, firstBitGroup);
}

TEST_F(EditorView, RefreshLeavesThePagesOnTheSelection)
{
    NewProject();
    auto selected = std::make_shared<CIndicatorLampElement>();
    selected->m_nStation = 3;
    selected->m_bSelected = 1;
    auto elsewhere = std::make_shared<CIndicatorLampElement>();
    elsewhere->m_nStation = 9;
    doc->GetScreenList().front().elements = {{kIndicatorLamp, selected}};
    // Makes the first screen's elements the working list too, so the selected lamp is on the
    // current screen while the other lamp exists only in the second record.
    doc->SetElementList(doc->GetScreenList().front().elements);
    ScreenRecord other;
    other.number = 2;
    other.elements = {{kIndicatorLamp, elsewhere}};
    doc->GetScreenList().push_back(other);

    view->OnAddressTableChanged();
    // The refresh also deals with the lamp on the other screen, whose station is 9. The page must
    // end up on the selected lamp and show its 3.
    EXPECT_EQ(view->m_pLampPage->Element(), selected.get());
    EXPECT_EQ(view->m_pLampPage->findChild<QLineEdit*>("1061")->text(), "3");

    // With nothing selected no page edits the last element it visited.
    selected->m_bSelected = 0;
    view->OnAddressTableChanged();
    EXPECT_EQ(view->m_pLampPage->Element(), nullptr);
    EXPECT_EQ(doc->m_bDirty, 0);
}
