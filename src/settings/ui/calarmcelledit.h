#pragma once
#include <QLineEdit>

class CAlarmListCtrl;

// The one-line editor the alarm grid opens over a text cell. What the user
// types becomes the current row's alarm text at once (cut to 24 bytes); Up,
// Down, Enter and the wheel go to the grid, and losing the focus to anything
// but the grid's own moves commits the row and closes the editor.
class CAlarmCellEdit : public QLineEdit {
    Q_OBJECT
public:
    CAlarmCellEdit(CAlarmListCtrl* grid, int row, int column, const QString& initialText);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void OnChange(const QString& text);

    CAlarmListCtrl* m_pGrid;
    int m_nRow;
    int m_nColumn;
    QString m_strInitialText;
};
