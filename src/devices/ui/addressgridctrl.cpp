/*
 * Shows the address table in a grid that handles row selection and in-place editing itself instead
 * of leaving them to the item view. Cells are kept as GBK bytes in the nested Model and converted
 * when they are shown or measured. While the grid is editable, a left press goes out as a signal,
 * and a drag changes a row list that the owner lends through SetSelection and that is painted over
 * the ordinary cells. EditCell opens one editor at a time, and committed text returns through
 * OnEndLabelEdit into the Model.
 */
#include "devices/ui/addressgridctrl.h"

#include "devices/rowselection.h"
#include "devices/ui/addresscelledit.h"
#include "platform/gbk.h"
#include "platform/ui/taborder.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// The grid's rows: GBK cells, shown through the code-page helper.
class CAddressGridCtrl::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Cells have no children, so a valid parent reports no rows; Qt expects this of a table model.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || size_t(index.row()) >= rows.size())
            return {};
        if (role == Qt::DisplayRole)
            return platform::FromGbk(Cell(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole && size_t(index.column()) < alignments.size())
            return QVariant::fromValue(alignments[size_t(index.column())] | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= headers.size())
            return {};
        if (role == Qt::DisplayRole)
            return headers[section];
        if (role == Qt::TextAlignmentRole && size_t(section) < alignments.size())
            return QVariant::fromValue(alignments[size_t(section)] | Qt::AlignVCenter);
        return {};
    }

    QByteArray Cell(int row, int column) const
    {
        const std::vector<QByteArray>& r = rows[size_t(row)];
        // A row may hold fewer cells than there are headers, since Append adds rows without any; a
        // missing cell reads as empty.
        return column >= 0 && size_t(column) < r.size() ? r[size_t(column)] : QByteArray();
    }
    void SetCell(int row, int column, const QByteArray& text)
    {
        // The row is indexed unchecked, so callers check the range first, as SetItemText does. The
        // row grows when needed: writing column 2 of an empty row gives it three cells.
        std::vector<QByteArray>& r = rows[size_t(row)];
        if (size_t(column) >= r.size())
            r.resize(size_t(column) + 1);
        r[size_t(column)] = text;
        emit dataChanged(index(row, column), index(row, column));
    }
    void Reset(std::vector<std::vector<QByteArray>> newRows)
    {
        // The rows are swapped between the begin and end calls so that the view drops its old
        // indexes and reads the new size.
        beginResetModel();
        rows = std::move(newRows);
        endResetModel();
    }
    void Append(int count)
    {
        // Callers pass a difference that can be zero or negative, and Qt must not be told of an
        // empty insertion.
        if (count <= 0)
            return;
        // Qt takes the last new index inclusively: three rows added to ten are 10 to 12.
        beginInsertRows({}, int(rows.size()), int(rows.size()) + count - 1);
        rows.resize(rows.size() + size_t(count));
        endInsertRows();
    }
    void SetHeaders(const QStringList& h, const std::vector<Qt::Alignment>& a)
    {
        beginResetModel();
        headers = h;
        alignments = a;
        endResetModel();
    }

    std::vector<std::vector<QByteArray>> rows;
    QStringList headers;
    std::vector<Qt::Alignment> alignments;
};

// The model is a child of the grid, so Qt deletes it together with the grid.
CAddressGridCtrl::CAddressGridCtrl(QWidget* parent) : QTableView(parent), m_model(new Model(this))
{
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // All rows share this height; GetCountPerPage and the drag zones calculate with it instead of
    // asking each row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by items makes one scroll bar step one row, which ScrollRows relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    // A click takes no focus by itself: the owner first ends an open cell
    // edit (which may refuse to end), then the grid takes the focus.
    setFocusPolicy(Qt::TabFocus);
    SetEditable(true);
    // Scrolling takes the focus first, so that an open cell editor ends its edit.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] {
            if (!hasFocus())
                setFocus();
        });
}

CAddressGridCtrl::~CAddressGridCtrl() = default;

void CAddressGridCtrl::SetColumns(const QStringList& headers, const std::vector<int>& widths,
                                  const std::vector<Qt::Alignment>& alignments)
{
    m_model->SetHeaders(headers, alignments);
    m_columnWidths = widths;
    // One width is kept per header: surplus widths are cut off and missing ones become 0, which
    // hides the column.
    m_columnWidths.resize(size_t(headers.size()), 0);
    for (int c = 0; c < headers.size(); ++c)
        SetColumnWidth(c, m_columnWidths[size_t(c)]);
}

void CAddressGridCtrl::SetColumnWidth(int column, int width)
{
    setColumnWidth(column, std::max(width, 0));
}

