#include "platform/ui/screenroom.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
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

// The width a box gives the text it shows: its edit field less the label's
// 1 px each side, or less a line edit's 2 px margins and its caret.
int ShownTextRoom(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    return field.width() - (box->isEditable() ? 5 : 2);
}

// Gives a name box its whole text as its tool tip while the box shows the
// text cut, and none while it shows it whole.
class NameBoxTip : public QObject {
public:
    explicit NameBoxTip(QComboBox* box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        connect(box, &QComboBox::currentTextChanged, this, &NameBoxTip::Update);
        connect(box, &QComboBox::editTextChanged, this, &NameBoxTip::Update);
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (watched == m_box)
                Update();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Update()
    {
        const QString text = m_box->currentText();
        const bool cut = m_box->fontMetrics().horizontalAdvance(text) > ShownTextRoom(m_box);
        const QString tip = cut ? text : QString();
        if (m_box->toolTip() != tip)
            m_box->setToolTip(tip);
    }

    QComboBox* m_box;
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

QSize ScreenKeeper::Room() const
{
    return (OpeningScreen(m_window)->availableGeometry().size() - Outside(Frame())).expandedTo(QSize(0, 0));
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
            if (!m_opened)
                Open();
            break;
        case QEvent::Hide:
            m_shown = false;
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
        if (event->type() == QEvent::Show && !m_shown) {
            Fit(Frame());
            m_opened = m_shown = true;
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
    const QSize room = Room();
    natural = natural.boundedTo(room).expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
    if (natural != m_window->size())
        m_window->resize(natural);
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
    new NameBoxTip(box);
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

QSize NameLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return QSize(std::min(hint.width(), NameWidth()), hint.height());
}

QString NameLabel::Shown() const
{
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    return fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
}

void NameLabel::UpdateTip()
{
    const QString tip = Shown() == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
}

bool NameLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        UpdateTip();
    return QLabel::event(event);
}

void NameLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateTip();
}

void NameLabel::paintEvent(QPaintEvent*)
{
    // The text may have changed since the last resize.
    UpdateTip();
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), Shown(), foregroundRole());
}

NameTabBar::NameTabBar(QWidget* parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideRight); // only a tab given less than its caption
    setUsesScrollButtons(true);
    setExpanding(false);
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

QSize NameTabBar::sizeHint() const
{
    // Room for the widest tab beside the scroll buttons, or for every tab.
    QSize hint = QTabBar::sizeHint();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, tabSizeHint(i).width());
    QStyleOption option;
    option.initFrom(this);
    const int buttons = 2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &option, this);
    hint.setWidth(std::min(hint.width(), widest + buttons));
    return hint;
}

bool NameTabBar::IsCut(int index) const
{
    return tabRect(index).width() < tabSizeHint(index).width();
}

void NameTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    for (int i = 0; i < count(); ++i) {
        const QString tip = IsCut(i) ? tabText(i) : QString();
        if (tabToolTip(i) != tip)
            setTabToolTip(i, tip);
    }
}

} // namespace platform
