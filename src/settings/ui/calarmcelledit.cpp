/*
 * Forwards typing, keys, wheel turns and focus loss from the cell editor to the alarm grid, which
 * holds the rows and decides what happens. Typing and focus loss pass the editor itself along, so
 * the grid can ignore one it has already let go.
 */
#include "settings/ui/calarmcelledit.h"

#include "settings/alarmrules.h"
#include "settings/ui/calarmlistctrl.h"

#include <QWheelEvent>

CAlarmCellEdit::CAlarmCellEdit(CAlarmListCtrl* grid, int row, int column, const QString& initialText)
    : CellEdit(grid, row, column, initialText), m_pGrid(grid)
{
    setObjectName(QStringLiteral("1006"));
    setFrame(false);
    SetByteLimit(alarms::kTextBytes);
    connect(this, &CellEdit::CellChanged, this,
            [this](int, int, const QString& text) { m_pGrid->OnEditorTyped(this, text); });
}

void CAlarmCellEdit::OnEnter()
{
    m_pGrid->OnEnter();
}

void CAlarmCellEdit::OnArrow(int delta)
{
    m_pGrid->OnKeyDown(delta < 0 ? Qt::Key_Up : Qt::Key_Down);
}

bool CAlarmCellEdit::OnFocusLost()
{
    // The grid commits the row and closes the editor, or keeps it open on a
    // refused row.
    m_pGrid->OnEditorFocusLost(this);
    return false;
}

void CAlarmCellEdit::wheelEvent(QWheelEvent* e)
{
    m_pGrid->OnMouseWheel(e->angleDelta().y());
    // Accepting the event stops Qt from offering it to the parent widget as well.
    e->accept();
}
