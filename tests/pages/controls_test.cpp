/*
 * Drives a spin button attached to a line edit, and a combo box with signals of its own, through
 * key and mouse events as well as direct calls. The spin tests read their results from the edit,
 * where a step is written. The combo tests count signals: DropDown and CloseUp for the list,
 * SelChange for a moved selection, with a flag that is true while the list is open, and EditChange
 * for typing. Tests that need focus or a popup show their window and wait for it to become active
 * first.
 */
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

TEST(TextSpinButton, StepsItsBuddyInItsFormatWithinItsRange)
{
    QLineEdit edit;
    TextSpinButton spin;
    spin.SetBuddy(&edit);
    spin.SetFormat(kHexNumber, 16);
    // Three changes are expected in the end: setting fe, the step to FF and setting FFFF. The
    // refused step must not add a fourth.
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    edit.setText("fe");
    spin.StepBy(1);
    EXPECT_EQ(edit.text(), "FF");
    edit.setText("FFFF");
    spin.StepBy(1); // at the bound: unchanged, no change notification
    EXPECT_EQ(edit.text(), "FFFF");
    EXPECT_EQ(changed.count(), 3);

    spin.SetFormat(kSignedNumber, 32);
    // The range is narrower than the format: signed numbers could go below 0, but Down must stop
    // there.
    spin.SetRange(0, 192);
    edit.setText("0");
    QTest::keyClick(&edit, Qt::Key_Down); // arrow keys in the buddy step too
    EXPECT_EQ(edit.text(), "0");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "1");
}

TEST(TextSpinButton, DecimalRangeAndHeldArrow)
{
    // Unsigned decimal by default, as the screen-number and buffer edits use it.
    QLineEdit edit;
    TextSpinButton spin;
    spin.SetBuddy(&edit);
    spin.SetRange(1, 65535);
    edit.setText("65535");
    spin.StepBy(1);
    EXPECT_EQ(edit.text(), "65535");
    spin.StepBy(-5);
    EXPECT_EQ(edit.text(), "65530");
    edit.setText("1");
    spin.StepBy(-1);
    EXPECT_EQ(edit.text(), "1");

    // Holding the up arrow repeats the step until it is let go.
    spin.SetRepeat(20, 10);
    spin.show();
    // value(0) gives null if there is no button, which the assertion catches. The arrow check
    // makes sure that the first button found is the upper one.
    QToolButton* up = spin.findChildren<QToolButton*>().value(0);
    ASSERT_NE(up, nullptr);
    ASSERT_EQ(up->arrowType(), Qt::UpArrow);
    QTest::mousePress(up, Qt::LeftButton);
    QElapsedTimer held;
    held.start();
    // The edit starts at 1, so reaching 4 takes three steps, more than a single press gives. qWait
    // runs the event loop so that the repeat can fire, and the 2000 ms limit ends the loop if it
    // does not.
    while (edit.text().toInt() < 4 && held.elapsed() < 2000)
        QTest::qWait(10);
    EXPECT_GE(edit.text().toInt(), 4);
    QTest::mouseRelease(up, Qt::LeftButton);
    const QString released = edit.text();
    // Longer than both repeat values, so a repeat that went on after the release would show.
    QTest::qWait(60);
    EXPECT_EQ(edit.text(), released);
}

TEST(TextSpinButton, StandsAgainstItsBuddyAtTheBuddysHeightInATallRow)
{
    // A group box beside the field makes the row taller than the edit.
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* spin = new TextSpinButton(&window);
    spin->SetBuddy(edit);
    row->addLayout(EditWithSpin(edit, spin));
    auto* tall = new QGroupBox(QStringLiteral("通信口"), &window);
    tall->setMinimumHeight(4 * edit->sizeHint().height());
    row->addWidget(tall);
    window.show();
    QApplication::processEvents();

    const QRect e = edit->geometry(), s = spin->geometry();
    // QRect::right() is the last column inside the rectangle, so + 1 means that the two touch
    // without gap or overlap. The same goes for bottom() below.
    EXPECT_EQ(s.left(), e.right() + 1);
    EXPECT_EQ(s.top(), e.top());
    EXPECT_EQ(s.height(), e.height());
    // The arrows share that height, one above the other.
    const QList<QToolButton*> arrows = spin->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_EQ(arrows[0]->geometry().bottom() + 1, arrows[1]->geometry().top());
    EXPECT_EQ(arrows[0]->height() + arrows[1]->height(), s.height());
}

TEST(EventComboBox, ReportsUserActionsOnlyWithTheListState)
{
    // true makes the box editable; lineEdit(), used at the end, would be null otherwise.
    EventComboBox combo(true);
    combo.addItems({"A", "B", "C"});
    QSignalSpy drop(&combo, &EventComboBox::DropDown);
    QSignalSpy close(&combo, &EventComboBox::CloseUp);
    QSignalSpy sel(&combo, &EventComboBox::SelChange);
    QSignalSpy edit(&combo, &EventComboBox::EditChange);

    combo.setCurrentIndex(2); // from code: nothing
    combo.SetOnly("X");
    EXPECT_EQ(sel.count(), 0);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "X");

    combo.addItems({"A", "B"});
    combo.show();
    combo.showPopup();
    EXPECT_TRUE(combo.IsDroppedDown());
    EXPECT_EQ(drop.count(), 1);
    EXPECT_EQ(sel.count(), 0); // opening the list moves nothing
    emit combo.highlighted(1); // the list's highlight moves
    ASSERT_EQ(sel.count(), 1);
    EXPECT_TRUE(sel.at(0).at(0).toBool());
    combo.hidePopup();
    EXPECT_FALSE(combo.IsDroppedDown());
    EXPECT_EQ(close.count(), 1);

    // Events left over from closing the list are handled first, so that the key meets a box at
    // rest.
    QCoreApplication::processEvents();
    QTest::keyClick(&combo, Qt::Key_Down); // the closed box's selection moves
    ASSERT_EQ(sel.count(), 2);
    EXPECT_FALSE(sel.at(1).at(0).toBool());

    QTest::keyClicks(combo.lineEdit(), "B");
    // The spy has run since the start, so a count of 1 also shows that setCurrentIndex, SetOnly
    // and the Down key, which change the edit's text too, are not reported as typing.
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).toString(), "AB"); // "A" was selected by the key
}

