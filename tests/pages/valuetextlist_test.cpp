/*
 * Drives a list control with an in-place cell editor through simulated mouse, key and wheel input,
 * and checks what it shows, reports and writes to the entries behind it. Most tests share a
 * fixture whose window holds the list, a second widget to take the focus, and a fake entry store.
 * A typical test opens an editor on a cell, types into it, closes it by moving the focus away,
 * then reads back the cell, the store or the recorded messages. The last test works without the
 * fixture and looks for columns cut off at the list's least width.
 */
#include "common/layoutcheck.h"
#include "common/messagerecorder.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Entries behind the list: only their values matter here.
struct FakeEntries : ValueTextEntries {
    QList<QByteArray> values;
    int EntryCount() const override { return int(values.size()); }
    void EnsureEntries(int count) override
    {
        while (values.size() < count)
            values << QByteArray();
    }
    void SetEntryValue(int row, const QByteArray& value) override
    {
        // A row the store lacks is ignored, not created, so EnsureEntries has to reach a row
        // before a write to it counts.
        if (row >= 0 && row < values.size())
            values[row] = value;
    }
};

class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt offers a key as a ShortcutOverride before the press, and both climb to the parent
        // when not accepted, so either one shows that a key leaked out of the editor.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
            ++presses;
        return false;
    }
};

struct ValueTextList : testing::Test {
    QWidget window;
    CValueTextListCtrl* list = new CValueTextListCtrl(QStringLiteral("Some Text"), &window);
    QLineEdit* other = new QLineEdit(&window);
    FakeEntries entries;
    KeyCounter listKeys;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        window.resize(300, 260);
        window.show();
        window.activateWindow();
        // Focus changes, on which closing an editor rests, need an active window; a failed ASSERT
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->SetUpColumns();
        list->m_nDisplayMode = 1;
        list->m_nBitElement = 0;
        list->SetEntries(&entries);
        list->installEventFilter(&listKeys);
    }

    QPoint CellCentre(int row, int column) { return list->visualRect(list->model()->index(row, column)).center(); }
    CValueTextCellEdit* Open(int row, int column)
    {
        CValueTextCellEdit* edit = list->EditCell(row, column);
        // ASSERT_NE cannot be used in a function that returns a value, so a null editor is
        // recorded as a failure and still returned.
        EXPECT_NE(edit, nullptr);
        return edit;
    }
    void CloseEditor()
    {
        // Losing the focus closes the editor, but its deletion is only posted; sending the
        // DeferredDelete events carries it out now instead of waiting for an event loop.
        other->setFocus();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ValueTextList, PressIsHandedToTheOwnerAndChangesNothing)
{
    QList<int> flags;
    QObject::connect(list, &CValueTextListCtrl::Pressed, list, [&](const QPoint& p) {
        // Sampled inside the signal, as the flag is 1 while the press is being handed over and
        // back at 0 once the clicks are done.
        flags << list->m_nClickForwarded;
        int column = -1;
        EXPECT_EQ(list->HitTestCell(p, &column), 2);
        EXPECT_EQ(column, 1);
    });
    const int current = list->currentRow();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    EXPECT_EQ(flags, QList<int>({1})); // the double click's second press is no press
    EXPECT_EQ(list->m_nClickForwarded, 0);
    EXPECT_EQ(list->currentRow(), current);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->OpenEditor(), nullptr);

    // No editor for the hidden column or past the last row.
    EXPECT_EQ(list->EditCell(0, 0), nullptr);
    EXPECT_EQ(list->EditCell(32, 1), nullptr);
    EXPECT_EQ(list->EditCell(-1, 2), nullptr);
}

TEST_F(ValueTextList, ValueCellFiltersByTheDisplayMode)
{
    const struct {
        int mode;
        const char* keys;
        const char* shown;    // the editor's text
        const char* reported; // the last change reported, "" none
    } cases[] = {
        {1, "12x", "12", "12"}, {1, "-", "", ""},      {2, "-", "-", "-"},
        {2, "-5", "-5", "-5"},  {3, "ff", "FF", "FF"}, {3, "g", "", ""},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " mode " << c.mode);
        list->m_nDisplayMode = c.mode;
        QSignalSpy changed(list, &CValueTextListCtrl::CellChanged);
        CValueTextCellEdit* edit = Open(row, 1);
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.shown);
        // The arguments are row, column and text. A refused key adds no report, so "12x" ends with
        // "12" as its last one, and "-" in mode 1 leaves the spy empty.
        EXPECT_EQ(changed.isEmpty() ? QByteArray() : changed.last().at(2).toByteArray(), QByteArray(c.reported));
        if (!changed.isEmpty()) {
            EXPECT_EQ(changed.last().at(0).toInt(), row);
        }
        CloseEditor();
        EXPECT_EQ(list->CellText(row, 1), QByteArray(c.shown));
        EXPECT_EQ(list->OpenEditor(), nullptr);
        ++row;
    }
}

