#include "platform/ui/screenroom.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/textwidth.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// The window `top` opens over, else `top` itself.
const QWidget* Underneath(const QWidget* top)
{
    return top->parentWidget() ? top->parentWidget()->window() : top;
}

// The larger of `a` and `b` on each side.
QMargins Larger(const QMargins& a, const QMargins& b)
{
    return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                    std::max(a.bottom(), b.bottom()));
}

// What `window` is taken to have while its own frame is not known.
QMargins DefaultAssumedFrame(const QWidget* window)
{
    QMargins frame = LeastFrame();
    if (const QWidget* under = Underneath(window); under != window)
        frame = Larger(frame, ScreenKeeper::ReportedFrame(under).value_or(QMargins()));
    return frame;
}

QSize Outside(const QMargins& frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

ScreenKeeper* KeeperOf(const QWidget* window)
{
    return window->findChild<ScreenKeeper*>(QString(), Qt::FindDirectChildrenOnly);
}

// Widens a name box's list, as it shows, to its widest entry within the
// screen; a style may keep an editable box's list as narrow as the box.
class NameListWidener : public QObject {
public:
    explicit NameListWidener(QComboBox* box) : QObject(box), m_box(box)
    {
        box->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_box->view()->window())
            Widen();
        return false;
    }

private:
    void Widen()
    {
        const QAbstractItemView* list = m_box->view();
        QWidget* popup = list->window();
        QMargins around = popup->contentsMargins();
        if (const QLayout* layout = popup->layout())
            around += layout->contentsMargins();
        const int widest = list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() +
                           2 * list->frameWidth() + around.left() + around.right();
        const QRect desk = (m_box->screen() ? m_box->screen() : OpeningScreen(m_box))->availableGeometry();
        QRect shown = popup->geometry();
        const int width = std::min(std::max(shown.width(), widest), desk.width());
        if (width == shown.width())
            return;
        shown.setWidth(width);
        if (shown.right() > desk.right())
            shown.moveRight(desk.right());
        shown.moveLeft(std::max(shown.left(), desk.left()));
        popup->setGeometry(shown);
    }

    QComboBox* m_box;
};

// Whether `box` shows its text cut, as its style and its edit field draw
// it: a drop-down list draws it in its edit field less 1 px each side; an
// edit field lays it out within its contents less its text margins and a
// line edit's 2 px each side, with its caret after it. (A text that leaves
// no room for the font's bearings beside it as well is laid out from where
// the field last was: whole, with no more than a bearing to spare.)
bool ShowsCut(const QComboBox* box)
{
    if (const QLineEdit* edit = box->lineEdit()) {
        QStyleOptionFrame option; // as the edit makes its own
        option.initFrom(edit);
        option.rect = edit->contentsRect();
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const int room = contents.marginsRemoved(edit->textMargins()).width() - 2 * 2;
        return edit->fontMetrics().horizontalAdvance(edit->text()) + 1 > room;
    }
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return box->fontMetrics().horizontalAdvance(box->currentText()) > field.width() - 2;
}

// The whole text of the name `widget` (a name box, a name label or a name
// tab bar) shows cut at `pos`, "" where it shows it whole; `area` is set to
// the part of the widget that shows it.
QString CutName(const QWidget* widget, const QPoint& pos, QRect* area)
{
    *area = widget->rect();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return ShowsCut(box) ? box->currentText() : QString();
    if (const auto* label = qobject_cast<const NameLabel*>(widget))
        return label->IsCut() ? label->text() : QString();
    if (const auto* bar = qobject_cast<const NameTabBar*>(widget)) {
        const int tab = bar->tabAt(pos);
        if (tab < 0 || !bar->IsCut(tab))
            return QString();
        *area = bar->tabRect(tab);
        return bar->tabText(tab);
    }
    return QString();
}

// Shows, as a hover's tip, the whole text of the name the widget shows cut
// there, and hides any tip where it shows it whole, whatever set the text.
class NameTip : public QObject {
public:
    explicit NameTip(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        QRect area;
        const QString tip = CutName(widget, help->pos(), &area);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, widget, area);
        }
        return true;
    }
};

} // namespace

int NameTextWidth(const QWidget* w)
{
    return kNameChars * w->fontMetrics().horizontalAdvance(QLatin1Char('X'));
}

