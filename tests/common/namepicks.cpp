#include "common/namepicks.h"

#include "common/layoutcheck.h"
#include "platform/ui/screenroom.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace namepicks {
namespace {

// A key as the keyboard sends it: to the open popup (a box's list), else to
// the focus widget.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Lets the box's handlers run (a close-up is reported queued, and may queue
// more) and the layouts settle.
void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        layoutcheck::SettleLayouts();
    }
}

bool ListOpen(const QComboBox* box)
{
    return box->view()->isVisible();
}

} // namespace

bool PickWithKeys(QComboBox* box, const QString& name)
{
    return FocusAsTab(box) && PickFocused(box, name);
}

bool FocusAsTab(QComboBox* box)
{
    QWidget* window = box->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    box->setFocus(Qt::TabFocusReason);
    Settle();
    return box->hasFocus();
}

bool PickFocused(QComboBox* box, const QString& name)
{
    Key(Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::processEvents();
    if (!ListOpen(box))
        return false;
    // The list as it opened: its handlers may have refilled it.
    const int target = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QAbstractItemView* list = box->view();
    // Each key moves one entry at most; a list that does not move is left.
    for (int keys = 0; target >= 0 && list->currentIndex().row() != target && keys <= box->count(); ++keys) {
        Key(list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up); // none highlighted (-1): Down
    }
    if (target < 0 || list->currentIndex().row() != target) {
        Key(Qt::Key_Escape);
        Settle();
        return false;
    }
    Key(Qt::Key_Return);
    Settle();
    return !ListOpen(box) && box->currentText() == name;
}

bool AtItsRoom(const QWidget* window)
{
    const QSize room = platform::KeepWithinScreen(const_cast<QWidget*>(window))->Room();
    return window->width() >= room.width() || window->height() >= room.height();
}

} // namespace namepicks
