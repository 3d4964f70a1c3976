#include "platform/ui/screenroom.h"

#include "platform/ui/namelabel.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>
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

} // namespace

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

} // namespace platform
