/*
 * Follows user passwords from typing to the project file. EditPassword is checked on bare strings
 * and typing again in the dialog's edit; RowsFromProject and ApplyRows carry users between the
 * project and the dialog's rows, where row i stands for user i + 1. Applying rows also recomputes
 * the highest level, resets element levels above it and commits the working list to the current
 * screen. The file tests write a project, read it into a second document and compare.
 */
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/projectfile.h"
#include "settings/ui/ccharselectedit.h"
#include "settings/ui/cpasswordleveldlg.h"
#include "settings/userpasswords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace userpasswords;

TEST(UserPasswords, EditTypesOver)
{
    // The text before a keystroke, the raw text and caret after it, then the corrected text and
    // the selection expected.
    struct Case {
        const char *before, *after;
        int caret;
        const char* text;
        int selStart, selEnd;
    };
    // A shorter text keeps the digits before the caret and fills up with zeros: "134" with the
    // caret at 1 gives "1000", not "1340". The selection is the digit after the caret, empty at
    // the end. A refused text brings the old one back with the caret cut to its length, so 9
    // becomes 4.
    const Case cases[] = {
        {"1234", "1274", 3, "1274", 3, 4},                                    // digit 3 typed over, digit 4 next
        {"1234", "5", 1, "5000", 1, 2},                                       // all selected, one digit typed
        {"1234", "134", 1, "1000", 1, 2},                                     // digit 2 deleted
        {"1234", "124", 2, "1200", 2, 3},                                     // digit 3 deleted
        {"1234", "234", 0, "0000", 0, 1},                                     // digit 1 deleted
        {"1234", "", 0, "0000", 0, 1},     {"1234", "1274", 4, "1274", 4, 4}, // last digit typed: nothing after it
        {"1234", "12a4", 3, "1234", 3, 3},                                    // not a digit: the old text, no selection
        {"1234", "12 4", 3, "1234", 3, 3}, {"1234", "12345", 9, "1234", 4, 4},
    };
    for (const Case& c : cases) {
        const PasswordEdit e = EditPassword(c.before, c.after, c.caret);
        EXPECT_EQ(e.text, QString::fromLatin1(c.text)) << c.after;
        EXPECT_EQ(e.selStart, c.selStart) << c.after;
        EXPECT_EQ(e.selEnd, c.selEnd) << c.after;
    }
}

namespace {

// Users 1 (level 1, "0123") and 4 (level 3); a key and a register of the
// current screen at level index 2 ("高级"), and one of level 0.
struct PasswordProject : testing::Test {
    void SetUp() override
    {
        doc.m_userPasswords = {{1, 1, "0123"}, {4, 3, "9876"}};
        doc.m_nMaxPasswordLevel = 3;
        // Element levels count from 0 and user levels from 1, so index 2 needs a user of level 3.
        key->m_nPasswordLevel = 2;
        reg->m_nUserLevel = 2;
        low->m_nPasswordLevel = 0;
        // This fills the working list and leaves the screen's own list alone until ApplyRows
        // commits it. The elements are shared pointers, so the tests see level changes through key
        // and reg.
        doc.m_elements = {{kFunctionKey, low}, {kFunctionKey, key}, {kRegister, reg}};
    }
    CZR24TextDoc doc;
    std::shared_ptr<CFunctionKeyElement> key = std::make_shared<CFunctionKeyElement>();
    std::shared_ptr<CFunctionKeyElement> low = std::make_shared<CFunctionKeyElement>();
    std::shared_ptr<CRegisterElement> reg = std::make_shared<CRegisterElement>();
};

} // namespace

TEST_F(PasswordProject, RowsFollowTheUsers)
{
    const PasswordRows rows = RowsFromProject(doc);
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_EQ(rows[0].password, "0123");
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_EQ(rows[1].password, kDefaultPassword);
    EXPECT_TRUE(rows[3].enabled);
    EXPECT_EQ(rows[3].level, 3);
}

TEST_F(PasswordProject, RemovingTheOnlyHighUserClearsHighLevels)
{
    PasswordRows rows = RowsFromProject(doc);
    rows[3].enabled = false;
    rows[5] = {true, "5555", 2};
    ASSERT_TRUE(ApplyRows(doc, rows));
    // A disabled row yields no user: users 1 and 6 stay, in row order, and the higher of their
    // levels 1 and 2 becomes the project's highest.
    ASSERT_EQ(doc.m_userPasswords.size(), 2u);
    EXPECT_EQ(doc.m_userPasswords[1].user, 6);
    EXPECT_EQ(doc.m_userPasswords[1].level, 2);
    EXPECT_EQ(doc.m_nMaxPasswordLevel, 2);
    // With highest level 2 the valid indices are 0 and 1. Index 2 falls back to 0, not to the
    // nearest valid one.
    EXPECT_EQ(key->m_nPasswordLevel, 0);
    EXPECT_EQ(reg->m_nUserLevel, 0);
    // The working list was committed to the current screen.
    EXPECT_EQ(doc.m_screens[0].elements.size(), 3u);

    ASSERT_TRUE(ApplyRows(doc, PasswordRows()));
    EXPECT_TRUE(doc.m_userPasswords.empty());
    EXPECT_EQ(doc.m_nMaxPasswordLevel, 0);
}