void CAddressGridCtrl::FitColumnsToTexts()
{
    // From now on sizeHint reports the fitted width, and the polish event repeats the fit.
    m_bFitsColumns = true;
    // The cell's text margins as the item view draws them, and the grid line.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int given = size_t(c) < m_columnWidths.size() ? m_columnWidths[size_t(c)] : 0;
        // Each fit starts from the width as given and not from the last fitted one, so a column
        // can shrink again when its texts get shorter.
        int width = std::max(given, horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < GetItemCount(); ++r)
            width = std::max(width, TextWidth(m_model->Cell(r, c)) + margins);
        SetColumnWidth(c, width);
    }
    // The grid asks to hold its columns within its frame, beside the vertical
    // scroll bar where one may show, so that the last one never ends under
    // the edge; given less, its columns scroll sideways, and it may be made
    // as narrow as its columns as given.
    const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
    const int around = 2 * frameWidth() + bar;
    int asGiven = around;
    for (int width : m_columnWidths)
        asGiven += width;
    m_nFittedWidth = horizontalHeader()->length() + around;
    // If the widths as given total 300, the fitted columns 420 and the surroundings 20, the grid
    // asks for at least 440 but may be narrowed to 320.
    setMinimumWidth(std::min(asGiven, m_nFittedWidth));
    updateGeometry();
}

QSize CAddressGridCtrl::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (m_bFitsColumns)
        hint.setWidth(std::max(hint.width(), m_nFittedWidth));
    // Zero or less means that no height was asked for and keeps the view's own.
    if (m_nHeightHint > 0)
        hint.setHeight(m_nHeightHint);
    return hint;
}

void CAddressGridCtrl::SetHeightHint(int height)
{
    m_nHeightHint = height;
    updateGeometry();
}

int CAddressGridCtrl::ColumnCount() const
{
    return m_model->columnCount();
}

int CAddressGridCtrl::GetItemCount() const
{
    return m_model->rowCount();
}

QByteArray CAddressGridCtrl::GetItemText(int row, int column) const
{
    if (row < 0 || row >= GetItemCount())
        return {};
    return m_model->Cell(row, column);
}

void CAddressGridCtrl::SetItemText(int row, int column, const QByteArray& text)
{
    // The Model indexes its rows unchecked, so a position outside the grid is dropped here.
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= ColumnCount())
        return;
    m_model->SetCell(row, column, text);
}

void CAddressGridCtrl::DeleteAllItems()
{
    m_model->Reset({});
}

void CAddressGridCtrl::SetRows(std::vector<std::vector<QByteArray>> rows)
{
    m_model->Reset(std::move(rows));
}

void CAddressGridCtrl::AppendBlankRows(int count)
{
    m_model->Append(count);
}

std::vector<AddressRow> CAddressGridCtrl::AddressRows() const
{
    std::vector<AddressRow> rows;
    rows.reserve(m_model->rows.size());
    for (int r = 0; r < GetItemCount(); ++r)
        rows.push_back(
            {m_model->Cell(r, kNumberColumn), m_model->Cell(r, kNameColumn), m_model->Cell(r, kAddressColumn)});
    return rows;
}

void CAddressGridCtrl::SetAddressRows(const std::vector<AddressRow>& rows)
{
    // The cells are laid out as number, name, address; this order has to agree with the column
    // constants by which AddressRows reads them back.
    std::vector<std::vector<QByteArray>> cells;
    cells.reserve(rows.size());
    for (const AddressRow& r : rows)
        cells.push_back({r.number, r.name, r.address});
    SetRows(std::move(cells));
}

int CAddressGridCtrl::HitTestCell(const QPoint& point, int* column) const
{
    return platform::HitTestCell(this, point, column);
}

int CAddressGridCtrl::GetTopIndex() const
{
    // Qt answers -1 where there is no row, so an empty grid reports 0.
    return std::max(rowAt(0), 0);
}

int CAddressGridCtrl::GetCountPerPage() const
{
    const int h = verticalHeader()->defaultSectionSize();
    // Only whole rows count: 250 pixels at 20 each give 12. The minimum of 1 keeps a page step
    // from standing still in a very low grid.
    return h > 0 ? std::max(viewport()->height() / h, 1) : 1;
}

QRect CAddressGridCtrl::GetItemRect(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return {};
    int width = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        width += columnWidth(c);
    // The rectangle spans all columns in viewport coordinates, so it starts left of 0 once the
    // grid is scrolled sideways and may end beyond the right edge.
    return QRect(-horizontalOffset(), rowViewportPosition(row), width, rowHeight(row));
}

int CAddressGridCtrl::ColumnOffset(int column) const
{
    // The offset is measured from the first column, regardless of scrolling: with widths 40, 100
    // and 80, column 2 starts at 140.
    int offset = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c)
        offset += columnWidth(c);
    return offset;
}

