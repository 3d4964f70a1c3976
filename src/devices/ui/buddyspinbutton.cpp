/*
 * Steps the decimal number in a separate line edit from two auto-repeating arrow buttons; the
 * edit's text is the only copy of the value, so typed changes count at the next step.
 */
#include "devices/ui/buddyspinbutton.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

BuddySpinButton::BuddySpinButton(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setAutoRepeatInterval(50);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void BuddySpinButton::SetRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

void BuddySpinButton::SetFirstStepDelay(int ms)
{
    m_up->setAutoRepeatDelay(ms);
    m_down->setAutoRepeatDelay(ms);
}

void BuddySpinButton::StepBy(int steps)
{
    if (!m_buddy)
        return;
    bool ok = false;
    long long value = m_buddy->text().trimmed().toLongLong(&ok);
    // Text that is no integer becomes the low end, with no step added. A number outside the range
    // is pulled in by the clamp: with 0..100, stepping 250 down gives 249, then 100.
    if (!ok)
        value = m_min;
    else
        value = std::clamp<long long>(value + steps, m_min, m_max);
    m_buddy->setText(QString::number(value));
}
