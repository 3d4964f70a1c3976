// Project save and open in the running program: the file dialog, the save
// file, the progress window, the fresh document and the tree rebuild.
#include "app/czr24textapp.h"
#include "common/filesizelimit.h"
#include "model/cindicatorlampelement.h"
#include "model/datafolders.h"
#include "res/commandtable.h"
#include "treefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace treetest;

namespace {

constexpr const char* kDevice = "ModbusRTU"; // shipped in the program folder's Device/

// A file that cannot be opened reads as empty, so a comparison with expected contents also fails
// when the file is missing.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    // Creates the folders on the way. A failed ASSERT leaves only this helper, not the calling
    // test, which goes on without the file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A project of three screens with elements, screen 5 current, on the device.
void FillProject(CZR24TextDoc& doc)
{
    doc.m_strDeviceName = kDevice;
    doc.m_strDllName = "ModBus Slave.dll";
    doc.m_screens.clear();
    doc.m_elements.clear();
    // The list order 5, 1, 9 differs from the number order, so a test can tell whether the saved
    // order was kept or the screens were sorted. Screen 9 has no description and has to get its
    // tree text from its number.
    for (int n : {5, 1, 9})
        doc.AddScreen(n, n == 9 ? QByteArray() : Gbk("主画面") + QByteArray::number(n));
    doc.FindScreen(1)->elements = {Text("AB", 10, 20)};
    auto lamp = std::make_shared<CIndicatorLampElement>();
    lamp->SetPos(30, 5);
    doc.FindScreen(5)->elements = {Text(Gbk("温度"), 1, 2), {kIndicatorLamp, lamp}};
    doc.FindScreen(5)->port = 1;
    doc.m_nCurrentScreen = 5;
    // The document's working list holds the same element objects as the record of the current
    // screen, not copies of them. ExpectTheSavedProject checks that opening a file restores this
    // sharing.
    doc.m_elements = doc.FindScreen(5)->elements;
    doc.m_nStation = 7;
    doc.m_bDirty = 1;
}

struct SaveOpen : Editor {
    void SetUp() override
    {
        // The base set-up has to run first, as the document and tree used below come from it. The
        // tree is rebuilt last because the screens are put into the document directly.
        Editor::SetUp();
        ASSERT_TRUE(dir.isValid());
        FillProject(doc);
        tree->RebuildScreenItems(doc);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    // Paths are the answers to the coming dialogs in order, with an empty one for Cancel; requests
    // records what each dialog was asked for.
    ScriptedFileDialog dialogs;
};

} // namespace

TEST_F(SaveOpen, SaveAsAsksForTheFileAndSaveWritesWithoutAsking)
{
    const QString path = Path("p.tdcf");
    dialogs.paths = {path};
    view->OnFileSaveAs();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, QStringLiteral("tdcf"));
    EXPECT_EQ(dialogs.requests[0].initialName, QStringLiteral("未命名"));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("保存工程完成!")});
    EXPECT_EQ(doc.m_strProjectPath, path);
    EXPECT_EQ(doc.m_bDirty, 0);
    EXPECT_EQ(view->m_pProgressDlg, nullptr);
    EXPECT_FALSE(ReadAll(path).isEmpty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("VX4600系列组态软件-") + path);

    // The station changes between the two saves so that the file's bytes must differ. Without a
    // change, a Save that wrote nothing could not be told from one that worked.
    doc.m_nStation = 8;
    doc.m_bDirty = 1;
    const QByteArray before = ReadAll(path);
    view->OnFileSave();
    EXPECT_EQ(dialogs.requests.size(), 1u); // no dialog
    EXPECT_NE(ReadAll(path), before);
    EXPECT_EQ(doc.m_bDirty, 0);
}

