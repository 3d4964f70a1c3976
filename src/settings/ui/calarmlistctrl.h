#pragma once
#include "settings/alarmgrid.h"

#include <QWidget>

class CAlarmCellEdit;
class CAlarmScrollBar;
class QHeaderView;
class QStandardItemModel;

// The two-column grid of the alarm list: it paints the rows of the shown
// segment itself (element name, alarm text), keeps the working copy of all
// segments (AlarmGrid) and moves the cell editor from row to row.
class CAlarmListCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 364;
    static constexpr int kNameColumn = 125;
    static constexpr int kTextColumn = 233;

    explicit CAlarmListCtrl(const AddressTable& table, QWidget* parent = nullptr);

    AlarmGrid& State() { return m_grid; }
    const AlarmGrid& State() const { return m_grid; }
    CAlarmCellEdit* CellEdit() const { return m_pCellEdit; }
    CAlarmScrollBar* ScrollBar() const { return m_pScrollBar; }
    QHeaderView* Header() const { return m_pHeader; }
    // 15 while the scroll bar shows: the text column ends that much earlier.
    int ColumnNarrowing() const;

    // Brings the editor, the scroll bar and the picture in line with the state.
    void Sync();

    // What the editor and the dialog hand on.
    void OnKeyDown(int key);
    void OnMouseWheel(int delta);
    void OnEnter();
    void OnEditorFocusLost(CAlarmCellEdit* editor);
    void OnEditorTyped(CAlarmCellEdit* editor, const QString& text);
    // The press on grid point `pos`.
    void OnLButtonDown(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void OnScrollAction(int action);
    // Runs one operation of the state with the editor's focus loss muted.
    template <typename F> void Run(F&& operation);

    AlarmGrid m_grid;
    QHeaderView* m_pHeader;
    QStandardItemModel* m_pHeaderModel;
    CAlarmScrollBar* m_pScrollBar;
    CAlarmCellEdit* m_pCellEdit = nullptr;
    int m_nEditorSerial = -1;
    bool m_bBusy = false;
};
