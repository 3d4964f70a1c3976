#include "pages/cvaluetextlistctrl.h"

#include "pages/cvaluetextcelledit.h"
#include "pages/valuetextrules.h"
#include "platform/gbk.h"
#include "platform/ui/celledit.h"
#include "res/stringtable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

using platform::FromGbk;
using platform::ToGbk;

namespace {
constexpr int kRowHeight = 16;
const QColor kGreyFill(0xD5, 0xD2, 0xCD);
const QColor kGreyFrame(0xC0, 0xC0, 0xC0);
} // namespace

CValueTextListCtrl::CValueTextListCtrl(const QString& name, QWidget* parent) : QTableWidget(parent), m_strName(name)
{
    setObjectName(QStringLiteral("1026"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list, as any list; only the cell editor keeps it.
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this] { TakeFocusForScroll(); });
        connect(bar, &QScrollBar::sliderPressed, this, [this] { TakeFocusForScroll(); });
    }
    // The least width follows the texts.
    const auto measure = [this] { updateGeometry(); };
    connect(model(), &QAbstractItemModel::dataChanged, this, measure);
    connect(model(), &QAbstractItemModel::headerDataChanged, this, measure);
    connect(model(), &QAbstractItemModel::modelReset, this, measure);
}

CValueTextListCtrl::~CValueTextListCtrl() = default;

void CValueTextListCtrl::SetUpColumns()
{
    clear();
    setColumnCount(3);
    setHorizontalHeaderLabels({QString(), res::LoadString(61360), res::LoadString(61361)});
    horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setColumnHidden(0, true);
    setColumnWidth(1, qMax(viewport()->width() / 4, 20));
    ClearRows();
}

void CValueTextListCtrl::ClearRows()
{
    setRowCount(0);
    setRowCount(valuetext::kRows);
}

QSize CValueTextListCtrl::minimumSizeHint() const
{
    const QSize least = QTableWidget::minimumSizeHint();
    if (columnCount() != 3)
        return least;
    // A cell's text keeps the view's text margin each side; the grid line
    // takes the cell's last pixel.
    const int margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    const QFontMetrics fm = fontMetrics();
    const int longest = fm.horizontalAdvance(QString(kLeastTextChars, QChar(0x6C49)));
    int value = horizontalHeader()->sectionSizeHint(1), text = horizontalHeader()->sectionSizeHint(2);
    for (int r = 0; r < rowCount(); ++r) {
        if (const QTableWidgetItem* cell = item(r, 1))
            value = std::max(value, fm.horizontalAdvance(cell->text()) + margins);
        if (const QTableWidgetItem* cell = item(r, 2))
            text = std::max(text, std::min(fm.horizontalAdvance(cell->text()), longest) + margins);
    }
    // The value column takes a quarter of the client width, the text the rest.
    int client = 4 * value;
    while (client - client / 4 < text)
        ++client;
    int width = client + 2 * frameWidth();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += verticalScrollBar()->sizeHint().width();
    return QSize(std::max(width, least.width()), least.height());
}

int CValueTextListCtrl::HitTestCell(const QPoint& point, int* column) const
{
    return platform::HitTestCell(this, point, column);
}

CValueTextCellEdit* CValueTextListCtrl::EditCell(int row, int column)
{
    if (column == 0)
        return nullptr;
    const QRect cell = platform::CellEditRect(this, row, column);
    if (cell.isNull())
        return nullptr;
    auto* editor = new CValueTextCellEdit(this, row, column, FromGbk(CellText(row, column)));
    connect(editor, &platform::CellEdit::Closed, this, [this](platform::CellEdit* closing) {
        if (m_pOpenEditor == closing) {
            m_pOpenEditor = nullptr;
            viewport()->setFocusProxy(nullptr);
            viewport()->setFocusPolicy(Qt::NoFocus);
        }
    });
    editor->Open(cell, Qt::AlignLeft);
    m_pOpenEditor = editor;
    // The list's current cell follows the editor, for the keys after it.
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
    // A press on the list keeps the focus in the open editor: the owner
    // decides what the press does to it. The viewport's policy is set while
    // it hands its focus to no one: a proxy (at first the list) would take
    // the policy over and lose its Tab stop.
    viewport()->setFocusProxy(nullptr);
    viewport()->setFocusPolicy(Qt::ClickFocus);
    viewport()->setFocusProxy(editor);
    return editor;
}

CValueTextCellEdit* CValueTextListCtrl::OpenEditor() const { return m_pOpenEditor; }

QByteArray CValueTextListCtrl::CellText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? ToGbk(it->text()) : QByteArray();
}

