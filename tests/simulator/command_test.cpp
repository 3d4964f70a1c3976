// Command 32816 in the running program: menu and toolbar, start and stop,
// the canvas in the simulator's display window, stop on close.
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "common/projectsnapshot.h"
#include "compilertestutil.h"
#include "download/simkeys.h"
#include "download/simulation.h"
#include "devices/devicedefinition.h"
#include "devices/devicedialogsettings.h"
#include "devices/deviceselection.h"
#include "devices/ui/addresstabledlg.h"
#include "download/ui/csimulatordlg.h"
#include "editor/cnewscreendlg.h"
#include "editor/editordevicehost.h"
#include "editor/editorfixture.h"
#include "fixtures/controllerfixture.h"
#include "model/cchartelement.h"
#include "model/cindicatorlampelement.h"
#include "model/panelrecords.h"
#include "model/projectfile.h"
#include "pages/cregisterpage.h"
#include "platform/message.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/userpasswords.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

namespace {
struct SimulationCommand : EditorFixture {
    ControllerFixture controller{1, 64, 64};
    CRegisterElement* reg = nullptr;

    void SetUp() override
    {
        EditorFixture::SetUp();
        qputenv("VX4600_COM1", controller.PortPath().toLocal8Bit());
        NewProject();
        doc->m_addressTable = CompilerTable();
        // The controller fixture speaks 8N1; a pty takes no other framing.
        doc->m_nDefaultPort = 0;
        doc->m_link232 = {19200, 0, 8, 1};
        auto r = std::make_shared<CRegisterElement>();
        r->m_strGroup = "R";
        r->m_strElement = "R5";
        reg = r.get();
        doc->GetElementList().push_back({kRegister, r});
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        qunsetenv("VX4600_COM1");
    }
    static bool WaitFor(const std::function<bool()>& done, int ms = 4000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    static bool Holds(const QList<QAction*>& actions, int id)
    {
        for (QAction* a : actions)
            if (a->objectName() == QString::number(id) || (a->menu() && Holds(a->menu()->actions(), id)))
                return true;
        return false;
    }
};
} // namespace

TEST_F(SimulationCommand, StartsFromMenuOrToolbarShowsTheControllerAndStops)
{
    EXPECT_TRUE(Holds(frame->menuBar()->actions(), res::ID_SIMULATE));
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("59392"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(Holds(toolbar->actions(), res::ID_SIMULATE));
    EXPECT_TRUE(Enabled(res::ID_SIMULATE));
    const QRect editing = canvas->geometry();

    controller.SetRegister(5, 4321);
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    EXPECT_EQ(canvas->geometry(), QRect(104, 84, 386, 146));
    ASSERT_NE(view->SimulatorDlg(), nullptr);
    EXPECT_TRUE(view->SimulatorDlg()->isVisible());
    EXPECT_EQ(view->SimulatorDlg()->geometry(), view->rect());
    for (int id : {res::ID_FILE_NEW, res::ID_FILE_OPEN, res::ID_DOWNLOAD, res::ID_DEVICE, res::ID_SYSTEM_SETTINGS,
                   res::ID_TOOL_LAMP, res::ID_TOOL_REGISTER, res::ID_ALARM_LIST})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(res::ID_SIMULATE));
    EXPECT_TRUE(frame->Commands().Query(res::ID_SIMULATE).m_nCheck == 1);
    EXPECT_TRUE(WaitFor([&] { return reg->GetText() == "04321"; })) << "the timer polls the controller";

    // The tree changes no screen and a click on the canvas edits nothing
    // while the simulation runs.
    frame->OnTreeSelChanged();
    EXPECT_EQ(doc->m_nCurrentScreen, 1);
    const size_t elements = doc->GetElementList().size();
    Run(res::ID_TOOL_LAMP);
    Click(QPoint(300, 100));
    EXPECT_EQ(doc->GetElementList().size(), elements);

    // A register left half set and a screen changed by the simulation.
    auto& screens = doc->GetScreenList();
    ScreenRecord second;
    second.number = 2;
    screens.push_back(second);
    screens.front().downScreen = 2;
    CSimulatorKeys& keys = view->SimulatorDlg()->Keys();
    reg->SetSettable(true);
    keys.Press(5);  // SET
    keys.Press(15); // '7'
    ASSERT_EQ(reg->m_bEditing, 1);
    EXPECT_EQ(reg->GetText(), "00007");
    keys.Press(4); // ESC
    keys.Press(3); // '↓': screen 2
    ASSERT_EQ(doc->m_nCurrentScreen, 2);

    ASSERT_TRUE(Run(res::ID_SIMULATE));
    EXPECT_FALSE(frame->IsSimulating());
    EXPECT_FALSE(frame->Simulation().IsRunning());
    EXPECT_FALSE(view->SimulatorDlg()->isVisible());
    EXPECT_EQ(canvas->geometry(), editing);
    EXPECT_TRUE(Enabled(res::ID_DOWNLOAD));
    // The project is as the start found it.
    EXPECT_EQ(reg->GetText(), "12345");
    EXPECT_EQ(doc->m_nCurrentScreen, 1);
    ASSERT_EQ(doc->GetElementList().size(), elements);
    EXPECT_EQ(doc->GetElementList().back().element.get(), reg);
}

TEST_F(SimulationCommand, ThePanelPictureShowsWholeAndTheEditorKeepsItsFrame)
{
    frame->show();
    QCoreApplication::processEvents();
    const QSize editing = frame->frameGeometry().size();
    ASSERT_EQ(editing.width(), CMainFrame::FrameWidthForDpi(96)); // offscreen: 96 dpi

    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    CSimulatorDlg* dlg = view->SimulatorDlg();
    // The picture, in view coordinates, within the dialog and the part of the
    // view that shows.
    const auto pictureShown = [&] {
        const QRect picture(dlg->mapTo(view, QPoint(0, 0)),
                            QSize(CSimulatorDlg::kPictureWidth, CSimulatorDlg::kPictureHeight));
        return dlg->geometry().contains(picture) && QRegion(picture).subtracted(view->visibleRegion()).isEmpty();
    };
    EXPECT_TRUE(WaitFor(pictureShown)) << "view " << view->width() << " x " << view->height();
    EXPECT_EQ(canvas->geometry(), CSimulatorDlg::DisplayRect());

    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_FALSE(frame->IsSimulating());
    EXPECT_TRUE(WaitFor([&] { return frame->frameGeometry().size() == editing; }))
        << frame->frameGeometry().width() << " x " << frame->frameGeometry().height();
}

TEST_F(SimulationCommand, TheCanvasShowsABarFilledToItsValue)
{
    // A bar of 0 to 1000 rising over the panel's height, the controller at 500.
    auto bar = std::make_shared<CChartElement>(false);
    bar->m_strGroup = "R";
    bar->m_strElement = "R6";
    bar->SetPos(100, 2);
    bar->SetSize(16, 60);
    bar->m_nFullScale = 1000;
    doc->GetElementList().push_back({kChart, bar});
    controller.SetRegister(6, 500);
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    ASSERT_TRUE(WaitFor([&] { return bar->m_nCurrentValue == 500; }));

    const QImage shown = canvas->grab().toImage();
    const QRect r = canvas->ElementCanvasRect(*bar);
    const int x = r.left() + 6 + (r.width() - 6) / 2;
    auto at = [&](int percentFromBottom) {
        return shown.pixel(x, r.top() + r.height() * (100 - percentFromBottom) / 100) & 0xFFFFFF;
    };
    EXPECT_EQ(at(40), CPanelElement::kInk) << "filled above the editor's third";
    EXPECT_EQ(at(60), CPanelElement::kPaper);
}

TEST_F(SimulationCommand, KeepsThePortTheAlarmRecordsAndTheTreesScreen)
{
    // A second screen in the tree; screen 1 is current.
    ScreenRecord second;
    second.number = 2;
    doc->GetScreenList().push_back(second);
    frame->InsertScreenItem(2);
    frame->SelectScreenItem(1);
    CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    QTreeWidgetItem* simulated = tree.ScreenItem(1);
    QTreeWidgetItem* other = tree.ScreenItem(2);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(tree.currentItem(), simulated);

    // An alarm list with a typed alarm, open when the simulation starts.
    ASSERT_TRUE(Run(res::ID_ALARM_LIST));
    QPointer<CAlarmListDlg> alarms = view->m_pAlarmListDlg;
    ASSERT_NE(alarms, nullptr);
    QTest::keyClicks(alarms->Grid()->CellEdit(), "alarm");
    QTest::keyClick(alarms->Grid()->CellEdit(), Qt::Key_Return);

    // The page and glyph downloads open COM1 themselves; new and copy screen
    // change the screens the simulation polls.
    const int commands[] = {res::ID_PAGE_DOWNLOAD, res::ID_GLYPH_DOWNLOAD, res::ID_NEW_SCREEN, res::ID_COPY_SCREEN};
    for (int id : commands)
        EXPECT_TRUE(Enabled(id)) << id;
    doc->m_bDirty = 0;
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    frame->Commands().UpdateCommandUI();
    for (int id : commands) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_FALSE(frame->Commands().Action(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Run(res::ID_PAGE_DOWNLOAD));
    EXPECT_TRUE(files.requests.empty()) << "F4 asks for no file";

    // The list stays open with the typed alarm. Its OK leaves the records the
    // cycle reads as they are, and the list open, however often it is pressed.
    ASSERT_EQ(view->m_pAlarmListDlg, alarms);
    const auto typed = [&] {
        return alarms && !alarms->Grid()->State().Rows().empty() &&
               alarms->Grid()->State().Rows().front().text == "alarm";
    };
    EXPECT_TRUE(typed());
    auto* ok = alarms->findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    for (int press = 0; press < 2; ++press) {
        ok->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->m_pAlarmListDlg, alarms);
        EXPECT_TRUE(typed());
        EXPECT_TRUE(doc->m_alarmRecords.empty());
        EXPECT_TRUE(doc->m_alarmSegments.empty());
        EXPECT_EQ(doc->m_bDirty, 0);
    }
    EXPECT_FALSE(Enabled(res::ID_ALARM_LIST));

    // Clicks and keys on the tree leave the highlight on the simulated screen.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(other).center());
    EXPECT_EQ(tree.currentItem(), simulated);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(other).center());
    EXPECT_EQ(tree.currentItem(), simulated);
    EXPECT_EQ(tree.findChild<QMenu*>(QStringLiteral("treeMenu")), nullptr) << "no screen commands";
    QTest::keyClick(&tree, Qt::Key_End);
    EXPECT_EQ(tree.currentItem(), simulated);
    EXPECT_EQ(doc->m_nCurrentScreen, 1);

