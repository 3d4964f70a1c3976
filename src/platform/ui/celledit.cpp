#include "platform/ui/celledit.h"

#include "platform/gbk.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/taborder.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace platform {

namespace {

// Keys the editor keeps from shortcuts, dialog buttons and its parents.
bool IsOwnKey(const QKeyEvent* k)
{
    if (k->modifiers() & Qt::ControlModifier)
        return true;
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

CellEdit::CellEdit(QWidget* parent, int row, int column, const QString& initialText)
    : QLineEdit(parent), m_nRow(row), m_nColumn(column), m_strInitial(initialText), m_strCurrent(initialText),
      m_strPrevious(initialText)
{
    setObjectName(QStringLiteral("CellEdit"));
    TakeGbkOnly(this);
    hide();
    // Every text, also one put in by the program, is the one the next change
    // starts from.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QString now = text();
        if (now != m_strCurrent) {
            m_strPrevious = m_strCurrent;
            m_strCurrent = now;
        }
    });
    connect(this, &QLineEdit::textEdited, this, &CellEdit::OnEdited);
}

CellEdit::~CellEdit() = default;

void CellEdit::Open(const QRect& cell, Qt::Alignment alignment)
{
    setGeometry(cell);
    setAlignment(alignment | Qt::AlignVCenter);
    if (parentWidget())
        setFont(parentWidget()->font());
    setText(m_strInitial);
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

QString CellEdit::Filter(const QString& typed, const QString& /*previous*/)
{
    return typed;
}

void CellEdit::OnEdited(const QString& typed)
{
    if (m_bClosing)
        return;
    // The change notice may come before or after the edit notice.
    const QString previous = m_strCurrent == typed ? m_strPrevious : m_strCurrent;
    const int caret = cursorPosition();
    QString kept = Filter(typed, previous);
    bool cut = false;
    if (m_nByteLimit > 0) {
        const QByteArray bytes = ToGbk(kept);
        if (bytes.size() > m_nByteLimit) {
            kept = FromGbk(GbkLeft(bytes, m_nByteLimit));
            cut = true;
        }
    }
    if (kept != typed) {
        setText(kept);
        if (cut)
            setCursorPosition(kept.size());
        else if (kept == previous) // refused: the caret goes back to where it was
            setCursorPosition(qBound(0, caret - int(typed.size() - previous.size()), int(kept.size())));
        else if (kept.size() == typed.size())
            setCursorPosition(caret);
    }
    m_strPrevious = previous;
    m_strCurrent = kept;
    // A refused change changes nothing.
    if (kept == previous)
        return;

    // The owner may close the editor while it handles the change.
    QPointer<CellEdit> self(this);
    emit CellChanged(m_nRow, m_nColumn, text());
    if (!self || m_bClosing)
        return;
    if (m_bGrow)
        GrowToText();
    if (m_bCommitOnChange)
        Commit();
}

void CellEdit::GrowToText()
{
    const int width = QFontMetrics(font()).horizontalAdvance(text().trimmed());
    if (width <= this->width() - 5)
        return;
    int right = x() + width + 5;
    if (parentWidget())
        right = qMin(right, parentWidget()->rect().right() + 1);
    if (right - x() > this->width())
        resize(right - x(), height());
}

void CellEdit::Commit()
{
    if (!m_bCancel)
        emit CellCommitted(m_nRow, m_nColumn, CommitText());
}

void CellEdit::Finish()
{
    if (m_bClosing)
        return;
    QPointer<CellEdit> self(this);
    Commit();
    if (self)
        Close();
}

bool CellEdit::EndEditing()
{
    if (m_bClosing)
        return true;
    // A message box of the check takes the focus while it stands; that loss
    // ends nothing and checks nothing again.
    if (m_bEnding)
        return false;
    QPointer<CellEdit> self(this);
    m_bEnding = true;
    const bool end = OnFocusLost();
    if (!self)
        return true;
    m_bEnding = false;
    if (!end)
        return false;
    Finish();
    return true;
}

void CellEdit::Close()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    const QPointer<QWidget> owner = Owner();
    emit Closed(this);
    // The keyboard stays with the owner, also when another window holds it
    // for now: that window gives it back to its window's focus widget.
    if (owner && owner->isVisible() && window()->focusWidget() == this)
        owner->setFocus(Qt::OtherFocusReason);
    hide();
    OnClosed();
    deleteLater();
}

QWidget* CellEdit::Owner() const
{
    // Past what takes no focus and what hands its focus to this editor.
    QWidget* w = parentWidget();
    while (w && w->parentWidget() && ((w->focusPolicy() == Qt::NoFocus && !w->focusProxy()) || w->focusProxy() == this))
        w = w->parentWidget();
    return w;
}

void CellEdit::OnEscape()
{
    m_bCancel = true;
    QPointer<CellEdit> self(this);
    if (QWidget* owner = Owner())
        owner->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes: end the edit here.
    if (self && !m_bClosing)
        Finish();
}

bool CellEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    // Ctrl+Tab leaves the owner, ending the edit.
    if (QWidget* owner = Owner(); owner && LeaveByCtrlTab(owner, e))
        return true;
    // Plain Tab never moves the focus out of a cell.
    if (IsTabKeyPress(e)) {
        OnTab(IsBackwardTab(e));
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void CellEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
        OnArrow(-1);
        break;
    case Qt::Key_Down:
        OnArrow(1);
        break;
    case Qt::Key_PageUp:
        OnPage(-1);
        break;
    case Qt::Key_PageDown:
        OnPage(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnter();
        break;
    case Qt::Key_Escape:
        OnEscape();
        break;
    default:
        QLineEdit::keyPressEvent(e);
        break;
    }
    // Whatever the edit control did not use stays here too.
    e->accept();
}

void CellEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // A context menu of the editor is no end of the edit.
    if (m_bClosing || e->reason() == Qt::PopupFocusReason)
        return;
    EndEditing();
}

int HitTestCell(const QTableView* view, const QPoint& point, int* column)
{
    if (column)
        *column = 0;
    if (!view)
        return -1;
    const QModelIndex index = view->indexAt(point);
    if (!index.isValid())
        return -1;
    if (column)
        *column = index.column();
    return index.row();
}

QRect CellEditRect(QTableView* view, int row, int column)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return {};
    if (view->isColumnHidden(column) || view->columnWidth(column) <= 4)
        return {};
    const QModelIndex index = model->index(row, column);
    const QRect client = view->viewport()->rect();
    view->scrollTo(index);
    QRect r = view->visualRect(index);
    if (r.top() < client.top() || r.top() > client.bottom()) {
        // The scroll range may still wait for a pending layout.
        view->doItemsLayout();
        view->scrollTo(index);
        r = view->visualRect(index);
        if (r.top() < client.top() || r.top() > client.bottom())
            return {};
    }
    if (r.left() < client.left() || r.left() > client.right()) {
        // Bring the cell's left edge in view.
        QScrollBar* bar = view->horizontalScrollBar();
        bar->setValue(bar->value() + r.left() - client.left());
        r = view->visualRect(index);
    }
    if (r.right() > client.right())
        r.setRight(client.right());
    return r;
}

} // namespace platform
