/*
 * Exercises an in-place cell editor and its two table helpers, one giving the rectangle for an
 * editor and one finding the cell at a point. A digits-only subclass records which key handlers
 * run, and a dialog with competing shortcuts and a default button shows whether a key escapes the
 * editor. Most tests open an editor on a table cell, with its commits connected back to that cell,
 * and follow a change through filter, report, commit and closing. Closing hides the editor at once
 * and deletes it later.
 */
#include "platform/gbk.h"
#include "platform/ui/celledit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// An editor that takes digits only and records the keys handed to it.
class DigitEdit : public CellEdit {
public:
    using CellEdit::CellEdit;
    QStringList calls;

protected:
    // Returning previous refuses the whole change, returning typed accepts it. An empty text
    // passes, so the cell can be cleared.
    QString Filter(const QString& typed, const QString& previous) override
    {
        for (QChar c : typed)
            if (!c.isDigit())
                return previous;
        return typed;
    }
    void OnEnter() override
    {
        // Noted before the base class does its work, which is the commit; the handlers below skip
        // the base, so arrows, paging and Tab leave the editor where it is.
        calls << "enter";
        CellEdit::OnEnter();
    }
    void OnArrow(int delta) override { calls << (delta < 0 ? "up" : "down"); }
    void OnPage(int delta) override { calls << (delta < 0 ? "pgup" : "pgdn"); }
    void OnTab(bool backward) override { calls << (backward ? "backtab" : "tab"); }
};

// Types `text` character by character, as a keyboard or input method would.
void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // With key code 0 the character travels only as the event's text, so one without a key of
        // its own, such as 中, can be typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// A dialog with a default button, window shortcuts on the keys a cell keeps,
// and a 3 x 3 table whose cells take what an editor commits.
struct CellFixture : testing::Test {
    QDialog dialog;
    QTableWidget* table = new QTableWidget(3, 3, &dialog);
    QPushButton* ok = new QPushButton("OK", &dialog);
    QLineEdit* other = new QLineEdit(&dialog);
    int shortcuts = 0;
    KeyCounter tableKeys;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        layout->addWidget(other);
        layout->addWidget(ok);
        ok->setDefault(true);
        // Qt offers a key to the focused widget as a ShortcutOverride before it fires a shortcut.
        // If the editor did not claim these keys, their actions would run and be counted.
        for (QKeySequence key : {QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Delete),
                                 QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_C)}) {
            auto* action = new QAction(&dialog);
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            QObject::connect(action, &QAction::triggered, [this] { ++shortcuts; });
            dialog.addAction(action);
        }
        // Texts are row * 10 + column, so cell (2, 1) starts as "21".
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                table->setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
        // The editor is a child of the viewport, so a key it does not accept climbs first to the
        // viewport and then to the table.
        table->installEventFilter(&tableKeys);
        table->viewport()->installEventFilter(&tableKeys);
        dialog.resize(400, 300);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    DigitEdit* Open(int row, int column)
    {
        auto* edit = new DigitEdit(table->viewport(), row, column, table->item(row, column)->text());
        // The editor only announces its commits; this connection is what writes them into the
        // table.
        QObject::connect(edit, &CellEdit::CellCommitted, table,
                         [this](int r, int c, const QString& t) { table->item(r, c)->setText(t); });
        edit->Open(CellEditRect(table, row, column));
        return edit;
    }
};

TEST_F(CellFixture, FilterKeepsTheTextAndReportsEveryAcceptedChange)
{
    DigitEdit* edit = Open(1, 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "11");
    edit->SetCommitOnChange(true);
    QSignalSpy changed(edit, &CellEdit::CellChanged);
    // Opening selected the whole text, so without End the typing would replace "11" instead of
    // adding to it.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "2x3");
    EXPECT_EQ(edit->text(), "1123");
    // The refused character reports nothing and leaves the caret in place.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(2).toString(), "112");
    EXPECT_EQ(changed.at(1).at(2).toString(), "1123");
    EXPECT_EQ(changed.at(1).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(1).toInt(), 1);
    EXPECT_EQ(table->item(1, 1)->text(), "1123"); // committed at every change

    // A refused character in an empty editor creates nothing.
    edit->clear();
    // Emptied after clear(), so that only the refused key below could add a report.
    changed.clear();
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(changed.count(), 0);
    // A text put in by the program is what the next refusal restores.
    edit->setText("77");
    QTest::keyClicks(edit, "y");
    EXPECT_EQ(edit->text(), "77");
}