    // Stopped: the typed alarm is still in the list, and OK stores it.
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    for (int id : commands)
        EXPECT_TRUE(Enabled(id)) << id;
    ASSERT_TRUE(typed());
    ok->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr) << MessageRecorder::Instance().texts.join("|").toStdString();
    ASSERT_FALSE(doc->m_alarmSegments.empty());
    ASSERT_FALSE(doc->m_alarmSegments.front().entries.empty());
    EXPECT_EQ(doc->m_alarmSegments.front().entries.front().text, "alarm");
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_TRUE(Enabled(res::ID_ALARM_LIST));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(other).center());
    EXPECT_EQ(tree.currentItem(), other);
    EXPECT_EQ(doc->m_nCurrentScreen, 2);
}

TEST_F(SimulationCommand, TheCanvasShowsThePasswordPromptAndTheAlarmLines)
{
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating());
    CSimulation& sim = frame->Simulation();
    const QImage screen = canvas->grab().toImage();

    sim.m_bPasswordMode = 1;
    sim.m_nPasswordDigits = 2;
    const QImage two = canvas->grab().toImage();
    sim.m_nPasswordDigits = 3;
    const QImage three = canvas->grab().toImage();
    EXPECT_NE(two, screen);
    EXPECT_NE(three, two);
    sim.m_bPasswordMode = 0;

    AlarmDownloadRecord r;
    r.count = 6;
    r.texts = {"A1", "A2", "A3", "A4", "A5", "A6"};
    doc->m_alarmRecords = {r};
    sim.m_alarmMemory = {{0x3F}};
    sim.m_startBits = {0};
    sim.m_bAlarmShown = 1;
    sim.m_bAlarmRaised = 1;
    const QImage lastPage = canvas->grab().toImage();
    EXPECT_EQ(sim.m_nAlarmScrollRow, 4) << "a raised alarm shows the last page";
    sim.m_nAlarmScrollRow = 0;
    const QImage firstPage = canvas->grab().toImage();
    EXPECT_NE(firstPage, lastPage);
    EXPECT_NE(firstPage, screen);
}