QScreen* OpeningScreen(const QWidget* widget)
{
    return Underneath(widget->window())->screen();
}

QMargins LeastFrame()
{
    // A title bar and thin borders, a handle along the bottom.
    return QMargins(4, 32, 4, 6);
}

// ---------------------------------------------------------------- ScreenKeeper

ScreenKeeper::ScreenKeeper(QWidget* window) : QObject(window), m_window(window), m_reader(&ReportedFrame)
{
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
}

std::optional<QMargins> ScreenKeeper::ReportedFrame(const QWidget* window)
{
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    if (outer == inner)
        return std::nullopt;
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins ScreenKeeper::Assumed() const
{
    return m_assumed ? *m_assumed : DefaultAssumedFrame(m_window);
}

QMargins ScreenKeeper::Frame() const
{
    const std::optional<QMargins> real = m_reader(m_window);
    if (m_opened && real)
        return *real;
    return Larger(Assumed(), real.value_or(QMargins()));
}

QSize ScreenKeeper::RoomWith(const QMargins& frame) const
{
    return (OpeningScreen(m_window)->availableGeometry().size() - Outside(frame)).expandedTo(QSize(0, 0));
}

QSize ScreenKeeper::Room() const
{
    return RoomWith(Frame());
}

QMargins ScreenKeeper::SizingFrame() const
{
    return Larger(Assumed(), m_reader(m_window).value_or(QMargins()));
}

QSize ScreenKeeper::SizingRoom() const
{
    return RoomWith(SizingFrame());
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // Before the window places itself (a dialog over its parent),
            // so that it is placed at the size it opens at; its handle
            // exists from here on and shows after.
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
            KeepLabelsWhole();
            if (!m_opened)
                Open();
            break;
        case QEvent::Hide:
            m_shown = m_followed = false;
            break;
        case QEvent::Resize:
            NoteResize();
            FollowRealFrame();
            break;
        case QEvent::Move:
        case QEvent::WindowStateChange:
            FollowRealFrame();
            break;
        case QEvent::LayoutRequest:
            // Once the layout has taken it in.
            if (m_grows && m_shown && !m_growDue) {
                m_growDue = true;
                QTimer::singleShot(0, this, [this] {
                    m_growDue = false;
                    Grow();
                });
            }
            break;
        default:
            break;
        }
    } else if (watched == m_window->windowHandle()) {
        if (event->type() == QEvent::Show && !m_shown) {
            Fit(Frame());
            m_opened = m_shown = true;
            m_kept = m_window->size();
            Grow();
        } else if (event->type() == QEvent::Expose) {
            FollowRealFrame();
        }
    }
    return false;
}

void ScreenKeeper::Open()
{
    // A window given a size of its own keeps it, as far as its room allows.
    if (m_window->testAttribute(Qt::WA_Resized) || m_window->isMaximized() || m_window->isFullScreen())
        return;
    QSize natural = m_window->sizeHint();
    if (!natural.isValid())
        return;
    natural = natural.boundedTo(SizingRoom()).expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
    if (natural != m_window->size())
        m_window->resize(natural);
}

void ScreenKeeper::KeepLabelsWhole()
{
    const QList<NameLabel*> labels = m_window->findChildren<NameLabel*>();
    const auto keepWhole = [&](bool whole) {
        for (NameLabel* label : labels) {
            label->KeepWhole(whole);
            // Every widget between the label and the window measures again.
            for (QWidget* w = label->parentWidget(); w && w != m_window; w = w->parentWidget())
                w->updateGeometry();
        }
        // And every layout: a layout keeps the sizes of those nested in it
        // until each is told.
        for (QLayout* layout : m_window->findChildren<QLayout*>())
            layout->invalidate();
    };
    if (labels.isEmpty())
        return;
    keepWhole(true);
    if (m_window->minimumSizeHint().width() > SizingRoom().width())
        keepWhole(false);
}

void ScreenKeeper::NoteResize()
{
    if (!m_shown || m_window->isMaximized() || m_window->isFullScreen())
        return;
    // The layout only ever makes the window as large as its least size.
    const QSize size = m_window->size();
    if (!m_fitting && size != m_kept && size != m_kept.expandedTo(m_window->minimumSize()))
        m_userSized = true;
    m_kept = size;
}

