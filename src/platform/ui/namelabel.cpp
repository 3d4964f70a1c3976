/*
 * Sizes and paints a one-line label by the measure of names. Both size hints start from QLabel's
 * own and weigh the label's text and its choices against it. Painting asks IsCut(), as the hover's
 * tip does, so the ellipsis and the tip agree. A change of choices or of the keep-whole flag calls
 * updateGeometry(), so that the layout asks for the hints again.
 */
#include "platform/ui/namelabel.h"

#include "platform/ui/nametip.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace platform {

NameLabel::NameLabel(QWidget* parent) : QLabel(parent)
{
    // A name that holds markup, such as "<b>", must show as typed: it is measured and painted as
    // plain characters.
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

int NameLabel::Beside() const
{
    // As the label's own hint adds its margins and indent to its text (a
    // label without a frame indents only where told).
    const QMargins around = contentsMargins();
    return around.left() + around.right() + 2 * margin() + std::max(0, indent());
}

bool NameLabel::ShowsAChoice() const
{
    const QString shown = text();
    // With the prefix "In: ", the text "In: A" is looked up as "A"; without choices the answer is
    // false.
    return m_choices && shown.startsWith(m_prefix) && m_choices->Contains(shown.mid(m_prefix.size()));
}

int NameLabel::WidestText() const
{
    // A text among its choices is no wider than the widest of them.
    const bool choice = ShowsAChoice();
    // The qualified name is needed, as the member NameWidth() hides the free function.
    int widest = choice ? 0 : platform::NameWidth(font(), text());
    if (m_choices && !m_choices->IsEmpty())
        widest = std::max(widest, m_choices->Widest(font(), m_prefix));
    return widest;
}

QSize NameLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(std::max(hint.width(), Beside() + WidestText()));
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
    if (m_whole)
        return QSize(sizeHint().width(), hint.height());
    // A choice as a plain label measures it: its exact width is not kept.
    const int whole =
        ShowsAChoice() ? hint.width() : std::max(hint.width(), Beside() + platform::NameWidth(font(), text()));
    // With a NameWidth() of 120, a whole width of 300 gives 120 and one of 50 stays 50.
    return QSize(std::min(whole, NameWidth()), hint.height());
}

QRect NameLabel::TextRoom() const
{
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString NameLabel::Shown() const
{
    const int room = TextRoom().width();
    return IsCut() ? fontMetrics().elidedText(text(), Qt::ElideRight, room) : text();
}

bool NameLabel::IsCut() const
{
    const int room = TextRoom().width();
    // Where the widest choice fits, so does this one, and its own width need not be measured.
    if (ShowsAChoice() && m_choices->Widest(font(), m_prefix) <= room)
        return false;
    return platform::NameWidth(font(), text()) > room;
}

void NameLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    // visualAlignment() swaps left and right in a right-to-left layout.
    style()->drawItemText(&painter, TextRoom(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), Shown(), foregroundRole());
}

} // namespace platform
