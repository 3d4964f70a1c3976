/*
 * Runs one cell's editing on the address grid. Typed text is filtered, then OnTyped commits it to
 * the grid, adds blank rows, fills in the row number and emits the report. Arrow, page and Tab
 * keys go through MoveTo to the grid's EditCell, which ends the open editor before it opens
 * another. The code therefore has to expect that this object is on its way out after a commit or a
 * move.
 */
#include "devices/ui/addresscelledit.h"

#include "devices/addresstablerows.h"
#include "devices/ui/addressgridctrl.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/nametabbar.h"

#include <QKeyEvent>
#include <QPointer>

CAddressCellEdit::CAddressCellEdit(CAddressGridCtrl* grid, int row, int column, const QByteArray& initialText)
    : platform::CellEdit(grid->viewport(), row, column, platform::FromGbk(initialText)), m_pGrid(grid)
{
    setObjectName(QStringLiteral("1001"));
    SetByteLimit(kMaxCellBytes);
    SetGrowWithText(true);
    connect(this, &platform::CellEdit::CellChanged, this, &CAddressCellEdit::OnTyped);
}

bool CAddressCellEdit::event(QEvent* e)
{
    // Not taken ahead of a shortcut: where none takes it, the key comes as
    // a key press, which the cell handles as before.
    if (e->type() == QEvent::ShortcutOverride && platform::TabChangeStep(*static_cast<QKeyEvent*>(e)) != 0)
        return QLineEdit::event(e);
    return platform::CellEdit::event(e);
}

QString CAddressCellEdit::Filter(const QString& typed, const QString& previous)
{
    QByteArray bytes = platform::ToGbk(typed);
    QString kept = typed;
    if (Column() == kAddressColumn) {
        // The filter may hand back a changed form of the address, which is then shown; no value
        // means refusal and restores the previous text.
        const std::optional<QByteArray> shown = FilterAddressText(bytes, m_pGrid->m_addressFilter);
        kept = shown ? platform::FromGbk(*shown) : previous;
    } else if (!IsAcceptedNameText(platform::GbkLeft(bytes, kMaxCellBytes))) {
        kept = previous;
    }
    m_pGrid->m_strLastText = platform::ToGbk(kept);
    return kept;
}

void CAddressCellEdit::OnTyped()
{
    // Committing may lead to the deletion of this editor, so the guarded pointer is tested before
    // any member is used again.
    QPointer<CAddressCellEdit> self(this);
    Commit();
    if (!self)
        return;
    // This follows the commit so that the rows already hold the typed text. A difference of zero
    // or less adds no rows.
    const int wanted = RowCountAfterTyping(m_pGrid->AddressRows());
    m_pGrid->AppendBlankRows(wanted - m_pGrid->GetItemCount());
    const QByteArray typed = platform::ToGbk(text());
    // A row gets its number with its first text, counted from one: row index 4 shows 5. A number
    // already there is kept.
    if (m_pGrid->GetItemText(Row(), kNumberColumn).isEmpty() && !typed.isEmpty())
        m_pGrid->SetItemText(Row(), kNumberColumn, QByteArray::number(Row() + 1));
    emit AddressCellChanged(typed, Row());
}

bool CAddressCellEdit::RefuseDuplicate()
{
    // Both sides are compared trimmed, so outer blanks do not make a name different, and empty
    // text is never a duplicate.
    const QByteArray t = platform::ToGbk(text().trimmed());
    if (t.isEmpty())
        return false;
    for (int r = 0; r < m_pGrid->GetItemCount(); ++r)
        if (r != Row() && m_pGrid->GetItemText(r, Column()).trimmed() == t) {
            platform::ShowMessage(61389);
            return true;
        }
    return false;
}

bool CAddressCellEdit::OnFocusLost()
{
    // The grid sets m_bClick while it reports a left press, so focus lost for another reason
    // passes without the duplicate check.
    if (!m_pGrid->m_bClick || !RefuseDuplicate())
        return true;
    // The editor stays on the duplicate with the focus.
    setFocus(Qt::OtherFocusReason);
    return false;
}

void CAddressCellEdit::OnClosed()
{
    // The grid may already point to another editor, which must not be forgotten here.
    if (m_pGrid->m_pEditor == this)
        m_pGrid->m_pEditor = nullptr;
}

void CAddressCellEdit::MoveTo(int row, int column)
{
    m_pGrid->EditCell(row, column);
}

void CAddressCellEdit::OnArrow(int delta)
{
    // Row 0 is the upper stop; a step below the last row is turned down by EditCell.
    if (delta < 0 && Row() > 0)
        MoveTo(Row() - 1, Column());
    else if (delta > 0)
        MoveTo(Row() + 1, Column());
}

void CAddressCellEdit::OnPage(int delta)
{
    const int page = m_pGrid->GetCountPerPage();
    if (delta < 0) {
        MoveTo(std::max(Row() - page, 0), Column());
        return;
    }
    const int last = m_pGrid->GetItemCount() - 1;
    // With 30 rows and 12 to a page, row 5 goes to 17 and row 20 stops at 29.
    MoveTo(Row() + page <= last ? Row() + page : last, Column());
}

void CAddressCellEdit::OnTab(bool backward)
{
    if (backward && Column() == kAddressColumn)
        MoveTo(Row(), kNameColumn);
    else if (!backward && Column() == kNameColumn)
        MoveTo(Row(), kAddressColumn);
}
