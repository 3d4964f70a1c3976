#include "settings/ui/calarmcelledit.h"

#include "settings/ui/calarmlistctrl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

CAlarmCellEdit::CAlarmCellEdit(CAlarmListCtrl* grid, int row, int column, const QString& initialText)
    : QLineEdit(grid), m_pGrid(grid), m_nRow(row), m_nColumn(column), m_strInitialText(initialText)
{
    setObjectName(QStringLiteral("1006"));
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFont(grid->font());
    setText(initialText);
    // Only what the user types counts: texts put here by the program do not.
    connect(this, &QLineEdit::textEdited, this, &CAlarmCellEdit::OnChange);
}

void CAlarmCellEdit::OnChange(const QString& text)
{
    m_pGrid->OnEditorTyped(this, text);
}

void CAlarmCellEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_pGrid->OnKeyDown(e->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pGrid->OnEnter();
        return;
    default:
        QLineEdit::keyPressEvent(e);
    }
}

void CAlarmCellEdit::wheelEvent(QWheelEvent* e)
{
    m_pGrid->OnMouseWheel(e->angleDelta().y());
    e->accept();
}

void CAlarmCellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A context menu of the editor keeps it.
    if (e->reason() != Qt::PopupFocusReason)
        m_pGrid->OnEditorFocusLost(this);
}
