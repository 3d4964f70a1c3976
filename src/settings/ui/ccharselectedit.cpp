#include "settings/ui/ccharselectedit.h"

#include <QMouseEvent>
#include <algorithm>

CCharSelectEdit::CCharSelectEdit(QWidget* parent) : QLineEdit(parent) {}

int CCharSelectEdit::CharAt(QPoint p)
{
    // The nearest caret position to the left half of a character is the
    // position before it: the index of the character under the point.
    const int half = fontMetrics().horizontalAdvance(QLatin1Char('0')) / 2;
    return cursorPositionAt(p - QPoint(half, 0));
}

void CCharSelectEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        m_nPressChar = std::max(0, CharAt(e->position().toPoint()));
}

void CCharSelectEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    int at = CharAt(e->position().toPoint());
    if (at < 0 || !rect().contains(e->position().toPoint()))
        at = 0;
    const int from = std::min(m_nPressChar, at);
    const int to = std::max(m_nPressChar, at);
    // A click selects the one character it hit; the last position has none.
    if (from == to)
        setSelection(std::min(from, std::max(0, int(text().size()) - 1)), 1);
    else
        setSelection(from, to - from);
}