TEST_F(CellFixture, KeysOfTheCellGoNowhereElse)
{
    // Keys with "" reach none of the recorded handlers, and must still stay inside the editor.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* call; // what the editor was handed, "" for none
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, "up"},        {Qt::Key_Down, Qt::NoModifier, "down"},
        {Qt::Key_PageUp, Qt::NoModifier, "pgup"},  {Qt::Key_PageDown, Qt::NoModifier, "pgdn"},
        {Qt::Key_Tab, Qt::NoModifier, "tab"},      {Qt::Key_Tab, Qt::ShiftModifier, "backtab"},
        {Qt::Key_Return, Qt::NoModifier, "enter"}, {Qt::Key_Enter, Qt::KeypadModifier, "enter"},
        {Qt::Key_Delete, Qt::NoModifier, ""},      {Qt::Key_Left, Qt::NoModifier, ""},
        {Qt::Key_C, Qt::ControlModifier, ""},      {Qt::Key_F5, Qt::NoModifier, ""},
    };
    DigitEdit* edit = Open(0, 1);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        edit->calls.clear();
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(edit->calls.join(","), c.call);
        EXPECT_TRUE(edit->hasFocus()); // Tab moves no focus
        EXPECT_FALSE(edit->IsClosing());
    }
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(tableKeys.presses, 0);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CellFixture, EnterCommitsAndStaysFocusLossCommitsAndCloses)
{
    // A QPointer, since the editor deletes itself after closing and the pointer must then turn
    // null.
    QPointer<DigitEdit> edit = Open(2, 1);
    QSignalSpy closed(edit.data(), &CellEdit::Closed);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(table->item(2, 1)->text(), "21"); // no commit on change by default
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(table->item(2, 1)->text(), "5");
    EXPECT_TRUE(edit->isVisible());

    // Enter did not select the text again, so "6" is added to "5" and the focus loss commits "56".
    QTest::keyClicks(edit, "6");
    other->setFocus();
    EXPECT_EQ(table->item(2, 1)->text(), "56");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(edit->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(edit.isNull());
}

TEST_F(CellFixture, EscapeClosesWithoutCommitAndTheOwnerTakesTheFocus)
{
    QPointer<DigitEdit> edit = Open(0, 2);
    edit->SetCommitOnChange(true);
    QSignalSpy committed(edit.data(), &CellEdit::CellCommitted);
    QTest::keyClicks(edit, "9");
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape takes nothing back: with commit on change the "9" was already in the cell, and
    // closing adds no second commit.
    EXPECT_EQ(committed.count(), 1); // the keystroke's commit only
    EXPECT_EQ(table->item(0, 2)->text(), "9");
    EXPECT_TRUE(edit->IsCancelled());
    EXPECT_TRUE(edit->IsClosing());
    EXPECT_TRUE(table->hasFocus());
    EXPECT_TRUE(dialog.isVisible()); // Esc does not close the dialog
}

TEST_F(CellFixture, ByteLimitCutsOnACharacterAndGrowingStaysInside)
{
    CellEdit* plain = new CellEdit(table->viewport(), 1, 1, "");
    plain->SetByteLimit(5);
    plain->SetGrowWithText(true);
    plain->Open(QRect(10, 20, 30, 16));
    TypeText(plain, QString::fromUtf8("ab中文"));
    EXPECT_EQ(ToGbk(plain->text()).size(), 4); // 中 whole, 文 would split the limit
    EXPECT_EQ(plain->text(), QString::fromUtf8("ab中"));
    // Counted in characters, not bytes: three characters, four GBK bytes.
    EXPECT_EQ(plain->cursorPosition(), 3);

    // A limit of 0 means no limit, so the long text can push the width past the opening 30 until
    // the viewport's right edge stops it.
    plain->SetByteLimit(0);
    QTest::keyClicks(plain, QString(80, QChar('w')));
    EXPECT_GT(plain->width(), 30);
    EXPECT_LE(plain->geometry().right(), table->viewport()->rect().right());
}

TEST_F(CellFixture, CellRectAndHitTest)
{
    // Lowered first so that the header's minimum cannot get in the way of the 4-pixel column.
    table->horizontalHeader()->setMinimumSectionSize(0);
    table->setColumnWidth(0, 4);
    table->setColumnWidth(1, 60);
    table->setColumnWidth(2, 900);
    table->setRowCount(40);
    table->setItem(39, 1, new QTableWidgetItem("end"));
    // No rectangle for a narrow, hidden or missing cell.
    EXPECT_TRUE(CellEditRect(table, 0, 0).isNull());
    EXPECT_TRUE(CellEditRect(table, 40, 1).isNull());
    EXPECT_TRUE(CellEditRect(table, -1, 1).isNull());
    EXPECT_TRUE(CellEditRect(table, 0, 3).isNull());
    table->setColumnHidden(1, true);
    EXPECT_TRUE(CellEditRect(table, 0, 1).isNull());
    table->setColumnHidden(1, false);

    // The last row is scrolled into view; a wide column is clipped.
    const QRect client = table->viewport()->rect();
    const QRect last = CellEditRect(table, 39, 1);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(client.contains(last));
    int column = -1;
    // The hit test runs the other way, from the middle of the rectangle back to row 39 and column
    // 1.
    EXPECT_EQ(HitTestCell(table, last.center(), &column), 39);
    EXPECT_EQ(column, 1);
    const QRect wide = CellEditRect(table, 39, 2);
    EXPECT_LE(wide.right(), client.right());
    EXPECT_GE(wide.left(), client.left());

    table->setRowCount(1);
    EXPECT_EQ(HitTestCell(table, QPoint(5, client.bottom()), &column), -1);
    // A miss sets the column to 0, replacing the 1 left by the earlier hit.
    EXPECT_EQ(column, 0);
    // A null table counts as a miss as well, and the column pointer may be null.
    EXPECT_EQ(HitTestCell(nullptr, QPoint(), nullptr), -1);
}

} // namespace
