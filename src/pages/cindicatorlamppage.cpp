/*
 * Edits a lamp element through a property page: station, bit address, size, shape and logic. The
 * constructor builds the controls and hands the type, group and name combos to an AddressTriple,
 * which handles their events. SetElement points the page and the triple at a lamp, and
 * LoadFromElement then fills the controls from it. The size, shape and logic handlers write
 * straight into the lamp and repaint the canvas, and do nothing while no lamp is set.
 */
#include "pages/cindicatorlamppage.h"

#include "model/cindicatorlampelement.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// The one type entry a lamp can take; Reset and Load both use this list, so the combo offers the
// same choice on either path.
const QList<int> kBitType = {61298};
}

CIndicatorLampPage::CIndicatorLampPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("141"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("指示灯属性"));
    frame->layout()->addWidget(CreatePositionGroup());

    auto* coil = new QGroupBox(QStringLiteral("线圈"), this);
    auto* grid = new QGridLayout(coil);
    m_editStation = NewEdit(1061);
    platform::EventComboBox* type = NewCombo(1021);
    platform::EventComboBox* group = NewNameCombo(1013);
    platform::EventComboBox* element = NewNameCombo(1212, true);
    m_spinStation = NewSpin(1011, m_editStation, 1, 255);
    AddAddressRows(grid, type, group, element);
    frame->layout()->addWidget(coil);

    auto* look = new QGroupBox(QStringLiteral("特性"), this);
    (new QVBoxLayout(look))->addWidget(m_checkDouble = NewCheck(1033, QStringLiteral("倍角")));
    frame->layout()->addWidget(look);

    auto* show = new QGroupBox(QStringLiteral("显示"), this);
    auto* showGrid = new QGridLayout(show);
    m_comboShape = NewCombo(1016);
    m_comboShape->addItems({QStringLiteral("圆形"), QStringLiteral("方形")});
    m_comboLogic = NewCombo(1017);
    m_comboLogic->addItems({QStringLiteral("正逻辑"), QStringLiteral("负逻辑")});
    showGrid->addWidget(new QLabel(QStringLiteral("形状:"), show), 0, 0);
    showGrid->addWidget(m_comboShape, 0, 1);
    showGrid->addWidget(new QLabel(QStringLiteral("逻辑:"), show), 1, 0);
    showGrid->addWidget(m_comboLogic, 1, 1);
    frame->layout()->addWidget(show);

    AddressTriple::Rules rules;
    rules.keepNameOnEmptyGroup = true;
    rules.zrmZeroEntry = true;
    rules.nameWidths = {0};
    // Needs the three combos created above. The lambdas below reach the triple through this, so
    // they use whatever m_address holds when a signal arrives.
    m_address = std::make_unique<AddressTriple>(editor, type, group, element, rules);

    OnEditChanged(m_editStation, &CIndicatorLampPage::OnChangeStation);
    // clicked and activated come from user action only, so setChecked and setCurrentIndex can fill
    // the controls without running these handlers.
    connect(m_checkDouble, &QCheckBox::clicked, this, &CIndicatorLampPage::OnDoubleSize);
    connect(m_comboShape, qOverload<int>(&QComboBox::activated), this, &CIndicatorLampPage::OnSelChangeShape);
    connect(m_comboLogic, qOverload<int>(&QComboBox::activated), this, &CIndicatorLampPage::OnSelChangeLogic);
    connect(type, qOverload<int>(&QComboBox::activated), this, [this] { m_address->OnSelChangeType(); });
    connect(group, qOverload<int>(&QComboBox::activated), this, [this] {
        if (m_address->OnSelChangeGroup())
            UpdateData(false);
    });
    connect(element, &platform::EventComboBox::DropDown, this, [this] { m_address->OnDropDownElement(); });
    connect(element, &platform::EventComboBox::KillFocus, this, [this] { m_address->OnKillFocusElement(); });
    connect(element, &platform::EventComboBox::CloseUp, this, [this] { m_address->OnCloseUpElement(); });
    connect(element, &platform::EventComboBox::SelChange, this,
            [this](bool open) { m_address->OnSelChangeElement(open); });
    connect(element, &platform::EventComboBox::EditChange, this,
            [this](const QString& text) { m_address->OnEditChangeElement(text); });

    // Dialog initialisation.
    m_comboShape->setCurrentIndex(0);
    m_comboLogic->setCurrentIndex(0);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

