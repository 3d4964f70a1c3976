#pragma once
#include "platform/ui/celledit.h"

class CAlarmListCtrl;

// The one-line editor the alarm grid opens over a text cell. What the user
// types becomes the current row's alarm text at once (at most 24 bytes, cut
// on a character boundary); Up, Down, Enter and the wheel go to the grid, and
// losing the focus to anything but the grid's own moves lets the grid commit
// the row and close the editor.
class CAlarmCellEdit : public platform::CellEdit {
    Q_OBJECT
public:
    CAlarmCellEdit(CAlarmListCtrl* grid, int row, int column, const QString& initialText);

protected:
    void OnEnter() override;
    void OnArrow(int delta) override;
    bool OnFocusLost() override;
    void wheelEvent(QWheelEvent* e) override;

private:
    CAlarmListCtrl* m_pGrid;
};
