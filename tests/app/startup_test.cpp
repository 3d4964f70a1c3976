/*
 * Starts the application in the test process and checks the state it comes up in, then how it
 * reacts to closing, help, status tips and opened files. Each test calls Start, which builds an
 * application, runs InitInstance with the given arguments and paints the frame once; the test then
 * works through `app` and `frame`. Requests to open a project end in TestApp, which notes them and
 * loads nothing. Messages go to the one shared MessageRecorder, so an answer has to be given
 * before the action that asks for it. The recent-file list outlives an application, and its test
 * clears it at both ends.
 */
#include "app/ccjtreectrl.h"
#include "app/ccoolbar.h"
#include "app/cmainframe.h"
#include "app/czr24textapp.h"
#include "common/messagerecorder.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "res/commandtable.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace res;

namespace {

// The application with the project open observed: the load itself belongs
// to the project files.
class TestApp : public CZR24TextApp {
public:
    // A snapshot taken inside the call. Read after InitInstance, the same values could not tell
    // whether the window was shown before or after the project was requested.
    struct Open {
        QString path;
        bool windowShown;
        QString programFolder;
    };
    QList<Open> opens;

protected:
    // Reports success without touching the path, so the project named on a command line need not
    // exist.
    bool OpenProject(const QString& path, bool) override
    {
        opens.append({path, GetMainFrame()->isVisible(), GetMainFrame()->m_strProgramFolder});
        return true;
    }
};

struct StartUp : testing::Test {
    // The first argument is the program's name, as in argv. On a repeated call the new application
    // is constructed before the assignment destroys the old one; a test that needs the old one
    // gone first resets `app` itself.
    void Start(const QStringList& args = {QStringLiteral("vx4600")})
    {
        app = std::make_unique<TestApp>();
        ASSERT_TRUE(app->InitInstance(args));
        frame = app->GetMainFrame();
        // The title is brought up to date by painting, so without this a test could read an old
        // one.
        frame->grab(); // one repaint
    }
    std::unique_ptr<TestApp> app;
    // Borrowed from `app`: it dangles once the application is reset, until the next Start.
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(StartUp, WithoutArgumentsShowsTheEmptyProject)
{
    Start();
    // The project's path follows the dash, and here it is empty.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("VX4600系列组态软件-"));
    EXPECT_EQ(frame->StatusPaneText(1), QStringLiteral("机型"));
    EXPECT_EQ(frame->StatusPaneText(2), QStringLiteral("协议"));
    EXPECT_EQ(app->GetView()->GetCanvas(), nullptr);
    EXPECT_TRUE(app->opens.isEmpty());
    EXPECT_EQ(frame->m_strProgramFolder, QCoreApplication::applicationDirPath() + "/");

    const CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    struct Root {
        const char* text;
        int data;
    };
    const Root roots[] = {{"画面", 0}, {"地址表", 0x10009}};
    for (int i = 0; i < 2; ++i) {
        const QTreeWidgetItem* item = tree.topLevelItem(i);
        EXPECT_EQ(item->text(0), QString::fromUtf8(roots[i].text));
        EXPECT_EQ(CCJTreeCtrl::GetItemData(item), roots[i].data);
        EXPECT_EQ(item->foreground(0).color(), QColor(125, 125, 125));
        EXPECT_EQ(item->childCount(), 0);
    }
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());

