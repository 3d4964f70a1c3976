// The document's notices reach the editor's pages: elements it lets go of
// leave them, whoever made it let go.
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "common/nextdialog.h"
#include "editorfixture.h"
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "pages/cstatictextpage.h"
#include "platform/message.h"
#include "res/stringtable.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>

using namespace res;

namespace {

using ElementLifetime = EditorFixture;

void SetEdit(QDialog* dlg, const char* id, const QString& text)
{
    dlg->findChild<QLineEdit*>(QString::fromLatin1(id))->setText(text);
}

void ClickOk(QDialog* dlg)
{
    dlg->findChild<QPushButton*>(QStringLiteral("1"))->click();
}

QStringList LevelList(QWidget* page)
{
    auto* box = page->findChild<QComboBox*>(QStringLiteral("1207"));
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Every command that commits the working list drops a static text whose text
// was emptied. Afterwards the page that showed it has let go of it: typing
// there changes nothing.
TEST_F(ElementLifetime, EveryCommitLetsThePagesGoOfAnEmptiedStaticText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MessageRecorder& messages = MessageRecorder::Instance();
    struct Case {
        const char* name;
        std::function<void()> commit;
    };
    const Case cases[] = {
        {"save",
         [&] {
             files.path = dir.filePath(QStringLiteral("saved.tdcf"));
             Run(ID_FILE_SAVE);
         }},
        {"password OK",
         [&] {
             OnNextDialog([](QDialog* dlg) { dlg->accept(); });
             Run(ID_USER_PASSWORDS);
         }},
        {"download, port fails",
         [&] {
             Run(ID_DOWNLOAD);
             EXPECT_EQ(messages.texts, QStringList{LoadString(61208)});
         }},
        {"simulation start, port fails",
         [&] {
             Run(ID_SIMULATE);
             EXPECT_FALSE(frame->IsSimulating());
             EXPECT_EQ(messages.texts, QStringList{LoadString(61208)});
         }},
        {"copy screen onto itself",
         [&] {
             OnNextDialog([](QDialog* dlg) {
                 SetEdit(dlg, "1136", QStringLiteral("1"));
                 ClickOk(dlg);
             });
             Run(ID_COPY_SCREEN);
             EXPECT_EQ(messages.texts, QStringList{LoadString(61222)});
         }},
        {"new screen, description too long",
         [&] {
             OnNextDialog([](QDialog* dlg) {
                 SetEdit(dlg, "1133", QStringLiteral("2"));
                 SetEdit(dlg, "1001", QString(21, QLatin1Char('a')));
                 ClickOk(dlg);
             });
             Run(ID_NEW_SCREEN);
             EXPECT_EQ(messages.texts, QStringList{LoadString(61221)});
         }},
        {"open, save question cancelled",
         [&] {
             files.path = dir.filePath(QStringLiteral("other.tdcf"));
             messages.Answer(platform::IDCANCEL);
             Run(ID_FILE_OPEN);
             EXPECT_EQ(messages.texts, QStringList{LoadString(61212)});
         }},
        {"device change",
         [&] {
             doc->m_strDeviceName = "Other";
             AnswerDeviceDialog(QStringLiteral("ModbusRTU"));
             Run(ID_DEVICE);
         }},
    };
    // No controller port answers.
    qputenv("VX4600_COM1", "/nonexistent/tty");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        ASSERT_NE(Place(ID_TOOL_STATIC_TEXT, {40, 40}), nullptr);
        auto* edit = view->m_pStaticTextPage->findChild<QLineEdit*>(QStringLiteral("1002"));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete); // the user empties the text
        ASSERT_EQ(doc->GetElementList().size(), 1u);
        messages.Reset();

        c.commit();
        EXPECT_TRUE(doc->GetElementList().empty());
        EXPECT_EQ(view->m_pStaticTextPage->Element(), nullptr);

        doc->m_bDirty = 0;
        QTest::keyClicks(edit, QStringLiteral("AB"));
        EXPECT_EQ(doc->m_bDirty, 0);
        EXPECT_TRUE(doc->GetElementList().empty());
        messages.Reset();
    }
    qunsetenv("VX4600_COM1");
}

