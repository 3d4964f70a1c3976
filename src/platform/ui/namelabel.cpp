#include "platform/ui/namelabel.h"

#include "platform/ui/nametip.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace platform {

NameLabel::NameLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    ShowCutNameOnHover(this);
}

void NameLabel::SetNameChoices(NameSetPtr names, const QString& prefix)
{
    if (names == m_choices && prefix == m_prefix)
        return;
    m_choices = std::move(names);
    m_prefix = prefix;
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
    if (m_choices && !m_choices->IsEmpty()) {
        // As the label's own hint adds its margins and indent to its text
        // (a label without a frame indents only where told).
        const QFont f = font();
        const QMargins around = contentsMargins();
        const int beside = around.left() + around.right() + 2 * margin() + std::max(0, indent());
        const int widest = (m_prefix.isEmpty() ? 0 : platform::NameWidth(f, m_prefix)) + m_choices->Widest(f);
        hint.setWidth(std::max(hint.width(), beside + widest));
    }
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

} // namespace platform