TEST_F(PasswordProject, PasswordWithLeadingZeroSurvivesSaveAndReload)
{
    ASSERT_TRUE(ApplyRows(doc, RowsFromProject(doc)));
    QByteArray file;
    ASSERT_EQ(WriteProjectFile(doc, AddressContext(), 1, file), 0);
    CZR24TextDoc back;
    ASSERT_EQ(ReadProjectFile(file, back), 0);
    const PasswordRows rows = RowsFromProject(back);
    // The password has to stay text all the way: read back as a number it would be 123.
    EXPECT_EQ(rows[0].password, "0123");
    EXPECT_EQ(rows[3].password, "9876");
    EXPECT_EQ(back.m_nMaxPasswordLevel, 3);
}

TEST(UserPasswords, LoadCommitsTheLastScreen)
{
    CZR24TextDoc doc;
    auto text = std::make_shared<CTextElement>();
    text->SetText("A");
    doc.m_screens.push_back({});
    doc.m_screens.back().number = 2;
    // Put straight into the screen, not through the working list, so no commit has yet dropped the
    // text without content. The load has to drop it, which leaves one element of two.
    doc.m_screens.back().elements = {{kText, std::make_shared<CTextElement>()}, {kText, text}};
    doc.m_nCurrentScreen = 2;
    QByteArray file;
    ASSERT_EQ(WriteProjectFile(doc, AddressContext(), 1, file), 0);

    CZR24TextDoc back;
    ASSERT_EQ(ReadProjectFile(file, back), 0);
    ASSERT_EQ(back.m_screens.back().elements.size(), 1u);
    EXPECT_EQ(back.GetElementList().size(), 1u);
    // A save after the load writes what a save of the committed project writes.
    QByteArray again, fresh;
    ASSERT_EQ(WriteProjectFile(back, AddressContext(), 1, again), 0);
    // The commit replaces the screen's elements with the working list, which is still empty here,
    // so it is filled from the screen first.
    doc.m_elements = doc.m_screens.back().elements;
    ASSERT_TRUE(doc.CommitWorkingList());
    ASSERT_EQ(WriteProjectFile(doc, AddressContext(), 1, fresh), 0);
    EXPECT_EQ(again, fresh);
}

namespace {

// The dialog with user 1 enabled at "1234", level 2.
struct PasswordDialog : testing::Test {
    void SetUp() override
    {
        PasswordRows rows;
        rows[0] = {true, "1234", 2};
        dlg = std::make_unique<CPasswordLevelDlg>(rows);
        dlg->show();
        edit = dlg->findChild<CCharSelectEdit*>(QStringLiteral("1000"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
    }
    // The point of digit `index` of the edit.
    QPoint DigitAt(int index) const
    {
        const QFontMetrics fm(edit->font());
        int x = edit->contentsRect().left() + 2;
        // The widths of the digits before it plus half its own reach the digit's middle. With
        // digits 8 pixels wide, index 2 lies 16 + 4 pixels after the start of the text.
        x += fm.horizontalAdvance(edit->text().left(index)) + fm.horizontalAdvance(edit->text().mid(index, 1)) / 2;
        return {x, edit->height() / 2};
    }
    std::unique_ptr<CPasswordLevelDlg> dlg;
    // A child widget of dlg, deleted with it.
    CCharSelectEdit* edit = nullptr;
};

} // namespace

TEST_F(PasswordDialog, ClickSelectsADigitAndTypingMovesOn)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, DigitAt(2));
    EXPECT_EQ(edit->selectionStart(), 2);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("3"));
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("1274"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("4"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("1274"));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("5000"));
    EXPECT_EQ(edit->selectionStart(), 1);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("0"));

    // A drag keeps the range between its two caret places, 3 and 1, and is not narrowed to one
    // digit: it selects the digits at 1 and 2.
    QTest::mousePress(edit, Qt::LeftButton, {}, DigitAt(3));
    QTest::mouseRelease(edit, Qt::LeftButton, {}, DigitAt(1));
    EXPECT_EQ(edit->selectionStart(), 1);
    EXPECT_EQ(edit->selectedText().size(), 2);
    EXPECT_EQ(dlg->Rows()[0].password, "5000");
}

TEST_F(PasswordDialog, UncheckingARowResetsIt)
{
    auto* check = dlg->findChild<QCheckBox*>(QStringLiteral("1014"));
    auto* level = dlg->findChild<QComboBox*>(QStringLiteral("1021"));
    ASSERT_TRUE(check && level);
    // The combo box counts from 0, so level 2 is index 1.
    EXPECT_EQ(level->currentIndex(), 1);
    check->click();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(level->isEnabled());
    EXPECT_EQ(edit->text(), QString::fromLatin1(kDefaultPassword));
    EXPECT_EQ(level->currentIndex(), 0);
    EXPECT_FALSE(dlg->Rows()[0].enabled);
    // The check box of row 5. Row 0 has 1014, so these ids do not simply count up by row, while
    // the edits 1000 and 1005 do match their rows.
    auto* other = dlg->findChild<QCheckBox*>(QStringLiteral("1025"));
    other->click();
    EXPECT_TRUE(dlg->findChild<QLineEdit*>(QStringLiteral("1005"))->isEnabled());
    EXPECT_TRUE(dlg->Rows()[5].enabled);
}
