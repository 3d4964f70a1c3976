#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class CZR24TextView;
class CZR24TextDoc;
class CSimulation;
class CPanelElement;
struct ElementRef;
class QPainter;

// Grid switch of the canvas (not saved); the view's grid command toggles it.
extern int g_bShowGrid;

// The screen canvas: the current screen's 192 x 64 panel stretched over the
// window, with its grid dots, the elements of the working list, a dotted
// frame round each selected element and the outline of the chosen tool.
// A left press selects the topmost element under the cursor or creates one
// of the tool's kind; drags and the arrow keys move the selection inside the
// panel, Delete removes it.
class CPaneCtrl : public QWidget {
    Q_OBJECT
public:
    // Tools; the view's tool commands choose them.
    enum Tool {
        kSelect,
        kToolLamp,
        kToolFunctionKey,
        kToolStaticText,
        kToolDynamicText,
        kToolRegister,
        kToolBarGraph,
        kToolTrendChart,
        kToolPicture
    };

    explicit CPaneCtrl(CZR24TextView* view);

    // The element's rectangle in canvas client coordinates (as of the last paint).
    QRect ElementCanvasRect(const CPanelElement& element) const;
    // Default size of a new element of tool 1 to 8, panel pixels (tool 8: the
    // bitmap's size cut to the panel).
    QSize ToolSize(int tool) const;

    // While a simulation runs the canvas shows the panel as the simulation
    // sees it, takes no editing input and draws no grid.
    void SetSimulation(CSimulation* sim) { m_pSimulation = sim; }
    bool Simulating() const;

    QString m_strBitmapFile;
    QImage m_bitmap;
    int m_nTool = kSelect;
    float m_fPressElemY = 0;
    float m_fPressElemX = 0;
    int m_nSettings = 1;
    int m_nDragIndex = -1;
    int m_nGridColumns = 24;
    int m_nGridRows = 8;
    QRect m_rcClient;
    float m_fPressMouseY = 0;
    float m_fPressMouseX = 0;
    QPoint m_ptPress{-1, -1};

    // Handlers of the window's mouse and key messages.
    void OnLButtonDown(const QPoint& point);
    void OnMouseMove(const QPoint& point, bool leftButtonDown);
    void OnLButtonUp(const QPoint& point);
    void OnKeyDown(int key);
    void OnRButtonDown();
    // Deletes the selected elements (Delete key and the delete-element
    // command); the current screen's record follows the working list.
    void DeleteSelection();

protected:
    void paintEvent(QPaintEvent*) override; // OnPaint
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // The simulation's own screens: the password prompt or the alarm lines;
    // false when the screen's elements show.
    bool DrawSimulationText(QPainter& dc);
    void DrawSelectionFrame(QPainter& dc, const QRect& rect) const;
    void Select(const QPoint& point);
    void Create(const QPoint& point, float sx, float sy);
    // Moves every selected element by (dx, dy) panel pixels inside the panel.
    bool MoveSelection(int dx, int dy);
    // Position `x`, `y` limited to the panel for `element`; true when it moved it.
    static bool PlaceInPanel(CPanelElement& element, int x, int y);
    CZR24TextDoc& Document() const;

    CZR24TextView* m_pView;
    CSimulation* m_pSimulation = nullptr;
    QPoint m_ptMouse{-1, -1};  // last cursor position seen, for the tool outline
    bool m_bDragMoved = false; // the running drag has moved an element
};
