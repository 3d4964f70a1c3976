/*
 * Carries the behaviour the property pages share: building labelled controls, exchanging values
 * with them, and moving or resizing the element inside the 192 by 64 panel. A position edit comes
 * in through OnEditChanged, is read into members by UpdateData(true), checked, written to the
 * element, and then marks the project modified and repaints. UpdateData(false) goes the other way
 * and raises m_nShowing, which keeps the change handlers from running on text the page sets
 * itself. Derived pages extend both directions by overriding ReadValues and ShowValues.
 */
#include "pages/cpropertydlg.h"

#include "model/cpanelelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "platform/ddxprompt.h"
#include "platform/numberformat.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/namebox.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "platform/ui/textwidth.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

CPropertyDlg::CPropertyDlg(IEditorContext& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    // Hidden explicitly, so Qt leaves the page hidden when its parent is shown; it appears once
    // show is called on it.
    hide();
}

void CPropertyDlg::RefreshCanvas()
{
    m_editor.RefreshCanvas();
}

void CPropertyDlg::ApplyNotice(const DocumentNotice& notice)
{
    if (const auto* dropped = std::get_if<ElementsDropped>(&notice)) {
        const std::vector<const CPanelElement*>& gone = dropped->elements;
        // The dropped pointers are compared, not dereferenced. SetElement is virtual, so a derived
        // page also lets go of what it bound to the element, such as the register page's address
        // fields.
        if (m_pElement && std::find(gone.begin(), gone.end(), m_pElement) != gone.end())
            SetElement(nullptr);
    } else if (std::holds_alternative<PasswordLevelsClamped>(notice)) {
        RefreshPasswordLevels();
    }
}

bool CPropertyDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate)
        return ReadValues();
    // A counter rather than a flag, so a nested UpdateData(false) doesn't end the outer one's
    // protection.
    ++m_nShowing;
    ShowValues();
    --m_nShowing;
    return true;
}

bool CPropertyDlg::ReadValues()
{
    // A page without a position group has no m_editX and passes here. X is read before Y, so a bad
    // Y leaves a new X in m_nX; OnChangePosition therefore saves both beforehand.
    return !m_editX || (ReadInt(m_editX, m_nX) && ReadInt(m_editY, m_nY));
}

void CPropertyDlg::ShowValues()
{
    if (m_editX) {
        ShowInt(m_editX, m_nX);
        ShowInt(m_editY, m_nY);
    }
}

void CPropertyDlg::RefreshPosition()
{
    if (m_pElement) {
        m_nX = m_pElement->m_x;
        m_nY = m_pElement->m_y;
    }
    // Shows the whole page, not just X and Y, so other members must already hold what their
    // controls should display.
    UpdateData(false);
    RefreshCanvas();
}

QGroupBox* CPropertyDlg::CreatePageFrame(const QString& caption)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(caption, this);
    outer->addWidget(frame);
    new QHBoxLayout(frame);
    return frame;
}

QGroupBox* CPropertyDlg::CreatePositionGroup()
{
    auto* group = new QGroupBox(QStringLiteral("坐标"), this);
    auto* grid = new QGridLayout(group);
    m_editX = NewEdit(1029);
    m_editY = NewEdit(1030);
    m_spinX = NewSpin(1009, m_editX, 0, kPanelWidth);
    m_spinY = NewSpin(1010, m_editY, 0, kPanelHeight);
    // Y as wide as X, whose range is the wider: the two spins line up.
    FitEdit(m_editY, {QString::number(0), QString::number(kPanelWidth)});
    AddLabelledRow(grid, 0, QStringLiteral("X:"), m_editX, m_spinX);
    AddLabelledRow(grid, 1, QStringLiteral("Y:"), m_editY, m_spinY);
    OnEditChanged(m_editX, &CPropertyDlg::OnChangeX);
    OnEditChanged(m_editY, &CPropertyDlg::OnChangeY);
    return group;
}