TEST_F(SimulationCommand, ClosingTheProgramEndsTheSimulation)
{
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating());
    controller.SetFault(ControllerFixture::kSilent);
    QElapsedTimer t;
    t.start();
    frame->close();
    EXPECT_LT(t.elapsed(), 800);
    EXPECT_FALSE(frame->IsSimulating());
    EXPECT_FALSE(frame->Simulation().IsRunning());
}

// Closing with a save writes the project as the simulation found it, not
// the values it polled.
TEST_F(SimulationCommand, ClosingWithASaveWritesTheProjectNotThePolledValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    files.path = dir.filePath(QStringLiteral("closed.tdcf"));
    controller.SetRegister(5, 4321);
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    ASSERT_TRUE(WaitFor([&] { return reg->GetText() == "04321"; }));
    doc->m_bDirty = 1;
    MessageRecorder::Instance().Reset();
    MessageRecorder::Instance().Answer(platform::IDYES);
    frame->close();
    EXPECT_FALSE(frame->Simulation().IsRunning());

    QFile file(files.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CZR24TextDoc saved;
    saved.m_addressTable = doc->m_addressTable;
    ASSERT_EQ(ReadProjectFile(file.readAll(), saved), 0);
    ASSERT_EQ(saved.GetElementList().size(), 1u);
    const auto* savedReg = dynamic_cast<const CRegisterElement*>(saved.GetElementList().front().element.get());
    ASSERT_NE(savedReg, nullptr);
    EXPECT_EQ(savedReg->GetText(), "12345");
}

TEST_F(SimulationCommand, AltOpensTheMenusAfterAClickOnThePanelPictureOrTheView)
{
    frame->show();
    // A click on the panel picture or on the view beside the canvas gives the
    // view the focus: its key routing sees the keys.
    auto clickPicture = [&] { QTest::mouseClick(view->SimulatorDlg(), Qt::LeftButton, {}, QPoint(20, 20)); };
    auto clickView = [&] { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2)); };
    for (bool simulating : {true, false}) {
        ASSERT_TRUE(Run(res::ID_SIMULATE));
        ASSERT_EQ(frame->IsSimulating(), simulating);
        QApplication::setActiveWindow(frame); // offscreen, a closed menu keeps it
        simulating ? clickPicture() : clickView();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), view) << simulating;
        const struct {
            Qt::Key letter;
            const char* title;
        } menus[] = {{Qt::Key_O, "选项(&O)"}, {Qt::Key_F, "文件(&F)"}};
        for (const auto& m : menus) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), m.letter, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << m.title << " " << simulating;
            EXPECT_EQ(menu->title(), QString(m.title));
            menu->close();
            QCoreApplication::processEvents();
        }
    }
}