void CValueTextListCtrl::SetCellText(int row, int column, const QByteArray& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled);
        setItem(row, column, it);
    }
    it->setText(FromGbk(text));
}

QList<QByteArray> CValueTextListCtrl::ValueCells() const
{
    QList<QByteArray> cells;
    for (int row = 0; row < valuetext::kRows; ++row)
        cells << CellText(row, 1);
    return cells;
}

bool CValueTextListCtrl::HasDuplicateValue() const
{
    return valuetext::FindDuplicateValue(ValueCells(), m_nDisplayMode);
}

void CValueTextListCtrl::SetBitMode(int on)
{
    m_nBitMode = on;
    viewport()->update();
}

void CValueTextListCtrl::MoveEditor(CValueTextCellEdit* editor, int delta)
{
    if (!editor || editor->IsClosing())
        return;
    const int r = editor->Row();
    const int c = editor->Column();
    const bool bit = m_nBitElement != 0;
    const int target = r + (delta < 0 ? -1 : 1);
    // On a word element a text cell moves only to a row that has a value.
    if (!bit && c == 2 && target >= 0 && CellText(target, 1).isEmpty())
        return;
    // Rows passed over get their (empty) entries; none beyond the last row.
    ValueTextEntries* entries = m_nPageLink ? m_pEntries : nullptr;
    if (entries)
        entries->EnsureEntries(qMin(r + 1, valuetext::kRows - 1) + 1);
    if (HasDuplicateValue()) {
        // Taking the focus closes the editor, which reports the pair.
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (delta < 0) {
        if (r == 0)
            return;
    } else if (bit) {
        if (r >= 1)
            return;
        if (c == 2 && CellText(1, 1).isEmpty()) {
            SetCellText(1, 1, "1");
            if (entries)
                entries->SetEntryValue(1, "1");
        }
    }
    EditCell(target, c);
}

void CValueTextListCtrl::TakeFocusForScroll()
{
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void CValueTextListCtrl::ForwardPress(const QPoint& point)
{
    m_nClickForwarded = 1;
    emit Pressed(point);
    m_nClickForwarded = 0;
}

void CValueTextListCtrl::mousePressEvent(QMouseEvent* e)
{
    // The native list never selects or edits on a press: the owner decides.
    if (e->button() == Qt::LeftButton)
        ForwardPress(e->position().toPoint());
    e->accept();
}

void CValueTextListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}
void CValueTextListCtrl::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
}
void CValueTextListCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}

void CValueTextListCtrl::keyPressEvent(QKeyEvent* e)
{
    // Enter and F2 open the editor on the current cell as a press on it
    // does; the arrows move the current cell.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F2) {
        if (!m_pOpenEditor && currentIndex().isValid()) {
            scrollTo(currentIndex());
            ForwardPress(visualRect(currentIndex()).center());
        }
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void CValueTextListCtrl::wheelEvent(QWheelEvent* e)
{
    TakeFocusForScroll();
    QTableWidget::wheelEvent(e);
}

void CValueTextListCtrl::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // The value column keeps a quarter of the width, the text the rest.
    if (columnCount() == 3)
        setColumnWidth(1, qMax(viewport()->width() / 4, 20));
}

void CValueTextListCtrl::paintEvent(QPaintEvent* e)
{
    QTableWidget::paintEvent(e);
    if (!m_nBitMode)
        return;
    QPainter p(viewport());
    const int top = qMax(rowAt(0), 0);
    for (int row = top; row <= valuetext::kRows; ++row) {
        PaintGreyCell(p, row, 1);
        if (row >= 2)
            PaintGreyCell(p, row, 2);
    }
}

void CValueTextListCtrl::PaintGreyCell(QPainter& p, int row, int column)
{
    if (column >= columnCount() || isColumnHidden(column) || columnWidth(column) <= 4)
        return;
    QRect r;
    if (row < rowCount()) {
        r = visualRect(model()->index(row, column));
    } else {
        // Below the last row: the strip down to the bottom of the list.
        if (rowCount() == 0)
            return;
        const QRect last = visualRect(model()->index(rowCount() - 1, column));
        r = QRect(last.left(), last.bottom() + 1, last.width(), viewport()->height() - last.bottom());
    }
    if (r.isEmpty() || !r.intersects(viewport()->rect()))
        return;
    p.save();
    p.setPen(QPen(kGreyFrame, 1));
    p.setBrush(kGreyFill);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (row < 2 && row < rowCount()) {
        p.setPen(palette().color(QPalette::Text));
        p.setFont(font());
        p.drawText(r.adjusted(5, 1, 0, -1), Qt::AlignLeft | Qt::AlignTop, FromGbk(CellText(row, column)));
    }
    p.restore();
}