QVBoxLayout* CPropertyDlg::AddColumn(QGroupBox* frame, const QList<QWidget*>& groups)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (QWidget* group : groups)
        column->addWidget(group);
    static_cast<QBoxLayout*>(frame->layout())->addLayout(column);
    return column;
}

QHBoxLayout* CPropertyDlg::AddLabelledRow(QGridLayout* grid, int row, const QString& label, QLineEdit* field,
                                          platform::TextSpinButton* spin)
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, 0);
    QHBoxLayout* line = platform::EditWithSpin(field, spin);
    line->addStretch();
    grid->addLayout(line, row, 1, 1, 2);
    return line;
}

QLineEdit* CPropertyDlg::NewEdit(int id)
{
    return platform::NewEdit(this, id);
}

platform::TextSpinButton* CPropertyDlg::NewSpin(int id, QLineEdit* buddy, int lo, int hi)
{
    FitEdit(buddy, {QString::number(lo), QString::number(hi)});
    return platform::NewSpin(this, id, buddy, lo, hi);
}

QCheckBox* CPropertyDlg::NewCheck(int id, const QString& text)
{
    return platform::NewCheck(this, id, text);
}

platform::EventComboBox* CPropertyDlg::NewCombo(int id, bool editable)
{
    platform::EventComboBox* combo = platform::NewCombo(this, id, editable);
    platform::FitComboToEntries(combo);
    return combo;
}

platform::EventComboBox* CPropertyDlg::NewNameCombo(int id, bool editable)
{
    platform::EventComboBox* combo = platform::NewCombo(this, id, editable);
    platform::MakeNameBox(combo);
    return combo;
}

void CPropertyDlg::FitEdit(QLineEdit* edit, const QStringList& texts)
{
    edit->setFixedWidth(platform::EditWidthFor(edit, texts));
}

QStringList CPropertyDlg::NumberLimitTexts(int bits)
{
    QStringList texts;
    for (platform::NumberFormat f : {platform::kHexNumber, platform::kUnsignedNumber, platform::kSignedNumber})
        texts << QString::fromLatin1(platform::NumberMinText(f, bits))
              << QString::fromLatin1(platform::NumberMaxText(f, bits));
    return texts;
}

bool CPropertyDlg::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // The style's margins are made for dialogs; a page under the canvas
        // has the frame's width only. Set before the layouts first measure.
        // A group's rows keep together at its top.
        const QList<QGroupBox*> boxes = findChildren<QGroupBox*>();
        for (QGroupBox* box : boxes)
            if (QLayout* layout = box->layout()) {
                layout->setContentsMargins(4, 2, 4, 2);
                layout->setSpacing(4);
                // The groups were reparented to the frame when added to its layout, so the box
                // still parented to the page is the frame, which is left without this alignment.
                if (box->parentWidget() != this)
                    layout->setAlignment(Qt::AlignTop);
            }
    }
    return QWidget::event(event);
}

bool CPropertyDlg::focusNextPrevChild(bool next)
{
    // A page that hides with the focus inside hands it on in the window.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    platform::FocusNextPrevInside(this, next);
    return true;
}

void CPropertyDlg::OnEditChanged(QLineEdit* edit, void (CPropertyDlg::*handler)())
{
    // textChanged is also sent for setText, hence the test on each signal.
    connect(edit, &QLineEdit::textChanged, this, [this, handler] {
        if (!IsShowingValues())
            (this->*handler)();
    });
}

bool CPropertyDlg::ReadInt(QLineEdit* edit, int& value)
{
    return platform::DdxInt(edit->text(), value);
}

bool CPropertyDlg::ReadInt(QLineEdit* edit, int& value, int lo, int hi)
{
    // Works on a copy, so the caller's value changes only after both checks pass.
    int v = value;
    if (!platform::DdxInt(edit->text(), v) || !platform::DdvMinMax(v, lo, hi))
        return false;
    value = v;
    return true;
}

void CPropertyDlg::ShowInt(QLineEdit* edit, int value)
{
    const QString text = QString::number(value);
    // Setting equal text would move the caret to the end while the user types.
    if (edit->text() != text)
        edit->setText(text);
}

