#include "platform/ui/nametabbar.h"

#include "platform/ui/namewidth.h"
#include "platform/ui/nametip.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTab>

#include <algorithm>

namespace platform {

int TabChangeStep(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Tab:
        return mods == Qt::ControlModifier ? 1 : mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_Backtab:
        return mods & Qt::ControlModifier ? -1 : 0;
    case Qt::Key_PageDown:
        return mods == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_PageUp:
        return mods == Qt::ControlModifier ? -1 : 0;
    default:
        return 0;
    }
}

NameTabBar::NameTabBar(QWidget* parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideRight); // only a tab given less than its caption
    setUsesScrollButtons(true);
    setExpanding(false);
    ShowCutNameOnHover(this);
    // Ahead of the window's controls, which would take the keys as their
    // own (a grid moves through its cells on Ctrl+PgDn).
    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab,
                                    Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_PageDown,
                                    Qt::CTRL | Qt::Key_PageUp};
    for (const QKeyCombination key : keys) {
        auto* shortcut = new QShortcut(
            QKeySequence(key), this, [this, key] { TakeKey(key); }, Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        m_shortcuts << shortcut;
    }
}

int NameTabBar::Stepped(int step) const
{
    // As a tab widget does: round from the last tab to the first, past the
    // tabs that cannot be selected.
    for (int i = 1; i < count(); ++i) {
        const int tab = (currentIndex() + step * i + count()) % count();
        if (isTabEnabled(tab) && isTabVisible(tab))
            return tab;
    }
    return -1;
}

void NameTabBar::TakeKey(QKeyCombination key)
{
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QWidget* target = Stepped(TabChangeStep(press)) >= 0 ? this : QApplication::focusWidget();
    if (!target)
        return;
    // Not as a shortcut again.
    for (QShortcut* shortcut : std::as_const(m_shortcuts))
        shortcut->setEnabled(false);
    QCoreApplication::sendEvent(target, &press);
    for (QShortcut* shortcut : std::as_const(m_shortcuts))
        shortcut->setEnabled(true);
}

void NameTabBar::keyPressEvent(QKeyEvent* event)
{
    const int step = TabChangeStep(*event);
    if (!step) {
        QTabBar::keyPressEvent(event);
        return;
    }
    if (const int tab = Stepped(step); tab >= 0)
        setCurrentIndex(tab);
    event->accept();
}

QSize NameTabBar::tabSizeHint(int index) const
{
    // As the bar sizes a tab of a caption alone, with no icon or buttons,
    // its caption as wide as the measure says; the bar's own option for a
    // tab would lay out every tab to cut its caption.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = shape();
    option.documentMode = documentMode();
    option.text = tabText(index);
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize content(CaptionWidth(index) + hframe, fontMetrics().height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this);
}

int NameTabBar::CaptionWidth(int index) const
{
    // The bar cuts a caption as elidedText does, which lays a tab out to
    // the next stop.
    return NameWidth(font(), tabText(index), Tabs::ToStop);
}

int NameTabBar::TabRoom() const
{
    QStyleOption option;
    option.initFrom(this);
    const QRect buttons = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this) |
                          style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, this);
    const int tear = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, this).width();
    return width() - buttons.width() - tear;
}

QSize NameTabBar::minimumTabSizeHint(int index) const
{
    const QSize whole = tabSizeHint(index);
    const int room = TabRoom();
    if (room <= 0 || whole.width() <= room)
        return whole;
    return QSize(std::max(room, QTabBar::minimumTabSizeHint(index).width()), whole.height());
}

bool NameTabBar::IsCut(int index) const
{
    // The room the style gives the caption in the tab as it stands.
    QStyleOptionTab option;
    initStyleOption(&option, index);
    const QRect room = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
    return CaptionWidth(index) > room.width();
}

} // namespace platform
