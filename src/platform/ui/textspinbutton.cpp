/*
 * Clicks on the two arrows and Up or Down presses caught in the buddy edit meet in one step
 * routine, which announces the step and then, with auto-stepping on, rewrites the edit's text. No
 * number is stored here: the text is read afresh for each step, so typed changes count at once.
 * Format, bit width and range are only passed along to the stepping function, which works on GBK
 * bytes.
 */
#include "platform/ui/textspinbutton.h"

#include "platform/gbk.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

TextSpinButton::TextSpinButton(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    // The arrows share the spin's height, which is its buddy's.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // A click on an arrow leaves the focus in the edit, so it does not end the editing there.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void TextSpinButton::SetBuddy(QLineEdit* buddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
    // The size hint follows the buddy's height, so the layout has to ask for it again.
    updateGeometry();
}

QSize TextSpinButton::sizeHint() const
{
    if (!m_pBuddy)
        return QSize(kWidth, 22);
    const int height = m_pBuddy->sizeHint().height();
    // An edit limited to 20 high whose hint is 24 gives 20.
    return QSize(kWidth, qBound(m_pBuddy->minimumHeight(), height, m_pBuddy->maximumHeight()));
}

QSize TextSpinButton::minimumSizeHint() const
{
    return sizeHint();
}

QHBoxLayout* EditWithSpin(QLineEdit* edit, TextSpinButton* spin)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit);
    if (spin)
        row->addWidget(spin);
    return row;
}

void TextSpinButton::SetFormat(NumberFormat format, int bits)
{
    m_format = format;
    m_bits = bits;
    // This overwrites an earlier SetRange, so a narrower range must be set after the format.
    SetRange(NumberMin(format, bits), NumberMax(format, bits));
}

void TextSpinButton::SetRange(qint64 lo, qint64 hi)
{
    m_lo = lo;
    m_hi = hi;
}

void TextSpinButton::SetRepeat(int firstDelayMs, int intervalMs)
{
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeatDelay(firstDelayMs);
        b->setAutoRepeatInterval(intervalMs);
    }
}

void TextSpinButton::StepBy(int delta)
{
    if (!isEnabled())
        return;
    // Sent before the text is read, so a directly connected slot that changes the text has its
    // change stepped from.
    emit DeltaPos(delta);
    if (!m_bAutoStep || !m_pBuddy)
        return;
    const QByteArray text = ToGbk(m_pBuddy->text().trimmed());
    const QByteArray next = StepNumberText(text, m_format, m_bits, delta, m_lo, m_hi);
    // Setting the text moves the cursor and clears the undo history, so an unchanged result is not
    // written.
    if (next != text)
        m_pBuddy->setText(FromGbk(next));
}

bool TextSpinButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed even when the step changed nothing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
