#include "editor/editorfixture.h"
#include "model/cfunctionkeyelement.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cstatictextpage.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

// User passwords from the menu: the dialog opens, its OK replaces the users,
// clamps the levels and marks the project modified; Cancel changes nothing.
TEST_F(EditorFixture, UserPasswordsCommand)
{
    NewProject();
    auto* key = dynamic_cast<CFunctionKeyElement*>(Place(res::ID_TOOL_FUNCTION_KEY, {40, 40}));
    ASSERT_NE(key, nullptr);
    doc->m_userPasswords = {{1, 3, "1111"}};
    doc->m_nMaxPasswordLevel = 3;
    key->m_nPasswordLevel = 2;
    doc->m_bDirty = 0;
    ASSERT_TRUE(Enabled(res::ID_USER_PASSWORDS));

    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->findChild<QCheckBox*>(QStringLiteral("1014"))->click(); // user 1 off
            dlg->findChild<QCheckBox*>(QStringLiteral("1015"))->click(); // user 2 on, level 1
            ok ? dlg->accept() : dlg->reject();
        });
        ASSERT_TRUE(Run(res::ID_USER_PASSWORDS));
        if (!ok) {
            EXPECT_EQ(doc->m_nMaxPasswordLevel, 3);
            EXPECT_EQ(key->m_nPasswordLevel, 2);
            EXPECT_EQ(doc->m_bDirty, 0);
        }
    }
    ASSERT_EQ(doc->m_userPasswords.size(), 1u);
    EXPECT_EQ(doc->m_userPasswords[0].user, 2);
    EXPECT_EQ(doc->m_userPasswords[0].password, "0000");
    EXPECT_EQ(doc->m_nMaxPasswordLevel, 1);
    EXPECT_EQ(key->m_nPasswordLevel, 0);
    EXPECT_EQ(doc->m_bDirty, 1);
    // The key's page offers the one level left.
    auto* levels = view->m_pFunctionKeyPage->findChild<QComboBox*>(QStringLiteral("1207"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->count(), 1);
    EXPECT_EQ(levels->itemText(0), res::LoadString(61381));
}

// The password OK and a save commit the screen, which drops a static text
// left without text: the page that was showing it lets go of it, and typing
// there afterwards changes nothing of the project.
TEST_F(EditorFixture, CommitDropsAnEmptyStaticTextFromItsPage)
{
    NewProject();
    files.path = QDir::temp().filePath(QStringLiteral("emptytext.zr"));
    for (const int command : {int(res::ID_USER_PASSWORDS), int(res::ID_FILE_SAVE)}) {
        ASSERT_NE(Place(res::ID_TOOL_STATIC_TEXT, {40, 40}), nullptr);
        auto* text = view->m_pStaticTextPage->findChild<QLineEdit*>(QStringLiteral("1002"));
        ASSERT_NE(text, nullptr);
        text->setText(QString()); // the user clears the text
        ASSERT_EQ(doc->GetElementList().size(), 1u);
        if (command == res::ID_USER_PASSWORDS)
            QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept(); });
        ASSERT_TRUE(Run(command));
        EXPECT_TRUE(doc->GetElementList().empty()) << command;
        EXPECT_EQ(view->m_pStaticTextPage->Element(), nullptr) << command;
        EXPECT_TRUE(view->m_pStaticTextPage->isHidden()) << command;
        text->setText(QStringLiteral("A"));
        EXPECT_TRUE(doc->GetElementList().empty()) << command;
    }
    QFile::remove(files.path);
}