TEST_F(SaveOpen, ADeclinedReplaceOrACancelLeavesFilesAndPathAlone)
{
    const QString existing = Path("old.tdcf");
    WriteAll(existing, "old bytes");
    dialogs.paths = {existing, QString()}; // No to the replace, then Cancel
    messages.Answer(platform::IDNO);
    // Without a project path a plain Save takes the Save As way and opens the dialog.
    view->OnFileSave();
    EXPECT_EQ(messages.texts, QStringList{existing + QStringLiteral("已存在!\n要替换它吗?")});
    EXPECT_EQ(dialogs.requests.size(), 2u); // the dialog again after No
    EXPECT_EQ(ReadAll(existing), QByteArray("old bytes"));
    EXPECT_TRUE(doc.m_strProjectPath.isEmpty()); // a later Save asks again
    // The cancel is noted twice, in the document and in the view, and the next save has to clear
    // both.
    EXPECT_EQ(doc.m_bSaveCancelled, 1);
    EXPECT_EQ(view->m_bSaveCancelledView, 1);
    EXPECT_EQ(doc.m_bDirty, 1);

    // The flags start clear at the next save, which completes.
    dialogs.paths = {Path("new.tdcf")};
    view->OnFileSave();
    EXPECT_EQ(doc.m_bSaveCancelled, 0);
    EXPECT_EQ(view->m_bSaveCancelledView, 0);
    EXPECT_EQ(doc.m_strProjectPath, Path("new.tdcf"));
}