bool CPropertyDlg::OnChangePosition(bool xAxis)
{
    if (!m_pElement)
        return false;
    // Saved first because UpdateData(true) overwrites the members. With width 40, X = 152 is
    // accepted (192 - 152 = 40) and 153 is refused; only the edited axis is tested.
    const int oldX = m_nX;
    const int oldY = m_nY;
    bool accepted = UpdateData(true);
    if (accepted) {
        accepted = xAxis ? (m_nX >= 0 && kPanelWidth - m_nX >= m_pElement->m_width)
                         : (m_nY >= 0 && kPanelHeight - m_nY >= m_pElement->m_height);
    }
    if (!accepted) {
        m_nX = oldX;
        m_nY = oldY;
        UpdateData(false);
        return false;
    }
    m_pElement->SetPos(m_nX, m_nY);
    SetModified();
    return true;
}

void CPropertyDlg::ChangePositionAndRepaint(bool xAxis)
{
    if (OnChangePosition(xAxis))
        RefreshCanvas();
}

void CPropertyDlg::DoubleSize(bool on)
{
    if (!m_pElement)
        return;
    // A width of 120 doubles to 240, wider than the panel, so ClampIntoPanel puts X at 0. Halving
    // is integer division and can't push the element out.
    if (on) {
        m_pElement->SetSize(m_pElement->m_width * 2, m_pElement->m_height * 2);
        ClampIntoPanel();
    } else {
        m_pElement->SetSize(m_pElement->m_width / 2, m_pElement->m_height / 2);
    }
}

void CPropertyDlg::ClampIntoPanel()
{
    // The caller must have an element. With X 150 and width 60 the right edge is 210, so X becomes
    // 132; RefreshPosition then brings the members and edits in line.
    CPanelElement& e = *m_pElement;
    if (e.m_x + e.m_width > kPanelWidth) {
        e.SetPos(std::max(0, kPanelWidth - e.m_width), e.m_y);
        RefreshPosition();
    }
    if (e.m_y + e.m_height > kPanelHeight) {
        e.SetPos(e.m_x, std::max(0, kPanelHeight - e.m_height));
        RefreshPosition();
    }
}

void CPropertyDlg::FitWidthIntoPanel()
{
    // Takes the typed position, not the element's, and does nothing when it can't be read. The fit
    // in Y isn't tested, since only the width changed.
    if (!m_pElement || !UpdateData(true))
        return;
    CPanelElement& e = *m_pElement;
    if (kPanelWidth - m_nX < e.m_width) {
        m_nX = std::max(0, kPanelWidth - e.m_width);
        e.SetPos(m_nX, m_nY);
        UpdateData(false);
    } else {
        e.SetPos(m_nX, m_nY);
    }
}

QGroupBox* CPropertyDlg::CreateTextLookGroup(QCheckBox** doubleSize, QCheckBox** inverse)
{
    auto* look = new QGroupBox(QStringLiteral("特性"), this);
    auto* layout = new QVBoxLayout(look);
    layout->addWidget(*doubleSize = NewCheck(1033, QStringLiteral("倍角")));
    layout->addWidget(*inverse = NewCheck(1034, QStringLiteral("反相")));
    // clicked comes from the user, not from setChecked, so loading a page doesn't run this. The
    // double size box gets no handler here; that is left to the page.
    connect(*inverse, &QCheckBox::clicked, this, [this](bool on) {
        auto* text = dynamic_cast<CTextElement*>(m_pElement);
        if (!text)
            return;
        text->SetInverse(on);
        SetModified();
        RefreshCanvas();
    });
    return look;
}

bool CPropertyDlg::SwitchTextDoubleSize(CTextElement& text, bool on, const std::function<void()>& fitTexts)
{
    if (on && text.IsDoubleSize())
        return false;
    // fitTexts must run before DoubleSize, which multiplies whatever width and height the element
    // has at that moment.
    if (on)
        fitTexts();
    DoubleSize(on);
    text.SetDoubleSize(on ? 1 : 0);
    return true;
}
