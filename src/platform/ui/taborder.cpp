#include "platform/ui/taborder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// A widget that can hold the focus itself. A radio button of an exclusive
// group counts even while its group has taken Tab from it.
bool IsControl(const QWidget* w)
{
    return w->focusPolicy() != Qt::NoFocus && !w->focusProxy();
}

class ReadingOrder {
public:
    QList<QWidget*> Of(QWidget* container)
    {
        ReadChildren(container);
        return m_order;
    }

private:
    void ReadWidget(QWidget* w)
    {
        if (w->isWindow() || m_seen.contains(w))
            return;
        m_seen.insert(w);
        if (IsControl(w))
            m_order << w;
        else
            ReadChildren(w);
    }

    void ReadChildren(QWidget* w)
    {
        if (QLayout* layout = w->layout())
            ReadLayout(layout);
        for (QObject* child : w->children())
            if (child->isWidgetType())
                ReadWidget(static_cast<QWidget*>(child));
    }

    void ReadLayout(QLayout* layout)
    {
        for (QLayoutItem* item : ItemsInReadingOrder(layout)) {
            if (QWidget* w = item->widget())
                ReadWidget(w);
            else if (QLayout* inner = item->layout())
                ReadLayout(inner);
        }
    }

    static QList<QLayoutItem*> ItemsInReadingOrder(QLayout* layout)
    {
        QList<QLayoutItem*> items;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            QList<Cell> cells;
            for (int i = 0; i < grid->count(); ++i) {
                Cell c{grid->itemAt(i)};
                int rowSpan = 1, columnSpan = 1;
                grid->getItemPosition(i, &c.row, &c.column, &rowSpan, &columnSpan);
                c.rowEnd = c.row + std::max(rowSpan, 1);
                c.columnEnd = c.column + std::max(columnSpan, 1);
                cells << c;
            }
            ReadCells(cells, items);
            return items;
        }
        for (int i = 0; i < layout->count(); ++i)
            items << layout->itemAt(i);
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
                std::reverse(items.begin(), items.end());
        }
        return items;
    }

    // The item of a grid and the cells it covers, ends excluded.
    struct Cell {
        QLayoutItem* item;
        int row = 0, column = 0, rowEnd = 1, columnEnd = 1;
    };

    // A grid's items row by row, each row left to right. An item that spans
    // rows makes a column of its own beside them: the items left of it are
    // read first, row by row, then it.
    static void ReadCells(QList<Cell> cells, QList<QLayoutItem*>& out)
    {
        if (cells.size() > 1) {
            for (bool rows : {true, false}) {
                const QList<QList<Cell>> bands = Bands(cells, rows);
                if (bands.size() > 1) {
                    for (const QList<Cell>& band : bands)
                        ReadCells(band, out);
                    return;
                }
            }
        }
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return std::make_pair(a.row, a.column) < std::make_pair(b.row, b.column);
        });
        for (const Cell& c : cells)
            out << c.item;
    }

    // The cells split into bands of rows (or columns) that no item spans
    // across, top to bottom (left to right).
    static QList<QList<Cell>> Bands(QList<Cell> cells, bool rows)
    {
        auto begin = [rows](const Cell& c) { return rows ? c.row : c.column; };
        auto end = [rows](const Cell& c) { return rows ? c.rowEnd : c.columnEnd; };
        std::stable_sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) { return begin(a) < begin(b); });
        QList<QList<Cell>> bands;
        int bandEnd = 0;
        for (const Cell& c : cells) {
            if (bands.isEmpty() || begin(c) >= bandEnd)
                bands.push_back({});
            bands.back() << c;
            bandEnd = std::max(bandEnd, end(c));
        }
        return bands;
    }

    QList<QWidget*> m_order;
    QSet<QWidget*> m_seen;
};

// A control that Tab can give the focus to now.
bool TakesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

// Qt's own move of the focus on Tab, which a control that keeps Tab never
// reaches for itself.
struct TabMove : QWidget {
    static bool From(QWidget* w, bool next) { return (w->*&TabMove::focusNextPrevChild)(next); }
};