TEST_F(SaveOpen, AFailedSaveKeepsTheOldFileAndStopsTheClose)
{
    const QString path = Path("p.tdcf");
    WriteAll(path, "the old project");
    doc.m_strProjectPath = path;
    const QString missingFolder = Path("none/p.tdcf");
    const QString folderInPlace = Path("folder");
    QDir(dir.path()).mkdir(QStringLiteral("folder"));

    struct Case {
        const char* name;
        std::function<void()> save;
    };
    // All the cases run on one document, so each relies on the one before having left the path,
    // the dirty flag and the old file as they were. The first two fail at a new target, the third
    // while replacing the project's own file.
    const Case cases[] = {
        {"missing folder",
         [&] {
             dialogs.paths = {missingFolder};
             view->OnFileSaveAs();
         }},
        {"folder in place of the file",
         [&] {
             dialogs.paths = {folderInPlace};
             view->OnFileSaveAs();
         }},
        {"disk full while writing over the old file",
         [&] {
             // The limit stands in for a full disk and lives until the end of the lambda, so it
             // covers this one save.
             const FileSizeLimit full(16);
             view->OnFileSave();
         }},
    };
    for (const Case& c : cases) {
        // The recorder gathers messages until it is reset; without this, the error text of an
        // earlier case would satisfy the check of a later one.
        messages.Reset();
        c.save();
        EXPECT_TRUE(messages.texts.contains(QStringLiteral("保存或打开文件出错!"))) << c.name;
        EXPECT_FALSE(messages.texts.contains(QStringLiteral("保存工程完成!"))) << c.name;
        EXPECT_EQ(ReadAll(path), QByteArray("the old project")) << c.name;
        // A Save As that fails must not move the project to the new path, or the next plain Save
        // would go to a place that was never written.
        EXPECT_EQ(doc.m_strProjectPath, path) << c.name;
        EXPECT_EQ(doc.m_bDirty, 1) << c.name;
        EXPECT_EQ(view->m_pProgressDlg, nullptr) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_TRUE(QFileInfo(folderInPlace).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.tdcf")}); // no temporary left

    // Closing with Yes to the prompt and a save that fails: the window stays.
    frame->show();
    messages.Reset();
    dialogs.paths = {missingFolder};
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // The prompt has to be the first message, since the failed save adds its own after it. The Yes
    // comes from the recorder's default, as no answer is set after the reset.
    EXPECT_EQ(messages.texts.first(), QStringLiteral("要将变更保存到未命名吗?"));
}

namespace {

// The program with a scripted Open dialog, the shipped Device folder and a
// saved project of FillProject.
struct RunningProgram : testing::Test {
    // The first argument is the program's name, a second one a project to open. The pointers are
    // valid only once InitInstance has succeeded, and a failed ASSERT here leaves them null while
    // the test carries on.
    void Start(const QStringList& args = {QStringLiteral("vx4600")})
    {
        app = std::make_unique<CZR24TextApp>();
        ASSERT_TRUE(app->InitInstance(args));
        frame = app->GetMainFrame();
        doc = app->GetDocument();
        tree = &frame->GetWorkspaceTree();
    }
    void SaveProject(const QString& path)
    {
        // The project is written through a document, frame and view of its own, so the running
        // program's document stays untouched. The dialog script is shared, however: each call adds
        // one entry to its requests.
        CZR24TextDoc saved;
        FillProject(saved);
        CMainFrame savingFrame(&saved);
        savingFrame.OnCreate();
        auto* savingView = new CZR24TextView(&saved, &savingFrame);
        savingFrame.SetActiveView(savingView);
        dialogs.paths = {path};
        savingView->OnFileSaveAs();
        ASSERT_EQ(saved.m_strProjectPath, path);
        // Drops the message about the completed save, so that later checks see only what opening
        // the file reports.
        MessageRecorder::Instance().Reset();
    }
    // The tree's screen item texts, top to bottom.
    QStringList TreeTexts() const
    {
        QStringList texts;
        QTreeWidgetItem* root = tree->ScreensRoot();
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }

    QTemporaryDir dir;
    // Declared ahead of the app, so it is destroyed after it, and the program still has its dialog
    // script while it shuts down.
    ScriptedFileDialog dialogs;
    std::unique_ptr<CZR24TextApp> app;
    CMainFrame* frame = nullptr;
    CZR24TextDoc* doc = nullptr;
    CCJTreeCtrl* tree = nullptr;
    MessageRecorder& messages = MessageRecorder::Instance();
};

// The expected values are those of FillProject, so the two have to be changed together.
void ExpectTheSavedProject(CZR24TextDoc& doc, CCJTreeCtrl& tree, CMainFrame& frame)
{
    ASSERT_EQ(doc.m_screens.size(), 3u);
    EXPECT_EQ(doc.m_screens[0].number, 5); // list order as saved
    EXPECT_EQ(doc.m_nCurrentScreen, 5);
    // A screen's tree item carries the screen number plus 9, so screen 5 is found as 14.
    EXPECT_EQ(CCJTreeCtrl::GetItemData(tree.currentItem()), 5 + 9);
    ASSERT_EQ(doc.m_elements.size(), 2u);
    EXPECT_EQ(doc.m_elements[0].element, doc.FindScreen(5)->elements[0].element);
    EXPECT_EQ(static_cast<CTextElement&>(*doc.m_elements[0].element).GetText(), Gbk("温度"));
    EXPECT_EQ(doc.m_elements[1].type, int(kIndicatorLamp));
    EXPECT_EQ(doc.m_elements[1].element->GetPos(), QPoint(30, 5));
    ASSERT_EQ(doc.FindScreen(1)->elements.size(), 1u);
    EXPECT_EQ(doc.FindScreen(1)->elements[0].element->GetPos(), QPoint(10, 20));
    EXPECT_EQ(doc.FindScreen(5)->port, 1);
    // The neighbours go by number and not by list position: in the list, 5 comes first and is
    // followed by 1.
    EXPECT_EQ(doc.FindScreen(5)->upScreen, 1);
    EXPECT_EQ(doc.FindScreen(5)->downScreen, 9);
    EXPECT_EQ(doc.m_nStation, 7);
    EXPECT_EQ(doc.m_strDeviceName, QByteArray(kDevice));
    EXPECT_EQ(doc.m_strDllName, QByteArray("ModBus Slave.dll"));
    // FillProject leaves the address table alone; it is filled from the device file during the
    // open, so this shows that the device was found and read.
    EXPECT_FALSE(doc.m_addressTable.empty());
    EXPECT_EQ(doc.m_bDirty, 0);
    EXPECT_EQ(frame.StatusPaneText(1), QString::fromLatin1(kDevice));
    EXPECT_EQ(frame.StatusPaneText(2), QStringLiteral("ModBus Slave"));
}

} // namespace

TEST_F(RunningProgram, SavedProjectOpensAgain)
{
    Start();
    // Opening looks for the Device folder under this path, so it must be set before the open
    // command, and it can only be set after Start has made the frame.
    frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
    const QString path = dir.filePath(QStringLiteral("p.tdcf"));
    SaveProject(path);

    dialogs.paths = {path};
    frame->Commands().Execute(res::ID_FILE_OPEN);
    // The first request came from SaveProject, so the open dialog is the entry at index 1.
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_FALSE(dialogs.requests[1].save);
    EXPECT_EQ(dialogs.requests[1].defaultSuffix, QStringLiteral("tdcf"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    ExpectTheSavedProject(*doc, *tree, *frame);
    EXPECT_EQ(doc->m_strProjectPath, path);
    // The tree sorts by number although the document keeps 5, 1, 9. Screen 9, saved without a
    // description, shows a text made from its number.
    EXPECT_EQ(TreeTexts(),
              (QStringList{QStringLiteral("主画面1"), QStringLiteral("主画面5"), QStringLiteral("画面9")}));
    EXPECT_EQ(app->GetView()->m_bAskDevice, 1);
    EXPECT_EQ(app->GetView()->m_pProgressDlg, nullptr);
    EXPECT_NE(app->GetView()->GetCanvas(), nullptr); // the open made the editor

    // A modified project: File New's prompt first; Cancel keeps it and loads nothing.
    doc->FindScreen(1)->description = Gbk("改");
    doc->m_bDirty = 1;
    messages.Reset();
    messages.Answer(platform::IDCANCEL);
    const QString other = dir.filePath(QStringLiteral("other.tdcf"));
    // The copy is a valid project, so if Cancel were ignored the open would succeed and the
    // changed path would show it.
    QFile::copy(path, other);
    dialogs.paths = {other};
    frame->Commands().Execute(res::ID_FILE_OPEN);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("要将变更保存到未命名吗?")});
    EXPECT_EQ(doc->FindScreen(1)->description, Gbk("改"));
    EXPECT_EQ(doc->m_strProjectPath, path);
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_EQ(app->GetView()->m_bAskDevice, 1);
}

TEST_F(RunningProgram, DamagedOrUnreadableProjectLeavesTheOpenOneAlone)
{
    Start();
    frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
    const QString good = dir.filePath(QStringLiteral("p.tdcf"));
    SaveProject(good);
    dialogs.paths = {good};
    frame->Commands().Execute(res::ID_FILE_OPEN);
    ASSERT_EQ(doc->m_screens.size(), 3u);

    const QByteArray bytes = ReadAll(good);
    QByteArray otherDevice = bytes;
    // Both names have nine characters, so every other byte of the file keeps its place and only
    // the device differs.
    otherDevice.replace(QByteArray(kDevice), QByteArray("NoSuchDev"));
    struct Case {
        const char* name;
        QByteArray file;
        QString message;
    };
    // For the newer version the first two bytes are replaced by 01 and the character 7. They are
    // joined from two literals because "\x017" in a single one would be read as the one byte 0x17.
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() - 20), QStringLiteral("工程数据错误!")},
        {"cut in the head", bytes.left(5), QStringLiteral("工程数据错误!")},
        {"newer version", QByteArray("\x01") + "7" + bytes.mid(2), QStringLiteral("软件版本太低!")},
        {"device file missing", otherDevice, QStringLiteral("没选设备或地址表文件出错!")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteAll(path, c.file);
        messages.Reset();
        dialogs.paths = {path};
        frame->Commands().Execute(res::ID_FILE_OPEN);
        // Exactly one message: the cause, with no second, general error after it and no prompt to
        // save before it, as the open project is unmodified.
        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.name;
        ExpectTheSavedProject(*doc, *tree, *frame);
        EXPECT_EQ(doc->m_strProjectPath, good) << c.name;
        EXPECT_EQ(TreeTexts().size(), 3) << c.name;
        EXPECT_EQ(app->GetView()->m_pProgressDlg, nullptr) << c.name;
    }
}

