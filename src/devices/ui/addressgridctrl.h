#pragma once
#include "devices/addresstablerows.h"

#include <QByteArray>
#include <QTableView>
#include <vector>

class CAddressCellEdit;

// A report grid of text rows (GBK cells) that keeps no selection of its own:
// it hands every click and key press to its owner, which keeps the selected
// rows in a list the grid paints over its rows. Rows are selected by the
// owner on clicks in column 0; with range selection on, dragging over column
// 0 selects a run of rows and the owner's timer scrolls the grid while the
// pointer rests near its top or bottom edge. While it is not editable the
// grid is a plain list with its own single-row highlight.
class CAddressGridCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CAddressGridCtrl(QWidget* parent = nullptr);
    ~CAddressGridCtrl() override;

    // Columns: header texts, widths in pixels and alignments; the header
    // neither resizes nor reacts to clicks.
    void SetColumns(const QStringList& headers, const std::vector<int>& widths,
                    const std::vector<Qt::Alignment>& alignments);
    void SetColumnWidth(int column, int width);
    // Makes each column as wide as its given width, its header and its cells
    // need to be shown whole, and the grid ask to be as wide as its columns;
    // given less it scrolls sideways, and it may be made as narrow as its
    // columns as given.
    void FitColumnsToTexts();
    // As wide as the fitted columns, as high as SetHeightHint asks.
    QSize sizeHint() const override;
    // The height the grid asks for (its own where not set); it may be given
    // less.
    void SetHeightHint(int height);
    int ColumnCount() const;

    // Rows.
    int GetItemCount() const;
    QByteArray GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QByteArray& text);
    void DeleteAllItems();
    void SetRows(std::vector<std::vector<QByteArray>> rows);
    void AppendBlankRows(int count);
    // All rows as address rows (the first three columns).
    std::vector<AddressRow> AddressRows() const;
    void SetAddressRows(const std::vector<AddressRow>& rows);

    // The row under `point` (viewport coordinates) and its column; -1 when
    // there is none.
    int HitTestCell(const QPoint& point, int* column) const;
    // First visible row, and how many rows the viewport shows whole.
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // Bounds of a row in viewport coordinates (empty when it does not exist).
    QRect GetItemRect(int row) const;
    // Left edge of a column relative to the row's left edge.
    int ColumnOffset(int column) const;
    // Scrolls by whole rows (positive: down).
    void ScrollRows(int rows);
    // Scrolls `row` into view; false when there is no such row.
    bool EnsureVisible(int row);
    // Brings the left edge of a cell at `x` into view.
    void EnsureColumnVisible(int column);

    // The owner's selection and the drag's scroll flags; none by default.
    void SetSelection(std::vector<int>* rows, int* scrollDown, int* scrollUp);
    // Dragging over column 0 selects runs of rows (off: clicks only).
    void SetRangeSelection(bool on) { m_bRangeSelection = on; }
    // Editable: clicks, keys and drags go to the owner; else a plain list.
    void SetEditable(bool editable);
    bool IsEditable() const { return m_bEditable; }
    // Tab and Shift+Tab stay in the grid (on by default); Ctrl+Tab and
    // Ctrl+Shift+Tab leave it either way.
    void SetKeepTab(bool on) { m_bKeepTab = on; }

    // Opens the in-place editor over a name or address cell (none over the
    // row number, nor over the address of a row without a name).
    CAddressCellEdit* EditCell(int row, int column);
    // Ends the open cell edit (with the uniqueness check while a click is
    // handed on); false when the editor stays open.
    bool EndEditing();
    // The column of the open cell editor, -1 when none is open.
    int EditorColumn() const;
    // The font metrics the cell editor measures its text with.
    int TextWidth(const QByteArray& text) const;

    int m_nHitColumn = 0;                                // column of the last click handed on
    QByteArray m_strLastText;                            // the cell editor's last accepted text
    int m_nAnchor = 0;                                   // row from which Shift-clicks and drags extend
    int m_bClick = 0;                                    // 1 while a click is handed on
    CAddressCellEdit* m_pEditor = nullptr;               // the open cell editor
    int m_bReady = 0;                                    // set by the owner once it is set up
    AddressFilter m_addressFilter = AddressFilter::Word; // of the shown group

signals:
    // A left click (viewport coordinates) while the grid is editable.
    void LButtonDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // A keystroke of the open cell editor: its text (GBK) and row.
    void AddressCellChanged(const QByteArray& text, int row);
    // A key press while the grid is editable (Tab excepted).
    void KeyDown(int key);
    // The drag changed the selection or scrolled.
    void SelectionDragged();

protected:
    // Alike in shape only to the value/text list's: each grid hands events on by its own rules.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Tab and Shift+Tab are swallowed while the grid keeps Tab; fitted
    // columns are fitted again as the grid is polished.
    bool event(QEvent* e) override;

private slots:
    // The cell takes the editor's text.
    void OnEndLabelEdit(int row, int column, const QString& text);

private:
    // Paints the owner's selected rows among the visible ones.
    void DrawSelection();

    class Model;
    Model* m_model;
    std::vector<int> m_columnWidths; // as given with the columns
    bool m_bFitsColumns = false;     // the columns fit their texts
    int m_nFittedWidth = 0;          // the width they need
    int m_nHeightHint = 0;           // the height asked for, 0 its own
    std::vector<int>* m_pSelectedRows = nullptr;
    int* m_pScrollDown = nullptr;
    int* m_pScrollUp = nullptr;
    bool m_bRangeSelection = true;
    bool m_bEditable = true;
    bool m_bKeepTab = true;
};
