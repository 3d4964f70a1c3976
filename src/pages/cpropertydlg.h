#pragma once
#include <QWidget>

class CPanelElement;

// Base of the nine property pages shown below the screen canvas. A page edits
// its element (or, for the screen page, the current screen) in place: every
// accepted change is written at once, marks the project modified and repaints
// the canvas. The view creates each page once and keeps it for the run.
class CPropertyDlg : public QWidget {
    Q_OBJECT
public:
    explicit CPropertyDlg(QWidget* parent = nullptr) : QWidget(parent) {}

    // Repaints the active view's screen canvas.
    virtual void RefreshCanvas();

    // The element the page edits; the page does not own it. Pages check that
    // the element is of their kind.
    virtual void SetElement(CPanelElement* element) { m_pElement = element; }
    CPanelElement* Element() const { return m_pElement; }

    // Fills every control from the element (includes RefreshPosition).
    virtual void LoadFromElement() {}
    // Copies the element's position into the X and Y edits and repaints.
    virtual void RefreshPosition() {}
    // Pages with an address triple: refills type, group and name combos for a
    // data width (0 bit, 16, 32); the lamp page ignores the width.
    virtual void ResetAddressCombos(int width) { (void)width; }
    // Pages with an address triple: ResetAddressCombos for the element's width,
    // then selects the element's own type, group and name.
    virtual void LoadAddressCombos() {}

protected:
    CPanelElement* m_pElement = nullptr;
};
