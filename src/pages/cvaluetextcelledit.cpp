/*
 * Connects one in-place cell editor to its list, converting between the editor's QString and the
 * list's GBK bytes. Typed text passes through Filter, changes and commits reach the list by
 * signal, and the keys are handed to the list's MoveEditor.
 */
#include "pages/cvaluetextcelledit.h"

#include "pages/cvaluetextlistctrl.h"
#include "pages/valuetextrules.h"
#include "platform/gbk.h"
#include "platform/message.h"

using platform::FromGbk;
using platform::ToGbk;

CValueTextCellEdit::CValueTextCellEdit(CValueTextListCtrl* list, int row, int column, const QString& text)
    : CellEdit(list->viewport(), row, column, text), m_pList(list)
{
    setObjectName(QStringLiteral("1008"));
    SetGrowWithText(true);
    SetCommitOnChange(true);
    connect(this, &CellEdit::CellChanged, list,
            [list](int r, int c, const QString& t) { emit list->CellChanged(r, c, ToGbk(t)); });
    connect(this, &CellEdit::CellCommitted, list,
            [list](int r, int c, const QString& t) { list->SetCellText(r, c, ToGbk(t)); });
}

void CValueTextCellEdit::PutBack(const QByteArray& text)
{
    setText(FromGbk(text));
    // The parameter hides the inherited text(), hence `this->`; the caret counts QString
    // characters, not GBK bytes.
    setCursorPosition(int(this->text().size()));
}

QString CValueTextCellEdit::Filter(const QString& typed, const QString& previous)
{
    // Column 1 holds the values and is the only one filtered; other columns accept the typed text
    // as it is.
    if (Column() != 1)
        return typed;
    return FromGbk(valuetext::FilterValueText(ToGbk(typed), ToGbk(previous), m_pList->m_nDisplayMode));
}

QString CValueTextCellEdit::CommitText() const
{
    // Values are committed in upper case, so "1a" is stored as "1A"; texts keep their case.
    return Column() == 1 ? text().toUpper() : text();
}

void CValueTextCellEdit::OnEnter()
{
    // Linked to the page, Enter writes the cell and stays; else it moves on.
    if (m_pList->m_nPageLink)
        Commit();
    else
        m_pList->MoveEditor(this, 1);
}

void CValueTextCellEdit::OnArrow(int delta)
{
    m_pList->MoveEditor(this, delta);
}

void CValueTextCellEdit::OnClosed()
{
    // The flag is set before the message opens, so a further close of this editor cannot show it
    // twice.
    if (!m_bDuplicateShown && m_pList->HasDuplicateValue()) {
        m_bDuplicateShown = true;
        platform::ShowMessage(61379);
    }
}
