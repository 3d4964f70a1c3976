#include "platform/ui/eventcombobox.h"

#include "platform/ui/gbkvalidator.h"
#include "platform/ui/taborder.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// Keys of an open list that pick the highlighted entry as they close it.
bool IsPickKey(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return true;
    switch (key.key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Select:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

// Tab and Backtab as they move the focus: 0 for another key, else 1
// forwards and -1 backwards.
int TabDirection(const QKeyEvent& key)
{
    if (!IsTabKeyPress(&key) || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return 0;
    return IsBackwardTab(&key) ? -1 : 1;
}

// Keys that an open list keeps: they move through it, pick or close it.
bool IsListKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return IsPickKey(key);
    }
}

bool IsKeyEvent(const QEvent* event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
}
} // namespace

EventComboBox::EventComboBox(bool editable, QWidget* parent) : QComboBox(parent)
{
    if (editable) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr); // the handlers match whole names; nothing completes inline
        TakeGbkOnly(lineEdit());
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            emit EditChange(text);
            if (m_bDropped)
                ShowSelectedInList();
        });
    }
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (m_bDropped)
            ShowSelectedInList();
    });
    connect(this, qOverload<int>(&QComboBox::highlighted), this, [this](int) {
        if (m_bDropped)
            emit SelChange(true);
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (m_bClosing)
            ReportCloseUp(); // the pick that closed the list is set
        else if (!m_bDropped)
            emit SelChange(false);
    });
}

void EventComboBox::SizeForNames(NameSetPtr choices)
{
    if (!m_bNames) {
        m_bNames = true;
        // The entries are measured again once they change.
        const auto changed = [this] {
            m_nameSizes.reset();
            updateGeometry();
        };
        const QAbstractItemModel* entries = model();
        connect(entries, &QAbstractItemModel::rowsInserted, this, changed);
        connect(entries, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(entries, &QAbstractItemModel::modelReset, this, changed);
        connect(entries, &QAbstractItemModel::dataChanged, this, changed);
    } else if (choices == m_choices) {
        return;
    }
    m_choices = std::move(choices);
    m_nameSizes.reset();
    updateGeometry();
}

Tabs EventComboBox::NameTabs() const
{
    // A drop-down list draws its text as the style draws an item's text; an
    // edit field lays it out.
    return isEditable() ? Tabs::ToStop : Tabs::AsSpace;
}

const EventComboBox::NameSizes& EventComboBox::SizesForNames() const
{
    if (m_nameSizes && m_nameFont == font())
        return *m_nameSizes;
    // As the box sizes itself for its entries and its least length; an entry
    // among the choices is no wider than the widest of them.
    const Tabs tabs = NameTabs();
    const int least = NameTextWidth(this);
    int widest = std::max(least, m_choices ? m_choices->Widest(font(), {}, tabs) : 0);
    QStringList others;
    for (int i = 0; i < count(); ++i)
        if (const QString entry = itemText(i); !m_choices || !m_choices->Contains(entry))
            others << entry;
    widest = WidestName(font(), others, widest, {}, tabs);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int height = std::max(int(std::ceil(QFontMetricsF(fontMetrics()).height())), 14) + 2;
    const auto sized = [&](int width) {
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
    };
    m_nameSizes = NameSizes{sized(widest), sized(least)};
    m_nameFont = font();
    return *m_nameSizes;
}

QSize EventComboBox::sizeHint() const
{
    if (!m_bNames)
        return QComboBox::sizeHint();
    QSize hint = SizesForNames().widest;
    // An edit field lays out a text as whole only with room for the caret
    // after it and the font's bearings beside it.
    if (isEditable()) {
        const QFontMetrics fm = fontMetrics();
        hint.rwidth() += 1 + std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing());
    }
    return hint;
}

QSize EventComboBox::minimumSizeHint() const
{
    return m_bNames ? SizesForNames().least : QComboBox::minimumSizeHint();
}

void EventComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Neither its own list nor another active window (a message, or the box's
    // window hiding as its owner goes) takes the focus from the box for good.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || m_bDropped)
        return;
    // A list closed on the way out (Tab) has its close-up handled first, also
    // where the owner queues it.
    if (m_bClosing)
        QTimer::singleShot(0, this, [this] {
            if (!hasFocus())
                emit KillFocus();
        });
    else
        emit KillFocus();
}

int EventComboBox::SelectedIndex() const
{
    const QModelIndex highlighted = view()->currentIndex();
    return m_bDropped && highlighted.isValid() ? highlighted.row() : currentIndex();
}

QString EventComboBox::SelectedText() const
{
    const int entry = SelectedIndex();
    return entry >= 0 ? itemText(entry) : QString();
}

void EventComboBox::ShowSelectedInList()
{
    if (currentIndex() < 0)
        return;
    const QModelIndex entry = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    const QSignalBlocker block(this); // moved from code: no highlight to report
    view()->setCurrentIndex(entry);
    view()->scrollTo(entry);
}

bool EventComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() && watched != view()->viewport())
        return QComboBox::eventFilter(watched, event);
    // The list picks on these after it has closed: the close-up waits for the pick.
    m_bPicking = event->type() == QEvent::MouseButtonRelease ||
                 (IsKeyEvent(event) && IsPickKey(*static_cast<QKeyEvent*>(event)));
    if (watched == view() && IsKeyEvent(event)) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (key.key() == Qt::Key_Up && (key.modifiers() & Qt::AltModifier)) {
            // Alt+Up closes the list as Alt+Down does; its key press, which
            // follows, moves nothing in the closed list.
            if (m_bDropped) {
                QKeyEvent down(event->type(), Qt::Key_Down, key.modifiers());
                QCoreApplication::sendEvent(view(), &down);
            }
            return true;
        }
    }
    if (watched == view() && event->type() == QEvent::KeyPress && m_bDropped) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (const int direction = TabDirection(key)) {
            LeaveListByTab(direction > 0);
            return true;
        }
        // Typing goes on in the edit field while the list is open.
        if (isEditable() && !IsListKey(key)) {
            QCoreApplication::sendEvent(lineEdit(), event);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void EventComboBox::LeaveListByTab(bool forward)
{
    // The list picks the highlighted entry as on Enter, so the close-up and
    // the selection are reported as Enter reports them.
    QKeyEvent enter(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view(), &enter);
    if (m_bDropped) { // nothing highlighted to pick
        m_bPicking = false;
        hidePopup();
    }
    focusNextPrevChild(forward);
}

void EventComboBox::showPopup()
{
    if (m_bDropped)
        return;
    emit DropDown();
    m_bDropped = true;
    // The list opens on the selected entry: no move to report.
    ShowSelectedInList();
    QComboBox::showPopup();
}

void EventComboBox::hidePopup()
{
    if (!m_bDropped) {
        QComboBox::hidePopup();
        return;
    }
    m_bDropped = false;
    m_bClosing = true;
    const bool picking = std::exchange(m_bPicking, false);
    QComboBox::hidePopup();
    m_bCloseUpDue = !m_bHiding;
    QTimer::singleShot(0, this, [this] {
        m_bClosing = false;
        ReportCloseUp();
    });
    if (!picking)
        ReportCloseUp();
}

bool EventComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange && m_nameSizes) {
        // Its sizes are the style's.
        m_nameSizes.reset();
        updateGeometry();
    }
    if (event->type() != QEvent::Hide)
        return QComboBox::event(event);
    // A list closed because the box hides with its window reports nothing:
    // the owner may be half destroyed.
    m_bHiding = true;
    const bool done = QComboBox::event(event);
    m_bHiding = false;
    return done;
}

void EventComboBox::ReportCloseUp()
{
    if (std::exchange(m_bCloseUpDue, false))
        emit CloseUp();
}

void EventComboBox::ShowKept(const QString& text)
{
    if (currentText() == text)
        return;
    const bool blocked = blockSignals(true);
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
    blockSignals(blocked);
}

void EventComboBox::SetOnly(const QString& text)
{
    const bool blocked = blockSignals(true);
    clear();
    addItem(text);
    setCurrentIndex(0);
    blockSignals(blocked);
}

} // namespace platform