TEST_F(ValueTextList, TextCellTakesAnyTextAsTyped)
{
    QSignalSpy changed(list, &CValueTextListCtrl::CellChanged);
    CValueTextCellEdit* edit = Open(4, 2);
    QTest::keyClicks(edit, "ab-x");
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(1).toInt(), 2);
    EXPECT_EQ(changed.last().at(2).toByteArray(), "ab-x");
    EXPECT_EQ(list->CellText(4, 2), "ab-x"); // written at once
    QTest::keyClick(edit, Qt::Key_Delete);   // at the end: nothing to delete, nothing leaves the cell
    EXPECT_EQ(listKeys.presses, 0);
}

TEST_F(ValueTextList, UpAndDownMoveTheEditorByTheEntryRules)
{
    // Word element: the value column moves freely and makes the entries.
    CValueTextCellEdit* edit = Open(0, 1);
    QTest::keyClick(edit, Qt::Key_Up); // row 0 keeps the editor
    EXPECT_EQ(list->OpenEditor(), edit);
    QTest::keyClick(edit, Qt::Key_Down);
    ASSERT_NE(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->OpenEditor()->Row(), 1);
    // Reaching a row makes the entries up to it: row 1 gives 2, and row 31 further down gives 32.
    EXPECT_EQ(entries.EntryCount(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The last row keeps the editor: there is none below it.
    edit = Open(31, 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(list->OpenEditor(), edit);
    EXPECT_EQ(entries.EntryCount(), 32); // none for a row past the list

    // A text cell moves only to a row with a value.
    list->SetCellText(0, 1, "5");
    edit = Open(0, 2);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(list->OpenEditor(), edit);
    // Row 1 was blank, which held the editor in row 0. With "6" there the same key moves on, and
    // as "6" differs from "5" no duplicate stops it.
    list->SetCellText(1, 1, "6");
    QTest::keyClick(edit, Qt::Key_Down);
    ASSERT_NE(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->OpenEditor()->Row(), 1);
    EXPECT_EQ(list->OpenEditor()->Column(), 2);
    EXPECT_EQ(listKeys.presses, 0); // no key reached the list
}

TEST_F(ValueTextList, BitElementKeepsTheEditorInTheFirstTwoRows)
{
    list->m_nBitElement = 1;
    // Both entries exist up front, so a write to row 1 lands in the store; the second is blank so
    // that the move can be seen to fill it.
    entries.values = {"0", ""};
    list->SetCellText(0, 1, "0");
    CValueTextCellEdit* edit = Open(0, 2);
    QTest::keyClick(edit, Qt::Key_Down);
    CValueTextCellEdit* second = list->OpenEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Row(), 1);
    // For a bit element a blank row 1 does not stop a text cell: the move itself writes "1" to the
    // cell and to the store.
    EXPECT_EQ(list->CellText(1, 1), "1");
    EXPECT_EQ(entries.values.value(1), "1");
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_EQ(list->OpenEditor(), second);
    QTest::keyClick(second, Qt::Key_Up);
    ASSERT_NE(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->OpenEditor()->Row(), 0);
}

TEST_F(ValueTextList, EnterStaysOnThePageAndMovesOnWithoutIt)
{
    list->m_nBitElement = 1;
    CValueTextCellEdit* edit = Open(0, 2);
    QTest::keyClicks(edit, "on");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(list->OpenEditor(), edit);
    EXPECT_EQ(list->CellText(0, 2), "on");

    // The preset editor's list: Enter moves on as Down and keeps to rows 0 and 1.
    list->m_nPageLink = 0;
    QTest::keyClick(edit, Qt::Key_Return);
    CValueTextCellEdit* second = list->OpenEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Row(), 1);
    EXPECT_EQ(list->CellText(1, 1), "1");
    EXPECT_EQ(entries.values.value(1), QByteArray()); // the page's entries are left alone
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(list->OpenEditor(), second);
}

TEST_F(ValueTextList, DuplicateValuesAreReportedOnceWhenTheEditorCloses)
{
    const QString duplicate = res::LoadString(61379);
    list->SetCellText(0, 1, "7");
    list->SetCellText(3, 1, "007"); // the same value
    // A second equal pair beside 7 and 007: closing still gives one message, not one for each
    // pair.
    list->SetCellText(4, 1, "9");
    list->SetCellText(5, 1, "9");
    Open(1, 2);
    CloseEditor();
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList({duplicate}));

    // Moving with such a pair closes the editor and opens none.
    MessageRecorder::Instance().Reset();
    list->SetCellText(1, 1, "1");
    CValueTextCellEdit* edit = Open(1, 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(list->OpenEditor(), nullptr);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList({duplicate}));

    MessageRecorder::Instance().Reset();
    // Breaks both pairs. The values left are 7, 1, 3 and 9, and the blank rows do not count as
    // equal.
    list->SetCellText(3, 1, "3");
    list->SetCellText(5, 1, "");
    Open(1, 1);
    CloseEditor();
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST_F(ValueTextList, ScrollingClosesTheEditorWithItsText)
{
    CValueTextCellEdit* edit = Open(2, 2);
    QTest::keyClicks(edit, "xy");
    // An angle delta of -120 is one wheel notch downwards. sendEvent delivers it before returning,
    // so the closing of the editor can be checked at once.
    QWheelEvent wheel(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_EQ(list->OpenEditor(), nullptr);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->CellText(2, 2), "xy");
}

TEST_F(ValueTextList, BitModeGreysTheCellsABitElementCannotUse)
{
    list->SetCellText(0, 1, "0");
    list->SetCellText(1, 1, "1");
    list->SetCellText(0, 2, "on");
    const QColor grey(0xD5, 0xD2, 0xCD);
    // Grabbing the viewport paints it at once, with no wait for a repaint. The sample lies 3
    // pixels inside the cell's right edge at mid-height, to read the background.
    auto colourAt = [this](int row, int column) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualRect(list->model()->index(row, column));
        return image.pixelColor(r.right() - 3, r.center().y());
    };
    // The value column turns grey in filled and blank rows alike, while the text column stays
    // usable in rows 0 and 1.
    const struct {
        int row;
        int column;
        bool grey;
    } cells[] = {{0, 1, true}, {1, 1, true}, {5, 1, true}, {0, 2, false}, {1, 2, false}, {2, 2, true}, {9, 2, true}};
    list->SetBitMode(1);
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(colourAt(c.row, c.column) == grey, c.grey);
    }
    list->SetBitMode(0);
    EXPECT_NE(colourAt(0, 1), grey);
    EXPECT_NE(colourAt(5, 2), grey);
}

} // namespace

