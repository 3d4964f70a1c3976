#include "settings/ui/calarmlistctrl.h"

#include "platform/gbk.h"
#include "res/stringtable.h"
#include "settings/alarmrules.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmscrollbar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QWheelEvent>

using platform::FromGbk;
using platform::ToGbk;

CAlarmListCtrl::CAlarmListCtrl(const AddressTable& table, QWidget* parent) : QWidget(parent), m_grid(table)
{
    setObjectName(QStringLiteral("1026"));
    setFixedSize(kWidth, kHeight);
    // A Tab stop of its dialog; from it Up and Down bring the cell editor.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The header shows the two columns and can be neither clicked nor resized.
    m_pHeaderModel = new QStandardItemModel(0, 2, this);
    m_pHeaderModel->setHorizontalHeaderLabels({res::LoadString(61367), res::LoadString(61368)});
    m_pHeader = new QHeaderView(Qt::Horizontal, this);
    m_pHeader->setModel(m_pHeaderModel);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pHeader->setSectionResizeMode(QHeaderView::Fixed);
    m_pHeader->setStretchLastSection(false);
    m_pHeader->resizeSection(0, kNameColumn);
    m_pHeader->resizeSection(1, kTextColumn);
    m_pHeader->setGeometry(0, 0, kWidth, 20);
    m_pHeader->setEnabled(false);

    m_pScrollBar = new CAlarmScrollBar(this);
    m_pScrollBar->setObjectName(QStringLiteral("1009"));
    m_pScrollBar->setGeometry(340, 0, 20, 361);
    m_pScrollBar->setSingleStep(alarms::kRowHeight);
    m_pScrollBar->setPageStep(0);
    m_pScrollBar->hide();
    connect(m_pScrollBar, &QAbstractSlider::actionTriggered, this, &CAlarmListCtrl::OnScrollAction);
}

int CAlarmListCtrl::ColumnNarrowing() const
{
    return m_grid.HasScrollBar() ? 15 : 0;
}

template <typename F> void CAlarmListCtrl::Run(F&& operation)
{
    const bool busy = m_bBusy;
    m_bBusy = true;
    operation();
    Sync();
    m_bBusy = busy;
}

void CAlarmListCtrl::Sync()
{
    const bool busy = m_bBusy;
    m_bBusy = true;
    // Scroll bar: present from 18 rows on, its position the top row's. Set
    // by value alone: a slider position set by the program is reported as a
    // drag (SliderMove), which would scroll and close the editor.
    if (m_grid.HasScrollBar()) {
        m_pScrollBar->setRange(0, m_grid.ScrollMax());
        m_pScrollBar->setValue(m_grid.ScrollPos());
        m_pScrollBar->show();
    } else {
        m_pScrollBar->hide();
    }

    // The editor: one at most, on the current row's text column.
    if (!m_grid.EditorOpen() || m_grid.EditorSerial() != m_nEditorSerial) {
        if (m_pCellEdit) {
            CAlarmCellEdit* old = m_pCellEdit;
            m_pCellEdit = nullptr;
            old->Close(); // the grid takes the keyboard the editor held
        }
    }
    const auto& rows = m_grid.Rows();
    const int current = m_grid.CurrentRow();
    const QString text = current < int(rows.size()) ? FromGbk(rows[size_t(current)].text) : QString();
    if (m_grid.EditorOpen()) {
        if (!m_pCellEdit) {
            // Over column 1 of its visual row, ending before the scroll bar.
            const int k = m_grid.EditorRow();
            const int left = kNameColumn, right = kNameColumn + kTextColumn - ColumnNarrowing() - 1;
            m_pCellEdit = new CAlarmCellEdit(this, k, 1, text);
            m_pCellEdit->Open(QRect(left, 20 * k + 21, right - left, 18));
            m_nEditorSerial = m_grid.EditorSerial();
        } else if (m_pCellEdit->text() != text) {
            m_pCellEdit->setText(text);
        }
    }
    update();
    m_bBusy = busy;
}

void CAlarmListCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const auto& rows = m_grid.Rows();
    const int n = int(rows.size());
    // Frames (0, y) to (125, y + 21) and (124, y) to (358, y + 21), right and
    // bottom edges exclusive: neighbours share their lines.
    const int right = kNameColumn + kTextColumn - ColumnNarrowing();
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.setBrush(Qt::white);
    for (int k = 0; k < n - m_grid.TopRow() && k < alarms::kVisibleRows + 1; ++k) {
        p.drawRect(0, 20 + 20 * k, kNameColumn - 1, 20);
        p.drawRect(kNameColumn - 1, 20 + 20 * k, right - kNameColumn, 20);
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (int k = 0; k < n - m_grid.TopRow() && k < alarms::kVisibleRows + 1; ++k) {
        const AlarmEntry& row = rows[size_t(m_grid.TopRow() + k)];
        p.drawText(QRect(5, 21 + 20 * k, kNameColumn - 6, 19), Qt::AlignLeft | Qt::AlignVCenter, FromGbk(row.name));
        p.drawText(QRect(kNameColumn + 1, 21 + 20 * k, right - kNameColumn - 2, 19), Qt::AlignLeft | Qt::AlignVCenter,
                   FromGbk(row.text));
    }
}

void CAlarmListCtrl::OnLButtonDown(const QPoint& pos)
{
    int column = 0;
    const int k = AlarmGrid::HitTestCell(pos.x(), pos.y(), m_grid.RowCount(), m_pHeader->sectionSize(0), &column);
    Run([&] { m_grid.Press(k, column); });
}

void CAlarmListCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(e->position().toPoint());
}

void CAlarmListCtrl::OnKeyDown(int key)
{
    if (key == Qt::Key_Down)
        Run([&] { m_grid.MoveDown(); });
    else if (key == Qt::Key_Up)
        Run([&] { m_grid.MoveUp(); });
}

void CAlarmListCtrl::OnMouseWheel(int delta)
{
    OnKeyDown(delta < 0 ? Qt::Key_Down : Qt::Key_Up);
}

void CAlarmListCtrl::OnEnter()
{
    Run([&] { m_grid.Enter(); });
}

void CAlarmListCtrl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnKeyDown(e->key());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without an editor, Enter opens one on the current row: the
        // keyboard's way into a segment of one blank row.
        OnEnter();
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

void CAlarmListCtrl::wheelEvent(QWheelEvent* e)
{
    OnMouseWheel(e->angleDelta().y());
    e->accept();
}

void CAlarmListCtrl::OnEditorFocusLost(CAlarmCellEdit* editor)
{
    if (m_bBusy || editor != m_pCellEdit)
        return;
    Run([&] { m_grid.FocusLost(); });
}

void CAlarmListCtrl::OnEditorTyped(CAlarmCellEdit* editor, const QString& text)
{
    if (editor != m_pCellEdit)
        return;
    m_grid.Type(ToGbk(text)); // the editor has cut it to the row's 24 bytes
    update();
}

void CAlarmListCtrl::OnScrollAction(int action)
{
    AlarmGrid::ScrollRequest request = AlarmGrid::kOther;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        request = AlarmGrid::kLineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        request = AlarmGrid::kLineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        request = AlarmGrid::kPageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        request = AlarmGrid::kPageDown;
        break;
    case QAbstractSlider::SliderMove:
        request = AlarmGrid::kTrack;
        break;
    case QAbstractSlider::SliderToMinimum:
        request = AlarmGrid::kToTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        request = AlarmGrid::kToBottom;
        break;
    default:
        break;
    }
    const int track = m_pScrollBar->sliderPosition();
    setFocus();
    Run([&] { m_grid.Scroll(request, track); });
}