// Keeps Tab on the checked button of an exclusive group, or on its first
// when none is checked; where that button cannot take the focus (disabled or
// hidden), on the first that can. Qt gives it to the button that took the
// focus last, taking it from the others as the focus enters one: that button
// hands it back as the focus leaves, and a check, by the user or by the
// program, moves it along, as does a button shown, hidden, enabled or
// disabled.
class TabOnCheckedButton : public QObject {
public:
    TabOnCheckedButton(const QList<QAbstractButton*>& buttons, QObject* parent) : QObject(parent)
    {
        for (QAbstractButton* b : buttons) {
            m_buttons << b;
            connect(b, &QAbstractButton::toggled, this, [this] { Apply(); });
            b->installEventFilter(this);
        }
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            Apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply()
    {
        // A button under destruction, a plain widget by then, is left out.
        QList<QAbstractButton*> buttons;
        for (QObject* o : m_buttons)
            if (auto* b = qobject_cast<QAbstractButton*>(o))
                buttons << b;
        // While none can take the focus (a hidden page) the rule holds for all.
        const auto can = [](const QAbstractButton* b) { return b->isEnabled() && b->isVisibleTo(b->window()); };
        const bool any = std::any_of(buttons.begin(), buttons.end(), can);
        QAbstractButton* tab = nullptr;
        for (QAbstractButton* b : buttons)
            if ((!any || can(b)) && (!tab || (b->isChecked() && !tab->isChecked())))
                tab = b;
        for (QAbstractButton* b : buttons)
            b->setFocusPolicy(
                Qt::FocusPolicy(b == tab ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus));
    }

    QList<QPointer<QObject>> m_buttons;
};

// Gives a window the focus as it shows: to its first control that takes Tab
// then, so that in an exclusive group it is the button Tab enters the group
// on, whatever checked it since the window was made. Each showing opens so,
// as a new window would: Qt moves a hidden window's focus on by itself. Only
// a control given the focus before the first showing keeps it.
class FocusFirstOnShow : public QObject {
public:
    FocusFirstOnShow(QWidget* window, const QList<QWidget*>& order) : QObject(window), m_window(window)
    {
        for (QWidget* w : order)
            m_order << w;
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            if (std::exchange(m_bShown, true) || !m_window->focusWidget())
                FocusFirst();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window's controls are shown by now, before the window itself.
    void FocusFirst()
    {
        for (QWidget* w : m_order)
            if (w && TakesTab(w)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    }

    QWidget* m_window;
    QList<QPointer<QWidget>> m_order;
    bool m_bShown = false;
};

// The exclusive groups of buttons among `controls`, each in their order: the
// buttons of an exclusive button group, or the auto-exclusive buttons outside
// any group that share a parent.
QList<QList<QAbstractButton*>> ExclusiveGroups(const QList<QWidget*>& controls)
{
    QList<QObject*> keys;
    QList<QList<QAbstractButton*>> groups;
    for (QWidget* w : controls) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !b->isCheckable())
            continue;
        QObject* key = b->group() ? static_cast<QObject*>(b->group()) : b->parentWidget();
        if (b->group() ? !b->group()->exclusive() : !b->autoExclusive())
            continue;
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys << key;
            groups << QList<QAbstractButton*>{b};
        } else {
            groups[at] << b;
        }
    }
    return groups;
}

// The control after (or before) `from` in the window's Tab order that lies
// inside `scope`, given the focus; `from` itself ends the search.
bool FocusNextPrevFrom(QWidget* scope, QWidget* from, bool next)
{
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (scope->isAncestorOf(w) && TakesTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace

void SetReadingTabOrder(QWidget* container)
{
    const QList<QWidget*> order = ReadingOrder().Of(container);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (const QList<QAbstractButton*>& group : ExclusiveGroups(order))
        new TabOnCheckedButton(group, container);
    // The chain is a ring through the window, and a window opens with the
    // focus on the control that follows it in the ring, which the order above
    // leaves where it was: the first control takes it instead.
    if (container->isWindow())
        new FocusFirstOnShow(container, order);
}

bool FocusNextPrevInside(QWidget* scope, bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || !scope->isAncestorOf(from))
        from = scope;
    return FocusNextPrevFrom(scope, from, next);
}

bool FocusFirstInside(QWidget* scope)
{
    return FocusNextPrevFrom(scope, scope, true);
}

bool FocusLastInside(QWidget* scope)
{
    return FocusNextPrevFrom(scope, scope, false);
}

bool IsTabKeyPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool IsBackwardTab(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
}

bool IsCtrlTabKeyPress(const QEvent* event)
{
    return IsTabKeyPress(event) && (static_cast<const QKeyEvent*>(event)->modifiers() & Qt::ControlModifier);
}

bool LeaveByCtrlTab(QWidget* control, QEvent* event)
{
    if (!IsCtrlTabKeyPress(event))
        return false;
    event->accept();
    const bool next = !IsBackwardTab(event);
    // The move starts from the control itself: a cell editor has no place of
    // its own in the Tab order.
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The key goes on up from there as from a control that has no use for
    // it: a window that leads Ctrl+Tab on by rules of its own takes it.
    if (!control->isWindow()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        QKeyEvent up(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QApplication::sendEvent(control->parentWidget(), &up);
        if (up.isAccepted())
            return true;
    }
    // Elsewhere it moves on as Tab from a plain widget: its parent, or a page
    // above it, decides where the focus goes.
    TabMove::From(control->isWindow() ? control : control->parentWidget(), next);
    return true;
}

} // namespace platform