// Given its least width, the list shows its captions, values and texts whole,
// a text as far as kLeastTextChars characters: the least width follows the
// cells as they change.
TEST(ValueTextListWidth, TheLeastWidthShowsCaptionsValuesAndTextsWhole)
{
    // As many wide Chinese characters as must fit whole; twice as many is the one case where a cut
    // is expected.
    const QString eight(CValueTextListCtrl::kLeastTextChars, QChar(0x6C49));
    const struct {
        const char* what;
        QString value, text;
        int cutLines; // of the text cell
    } cases[] = {
        {"empty rows", {}, {}, 0},
        {"a new text's row", QStringLiteral("0"), QString::fromUtf8("动态文本串"), 0},
        {"the widest value", QStringLiteral("-2147483648"), QStringLiteral("A"), 0},
        {"a text of the least width's characters", QStringLiteral("1"), eight, 0},
        {"a longer text", QStringLiteral("1"), eight + eight, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CValueTextListCtrl list;
        list.SetUpColumns();
        list.show();
        list.SetCellText(3, 1, platform::ToGbk(c.value));
        list.SetCellText(3, 2, platform::ToGbk(c.text));
        // The hint has to be read after the cells are filled, since it follows them; read earlier
        // it would be the width for blank rows.
        list.resize(list.minimumSizeHint().width(), 200);
        QApplication::processEvents();
        const QStringList cut = layoutcheck::CutColumns(list.horizontalHeader());
        EXPECT_EQ(cut.size(), c.cutLines) << cut.join('\n').toStdString();
    }
}