TEST_F(RunningProgram, FileNamedOnTheCommandLineOpensAtStartUp)
{
    // The program folder of a test run is the test binary's, which holds no
    // device: the user's folder has it.
    const QString deviceFile = UserFolder() + QStringLiteral("Device/ModbusRTUCommunication.add");
    // QFile::copy neither creates folders nor replaces an existing file, so the folder has to be
    // there before the copy and the device file must not be.
    ASSERT_TRUE(QDir().mkpath(UserFolder() + QStringLiteral("Device")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_TEST_BIN_DIR "/Device/ModbusRTUCommunication.add"), deviceFile));
    const QString path = dir.filePath(QStringLiteral("start.tdcf"));
    SaveProject(path);

    // The file is opened inside InitInstance, before a test could set the program folder as the
    // others do.
    Start({QStringLiteral("vx4600"), path});
    ExpectTheSavedProject(*doc, *tree, *frame);
    EXPECT_EQ(doc->m_strProjectPath, path);
}

// The user's device file and presets of the project's device stand in for
// the shipped ones until the user deletes them.
TEST_F(RunningProgram, OpenReadsTheUsersCopyOfTheDevice)
{
    Start();
    frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
    const QString path = dir.filePath(QStringLiteral("p.tdcf"));
    SaveProject(path);
    // The user's file has a single list with a name of its own, so the first entry of the address
    // table tells which of the two files was read.
    WriteAll(UserFolder() + QStringLiteral("Device/ModbusRTUCommunication.add"),
             Gbk("版本号:1;") + "\r\nDLLNAME:ModBus Slave.dll;\r\n[ADDRESS]\r\nLIST:Mine;16;0;1;\r\nD0=0;\r\nEND:\r\n");
    WriteAll(UserFolder() + QStringLiteral("PreSetReg/ModbusRTUPreSetReg.psd"), QByteArray::fromHex("0000"));
    // The order matters: the first pass reads the user's files and deletes their folder at its
    // end, and the second has to fall back to the shipped ones.
    for (const bool usersCopy : {true, false}) {
        SCOPED_TRACE(usersCopy ? "the user's copy" : "as shipped");
        dialogs.paths = {path};
        frame->Commands().Execute(res::ID_FILE_OPEN);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(doc->m_addressTable.empty());
        // Compared with the flag so that it works both ways: the name must be there in the first
        // pass and gone in the second. The preset file of two zero bytes likewise gives no
        // presets, while the shipped one does.
        EXPECT_EQ(doc->m_addressTable[0].name == "Mine", usersCopy);
        EXPECT_EQ(doc->m_presetRegisters.empty(), usersCopy);
        ASSERT_TRUE(QDir(UserFolder()).removeRecursively());
    }
}