void CAddressGridCtrl::ScrollRows(int rows)
{
    // The scroll bar limits the value to its own range, so stepping past either end is harmless.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
}

bool CAddressGridCtrl::EnsureVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    scrollTo(m_model->index(row, 0));
    return true;
}

void CAddressGridCtrl::EnsureColumnVisible(int column)
{
    // Only the column's left edge is tested; a column that starts inside the viewport but ends
    // outside it causes no scrolling. The offset can serve as the scroll bar value because
    // horizontal scrolling is per pixel.
    const int left = ColumnOffset(column) - horizontalOffset();
    if (left < 0 || left > viewport()->width())
        horizontalScrollBar()->setValue(ColumnOffset(column));
}

void CAddressGridCtrl::SetSelection(std::vector<int>* rows, int* scrollDown, int* scrollUp)
{
    // The grid stores the pointers without owning them, so the targets must live as long as they
    // are set here. Null is allowed for each and turns its part off.
    m_pSelectedRows = rows;
    m_pScrollDown = scrollDown;
    m_pScrollUp = scrollUp;
}

void CAddressGridCtrl::SetEditable(bool editable)
{
    m_bEditable = editable;
    // An editable grid paints the lent row list itself, so the view's own selection is turned off
    // and cleared; a read-only grid uses the view's single row selection.
    setSelectionMode(editable ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    if (editable)
        clearSelection();
}

CAddressCellEdit* CAddressGridCtrl::EditCell(int row, int column)
{
    if (column != kNameColumn && column != kAddressColumn)
        return nullptr;
    if (row < 0 || row >= GetItemCount() || column >= ColumnCount())
        return nullptr;
    // A row needs a name before its address can be edited.
    if (column == kAddressColumn && GetItemText(row, kNameColumn).isEmpty())
        return nullptr;
    // The cell must have a place on screen before the open editor is disturbed; without one the
    // current edit simply goes on.
    const QRect cell = platform::CellEditRect(this, row, column);
    if (cell.isNull())
        return nullptr;
    // At most one editor: the one open ends before the next opens.
    if (m_pEditor && !m_pEditor->EndEditing())
        return nullptr;
    // The text is read after the previous editor has ended, so that whatever it committed is
    // already in the cell.
    auto* editor = new CAddressCellEdit(this, row, column, GetItemText(row, column));
    connect(editor, &platform::CellEdit::CellCommitted, this, &CAddressGridCtrl::OnEndLabelEdit);
    connect(editor, &CAddressCellEdit::AddressCellChanged, this, &CAddressGridCtrl::AddressCellChanged);
    const Qt::Alignment alignment = size_t(column) < m_model->alignments.size() ? m_model->alignments[size_t(column)]
                                                                                : Qt::Alignment(Qt::AlignLeft);
    editor->Open(cell, alignment);
    // EndEditing and EditorColumn work on this editor from here on, until its OnClosed clears the
    // pointer.
    m_pEditor = editor;
    return editor;
}

void CAddressGridCtrl::OnEndLabelEdit(int row, int column, const QString& text)
{
    SetItemText(row, column, platform::ToGbk(text));
}

bool CAddressGridCtrl::EndEditing()
{
    // True tells the caller to go on, either because no editor is open or because the open one
    // agreed to end.
    return !m_pEditor || m_pEditor->EndEditing();
}

int CAddressGridCtrl::EditorColumn() const
{
    return m_pEditor ? m_pEditor->Column() : -1;
}

int CAddressGridCtrl::TextWidth(const QByteArray& text) const
{
    return fontMetrics().horizontalAdvance(platform::FromGbk(text));
}

void CAddressGridCtrl::mousePressEvent(QMouseEvent* e)
{
    if (!m_bEditable) {
        QTableView::mousePressEvent(e);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // The flag surrounds the signal because an editor that loses the focus during it looks at the
    // flag to decide whether a duplicate may keep it open.
    m_bClick = 1;
    emit LButtonDown(e->position().toPoint(), e->modifiers());
    m_bClick = 0;
    // An editor that refused to end, or that was opened by the signal's receiver, keeps the focus.
    if (!m_pEditor)
        setFocus(Qt::MouseFocusReason);
}

void CAddressGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this event for the second press of a double click, so an editable grid lets that
    // press pass without a second LButtonDown.
    if (!m_bEditable)
        QTableView::mouseDoubleClickEvent(e);
}

void CAddressGridCtrl::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_bEditable) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    // A move selects only with the left button held, without Shift or Ctrl, with a hit column of 0
    // and with a row list lent by the owner.
    if (!m_bReady || !m_bRangeSelection || !(e->buttons() & Qt::LeftButton) ||
        (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) || m_nHitColumn != 0 || !m_pSelectedRows)
        return;
    setFocus();
    const int top = GetTopIndex();
    const int y = e->position().toPoint().y();
    const int firstTop = rowViewportPosition(top);
    // The lower edge is reckoned from thirteen full rows and not from the viewport: with rows of
    // 20 pixels starting at 0 it is 260, and the zone for scrolling down begins at 210.
    const int lastBottom = firstTop + kDragVisibleRows * verticalHeader()->defaultSectionSize();
    const AutoScrollZone zone = AutoScrollZoneAt(y, firstTop, lastBottom, top, GetItemCount());
    // Both flags are written before the row is looked up, so scrolling also starts when the
    // pointer has left the rows and the code below returns early.
    if (m_pScrollDown)
        *m_pScrollDown = zone.down;
    if (m_pScrollUp)
        *m_pScrollUp = zone.up;
    const int row = rowAt(y);
    // Qt gives -1 where no row lies under the pointer, and this test catches that too, because
    // `top` is at least 0.
    if (row < top)
        return;
    if (SelectRowsByDrag(*m_pSelectedRows, m_nAnchor, row, zone.up, zone.down)) {
        viewport()->update();
        emit SelectionDragged();
    }
}

void CAddressGridCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    // The flags are cleared in both modes, so that automatic scrolling ends with the button's
    // release even if the grid has become read-only meanwhile.
    if (m_pScrollDown)
        *m_pScrollDown = 0;
    if (m_pScrollUp)
        *m_pScrollUp = 0;
    if (!m_bEditable)
        QTableView::mouseReleaseEvent(e);
}

void CAddressGridCtrl::keyPressEvent(QKeyEvent* e)
{
    if (!m_bEditable) {
        // Accepting the event without acting on it stops every key here, Enter and Esc included,
        // so none travels on to the parent.
        e->accept();
        return;
    }
    emit KeyDown(e->key());
    // The grid's own navigation is off; Enter and Esc reach the dialog.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Qt offers an ignored key press to the parent widget, which is how the dialog gets it;
        // KeyDown has gone out by then.
        e->ignore();
        break;
    default:
        e->accept();
        break;
    }
}

bool CAddressGridCtrl::event(QEvent* e)
{
    // Ctrl+Tab is tried before the plain Tab test, so a grid that keeps Tab for itself can still
    // be left by it.
    if (platform::LeaveByCtrlTab(this, e))
        return true;
    // The key is consumed before the base class sees it, since QWidget would use Tab to move the
    // focus.
    if (platform::IsTabKeyPress(e) && m_bKeepTab) {
        e->accept();
        return true;
    }
    // Polished as its window is shown, in the font and style it shows in.
    if (e->type() == QEvent::Polish && m_bFitsColumns)
        FitColumnsToTexts();
    return QTableView::event(e);
}

void CAddressGridCtrl::wheelEvent(QWheelEvent* e)
{
    // Taking the focus makes an open cell editor end its edit before the rows move away beneath
    // it.
    if (!hasFocus())
        setFocus();
    QTableView::wheelEvent(e);
}

void CAddressGridCtrl::paintEvent(QPaintEvent* e)
{
    // The base class has to paint first, because the selection is drawn over its finished cells.
    QTableView::paintEvent(e);
    DrawSelection();
}

void CAddressGridCtrl::DrawSelection()
{
    if (!m_pSelectedRows || m_pSelectedRows->empty() || !m_bEditable)
        return;
    QPainter painter(viewport());
    const int top = GetTopIndex();
    const QRect client = viewport()->rect();
    for (int row : *m_pSelectedRows) {
        // Only rows in the thirteen-row window are drawn: with top row 5 these are 5 to 17.
        // Selected rows outside it stay in the list.
        if (row < top || row >= top + kDragVisibleRows || row >= GetItemCount())
            continue;
        const QRect bounds = GetItemRect(row);
        for (int c = 0; c < ColumnCount(); ++c) {
            const int w = columnWidth(c);
            // A column of four pixels or less, such as one hidden by width 0, has no room for the
            // frame and text.
            if (w <= 4)
                continue;
            QRect cell(bounds.left() + ColumnOffset(c), bounds.top(), w, bounds.height());
            // The cell is cut at the viewport's right edge so that its white frame closes visibly
            // there.
            cell.setRight(std::min(cell.right(), client.right()));
            if (cell.left() > client.right())
                continue;
            // The fill covers the text that the base class painted, so the text is drawn again
            // below, after the pen has gone from the white of the frame to the palette's text
            // colour.
            painter.fillRect(cell, QColor(150, 150, 255));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(cell.adjusted(5, 1, 0, -1), Qt::AlignLeft | Qt::AlignVCenter,
                             platform::FromGbk(GetItemText(row, c)));
        }
    }
}
