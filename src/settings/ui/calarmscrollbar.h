#pragma once
#include <QScrollBar>

// The alarm grid's own vertical scroll bar (child 1009); the grid handles
// its requests.
class CAlarmScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit CAlarmScrollBar(QWidget* parent = nullptr) : QScrollBar(Qt::Vertical, parent) {}

private:
    int m_nUnused = 0;
};
