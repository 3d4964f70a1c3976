#include "platform/ui/nametip.h"

#include "platform/ui/namelabel.h"
#include "platform/ui/nametabbar.h"
#include "platform/ui/namewidth.h"

#include <QApplication>
#include <QBasicTimer>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <optional>

namespace platform {

namespace {

// Whether `box` shows its text cut. A drop-down list draws it in its edit
// field less 1 px each side, a tab as a space: cut where the measure of
// names says it is wider. An edit field lays it out within its contents less
// its text margins and a line edit's 2 px each side, its caret after it at
// the text's advance rounded to the nearest pixel (a tab to the next stop),
// and scrolls it where the caret would not fit: cut where the field scrolls,
// as it places its caret. (A text that leaves no room for the font's
// bearings beside it as well is laid out from where the field last was:
// whole, with no more than a bearing to spare.)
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
    return NameWidth(box->font(), box->currentText(), Tabs::AsSpace) > field.width() - 2;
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

// The tip that shows, if any.
QWidget* ShownTip()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
            return top;
    return nullptr;
}

// Takes down at once the tip that shows, if any: QToolTip::hideText()
// leaves it up a while, and a tip shown meanwhile is made over from it.
void TakeDownTip()
{
    if (QWidget* tip = ShownTip())
        tip->hide();
}

// The name widget `widget` is or lies in, if any.
QWidget* NameWidgetAt(QWidget* widget);

// Brings the hover to a cut name the pointer rests on once a tip that lay
// over it goes. While a tip lies under the pointer, the pointer's moves are
// the tip's; as it goes, the widgets under it are told of no move, so no
// hover of theirs comes while the pointer rests.
class RestingHover : public QObject {
public:
    static RestingHover& Instance()
    {
        static QPointer<RestingHover> instance;
        if (!instance)
            instance = new RestingHover(qApp);
        return *instance;
    }

    // Follows `tip`, shown for the name widget `owner`, until it goes.
    void Follow(QWidget* tip, QWidget* owner)
    {
        if (tip != m_tip) {
            if (m_tip)
                m_tip->removeEventFilter(this);
            m_tip = tip;
            m_onTip.reset();
            tip->installEventFilter(this);
        }
        m_owner = owner;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tip) {
            switch (event->type()) {
            case QEvent::MouseMove:
                m_onTip = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                break;
            case QEvent::Leave:
                m_onTip.reset();
                break;
            case QEvent::Hide:
                if (m_onTip)
                    Rest(*m_onTip);
                m_onTip.reset();
                break;
            default:
                break;
            }
        } else if (m_rest.isActive()) {
            // The pointer moves on: the hover is the application's again.
            switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
                StopResting();
                break;
            default:
                break;
            }
        }
        return false;
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_rest.timerId())
            return;
        StopResting();
        // As a hover comes to the widget under the pointer, where that shows
        // a name other than the one whose tip went.
        QWidget* under = QApplication::widgetAt(m_at);
        QWidget* name = under ? NameWidgetAt(under) : nullptr;
        if (!name || name == m_owner)
            return;
        QHelpEvent hover(QEvent::ToolTip, under->mapFromGlobal(m_at), m_at);
        QApplication::sendEvent(under, &hover);
    }

private:
    using QObject::QObject;

    // The pointer rests at `at` from now.
    void Rest(const QPoint& at)
    {
        m_at = at;
        m_rest.start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), this);
        qApp->installEventFilter(this);
    }

    void StopResting()
    {
        m_rest.stop();
        qApp->removeEventFilter(this);
    }

    QPointer<QWidget> m_tip, m_owner;
    std::optional<QPoint> m_onTip; // where the pointer last moved on the tip
    QBasicTimer m_rest;
    QPoint m_at;
};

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
            // A tip that shows another text would be made over where it
            // stands, at the new size, and only then moved beside the
            // pointer: on the way it may come to lie under the pointer, which
            // so leaves the widget, and a tip hides as the pointer leaves. A
            // new tip is placed before it shows.
            if (QToolTip::isVisible() && QToolTip::text() != tip)
                TakeDownTip();
            QToolTip::showText(help->globalPos(), tip, widget, area);
            if (QWidget* shown = ShownTip())
                RestingHover::Instance().Follow(shown, widget);
        }
        return true;
    }
};

QWidget* NameWidgetAt(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        for (QObject* child : w->children())
            if (dynamic_cast<NameTip*>(child))
                return w;
    return nullptr;
}

} // namespace

void ShowCutNameOnHover(QWidget* widget)
{
    new NameTip(widget);
}

} // namespace platform
