#pragma once
#include "download/simkeys.h"

#include <QImage>
#include <QWidget>
#include <memory>

class CSimulation;

// The panel simulator (template 166): the picture of the panel's front with
// its 24 keys, laid over the view while the simulation runs; the canvas sits
// in the picture's display window. A click on a key carries out the key, or,
// while the alarm lines show, queues it for the end of the next polling
// cycle. One hidden push button per key gives the key its command id.
class CSimulatorDlg : public QWidget {
    Q_OBJECT
public:
    // Size of the panel picture, client pixels; the key table is laid on it.
    static constexpr int kPictureWidth = 666;
    static constexpr int kPictureHeight = 377;
    // The canvas's place in the display window while the simulation runs.
    static QRect DisplayRect() { return QRect(104, 84, 386, 146); }

    CSimulatorDlg(CSimulation& sim, QWidget* parent);
    ~CSimulatorDlg() override;

    // A key's button command, now (a click) or from the poller's queue.
    void OnCommand(int command);
    // Hands `command` to the dialog through the event queue.
    void PostCommand(int command);

    void OnLButtonDown(const QPoint& point);
    void OnLButtonUp(const QPoint& point);
    void OnLButtonDblClk(const QPoint& point) { OnLButtonDown(point); }

    CSimulatorKeys& Keys() { return *m_keys; }
    bool F1Pressed() const { return m_bF1Pressed; }

    // The panel's front, drawn once.
    static const QImage& PanelPicture();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    CSimulation& m_sim;
    std::unique_ptr<CSimulatorKeys> m_keys;
    bool m_bF1Pressed = false;
};