// A deleted screen and a screen replaced by a copy take their elements with
// them; no page keeps one.
TEST_F(ElementLifetime, ReleasedScreensLeaveNoElementInThePages)
{
    NewProject();
    MessageRecorder& messages = MessageRecorder::Instance();
    CPropertyDlg* lampPage = view->m_pLampPage;

    // Screen 2 with a lamp; its page keeps the lamp while screen 1 shows.
    OnNextDialog([](QDialog* dlg) {
        SetEdit(dlg, "1133", QStringLiteral("2"));
        ClickOk(dlg);
    });
    Run(ID_NEW_SCREEN);
    ASSERT_EQ(doc->m_nCurrentScreen, 2);
    ASSERT_NE(Place(ID_TOOL_LAMP, {40, 40}), nullptr);
    ASSERT_NE(lampPage->Element(), nullptr);
    CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(first).center());
    ASSERT_EQ(doc->m_nCurrentScreen, 1);
    ASSERT_NE(lampPage->Element(), nullptr);

    // Screen 1 copied onto screen 2 replaces the lamp.
    OnNextDialog([](QDialog* dlg) {
        SetEdit(dlg, "1136", QStringLiteral("2"));
        ClickOk(dlg);
    });
    messages.Reset();
    messages.Answer(platform::IDYES);
    Run(ID_COPY_SCREEN);
    ASSERT_TRUE(doc->FindScreen(2)->elements.empty());
    EXPECT_EQ(lampPage->Element(), nullptr);

    // The current screen deleted with its lamp.
    ASSERT_NE(Place(ID_TOOL_LAMP, {40, 40}), nullptr);
    ASSERT_NE(lampPage->Element(), nullptr);
    messages.Answer(platform::IDYES);
    Run(ID_DELETE_SCREEN);
    ASSERT_EQ(doc->m_screens.size(), 1u);
    EXPECT_EQ(lampPage->Element(), nullptr);
}

// A project taken over, whoever takes it, takes the open project's elements
// out of the pages: the page that showed one gives way to the screen page.
TEST_F(ElementLifetime, ATakenOverProjectLeavesNoElementInThePages)
{
    NewProject();
    CPropertyDlg* lampPage = view->m_pLampPage;
    ASSERT_NE(Place(ID_TOOL_LAMP, {40, 40}), nullptr);
    ASSERT_NE(lampPage->Element(), nullptr);
    ASSERT_TRUE(lampPage->isVisible());

    CZR24TextDoc loaded;
    ASSERT_TRUE(doc->TakeProject(loaded));
    EXPECT_EQ(lampPage->Element(), nullptr);
    EXPECT_FALSE(lampPage->isVisible());
    EXPECT_TRUE(view->m_pScreenPage->isVisible());
}

// A device change takes the users and with them every level: the pages offer
// only "no password".
TEST_F(ElementLifetime, DeviceChangeClearsThePasswordLevels)
{
    NewProject();
    doc->m_userPasswords = {{1, 1, "1111"}, {2, 2, "2222"}, {3, 3, "3333"}};
    doc->m_nMaxPasswordLevel = 3;
    auto* reg = dynamic_cast<CRegisterElement*>(Place(ID_TOOL_REGISTER, {4, 4}));
    ASSERT_NE(reg, nullptr);
    reg->m_nUserLevel = 2;
    auto* key = dynamic_cast<CFunctionKeyElement*>(Place(ID_TOOL_FUNCTION_KEY, {100, 30}));
    ASSERT_NE(key, nullptr);
    key->m_nPasswordLevel = 2;
    view->m_pFunctionKeyPage->RefreshPasswordLevels();
    view->m_pRegisterPage->RefreshPasswordLevels();
    const QStringList levels{LoadString(61381), LoadString(61382), LoadString(61383)};
    ASSERT_EQ(LevelList(view->m_pFunctionKeyPage), levels);
    ASSERT_EQ(LevelList(view->m_pRegisterPage), levels);

    doc->m_strDeviceName = "Other";
    AnswerDeviceDialog(QStringLiteral("ModbusRTU"));
    Run(ID_DEVICE);
    EXPECT_TRUE(doc->m_userPasswords.empty());
    EXPECT_EQ(doc->m_nMaxPasswordLevel, 0);
    EXPECT_EQ(key->m_nPasswordLevel, 0);
    EXPECT_EQ(reg->m_nUserLevel, 0);
    const QStringList none{LoadString(61380)};
    EXPECT_EQ(LevelList(view->m_pFunctionKeyPage), none);
    EXPECT_EQ(LevelList(view->m_pRegisterPage), none);
}
