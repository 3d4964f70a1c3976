#pragma once
#include "platform/ui/celledit.h"

class CValueTextListCtrl;

// The in-place editor (id 1008) of one value/text cell. Every change is
// filtered by the list's display mode (value column), reported to the list's
// owner at once (CValueTextListCtrl::CellChanged) and written into the cell;
// Up and Down move it to the row above or below by the entry rules. When it
// closes, two equal values among the 32 rows bring message 61379, once.
class CValueTextCellEdit : public platform::CellEdit {
    Q_OBJECT
public:
    CValueTextCellEdit(CValueTextListCtrl* list, int row, int column, const QString& text);

    CValueTextListCtrl* List() const { return m_pList; }
    // Puts a text back (the owner refused the change), caret at the end.
    void PutBack(const QByteArray& text);

protected:
    QString Filter(const QString& typed, const QString& previous) override;
    QString CommitText() const override;
    void OnEnter() override;
    void OnArrow(int delta) override;
    void OnClosed() override;

private:
    CValueTextListCtrl* m_pList;
    bool m_bDuplicateShown = false;
};