namespace {
// The files under `root`, each with its size and a hash of its bytes: what a
// route that wrote nothing leaves as it was.
QStringList FilesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        files << QDir(root).relativeFilePath(path) + QLatin1Char(' ') + QString::number(bytes.size()) +
                     QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    files.sort();
    return files;
}
} // namespace

// While the simulation runs no route replaces the project, drops its
// elements or replaces what the polling reads, and the simulation polls on:
// every route is tried past its disabled command, so that the hold refuses
// it. Once the simulation stops every page reads only elements the project
// holds, and a dropped file opens again.
TEST_F(SimulationCommand, NothingReplacesTheProjectUnderTheSimulation)
{
    // A clean two-screen project with something of every kind, its register
    // shown in its page; a project file with a lamp to drop on the window.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("other.tdcf"));
    {
        CZR24TextDoc source;
        source.m_addressTable = doc->m_addressTable;
        source.m_strDeviceName = "ModbusRTU";
        source.m_screens.front().elements = {{kIndicatorLamp, std::make_shared<CIndicatorLampElement>()}};
        QByteArray bytes;
        ASSERT_EQ(WriteProjectFile(source, AddressContext{}, 1, bytes), 0);
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    ScreenRecord second;
    second.number = 2;
    second.elements = {{kIndicatorLamp, std::make_shared<CIndicatorLampElement>()}};
    doc->GetScreenList().push_back(second);
    frame->InsertScreenItem(2);
    frame->SelectScreenItem(1);
    AlarmSegment alarms;
    alarms.group = "C";
    alarms.entries = {{"C0", "alarm"}, {}};
    doc->m_alarmSegments = {alarms};
    doc->m_alarmRecords = AlarmRecordsOf(doc->m_addressTable, doc->m_alarmSegments);
    GlobalButton button;
    button.keyCode = 3;
    doc->m_globalButtons = {button};
    RegisterCopyGroup copy;
    copy.group = "R";
    copy.startElement = "R1";
    copy.count = 1;
    doc->m_registerCopyGroups = {copy};
    doc->m_userPasswords = {{1, 2, "1234"}};
    doc->m_nMaxPasswordLevel = 2;
    doc->m_nSaverTime = 3;
    doc->m_nStation = 7;
    reg->m_bSelected = 1;
    view->ShowElementPage(doc->GetElementList().back());
    ASSERT_EQ(view->m_pRegisterPage->Element(), reg);
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_TRUE(frame->IsSimulating()) << MessageRecorder::Instance().texts.join("|").toStdString();
    CSimulation& sim = frame->Simulation();
    const QStringList recent = app->m_recentFiles;
    reg->m_bSelected = 1; // the start's commit cleared it; a commit or delete would act on it

    // What a route may write goes into the folder: a save to the project's
    // path, device files into a copy of the program folder.
    QTemporaryDir written;
    ASSERT_TRUE(written.isValid());
    const QString programFolder = frame->m_strProgramFolder;
    for (const char* file : {"Device/ModbusRTUCommunication.add", "Protocol/ModBus Slave.dll"}) {
        const QString name = QString::fromLatin1(file);
        ASSERT_TRUE(QDir(written.path()).mkpath(QFileInfo(name).path()));
        ASSERT_TRUE(QFile::copy(programFolder + name, written.filePath(name))) << file;
    }
    frame->m_strProgramFolder = written.path() + QLatin1Char('/');
    doc->m_strProjectPath = written.filePath(QStringLiteral("project.tdcf"));
    doc->m_bDirty = 0;

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(other)});
    const auto dragEnter = [&] {
        QDragEnterEvent e(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(frame, &e);
        return e.isAccepted();
    };
    const auto drop = [&] {
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(frame, &e);
    };
    CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    EditorDeviceHost host(*frame, view, [this] { view->OnAddressTableChanged(); });
    const auto addressTableDialog = [&](void (CAddressTableDlg::*commit)()) {
        CAddressTableDlg dlg(host);
        dlg.OnInitDialog();
        dlg.m_editTable.pop_back(); // a table that differs, to be written
        dlg.m_bModified = 1;
        (dlg.*commit)();
    };
    const struct {
        const char* name;
        std::function<void()> tryIt;
    } routes[] = {
        {"drag-enter", [&] { EXPECT_FALSE(dragEnter()); }},
        {"drop", drop},
        {"OpenDocumentFile", [&] { EXPECT_FALSE(app->OpenDocumentFile(other)); }},
        {"command-line open", [&] { EXPECT_FALSE(app->OpenProjectFile(other)); }},
        {"the view's open", [&] { EXPECT_FALSE(view->OpenProject(other, true)); }},
        {"the view's File New", [&] { view->OnFileNew(); }},
        {"the project reset", [&] { EXPECT_FALSE(view->ResetProject()); }},
        {"Save", [&] { view->OnFileSave(); }},
        {"Save As",
         [&] {
             files.path = written.filePath(QStringLiteral("saved as.tdcf"));
             view->OnFileSaveAs();
         }},
        {"the device change",
         [&] {
             DeviceDialogSettings settings;
             EXPECT_FALSE(ChooseDevice(host, 0, "ModbusRTU", "Other", settings));
         }},
        {"the device definition",
         [&] {
             const NewDevice device{"Defined", "ModBus Slave", 30, 0};
             EXPECT_EQ(DefineDevice(host, device, 1), DefineResult::Refused);
         }},
        {"the address table's OK", [&] { addressTableDialog(&CAddressTableDlg::OnOK); }},
        {"the address table's save", [&] { addressTableDialog(&CAddressTableDlg::OnSave); }},
        {"the alarm list's OK",
         [&] {
             QPointer<CAlarmListDlg> list = new CAlarmListDlg(*doc);
             list->show();
             QTest::keyClicks(list->Grid()->CellEdit(), "typed");
             QTest::keyClick(list->Grid()->CellEdit(), Qt::Key_Return);
             if (list)
                 list->findChild<QPushButton*>(QStringLiteral("1"))->click();
             EXPECT_TRUE(list && list->isVisible()); // refused, it stays open
             delete list.data();
         }},
        {"the passwords' OK", [&] { view->ApplyUserPasswords(userpasswords::PasswordRows()); }},
        {"the download",
         [&] {
             // Refused before it opens the port the simulation holds: no message.
             MessageRecorder::Instance().Reset();
             view->OnDownload();
             EXPECT_EQ(MessageRecorder::Instance().texts, QStringList());
         }},
        {"commit", [&] { EXPECT_FALSE(doc->CommitWorkingList()); }},
        {"delete the selection", [&] { EXPECT_FALSE(doc->DeleteSelectedElements()); }},
        {"the delete-element command", [&] { view->OnDeleteElement(); }},
        {"the canvas's delete", [&] { canvas->DeleteSelection(); }},
        {"delete the screen", [&] { EXPECT_FALSE(doc->DeleteCurrentScreen()); }},
        {"the tree's delete screen",
         [&] {
             MessageRecorder::Instance().Answer(platform::IDYES);
             tree.OnDeleteScreen();
         }},
        {"copy the screen", [&] { EXPECT_EQ(doc->CopyCurrentScreenTo(2), CZR24TextDoc::Copied::kRefused); }},
        {"the new-screen dialog's OK",
         [&] {
             CNewScreenDlg dlg(*frame);
             dlg.m_nNumber = 5;
             dlg.UpdateData(false);
             dlg.OnOK();
             EXPECT_EQ(dlg.result(), 0);
         }},
        {"release every screen", [&] { EXPECT_FALSE(doc->ReleaseScreens()); }},
        {"take over a read project",
         [&] {
             CZR24TextDoc loaded;
             EXPECT_FALSE(doc->TakeProject(loaded));
         }},
        // Only their disabled commands keep these dialogs out.
        {"preset texts", [&] { EXPECT_FALSE(Run(res::ID_PRESET_DYN_TEXT)); }},
        {"preset registers", [&] { EXPECT_FALSE(Run(res::ID_PRESET_REGISTER)); }},
        {"register copy", [&] { EXPECT_FALSE(Run(res::ID_REGISTER_COPY)); }},
        {"global buttons", [&] { EXPECT_FALSE(Run(res::ID_GLOBAL_BUTTONS)); }},
    };
    const QStringList filesBefore = FilesUnder(written.path());
    const size_t fileDialogs = files.requests.size();
    int value = 100;
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        // The polling changes the register's text from route to route.
        const ProjectSnapshot before = ProjectSnapshot::Of(*doc);
        ASSERT_EQ(before.writeError, 0);
        // A dialog that opens is closed again and counted.
        int dialogs = 0;
        QTimer::singleShot(0, [&dialogs] {
            if (QWidget* dlg = QApplication::activeModalWidget()) {
                ++dialogs;
                dlg->close();
            }
        });
        route.tryIt();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs, 0);
        ExpectSameProject(ProjectSnapshot::Of(*doc), before);
        EXPECT_EQ(FilesUnder(written.path()), filesBefore);
        EXPECT_EQ(files.requests.size(), fileDialogs);
        EXPECT_EQ(app->m_recentFiles, recent);
        // The simulation polls on into the same register.
        ASSERT_TRUE(frame->IsSimulating());
        controller.SetRegister(5, uint16_t(++value));
        sim.OnTimer(CSimulation::kTimerId);
        EXPECT_TRUE(WaitFor([&] { return reg->GetText() == QByteArray::number(value).rightJustified(5, '0'); }, 2000))
            << reg->GetText().toStdString();
    }

    frame->m_strProgramFolder = programFolder;
    ASSERT_TRUE(Run(res::ID_SIMULATE));
    ASSERT_FALSE(frame->IsSimulating());
    // Every page reads its element back; under ASan each is alive.
    ASSERT_TRUE(ClampPasswordLevels(*doc));
    for (CPropertyDlg* page : view->Pages())
        if (page->Element())
            page->LoadFromElement();
    EXPECT_EQ(view->m_pRegisterPage->Element(), reg);

    // Stopped, the window takes a dropped file again and opens it.
    EXPECT_TRUE(dragEnter());
    doc->m_bDirty = 0;
    drop();
    EXPECT_EQ(doc->m_strProjectPath, other);
    ASSERT_EQ(doc->GetElementList().size(), 1u);
    EXPECT_EQ(doc->GetElementList().front().type, kIndicatorLamp);
    EXPECT_EQ(view->m_pRegisterPage->Element(), nullptr);
}