// Open and Save As start in the open project's folder; without a project file,
// in the folder of the file last chosen. A cancelled dialog changes neither.
TEST_F(RunningProgram, FileDialogsStartWhereTheUserWorks)
{
    Start();
    frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
    CZR24TextView* view = app->GetView();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("one")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("two")));
    const QString one = dir.filePath(QStringLiteral("one"));
    const QString two = dir.filePath(QStringLiteral("two"));
    // This save makes "one" the folder last chosen, which the last two steps depend on.
    dialogs.paths = {one + QStringLiteral("/p.tdcf")};
    view->OnFileSaveAs();
    ASSERT_EQ(doc->m_strProjectPath, one + QStringLiteral("/p.tdcf"));

    struct Step {
        const char* what;
        QString projectPath;
        bool open;
        QString folder;
    };
    // The two steps with a project in "two" come first. If a cancelled dialog changed the
    // remembered folder, the steps without a project file would then start in "two" and fail. The
    // project file q.tdcf is never created; its path alone decides the folder.
    const Step steps[] = {
        {"save as, project in two", two + QStringLiteral("/q.tdcf"), false, two},
        {"open, project in two", two + QStringLiteral("/q.tdcf"), true, two},
        {"open, no project file", QString(), true, one},
        {"save as, no project file", QString(), false, one},
    };
    for (const Step& s : steps) {
        doc->m_strProjectPath = s.projectPath;
        // With a modified document the open command would first ask whether to save, so the flag
        // is cleared to reach the dialog directly.
        doc->m_bDirty = 0;
        dialogs.requests.clear();
        dialogs.paths = {QString()}; // Cancel
        if (s.open)
            frame->Commands().Execute(res::ID_FILE_OPEN);
        else
            view->OnFileSaveAs();
        ASSERT_EQ(dialogs.requests.size(), 1u) << s.what;
        EXPECT_EQ(dialogs.requests[0].folder, s.folder) << s.what;
    }
}
