#include "platform/ui/screenroom.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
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

// The width of a name of kNameChars characters in `w`'s font.
int NameTextWidth(const QWidget* w)
{
    return kNameChars * w->fontMetrics().horizontalAdvance(QLatin1Char('X'));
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
    if (m_shown && real)
        return *real;
    return Larger(Assumed(), real.value_or(QMargins()));
}

bool ScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // The window's handle exists from here on; it shows after the
            // window has placed itself (a dialog over its parent).
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            FollowRealFrame();
            break;
        default:
            break;
        }
    } else if (watched == m_window->windowHandle()) {
        if (event->type() == QEvent::Show) {
            Fit(Frame());
            m_shown = true;
        } else if (event->type() == QEvent::Expose) {
            FollowRealFrame();
        }
    }
    return false;
}

void ScreenKeeper::FollowRealFrame()
{
    if (!m_shown || m_fitting || !m_window->isVisible())
        return;
    const std::optional<QMargins> real = m_reader(m_window);
    if (!real || real == m_followed)
        return;
    m_followed = real;
    Fit(*real);
}

void ScreenKeeper::Fit(const QMargins& frame)
{
    if (m_window->isMaximized() || m_window->isFullScreen())
        return;
    m_fitting = true;
    const QRect desk = OpeningScreen(m_window)->availableGeometry();
    const QSize room = (desk.size() - Outside(frame)).expandedTo(QSize(0, 0));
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

QSize RoomOnScreen(const QWidget* widget)
{
    const QWidget* top = widget->window();
    const ScreenKeeper* keeper = KeeperOf(top);
    const QMargins frame =
        keeper ? keeper->Frame()
               : Larger(DefaultAssumedFrame(top), ScreenKeeper::ReportedFrame(top).value_or(QMargins()));
    return (OpeningScreen(top)->availableGeometry().size() - Outside(frame)).expandedTo(QSize(0, 0));
}

// ---------------------------------------------------------------- names

void MakeNameBox(QComboBox* box)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kNameChars);
    new NameListWidener(box);
}

NameLabel::NameLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

int NameLabel::NameWidth() const
{
    const QMargins around = contentsMargins();
    return NameTextWidth(this) + 2 * margin() + around.left() + around.right();
}

QSize NameLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return QSize(std::min(hint.width(), NameWidth()), hint.height());
}

QSize NameLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return QSize(std::min(hint.width(), NameWidth()), hint.height());
}

void NameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace platform
