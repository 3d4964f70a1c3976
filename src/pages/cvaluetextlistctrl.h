#pragma once
#include <QByteArray>
#include <QPointer>
#include <QTableWidget>

class CValueTextCellEdit;

// The entries behind a value/text list: the dynamic text page hands its
// element's entries to the list so that the cell editor's Up and Down keys
// keep the element's entries in step with the rows they move over.
class ValueTextEntries {
public:
    virtual ~ValueTextEntries() = default;
    // Entries of the element; 0 without an element.
    virtual int EntryCount() const = 0;
    // Appends empty entries until there are `count` (nothing without an element).
    virtual void EnsureEntries(int count) = 0;
    // Entry `row` takes `value` and keeps its text (nothing without that entry).
    virtual void SetEntryValue(int row, const QByteArray& value) = 0;
};

// The value/text list (control 1026) of a dynamic text: 32 rows, column 0
// blank and hidden, column 1 the value, column 2 the text. A press never
// selects or edits anything itself: it is handed to the list's owner
// (Pressed), which decides what opens; EditCell opens the in-place editor.
// Enter and F2 hand the owner a press on the current cell, which the arrows
// move and the editor makes its own.
//
// The flags are set by the owner:
// - m_nDisplayMode filters the value column (1 unsigned, 2 signed, 3 HEX);
// - m_nBitMode greys the cells a bit element cannot use;
// - m_nBitElement keeps the editor's Up and Down keys within rows 0 and 1
//   and gives row 1 the value "1" when the editor moves there from the text
//   cell of row 0;
// - m_nPageLink applies the entry rules to the entries handed to the list
//   (SetEntries) while the editor moves; with it on, Enter writes the cell
//   and leaves the editor where it is, with it off Enter moves on as Down.
// The dynamic text page sets the bit element flag with the bit mode for each
// element it loads and keeps the page link on; the preset editor turns the
// page link off.
class CValueTextListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CValueTextListCtrl(const QString& name = QStringLiteral("Some Text"), QWidget* parent = nullptr);
    ~CValueTextListCtrl() override;

    // Columns with their captions and widths (a quarter of the client width
    // for the value, the rest for the text) and 32 empty rows.
    void SetUpColumns();
    // Empties the list to 32 empty rows.
    void ClearRows();

    // The least width at which both columns show their captions, values and
    // texts whole, the value column a quarter of the client width; a text is
    // counted up to kLeastTextChars characters, a longer one shown cut.
    static constexpr int kLeastTextChars = 8;
    QSize minimumSizeHint() const override;

    // The row of the cell under `point` (viewport coordinates) and its column
    // in *column; -1 when none.
    int HitTestCell(const QPoint& point, int* column) const;
    // Opens the in-place editor over a cell and makes it the open editor;
    // null for column 0, a missing row, a hidden or too narrow column.
    CValueTextCellEdit* EditCell(int row, int column);
    CValueTextCellEdit* OpenEditor() const;

    // Cell texts (GBK); "" for a missing cell.
    QByteArray CellText(int row, int column) const;
    void SetCellText(int row, int column, const QByteArray& text);
    // The value cells of the 32 rows.
    QList<QByteArray> ValueCells() const;
    // True when two value cells hold the same value in the display mode.
    bool HasDuplicateValue() const;

    void SetBitMode(int on);
    void SetEntries(ValueTextEntries* entries) { m_pEntries = entries; }

    // Moves the open editor from its row by -1 (Up) or +1 (Down), by the
    // entry rules; the editor stays where the rules keep it.
    void MoveEditor(CValueTextCellEdit* editor, int delta);

    QString m_strName;
    int m_nDisplayMode = 0;
    int m_nBitMode = 0;
    int m_nBitElement = 1;
    int m_nPageLink = 1;
    // 1 while a press is handed to the owner.
    int m_nClickForwarded = 0;
    // Stored value text of the value cell clicked or accepted last.
    QByteArray m_strLastValue;

signals:
    // A left-button press in the list (viewport coordinates), while
    // m_nClickForwarded is 1.
    void Pressed(const QPoint& point);
    // The open editor's text changed (GBK): the text column's text as typed,
    // the value column's filtered and upper-cased.
    void CellChanged(int row, int column, const QByteArray& text);

protected:
    // Alike in shape only to the address grid's: each grid hands events on by its own rules.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class CValueTextCellEdit;
    // Hands a press at `point` (viewport coordinates) to the owner.
    void ForwardPress(const QPoint& point);
    // A scroll takes the focus first, which ends an open edit.
    void TakeFocusForScroll();
    void PaintGreyCell(QPainter& p, int row, int column);

    QPointer<CValueTextCellEdit> m_pOpenEditor;
    ValueTextEntries* m_pEntries = nullptr;
};