TEST(EventComboBox, OpeningTheListReportsNoMoveAndMovingInItDoes)
{
    struct Opening {
        const char* what;
        std::function<void(EventComboBox&)> open;
    };
    const Opening openings[] = {
        {"Alt+Down", [](EventComboBox& c) { QTest::keyClick(&c, Qt::Key_Down, Qt::AltModifier); }},
        {"arrow click",
         [](EventComboBox& c) {
             // Where the arrow lies is up to the style and can depend on the box being editable,
             // so the option needs that flag before the rectangle is asked for.
             QStyleOptionComboBox option;
             option.initFrom(&c);
             option.editable = c.isEditable();
             const QRect arrow = c.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &c);
             QTest::mouseClick(&c, Qt::LeftButton, {}, arrow.center());
         }},
        {"from code", [](EventComboBox& c) { c.showPopup(); }},
    };
    for (const bool editable : {true, false}) {
        for (const Opening& opening : openings) {
            SCOPED_TRACE(std::string(opening.what) + (editable ? ", editable" : ", list"));
            [&] { // an assertion ends only its row
                QWidget window;
                auto* combo = new EventComboBox(editable, &window);
                // Four entries, so that Down from entry 1 or 2 still has a next one to reach.
                combo->addItems({"A", "B", "C", "D"});
                window.show();
                QApplication::setActiveWindow(&window);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                combo->setFocus();
                QSignalSpy sel(combo, &EventComboBox::SelChange);
                QSignalSpy highlighted(combo, qOverload<int>(&QComboBox::highlighted));
                // Twice, each time on an entry selected from code while the list was closed.
                for (const int entry : {1, 2}) {
                    SCOPED_TRACE(entry);
                    combo->setCurrentIndex(entry);
                    // Cleared after the selection from code, so that the counts below cover the
                    // opening alone.
                    sel.clear();
                    highlighted.clear();
                    opening.open(*combo);
                    ASSERT_TRUE(combo->IsDroppedDown());
                    EXPECT_EQ(sel.count(), 0);
                    EXPECT_EQ(highlighted.count(), 0);
                    EXPECT_EQ(combo->SelectedText(), combo->itemText(entry));
                    sel.clear();
                    // The open list is a popup window of its own, and its keys have to be sent
                    // there instead of to the combo.
                    QWindow* list = QApplication::activePopupWidget()->windowHandle();
                    QTest::keyClick(list, Qt::Key_Down);
                    ASSERT_EQ(sel.count(), 1);
                    EXPECT_TRUE(sel.at(0).at(0).toBool());
                    // SelectedText follows the highlight in the open list, but Escape drops the
                    // move: with entry 1 it reads entry 2 here, and after closing currentIndex is
                    // 1.
                    EXPECT_EQ(combo->SelectedText(), combo->itemText(entry + 1));
                    QTest::keyClick(list, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                    EXPECT_FALSE(combo->IsDroppedDown());
                    EXPECT_EQ(combo->currentIndex(), entry);
                    // Still the one report from Down; closing with Escape adds none.
                    EXPECT_EQ(sel.count(), 1);
                }
            }();
        }
    }
}

TEST(EventComboBox, AltUpClosesTheOpenListAsAltDownDoes)
{
    QWidget window;
    auto* combo = new EventComboBox(true, &window);
    combo->addItems({"A", "B", "C"});
    QSignalSpy close(combo, &EventComboBox::CloseUp);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
    // The middle entry has a neighbour on both sides, so a key that moved the selection instead of
    // opening or closing the list would show.
    combo->setCurrentIndex(1);
    // The second round shows that the list opens again after Alt+Up has closed it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(combo->IsDroppedDown());
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Up, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(combo->IsDroppedDown());
        EXPECT_EQ(close.count(), round + 1);
        EXPECT_EQ(combo->currentIndex(), 1) << "nothing moved";
        EXPECT_EQ(combo->view()->currentIndex().row(), 1);
    }
}

TEST(EventComboBox, CloseUpSeesThePickAndNotAClosingWindow)
{
    // The close-up handler reduces the list to the chosen entry, as the
    // element-name boxes do.
    QWidget window;
    auto* combo = new EventComboBox(true, &window);
    combo->addItems({"A", "B", "C"});
    QStringList closeUps;
    // SetOnly runs while CloseUp is being delivered, so the pick must already be the current text
    // by then. If the signal came earlier, the list would be reduced to A, the entry before the
    // pick.
    QObject::connect(combo, &EventComboBox::CloseUp, combo, [combo, &closeUps] {
        closeUps << combo->currentText();
        combo->SetOnly(combo->currentText());
    });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
    combo->showPopup();
    QWindow* list = QApplication::activePopupWidget()->windowHandle();
    // Down moves from A to B and Return takes it. A single entry in closeUps shows that one pick
    // reports one closing.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(closeUps, QStringList{"B"});
    EXPECT_EQ(combo->currentText(), "B");

    combo->addItems({"C", "D"});
    combo->showPopup();
    window.hide(); // the list closes with its window: nobody to tell
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(closeUps.size(), 1);
}
