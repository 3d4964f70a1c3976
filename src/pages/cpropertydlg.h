#pragma once
#include <QWidget>
#include <functional>

#include "model/documentnotice.h"
#include "pages/ieditorcontext.h"

class CPanelElement;
class CTextElement;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// Base of the nine property pages shown below the screen canvas. A page edits
// its element (or, for the screen page, the current screen) in place: every
// accepted change is written at once, marks the project modified and repaints
// the canvas. The view creates each page once and keeps it for the run.
//
// Values are exchanged with the controls as a dialog does: ReadValues takes
// every value from its control (prompting for a bad number), ShowValues puts
// them back. While values are shown no change handler runs, so filling a page
// never marks the project modified.
class CPropertyDlg : public QWidget {
    Q_OBJECT
public:
    // The panel's size in pixels.
    static constexpr int kPanelWidth = 192;
    static constexpr int kPanelHeight = 64;

    explicit CPropertyDlg(IEditorContext& editor, QWidget* parent = nullptr);

    // Repaints the editor's screen canvas.
    virtual void RefreshCanvas();

    // The element the page edits; the page does not own it. An element of
    // another kind is taken as none.
    virtual void SetElement(CPanelElement* element) { m_pElement = element; }
    CPanelElement* Element() const { return m_pElement; }

    // Fills every control from the element (includes RefreshPosition).
    virtual void LoadFromElement() {}
    // Copies the element's position into the X and Y edits and repaints.
    virtual void RefreshPosition();
    // Pages with an address triple: refills type, group and name combos for a
    // data width (0 bit, 16, 32); the lamp page ignores the width.
    virtual void ResetAddressCombos(int width) { (void)width; }
    // Pages with an address triple: ResetAddressCombos for the element's width,
    // then selects the element's own type, group and name.
    virtual void LoadAddressCombos() {}

    // The editor the page was made for, and its document.
    IEditorContext& Editor() const { return m_editor; }
    CZR24TextDoc& Document() const { return m_editor.Document(); }

    // Marks the project modified (the document's m_bDirty).
    void SetModified() { m_editor.SetModified(); }

    // A list of the page whose arrow and Delete keys belong to the canvas
    // (the dynamic text page's value/text list); nullptr when it has none.
    virtual QWidget* CanvasKeyList() const { return nullptr; }
    // A new element of the page's kind was just placed on the canvas, before
    // the page is loaded from it (the dynamic text page puts the default text
    // into its list's first row and shows the list as unsigned decimal).
    virtual void PrepareNewElement() {}
    // The document's highest password level changed: a page with a password
    // level list (1207) refills it and shows its element's level again.
    virtual void RefreshPasswordLevels() {}
    // A notice of the document, passed on by the view: a page whose element
    // was dropped forgets it, clamped levels refresh the level list.
    void ApplyNotice(const DocumentNotice& notice);

    // Position values of the element pages (edits 1029 and 1030).
    int m_nX = 0;
    int m_nY = 0;

protected:
    // The dialog data exchange: true reads every value from its control and
    // stops at the first that fails its check (after its prompt); false shows
    // every value.
    bool UpdateData(bool saveAndValidate = true);
    virtual bool ReadValues();
    virtual void ShowValues();
    bool IsShowingValues() const { return m_nShowing > 0; }

