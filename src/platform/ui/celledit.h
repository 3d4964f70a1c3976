#pragma once
#include <QLineEdit>

class QTableView;

namespace platform {

// The base of the one-line editors that a list or grid opens over one of its
// cells. The editor
// - filters every change the user makes (Filter), cuts the text to a byte
//   limit on a character boundary, widens itself to its text when asked, and
//   reports the result at once (CellChanged);
// - writes its text into the cell on Enter (staying open), after every change
//   when asked, and when it loses the keyboard focus (CellCommitted);
// - keeps Enter, Esc, Tab, Up, Down, PgUp, PgDn, Delete and every Ctrl key to
//   itself: no shortcut, dialog button or parent widget sees them, so a key
//   typed into a cell never moves or deletes anything outside it; only
//   Ctrl+Tab and Ctrl+Shift+Tab move the focus on from its owner, as from a
//   control that keeps Tab;
// - closes when it loses the focus (unless its owner keeps it open): Closed is
//   emitted, the keyboard handed to the owner if the editor held it (also
//   while another window is active), the window hidden, OnClosed called and
//   the object deleted later.
// Texts are widget texts here; the owner converts them at its boundary.
class CellEdit : public QLineEdit {
    Q_OBJECT
public:
    CellEdit(QWidget* parent, int row, int column, const QString& initialText);
    ~CellEdit() override;

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    QString InitialText() const { return m_strInitial; }
    bool IsCancelled() const { return m_bCancel; }
    bool IsClosing() const { return m_bClosing; }

    // Limit of the text in GBK bytes (0: none); a longer text is cut on a
    // character boundary and the caret put at its end.
    void SetByteLimit(int bytes) { m_nByteLimit = bytes; }
    // Widen the editor to its text + 5 pixels, within the parent's area.
    void SetGrowWithText(bool on) { m_bGrow = on; }
    // Write the text into the cell after every change.
    void SetCommitOnChange(bool on) { m_bCommitOnChange = on; }

    // Places the editor over `cell` (parent coordinates), shows it with its
    // initial text all selected and gives it the keyboard focus.
    void Open(const QRect& cell, Qt::Alignment alignment = Qt::AlignLeft);

    // Reports the text to the cell (CellCommitted), unless cancelled.
    void Commit();
    // Ends the edit: commits, then closes.
    void Finish();
    // Ends the edit as losing the focus does (OnFocusLost decides); false
    // when the editor stays open.
    bool EndEditing();
    // Closes without a commit.
    void Close();

signals:
    // After each change by the user, filtered.
    void CellChanged(int row, int column, const QString& text);
    // The cell takes `text`.
    void CellCommitted(int row, int column, const QString& text);
    // The editor is closing; its owner forgets it.
    void Closed(platform::CellEdit* editor);

protected:
    // The text to keep after the user changed `previous` into `typed`; return
    // `previous` to refuse the change.
    virtual QString Filter(const QString& typed, const QString& previous);
    // The text the cell takes on a commit.
    virtual QString CommitText() const { return text(); }
    virtual void OnEnter() { Commit(); }
    // Sets the cancel flag and gives the focus back to the owner, which
    // closes the editor.
    virtual void OnEscape();
    // Up (-1) and Down (+1); PgUp (-1) and PgDn (+1).
    virtual void OnArrow(int /*delta*/) {}
    virtual void OnPage(int /*delta*/) {}
    virtual void OnTab(bool /*backward*/) {}
    // The focus left the editor: true ends the edit (Finish), false keeps the
    // editor as it is.
    virtual bool OnFocusLost() { return true; }
    // After the window was hidden on closing, before the object goes.
    virtual void OnClosed() {}

    // The nearest ancestor that takes the keyboard focus (the list).
    QWidget* Owner() const;

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void OnEdited(const QString& typed);
    void GrowToText();

    int m_nRow;
    int m_nColumn;
    QString m_strInitial;
    QString m_strCurrent;  // the text after the last change
    QString m_strPrevious; // and the one before it
    int m_nByteLimit = 0;
    bool m_bGrow = false;
    bool m_bCommitOnChange = false;
    bool m_bCancel = false;
    bool m_bClosing = false;
    bool m_bEnding = false; // OnFocusLost runs (a message it shows may stand)
};

// The row of the cell of `view` under `point` (viewport coordinates) and its
// column in *column; -1 (column 0) when there is none.
int HitTestCell(const QTableView* view, const QPoint& point, int* column);

// The rectangle (viewport coordinates) for an editor over a cell: the row is
// scrolled into view and the column brought in horizontally, the right edge
// clipped to the viewport. Null when the row does not exist or the column does
// not, is hidden or is 4 pixels wide or less.
QRect CellEditRect(QTableView* view, int row, int column);

} // namespace platform