CIndicatorLampElement* CIndicatorLampPage::ElementOfPage() const
{
    // The unchecked cast relies on SetElement, which stores a lamp or null.
    return static_cast<CIndicatorLampElement*>(m_pElement);
}

void CIndicatorLampPage::SetElement(CPanelElement* element)
{
    // An element of another kind becomes null here, which leaves the page empty and its handlers
    // idle.
    auto* lamp = dynamic_cast<CIndicatorLampElement*>(element);
    m_pElement = lamp;
    // The triple gets pointers to the lamp's own members, so it must be bound anew, or to empty
    // fields, before that lamp is destroyed.
    m_address->Bind(lamp ? AddressFields{&lamp->m_strType, &lamp->m_strGroup, &lamp->m_strElement, &lamp->m_nDataWidth}
                         : AddressFields{});
}

bool CIndicatorLampPage::ReadValues()
{
    // A station outside 1 to 255 stops the reading before the base class takes its values.
    return ReadInt(m_editStation, m_nStation, 1, 255) && CPropertyDlg::ReadValues();
}

void CIndicatorLampPage::ShowValues()
{
    ShowInt(m_editStation, m_nStation);
    CPropertyDlg::ShowValues();
}

void CIndicatorLampPage::LoadFromElement()
{
    CIndicatorLampElement* lamp = ElementOfPage();
    if (!lamp)
        return;
    RefreshPosition();
    LoadAddressCombos();
    m_nStation = lamp->m_nStation;
    // Entry 0 stands for a nonzero value and entry 1 for zero, the reverse of the stored number;
    // SetMirrored undoes this when storing.
    m_comboLogic->setCurrentIndex(lamp->m_nLogic != 0 ? 0 : 1);
    m_comboShape->setCurrentIndex(lamp->m_nShape != 0 ? 0 : 1);
    // The box is derived from the width: 32 means double size, and other widths leave it
    // unchecked.
    m_checkDouble->setChecked(lamp->m_width == 32);
    UpdateData(false);
}

// The requested width is ignored, since a lamp is bound to bits: the triple is reset with width 0
// each time.
void CIndicatorLampPage::ResetAddressCombos(int)
{
    m_address->Reset(0, kBitType);
}

void CIndicatorLampPage::LoadAddressCombos()
{
    m_address->Load(kBitType);
    UpdateData(false);
}

void CIndicatorLampPage::OnDoubleSize()
{
    CIndicatorLampElement* lamp = ElementOfPage();
    if (!lamp)
        return;
    const bool on = m_checkDouble->isChecked();
    // The new size has to be set before the clamp, because growing from 16 to 32 can push the lamp
    // over the panel's edge. Shrinking cannot, so it skips the clamp.
    lamp->SetSize(on ? 32 : 16, on ? 32 : 16);
    if (on)
        ClampIntoPanel();
    lamp->SetDoubleSize(on);
    RefreshCanvas();
    SetModified();
}

void CIndicatorLampPage::SetMirrored(QComboBox* combo, int& value)
{
    const int i = combo->currentIndex();
    if (i == 0 || i == 1) {
        // The new value is 1 - i, so a stored 0 or 1 changes exactly when it equals i. With value
        // 1, picking entry 1 marks the page modified and stores 0; picking entry 0 keeps 1 and
        // marks nothing. The test must come before the assignment. With no entry selected the
        // value stays as it is.
        if (value == i)
            SetModified();
        value = 1 - i;
    }
    RefreshCanvas();
}

void CIndicatorLampPage::OnSelChangeShape()
{
    // activated also fires when the current entry is picked again, which is why SetMirrored checks
    // for a real change. The field is passed by reference and written in place.
    if (CIndicatorLampElement* lamp = ElementOfPage())
        SetMirrored(m_comboShape, lamp->m_nShape);
}

void CIndicatorLampPage::OnSelChangeLogic()
{
    if (CIndicatorLampElement* lamp = ElementOfPage())
        SetMirrored(m_comboLogic, lamp->m_nLogic);
}
