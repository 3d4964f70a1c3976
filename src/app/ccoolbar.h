#pragma once
#include <QDockWidget>
#include <QPoint>

// The workspace docking bar at the frame's left edge. Its first child (the
// tab control) fills the bar's client area; a gripper band of two raised
// lines sits above it. The bar is neither movable, floatable nor closable.
class CCoolBar : public QDockWidget {
    Q_OBJECT
public:
    explicit CCoolBar(QWidget* parent = nullptr);

    // Title, parent (receiver of notifications), default size, gripper, id.
    bool Create(const QString& title, QWidget* parent, QSize defaultSize, bool gripper, int id);
    bool ShowsGripper() const { return true; }
    // The bar's client area: its first child, sized to it.
    void SetClient(QWidget* child) { setWidget(child); }

    int m_nGripperSize = 12;
    int m_bClosePushed = 0;
    int m_bCloseHot = 0;
    QPoint m_ptCloseBox;
    int m_bActive = 0;
    QWidget* m_hWndNotify = nullptr;
    QSize m_defaultSize;
};