void ScreenKeeper::Grow()
{
    if (!m_grows || !m_shown || m_userSized || !m_window->isVisible() || m_window->isMaximized() ||
        m_window->isFullScreen())
        return;
    const QSize size = m_window->size();
    const QSize grown =
        size.expandedTo(m_window->sizeHint().boundedTo(SizingRoom()).boundedTo(m_window->maximumSize()));
    if (grown == size)
        return;
    m_fitting = true;
    m_window->resize(grown);
    m_fitting = false;
    m_kept = m_window->size();
    Fit(SizingFrame());
}

void ScreenKeeper::FollowRealFrame()
{
    if (!m_shown || m_followed || m_fitting || !m_window->isVisible())
        return;
    const std::optional<QMargins> real = m_reader(m_window);
    if (!real)
        return;
    m_followed = true;
    Fit(*real);
}

void ScreenKeeper::Fit(const QMargins& frame)
{
    if (m_window->isMaximized() || m_window->isFullScreen())
        return;
    m_fitting = true;
    const QRect desk = OpeningScreen(m_window)->availableGeometry();
    const QSize room = RoomWith(frame);
    const QSize size = m_window->size();
    if (size.width() > room.width() || size.height() > room.height())
        m_window->resize(size.boundedTo(room));
    QRect outer = m_window->geometry().marginsAdded(frame);
    outer.moveRight(std::min(outer.right(), desk.right()));
    outer.moveBottom(std::min(outer.bottom(), desk.bottom()));
    outer.moveLeft(std::max(outer.left(), desk.left()));
    outer.moveTop(std::max(outer.top(), desk.top()));
    const QPoint inner = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (inner != m_window->geometry().topLeft())
        // A window's position is that of the frame its window system gives it.
        m_window->move(inner - (m_window->geometry().topLeft() - m_window->pos()));
    m_fitting = false;
}

ScreenKeeper* KeepWithinScreen(QWidget* window)
{
    ScreenKeeper* keeper = KeeperOf(window);
    return keeper ? keeper : new ScreenKeeper(window);
}

// ---------------------------------------------------------------- names

void MakeNameBox(QComboBox* box)
{
    // The longest entry is the box's size hint, kNameChars characters its
    // least (and its hint while its entries are shorter). A box adjusting to
    // its contents as they change would also resize itself to its hint,
    // whatever its layout or its place give it: this one measures its
    // entries as it first shows, and again whenever they change.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    box->setMinimumContentsLength(kNameChars);
    const auto measureAgain = [box] {
        // Changing the policy is how a box is told to measure again.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    };
    const QAbstractItemModel* entries = box->model();
    QObject::connect(entries, &QAbstractItemModel::rowsInserted, box, measureAgain);
    QObject::connect(entries, &QAbstractItemModel::rowsRemoved, box, measureAgain);
    QObject::connect(entries, &QAbstractItemModel::modelReset, box, measureAgain);
    QObject::connect(entries, &QAbstractItemModel::dataChanged, box, measureAgain);
    new NameListWidener(box);
    new NameTip(box);
}

void SetNameChoices(EventComboBox* box, const QStringList& names)
{
    box->SetHintTexts(names);
}

NameLabel::NameLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    new NameTip(this);
}

void NameLabel::SetNameChoices(const QStringList& texts)
{
    m_choices = texts;
    updateGeometry();
}

void NameLabel::KeepWhole(bool whole)
{
    if (whole == m_whole)
        return;
    m_whole = whole;
    updateGeometry();
}

QSize NameLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (!m_choices.isEmpty())
        hint.setWidth(std::max(hint.width(), LabelWidthFor(this, m_choices)));
    return hint;
}

int NameLabel::NameWidth() const
{
    const QMargins around = contentsMargins();
    return NameTextWidth(this) + 2 * margin() + around.left() + around.right();
}

QSize NameLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return QSize(m_whole ? sizeHint().width() : std::min(hint.width(), NameWidth()), hint.height());
}

QString NameLabel::Shown() const
{
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    return fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
}

bool NameLabel::IsCut() const
{
    return Shown() != text();
}

void NameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), Shown(), foregroundRole());
}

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
    new NameTip(this);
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
    return tabRect(index).width() < tabSizeHint(index).width();
}

} // namespace platform