    // The workspace bar at the left: gripper band over the tab control, which
    // fills the rest of the bar.
    const auto* bar = frame->findChild<CCoolBar*>(QStringLiteral("123"));
    ASSERT_NE(bar, nullptr);
    // dockWidgetArea takes a non-const pointer, though it only looks the bar up.
    EXPECT_EQ(frame->dockWidgetArea(const_cast<CCoolBar*>(bar)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(bar->titleBarWidget()->height(), bar->m_nGripperSize);
    EXPECT_TRUE(bar->titleBarWidget()->isVisible());
    EXPECT_EQ(bar->widget()->objectName(), QStringLiteral("125"));
}

TEST_F(StartUp, OnlyTheCommandsWithoutEditorAreEnabled)
{
    Start();
    // Brings the actions' enabled states up to date before they are read.
    frame->Commands().UpdateCommandUI();
    QSet<int> enabled;
    for (int id : AllCommands())
        if (frame->Commands().Action(id)->isEnabled())
            enabled.insert(id);
    // File New, Open, download port, help, About; the frame's page and glyph
    // downloads and Ping Set, and the class library's exit and bar switches.
    const QSet<int> expected = {ID_FILE_NEW,  ID_FILE_OPEN,     ID_DOWNLOAD_PORT,  ID_HELP_CONTENTS,
                                ID_APP_ABOUT, ID_PAGE_DOWNLOAD, ID_GLYPH_DOWNLOAD, ID_PING_SET,
                                ID_APP_EXIT,  ID_VIEW_TOOLBAR,  ID_VIEW_STATUS_BAR};
    // Comparing whole sets fails for a command wrongly enabled as well as for one wrongly
    // disabled.
    EXPECT_EQ(enabled, expected);
    // File New and Open are disabled while a simulation runs, which needs the
    // editor: tests/simulator/command_test.cpp.
}

TEST_F(StartUp, WindowHasTheFixedWidthOfItsDpi)
{
    Start();
    // The 778 pixels below hold at 96 dpi only. The width scales with the resolution: at 120 dpi,
    // 778 * 120 / 96 = 972.5.
    ASSERT_EQ(int(frame->screen()->logicalDotsPerInchY()), 96);
    EXPECT_EQ(frame->frameGeometry().width(), 778);
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    // Larger than the fixed size in both directions; with equal minimum and maximum sizes the
    // request must change nothing.
    frame->resize(900, 700);
    frame->grab();
    EXPECT_EQ(frame->frameGeometry().width(), 778);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(CMainFrame::FrameWidthForDpi(120), 972); // 972.5 truncated
    // Outer height: 570 pixels below the top of the view's client area.
    const int viewTop = app->GetView()->mapToGlobal(QPoint(0, 0)).y();
    // For example, a view that begins 100 pixels below the frame's top edge gives an outer height
    // of 670.
    EXPECT_EQ(frame->frameGeometry().height(), 570 + viewTop - frame->frameGeometry().top());
}

TEST_F(StartUp, TitleFollowsTheProjectPathOnRepaint)
{
    Start();
    app->GetDocument()->m_strProjectPath = QStringLiteral("/home/user/工程/a.tdcf");
    // Setting the path alone does not touch the title; the paint picks it up.
    frame->grab();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("VX4600系列组态软件-/home/user/工程/a.tdcf"));
}

TEST_F(StartUp, ProjectOnTheCommandLineIsOpenedLastWithItsFullPath)
{
    // The option is passed over, and the path with its space arrives as one argument.
    Start({"vx4600", "-style=fusion", "/data/projects/line 1.tdcf"});
    ASSERT_EQ(app->opens.size(), 1);
    EXPECT_EQ(app->opens[0].path, QStringLiteral("/data/projects/line 1.tdcf"));
    EXPECT_TRUE(app->opens[0].windowShown);
    EXPECT_TRUE(app->opens[0].programFolder.endsWith('/'));
}

TEST_F(StartUp, ClosePromptsOnlyForAModifiedProject)
{
    MessageRecorder& rec = MessageRecorder::Instance();
    struct Case {
        int dirty;
        int answer;
        bool closes;
        int prompts;
    };
    // An unmodified project closes unasked. A modified one asks once: Cancel keeps the window
    // open, No closes it. An answer of 0 means that none is prepared.
    const Case cases[] = {
        {0, 0, true, 0},
        {1, platform::IDCANCEL, false, 1},
        {1, platform::IDNO, true, 1},
    };
    for (const Case& c : cases) {
        Start();
        // Reset after Start, so that messages from the start or from the previous case are not
        // counted.
        rec.Reset();
        if (c.answer)
            rec.Answer(c.answer);
        app->GetDocument()->m_bDirty = c.dirty;
        EXPECT_EQ(frame->close(), c.closes) << c.dirty << " " << c.answer;
        ASSERT_EQ(rec.texts.size(), c.prompts);
        if (c.prompts) {
            // With no path set, the question calls the project 未命名.
            EXPECT_EQ(rec.texts[0], QStringLiteral("要将变更保存到未命名吗?"));
            EXPECT_EQ(rec.flags[0], platform::MB_YESNOCANCEL | platform::MB_ICONINFORMATION);
        }
    }
}

TEST_F(StartUp, MissingHelpFileShowsItsMessage)
{
    Start();
    // Replaced after Start, which sets the folder to the program's own directory.
    frame->m_strProgramFolder = QStringLiteral("/nonexistent/");
    // The command counts as executed even though the file is missing; the user learns of it from
    // the message.
    EXPECT_TRUE(frame->Commands().Execute(ID_HELP_CONTENTS));
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{QStringLiteral("找不到文件\"Help.hcm\"!")});
}

TEST_F(StartUp, PromptsGoToTheMessagePaneOnly)
{
    Start();
    QStatusTipEvent tip(QStringLiteral("新建工程"));
    // sendEvent delivers at once, so the pane can be read on the next line without running the
    // event loop.
    QCoreApplication::sendEvent(frame, &tip);
    EXPECT_EQ(frame->StatusPaneText(0), QStringLiteral("新建工程"));
    EXPECT_EQ(frame->StatusPaneText(1), QStringLiteral("机型"));
    frame->SetStatusPaneText(2, QStringLiteral("ModBus Slave"));
    EXPECT_EQ(frame->StatusPaneText(2), QStringLiteral("ModBus Slave"));
}

TEST_F(StartUp, RecentFilesKeepTheLastFourAcrossRuns)
{
    QTemporaryDir dir;
    Start();
    // Drops what an earlier run may have left in the stored list.
    app->m_recentFiles.clear();
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.tdcf").arg(i));
        QFile f(paths.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const QString& p : paths)
        app->OpenDocumentFile(p);
    app->OpenDocumentFile(paths[2]); // again: moves to the front
    // Five opens leave p4, p3, p2, p1, with p0 pushed out. Opening p2 again moves it to the front
    // without a second entry: p2, p4, p3, p1.
    const QStringList expected = {paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(app->m_recentFiles, expected);
    // The list has to survive the end of this application: ExitInstance runs before the object is
    // destroyed, and the next Start must bring the same four paths back.
    app->ExitInstance();
    app.reset();

    Start();
    EXPECT_EQ(app->m_recentFiles, expected);
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Local AppWizard-Generated Applications"));
    // Leaves an empty list behind for later runs.
    app->m_recentFiles.clear();
    app->ExitInstance();
}

// Once the program has started, the standard buttons of Qt's message boxes
// read in the program's language rather than in English.
TEST_F(StartUp, QtStandardButtonsAreTranslated)
{
    Start();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> english[] = {
        {QMessageBox::Yes, "Yes"}, {QMessageBox::No, "No"}, {QMessageBox::Cancel, "Cancel"}};
    for (const auto& [button, text] : english) {
        ASSERT_NE(box.button(button), nullptr) << text;
        // The mnemonic mark goes first: "&Yes" differs from "Yes" and would pass as translated. An
        // empty text would pass too, hence the check after it.
        const QString shown = box.button(button)->text().remove(QLatin1Char('&'));
        EXPECT_FALSE(shown.isEmpty()) << text;
        EXPECT_NE(shown, QLatin1String(text));
    }
}