    // The frame of the page: a group box with the page's caption, holding
    // the page's sub-groups side by side.
    QGroupBox* CreatePageFrame(const QString& caption);
    // A column of the frame: `groups` one above the other.
    QVBoxLayout* AddColumn(QGroupBox* frame, const QList<QWidget*>& groups);
    // Group box "坐标" with "X:" 1029 / spin 1009 (0..192) and "Y:" 1030 /
    // spin 1010 (0..64); their change notifications run OnChangePosition.
    QGroupBox* CreatePositionGroup();
    // A row of `grid`: the label in column 0, then the field with its spin
    // beside it across columns 1 and 2; the row's layout, for a unit after them.
    static QHBoxLayout* AddLabelledRow(QGridLayout* grid, int row, const QString& label, QLineEdit* field,
                                       platform::TextSpinButton* spin = nullptr);
    QLineEdit* NewEdit(int id);
    // A spin over lo..hi; its buddy is made as wide as the range's texts need.
    platform::TextSpinButton* NewSpin(int id, QLineEdit* buddy, int lo, int hi);
    QCheckBox* NewCheck(int id, const QString& text);
    // A combo as wide as its longest entry, whatever it is filled with.
    platform::EventComboBox* NewCombo(int id, bool editable = false);
    // A combo of group or element names (a name box: platform::MakeNameBox);
    // its address triple tells it the names it may list.
    platform::EventComboBox* NewNameCombo(int id, bool editable = false);
    // Makes `edit` as wide as the widest of `texts` needs, and no wider.
    static void FitEdit(QLineEdit* edit, const QStringList& texts);
    // The limit texts of every number format over `bits`: "FFFFFFFF",
    // "4294967295", "-2147483648" ... for 32.
    static QStringList NumberLimitTexts(int bits);
    // Runs `handler` on each change of the edit's text outside ShowValues.
    void OnEditChanged(QLineEdit* edit, void (CPropertyDlg::*handler)());
    template <class Page> void OnEditChanged(QLineEdit* edit, void (Page::*handler)())
    {
        OnEditChanged(edit, static_cast<void (CPropertyDlg::*)()>(handler));
    }

    // Reads an integer edit: prompts and returns false when it holds no integer.
    static bool ReadInt(QLineEdit* edit, int& value);
    // Reads it and checks lo..hi with the range prompt.
    static bool ReadInt(QLineEdit* edit, int& value, int lo, int hi);
    static void ShowInt(QLineEdit* edit, int value);

    // Change of X (1029) or Y (1030): the edited axis is accepted when the
    // element stays within the panel (0 <= X, X + width <= 192; likewise Y),
    // and the element moves; a refused or unreadable value puts both back.
    // True when accepted.
    bool OnChangePosition(bool xAxis);
    void OnChangeX() { ChangePositionAndRepaint(true); }
    void OnChangeY() { ChangePositionAndRepaint(false); }
    // Pages that repaint also after a refused position override this.
    virtual void ChangePositionAndRepaint(bool xAxis);

    // Double size: doubles (or halves) the element's width and height and,
    // when doubled, pulls it back inside the panel. The flag is the page's.
    void DoubleSize(bool on);
    // Moves the element left and up until it fits the panel (never below 0),
    // running RefreshPosition after each move.
    void ClampIntoPanel();
    // After a change of the element's width: the X and Y edits are read and
    // the element takes them, moved left (never below 0) when it no longer
    // fits right of X; the edits show the move.
    void FitWidthIntoPanel();

    // The text pages' group box "特性": "倍角" 1033 into *doubleSize and
    // "反相" 1034 into *inverse. A click on "反相" sets the text's inverse look.
    QGroupBox* CreateTextLookGroup(QCheckBox** doubleSize, QCheckBox** inverse);
    // The text pages' "倍角" set to `on`: switching on (unless on already)
    // first runs `fitTexts`, which cuts the texts to the double-size limit and
    // sets the width they need; then the size doubles (or halves) and the
    // text's flag follows. False when it was on already.
    bool SwitchTextDoubleSize(CTextElement& text, bool on, const std::function<void()>& fitTexts);

    // Before the page first shows, its groups' layouts are drawn close together.
    bool event(QEvent* event) override;
    // Tab and Shift+Tab cycle through the page's own controls, as in a dialog.
    bool focusNextPrevChild(bool next) override;

    CPanelElement* m_pElement = nullptr;
    QLineEdit* m_editX = nullptr;
    QLineEdit* m_editY = nullptr;
    platform::TextSpinButton* m_spinX = nullptr;
    platform::TextSpinButton* m_spinY = nullptr;

private:
    IEditorContext& m_editor;
    int m_nShowing = 0;
};
