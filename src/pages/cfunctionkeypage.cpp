/*
 * Lets the user edit one function key of the panel: which key it is, its look, its password level,
 * and one of five functions with the coil, register or screen that function needs. Edits of text
 * fields go through UpdateData(true), which reads the controls into page members; the handler
 * checks them, writes the element and shows the members again with UpdateData(false). Parameter,
 * step and limit live twice, as text on the page and as numbers in the element, and their meaning
 * depends on the format combo and on the element's bit width. So a change of function, type,
 * group, register count or format converts or clamps them before they are stored. Several helpers
 * use the element without testing it, so their callers must have checked that one is bound.
 */
#include "pages/cfunctionkeypage.h"

#include "model/cfunctionkeyelement.h"
#include "model/czr24textdoc.h"
#include "model/functionkeyvalues.h"
#include "model/panelkeys.h"
#include "model/panelrecords.h"
#include "pages/keyfunctionfields.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::FromGbk;
using platform::NumberFormat;
using platform::ToGbk;

namespace {

// The panel's internal register group, preset for a new register function.
const QByteArray kInternalWordGroup = "ZR-D";

// Writes only a text that differs. QLineEdit::setText moves the cursor to the end and drops the
// selection, which would disturb typing, as ShowValues also runs while the user edits.
void SetText(QLineEdit* edit, const QByteArray& text)
{
    const QString shown = FromGbk(text);
    if (edit->text() != shown)
        edit->setText(shown);
}

} // namespace

// CreateControls must run first: AddressTriple takes the three combos of m_fields, and
// ConnectHandlers needs the fields and m_editStation.
CFunctionKeyPage::CFunctionKeyPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("133"));
    CreateControls();
    AddressTriple::Rules rules;
    rules.zeroFirstForInternalGroups = true;
    // A key sets a coil or a register.
    rules.nameWidths = {0, 16, 32};
    m_address = std::make_unique<AddressTriple>(editor, m_fields->type, m_fields->group, m_fields->element, rules);
    // A key writing two registers takes only a name whose second register
    // the group holds.
    m_address->SetNameCheck([this](const QByteArray& name) {
        const CFunctionKeyElement* key = ElementOfPage();
        // With no key bound, or a count other than 2, this check lets the name pass.
        return !key || key->m_nRegisterCount != 2 ||
               HasSecondRegister(Document().m_addressTable, key->m_strGroup, name);
    });
    ConnectHandlers();

    // Dialog initialisation: the set-coil layout.
    m_comboKey->setCurrentIndex(1);
    m_fields->format->setCurrentIndex(0);
    m_comboLevel->hide();
    m_fields->countSpin->SetRange(1, 2);
    m_nFunction = 1;
    m_fields->ShowFunction(m_nFunction);
    // Comes after the format is selected, because the spin buttons take their format from that
    // combo. With no element bound the width is 16 bits.
    UpdateValueSpins();
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

void CFunctionKeyPage::CreateControls()
{
    QGroupBox* frame = CreatePageFrame(QStringLiteral("功能键属性"));
    auto* look = new QGroupBox(QStringLiteral("特性"), this);
    auto* lookLayout = new QVBoxLayout(look);
    lookLayout->addWidget(m_checkDouble = NewCheck(1033, QStringLiteral("倍角")));
    lookLayout->addWidget(m_checkInverse = NewCheck(1034, QStringLiteral("反相")));
    AddColumn(frame, {CreatePositionGroup(), look});

    auto* keyBox = new QGroupBox(QStringLiteral("功能键"), this);
    auto* keyGrid = new QGridLayout(keyBox);
    m_comboKey = NewCombo(1021);
    // A first fill, with no element and no alarm records taken into account. These items carry no
    // key code, so OnSelChangeKey ignores them; FillKeyList replaces them with items that do.
    for (int code : functionkey::AvailableKeys({}, nullptr, false))
        m_comboKey->addItem(res::LoadString(panelkeys::KeyTextId(code)));
    keyGrid->addWidget(new QLabel(QStringLiteral("键:"), keyBox), 0, 0);
    keyGrid->addWidget(m_comboKey, 0, 1);
    // The two looks share a row, so that the rows fit the page's height in a
    // Chinese face with a tall line too.
    keyGrid->addWidget(m_checkHand = NewCheck(1038, QStringLiteral("手形")), 1, 0);
    keyGrid->addWidget(m_checkInvisible = NewCheck(1039, QStringLiteral("隐形")), 1, 1);
    keyGrid->addWidget(m_checkPassword = NewCheck(1024, QStringLiteral("加密")), 2, 0);
    keyGrid->addWidget(m_comboLevel = NewCombo(1207), 2, 1);
    auto* functions = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_radioFunction[i] = KeyFunctionFields::NewFunctionRadio(i, keyBox);
        functions->addButton(m_radioFunction[i], i);
        // Rows 0 to 2 hold the key, the two looks and the password, so the five functions take
        // rows 3 to 7 and span both columns.
        keyGrid->addWidget(m_radioFunction[i], 3 + i, 0, 1, 2);
    }
    frame->layout()->addWidget(keyBox);

    m_fields = new KeyFunctionFields(this);
    // The address page's station controls are the field box's.
    m_editStation = m_fields->station;
    // The base class's station members point at the field box's controls from here on, so the
    // shared station code works on them.
    m_spinStation = m_fields->stationSpin;
    frame->layout()->addWidget(m_fields);
}

void CFunctionKeyPage::ConnectHandlers()
{
    // Function radios and coil action radios both come in fives; the index given to the handler is
    // the button's place in its array.
    for (int i = 0; i < 5; ++i) {
        connect(m_radioFunction[i], &QRadioButton::clicked, this, [this, i] { OnFunction(i); });
        connect(m_fields->coil[i], &QRadioButton::clicked, this, [this, i] { OnCoilAction(i); });
    }
    connect(m_comboKey, qOverload<int>(&QComboBox::activated), this, &CFunctionKeyPage::OnSelChangeKey);
    connect(m_checkDouble, &QCheckBox::clicked, this, &CFunctionKeyPage::OnDoubleSize);
    connect(m_checkInverse, &QCheckBox::clicked, this, &CFunctionKeyPage::OnInverse);
    connect(m_checkHand, &QCheckBox::clicked, this, &CFunctionKeyPage::OnHand);
    connect(m_checkInvisible, &QCheckBox::clicked, this, &CFunctionKeyPage::OnInvisible);
    connect(m_checkPassword, &QCheckBox::clicked, this, &CFunctionKeyPage::OnPassword);
    connect(m_comboLevel, qOverload<int>(&QComboBox::activated), this, &CFunctionKeyPage::OnSelChangeLevel);
    connect(m_fields->format, qOverload<int>(&QComboBox::activated), this, &CFunctionKeyPage::OnSelChangeFormat);
    connect(m_fields->type, qOverload<int>(&QComboBox::activated), this, &CFunctionKeyPage::OnSelChangeType);
    connect(m_fields->group, qOverload<int>(&QComboBox::activated), this, &CFunctionKeyPage::OnSelChangeGroup);
    connect(m_fields->element, &platform::EventComboBox::DropDown, this, [this] { m_address->OnDropDownElement(); });
    connect(m_fields->element, &platform::EventComboBox::KillFocus, this, [this] { m_address->OnKillFocusElement(); });
    connect(m_fields->element, &platform::EventComboBox::CloseUp, this, &CFunctionKeyPage::OnCloseUpElement);
    connect(m_fields->element, &platform::EventComboBox::SelChange, this,
            [this](bool open) { m_address->OnSelChangeElement(open); });
    connect(m_fields->element, &platform::EventComboBox::EditChange, this, &CFunctionKeyPage::OnEditChangeElement);
    OnEditChanged(m_editStation, &CFunctionKeyPage::OnChangeStation);
    OnEditChanged(m_fields->target, &CFunctionKeyPage::OnChangeJumpScreen);
    OnEditChanged(m_fields->parameter, &CFunctionKeyPage::OnChangeParameter);
    OnEditChanged(m_fields->limit, &CFunctionKeyPage::OnChangeLimit);
    OnEditChanged(m_fields->step, &CFunctionKeyPage::OnChangeStep);
    OnEditChanged(m_fields->count, &CFunctionKeyPage::OnChangeRegisterCount);
}

// SetElement lets only function keys into m_pElement, so no check is needed here. The result is
// null while none is bound.
CFunctionKeyElement* CFunctionKeyPage::ElementOfPage() const
{
    return static_cast<CFunctionKeyElement*>(m_pElement);
}

void CFunctionKeyPage::SetElement(CPanelElement* element)
{
    auto* key = dynamic_cast<CFunctionKeyElement*>(element);
    m_pElement = key;
    // The triple gets pointers to the key's own type, group, name and width, so its changes land
    // in the element directly. An element that is not a function key unbinds it.
    m_address->Bind(key ? AddressFields{&key->m_strType, &key->m_strGroup, &key->m_strElement, &key->m_nDataWidth}
                        : AddressFields{});
}

bool CFunctionKeyPage::ReadValues()
{
    // All fields are read together, so a bad station text also fails the read that an edit in
    // another field started. The four texts are copied only after the numbers were accepted.
    if (!ReadInt(m_editStation, m_nStation) || !ReadInt(m_fields->target, m_nJumpScreen) || !CPropertyDlg::ReadValues())
        return false;
    m_strParameter = ToGbk(m_fields->parameter->text());
    m_strRegisterCount = ToGbk(m_fields->count->text());
    m_strStep = ToGbk(m_fields->step->text());
    m_strLimit = ToGbk(m_fields->limit->text());
    return true;
}

void CFunctionKeyPage::ShowValues()
{
    // The checks keep an index outside the five buttons from reaching the array; the radios then
    // stay as they were.
    if (m_nFunction >= 0 && m_nFunction < 5)
        m_radioFunction[m_nFunction]->setChecked(true);
    if (m_nCoilAction >= 0 && m_nCoilAction < 5)
        m_fields->coil[m_nCoilAction]->setChecked(true);
    ShowInt(m_editStation, m_nStation);
    ShowInt(m_fields->target, m_nJumpScreen);
    SetText(m_fields->parameter, m_strParameter);
    SetText(m_fields->count, m_strRegisterCount);
    SetText(m_fields->step, m_strStep);
    SetText(m_fields->limit, m_strLimit);
    CPropertyDlg::ShowValues();
}

// Width 0 offers the coil type alone. Any other width offers both register types, so the user can
// switch between them whichever the key has now.
QList<int> CFunctionKeyPage::TypeIds(int width)
{
    return width == 0 ? QList<int>{61298} : QList<int>{61299, 61300};
}

int CFunctionKeyPage::Format() const
{
    // The combo's index is the format number itself. No selection, which LoadFromElement sets for
    // a format outside 0 to 2, counts as unsigned.
    const int i = m_fields->format->currentIndex();
    return i >= 0 && i <= 2 ? i : platform::kUnsignedNumber;
}

// The width comes from the element, not from the controls, so it changes only once the key's type
// or register count has been written.
int CFunctionKeyPage::Bits() const
{
    const CFunctionKeyElement* key = ElementOfPage();
    return key ? functionkey::ValueBits(*key) : 16;
}

// Must run again after a change of format, type or register count, since the limits depend on all
// of them. A step of 0 is outside the range.
void CFunctionKeyPage::UpdateValueSpins()
{
    const auto format = NumberFormat(Format());
    const int bits = Bits();
    m_fields->parameterSpin->SetFormat(format, bits);
    m_fields->limitSpin->SetFormat(format, bits);
    m_fields->stepSpin->SetFormat(format, bits);
    m_fields->stepSpin->SetRange(1, platform::NumberMax(format, bits));
}

// Fills the page's texts from the element's numbers but does not touch the controls; the caller
// shows them with UpdateData(false). Needs a bound element.
void CFunctionKeyPage::ShowValueTexts()
{
    const functionkey::ValueTexts texts = functionkey::ShowValues(*ElementOfPage());
    m_strParameter = texts.parameter;
    m_strStep = texts.step;
    m_strLimit = texts.limit;
}

// Reads the texts in the format chosen in the combo, not in the one the element holds. Whoever
// changes the format must set the combo and convert the texts before calling this.
void CFunctionKeyPage::StoreValueTexts()
{
    functionkey::StoreValues(*ElementOfPage(), {m_strParameter, m_strStep, m_strLimit}, NumberFormat(Format()));
}

// Fits the three texts to the key's present width and stores them, so the type or register count
// must be written to the key beforehand. The controls still show the old texts until the caller's
// UpdateData(false).
void CFunctionKeyPage::ClampValues(bool defaultLimit)
{
    CFunctionKeyElement* key = ElementOfPage();
    const auto format = NumberFormat(Format());
    const int bits = Bits();
    functionkey::ValueTexts texts = functionkey::ClampToBits({m_strParameter, m_strStep, m_strLimit}, format, bits);
    // A limit chosen for another width says little about the new one, so callers ask for the
    // default when the width may have changed.
    if (defaultLimit)
        texts.limit = functionkey::DefaultLimit(key->GetFunction(), format, bits);
    m_strParameter = texts.parameter;
    m_strStep = texts.step;
    m_strLimit = texts.limit;
    StoreValueTexts();
    UpdateValueSpins();
}

// ---------------------------------------------------------------- loading

void CFunctionKeyPage::LoadFromElement()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    m_checkDouble->setChecked(key->IsDoubleSize() != 0);
    m_checkInverse->setChecked(key->IsInverse());
    m_checkHand->setChecked(key->IsHandShape());
    // Follows the three look boxes because it clears them again for an invisible key. An invisible
    // key that still has the hand shape loses it here and becomes 16 by 16.
    ApplyInvisible(key->IsInvisible(), 16);
    m_checkInvisible->setChecked(key->IsInvisible());
    m_strParameter = functionkey::ShowValues(*key).parameter;
    ShowPasswordFlag();
    EnableStationControls(true);
    m_nStation = key->m_nStation;
    FillKeyList();
    ShowFunctionControls();
    const int action = key->GetCoilAction();
    // Actions 0 to 3 have a radio of their own; any other value selects the last one, index 4.
    m_nCoilAction = action >= 0 && action <= 3 ? action : 4;
    m_nJumpScreen = key->m_nJumpScreen;
    // An unknown format leaves the combo without a selection, and Format() then answers unsigned.
    m_fields->format->setCurrentIndex(key->GetDataFormat() >= 0 && key->GetDataFormat() <= 2 ? key->GetDataFormat()
                                                                                             : -1);
    RefreshPosition();
    LoadAddressCombos();
    m_strRegisterCount = QByteArray::number(key->m_nRegisterCount);
    // Fills the texts after LoadAddressCombos, whose own UpdateData(false) shows the page members
    // as they are then. The last call below shows the final state.
    ShowValueTexts();
    UpdateValueSpins();
    m_bNameTyped = false;
    UpdateData(false);
}

void CFunctionKeyPage::ResetAddressCombos(int width)
{
    m_address->Reset(width, TypeIds(width));
    UpdateData(false);
}

void CFunctionKeyPage::LoadAddressCombos()
{
    // The key's width picks the types on offer: 0 gives the coil type, 16 or 32 the two register
    // types.
    if (const CFunctionKeyElement* key = ElementOfPage())
        m_address->Load(TypeIds(key->m_nDataWidth));
    UpdateData(false);
}

void CFunctionKeyPage::FillKeyList()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    CZR24TextDoc& doc = Document();
    // The choice depends on the other elements of the document and on whether any alarm records
    // exist, so the list is rebuilt on every load.
    const std::vector<int> keys = functionkey::AvailableKeys(doc.GetElementList(), key, !doc.m_alarmRecords.empty());
    // Clearing and filling a combo moves its current index, so its signals are held back until the
    // rebuild is over.
    const QSignalBlocker block(m_comboKey);
    m_comboKey->clear();
    int selected = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The code travels as item data, because an item's position depends on which keys are
        // available.
        m_comboKey->addItem(res::LoadString(panelkeys::KeyTextId(keys[i])), keys[i]);
        if (keys[i] == key->GetKey())
            selected = int(i);
    }
    // A key that is no longer available is replaced by the first one that is, in the element too,
    // so that list and element agree. If there are none, nothing is selected and the element keeps
    // its key.
    if (selected < 0 && !keys.empty()) {
        selected = 0;
        key->SetKey(keys.front());
    }
    m_comboKey->setCurrentIndex(selected);
}

void CFunctionKeyPage::ShowFunctionControls()
{
    const CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const int function = key->GetFunction();
    const int radio = functionkey::RadioOfFunction(function);
    // A function without a radio leaves the present layout in place.
    if (radio < 0)
        return;
    m_nFunction = radio;
    m_fields->ShowFunction(radio);
}

void CFunctionKeyPage::ShowPasswordFlag()
{
    // The list offers the levels the project's users define, element or not.
    const std::vector<int> ids = PasswordLevelIds(Document().m_nMaxPasswordLevel);
    // With no levels defined, the combo keeps the items it had.
    if (!ids.empty()) {
        const QSignalBlocker block(m_comboLevel);
        m_comboLevel->clear();
        for (int id : ids)
            m_comboLevel->addItem(res::LoadString(id));
    }
    const CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    m_checkPassword->setChecked(key->IsPasswordProtected());
    const int level = key->m_nPasswordLevel;
    // The index is the level. A level past the end shows as the first item while the element keeps
    // its own: with three items, level 5 selects index 0.
    m_comboLevel->setCurrentIndex(level >= 0 && level < m_comboLevel->count() ? level : 0);
    m_comboLevel->setVisible(key->IsPasswordProtected());
}

// ---------------------------------------------------------------- functions

void CFunctionKeyPage::OnFunction(int radio)
{
    m_nFunction = radio;
    CFunctionKeyElement* key = ElementOfPage();
    const int function = functionkey::FunctionOfRadio(radio);
    if (!key || function < 0)
        return;
    // The address and station are reset only when the function differs, so a click on the radio
    // already chosen keeps them. The register count of a coil, and the step and limit of increment
    // and decrement, are set again in either case.
    const bool changed = key->GetFunction() != function;
    if (changed)
        SetModified();
    switch (function) {
    case CFunctionKeyElement::kJump:
        if (changed) {
            // A jump starts at station 1, in the element and on the page alike.
            key->SetStation(1);
            m_nStation = 1;
        }
        break;
    case CFunctionKeyElement::kSetCoil:
        if (changed) {
            ResetForCoil();
            if (Editor().AddressTableMode())
                key->m_strAddress = "0";
        }
        key->m_nRegisterCount = 1;
        m_strRegisterCount = "1";
        break;
    default:
        // Covers the functions that write registers. Going from one of them to another resets the
        // address as well.
        if (changed)
            ResetForRegister();
        break;
    }
    // Comes after the resets, and before ShowFunctionControls, which reads the function back from
    // the key to choose the layout.
    key->SetFunction(function);
    ShowFunctionControls();
    if (function == CFunctionKeyElement::kIncrement || function == CFunctionKeyElement::kDecrement) {
        const auto format = NumberFormat(Format());
        // Counting starts with a step of 1 and a limit that depends on direction, format and
        // width. The width is final here, as the resets above have run.
        m_strStep = "1";
        m_strLimit = functionkey::ChosenLimit(function, format, Bits());
        StoreValueTexts();
    }
    UpdateValueSpins();
    UpdateData(false);
}

void CFunctionKeyPage::ResetForCoil()
{
    CFunctionKeyElement* key = ElementOfPage();
    key->m_strType = platform::LoadStringGbk(61298);
    key->m_nDataWidth = 0;
    key->SetStation(1);
    m_nStation = 1;
    // The type and width are set first; the lookup then fills in group and name, and
    // LoadAddressCombos shows what the key now holds.
    BindToFirstGroup(0);
    LoadAddressCombos();
}

void CFunctionKeyPage::ResetForRegister()
{
    CFunctionKeyElement* key = ElementOfPage();
    // The values as shown so far, carried into the unsigned 16-bit format
    // the key now takes.
    const auto from = functionkey::FormatOf(*key);
    const functionkey::ValueTexts old = functionkey::ShowValues(*key);
    // The combo and the key change format together, because StoreValueTexts at the end reads the
    // combo.
    m_fields->format->setCurrentIndex(platform::kUnsignedNumber);
    key->SetDataFormat(platform::kUnsignedNumber);
    m_strRegisterCount = "1";
    key->m_nRegisterCount = 1;
    key->SetStation(1);
    m_nStation = 1;
    key->m_strType = platform::LoadStringGbk(61299);
    key->m_nDataWidth = 16;
    // Remains in force only if BindToFirstGroup finds no group in the address table; otherwise the
    // first group found replaces it.
    key->m_strGroup = kInternalWordGroup;
    BindToFirstGroup(16);
    LoadAddressCombos();
    const auto to = platform::kUnsignedNumber;
    // The width is 16 because the key now has one 16-bit register. The conversion starts from the
    // texts saved above, as the key's format has already changed.
    m_strParameter = platform::ConvertNumberText(old.parameter, from, to, 16);
    // Counting by 0 would never move the register, so the converted step is raised to at least 1.
    m_strStep = functionkey::AtLeastOneStep(platform::ConvertNumberText(old.step, from, to, 16), to);
    m_strLimit = platform::ConvertNumberText(old.limit, from, to, 16);
    StoreValueTexts();
}

// If the table has no group of this width, the key keeps the group it had and its name becomes
// "0". A group without a name is taken over, again with the name "0".
void CFunctionKeyPage::BindToFirstGroup(int width)
{
    CFunctionKeyElement* key = ElementOfPage();
    QByteArray group, name;
    BindToFirstElement(Document().m_addressTable, width, group, name);
    if (!group.isEmpty())
        key->m_strGroup = group;
    key->m_strElement = !group.isEmpty() && !name.isEmpty() ? name : QByteArray("0");
}

void CFunctionKeyPage::OnCoilAction(int index)
{
    m_nCoilAction = index;
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    if (key->GetCoilAction() != index)
        SetModified();
    key->SetCoilAction(index);
    // Some stations do not go with some coil actions. The function returns the station unchanged
    // when it fits; a different result is written to the key and the user is told by message.
    const int station = functionkey::StationForCoilAction(key->m_nStation, index);
    if (station != key->m_nStation) {
        platform::ShowMessage(61241, platform::MB_OK);
        key->SetStation(station);
        m_nStation = station;
        UpdateData(false);
    }
}

// ---------------------------------------------------------------- key and look

void CFunctionKeyPage::OnSelChangeKey()
{
    CFunctionKeyElement* key = ElementOfPage();
    const QVariant code = m_comboKey->currentData();
    if (!key || !code.isValid())
        return;
    // Choosing the same key again marks nothing as modified.
    if (key->GetKey() != code.toInt()) {
        key->SetKey(code.toInt());
        SetModified(); // the key is saved with the project
    }
    RefreshCanvas();
}

void CFunctionKeyPage::OnDoubleSize()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const bool on = m_checkDouble->isChecked();
    if (on) {
        DoubleSize(true);
    } else {
        // Going back halves the width and sets the normal height: 64 by 32 becomes 32 by 16. The
        // way up is left to the base class's DoubleSize.
        key->SetSize(key->m_width / 2, 16);
    }
    key->SetDoubleSize(on ? 1 : 0);
    SetModified();
    RefreshCanvas();
}

void CFunctionKeyPage::OnInverse()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    key->SetInverse(m_checkInverse->isChecked());
    SetModified();
    RefreshCanvas();
}

void CFunctionKeyPage::OnHand()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const bool on = m_checkHand->isChecked();
    key->SetHandShape(on);
    if (on) {
        // The hand doubles the width, and a key near the right edge is moved left to stay on the
        // panel: 40 wide and touching the edge, it becomes 80 wide and starts 40 further left. The
        // position stops at 0, and RefreshPosition shows the new x.
        key->SetSize(key->m_width * 2, key->m_height);
        if (key->m_x + key->m_width > kPanelWidth) {
            key->SetPos(std::max(0, kPanelWidth - key->m_width), key->m_y);
            RefreshPosition();
        }
    } else {
        // Undoes the doubling of the width; a key that was moved left stays there.
        key->SetSize(key->m_width / 2, key->m_height);
    }
    SetModified();
    RefreshCanvas();
}

// An invisible key has no hand, double size or inverse, so their boxes are cleared and disabled.
// In the element only the hand is removed here; OnInvisible does the rest. The caller must have a
// key bound.
void CFunctionKeyPage::ApplyInvisible(bool invisible, int side)
{
    CFunctionKeyElement* key = ElementOfPage();
    if (invisible) {
        if (key->IsHandShape()) {
            key->SetHandShape(false);
            key->SetSize(side, side);
        }
        m_checkHand->setChecked(false);
        m_checkDouble->setChecked(false);
        m_checkInverse->setChecked(false);
    }
    m_checkHand->setEnabled(!invisible);
    m_checkDouble->setEnabled(!invisible);
    m_checkInverse->setEnabled(!invisible);
}

void CFunctionKeyPage::OnInvisible()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const bool on = m_checkInvisible->isChecked();
    // The side is read while the key still has its double size. A double hand key first becomes 32
    // by 32, and the block below then halves its width and sets the height, giving 16 by 16.
    ApplyInvisible(on, key->IsDoubleSize() ? 32 : 16);
    if (on) {
        if (key->IsDoubleSize()) {
            key->SetSize(key->m_width / 2, 16);
            key->SetDoubleSize(0);
        }
        key->SetInverse(false);
    }
    // Making the key visible again only enables the boxes; the hand, double size and inverse it
    // had before do not come back.
    key->SetInvisible(on);
    SetModified();
    RefreshCanvas();
}

void CFunctionKeyPage::OnPassword()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const bool on = m_checkPassword->isChecked();
    key->SetPasswordProtected(on);
    // An unprotected key keeps no level, so protecting it later starts from level 0.
    if (!on)
        key->m_nPasswordLevel = 0;
    ShowPasswordFlag();
    SetModified();
}

void CFunctionKeyPage::OnSelChangeLevel()
{
    CFunctionKeyElement* key = ElementOfPage();
    const int level = m_comboLevel->currentIndex();
    // Without a selection, or with the level the key already has, nothing is written or marked.
    if (!key || level < 0 || level == key->m_nPasswordLevel)
        return;
    key->m_nPasswordLevel = level;
    SetModified();
}

void CFunctionKeyPage::ChangePositionAndRepaint(bool xAxis)
{
    OnChangePosition(xAxis);
    if (m_pElement)
        RefreshCanvas();
}

// ---------------------------------------------------------------- station and jump

bool CFunctionKeyPage::StationAllowed(int station) const
{
    // Needs a bound key. Whether a station is allowed depends on the coil flag of the key's group,
    // its function and its coil action, so the same number can be valid for one key and refused
    // for another. A refusal shows the message here; the caller has to restore the old number.
    const CFunctionKeyElement* key = ElementOfPage();
    const int coilFlag = GroupCoilFlag(Document().m_addressTable, key->m_strGroup);
    if (functionkey::IsValidStation(station, coilFlag, key->GetFunction(), key->GetCoilAction()))
        return true;
    platform::ShowMessage(61241, platform::MB_OK);
    return false;
}

void CFunctionKeyPage::OnChangeJumpScreen()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    // UpdateData(true) overwrites the member, so the old screen is kept for both refusals: a read
    // that failed and a number that is not a valid screen. The final UpdateData(false) then shows
    // the accepted or the restored number.
    const int old = m_nJumpScreen;
    if (!UpdateData(true)) {
        m_nJumpScreen = old;
    } else if (!functionkey::IsValidJumpScreen(m_nJumpScreen)) {
        platform::ShowMessage(61237, platform::MB_OK);
        m_nJumpScreen = old;
    } else {
        key->m_nJumpScreen = m_nJumpScreen;
        SetModified();
    }
    UpdateData(false);
}

// ---------------------------------------------------------------- address

void CFunctionKeyPage::OnSelChangeType()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const bool changed = m_address->OnSelChangeType();
    if (changed) {
        // Only 16-bit registers can be written in pairs. For any other width the count falls back
        // to 1.
        if (key->m_nDataWidth == 16) {
            m_fields->countSpin->SetRange(1, 2);
        } else {
            m_strRegisterCount = "1";
            key->m_nRegisterCount = 1;
        }
    }
    // Parameter and step follow the new width; the limit is defaulted only
    // when the type did change.
    ClampValues(changed);
    UpdateData(false);
}

void CFunctionKeyPage::OnSelChangeGroup()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    // Copied before the triple runs, because it writes the new group into the same field.
    const QByteArray left = key->m_strGroup;
    if (!m_address->OnSelChangeGroup())
        return;
    key->m_strAddress = "0";
    // Station 0 is not carried over from a group whose coil flag is 0; the key goes back to
    // station 1.
    if (GroupCoilFlag(Document().m_addressTable, left) == 0 && key->m_nStation == 0) {
        key->SetStation(1);
        m_nStation = 1;
    }
    // The new group may not hold a second register after the name, so the count returns to 1. The
    // limit is defaulted only if the count was different, as the old limit belonged to the other
    // count.
    const bool countChanged = key->m_nRegisterCount != 1;
    key->m_nRegisterCount = 1;
    m_strRegisterCount = "1";
    ClampValues(countChanged);
    UpdateData(false);
}

void CFunctionKeyPage::OnCloseUpElement()
{
    // Closing the list with nothing selected changes neither the address nor m_bNameTyped.
    if (!ElementOfPage() || m_fields->element->currentIndex() < 0)
        return;
    m_address->OnCloseUpElement();
    m_bNameTyped = false;
}

void CFunctionKeyPage::OnEditChangeElement(const QString& text)
{
    // Read before the call, since AddressTriple may open the list while it handles the typed text.
    // The flag is set only when this typing opened it, not when the user had it open already.
    const bool wasOpen = m_fields->element->IsDroppedDown();
    m_address->OnEditChangeElement(text);
    if (!wasOpen && m_fields->element->IsDroppedDown())
        m_bNameTyped = true;
}

// ---------------------------------------------------------------- register values

void CFunctionKeyPage::OnChangeValue(QByteArray& text, int which)
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    // The text argument is one of the page's own members, and UpdateData(true) rewrites it. The
    // copy taken here is therefore the only record of the last accepted text.
    const QByteArray old = text;
    QLineEdit* edit = which == 0 ? m_fields->parameter : which == 1 ? m_fields->limit : m_fields->step;
    // Two hurdles: the page must read as a whole, then the text must be a number in the current
    // format and width. The step has a check of its own.
    bool accepted = UpdateData(true);
    if (accepted) {
        const auto format = NumberFormat(Format());
        accepted = which == 2 ? platform::IsValidStepText(text, format, Bits())
                              : platform::IsValidNumberText(text, format, Bits());
    }
    if (!accepted) {
        text = old;
        UpdateData(false);
        // Putting the old text back can move the cursor, so it is set to the end, where typing
        // goes on.
        edit->setCursorPosition(edit->text().size());
        return;
    }
    // Stores just the edited value; the other two numbers stay as they are in the key.
    const qint32 value = platform::StoredNumber(text, NumberFormat(Format()));
    (which == 0 ? key->m_nParameter : which == 1 ? key->m_nLimit : key->m_nStep) = value;
    SetModified();
}

void CFunctionKeyPage::OnChangeRegisterCount()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const QByteArray old = m_strRegisterCount;
    if (!UpdateData(true)) {
        m_strRegisterCount = old;
        UpdateData(false);
        return;
    }
    // The leading blanks go from the text as shown too.
    m_strRegisterCount = platform::WithoutLeadingBlanks(m_strRegisterCount);
    // Depends on the width and on whether the group holds a register after the named one. A result
    // of 0 means the text is refused, and the old text returns below.
    const int count =
        functionkey::RegisterCountOf(m_strRegisterCount, key->m_nDataWidth,
                                     HasSecondRegister(Document().m_addressTable, key->m_strGroup, key->m_strElement));
    const bool changed = count != 0 && count != key->m_nRegisterCount;
    if (count != 0) {
        key->m_nRegisterCount = count;
        SetModified();
    } else {
        m_strRegisterCount = old;
    }
    // Runs after a refusal too, where it only fits and stores the texts again. The limit is
    // defaulted only when the count really changed, because the key's width is then a different
    // one.
    ClampValues(changed);
    UpdateData(false);
}

void CFunctionKeyPage::OnSelChangeFormat()
{
    CFunctionKeyElement* key = ElementOfPage();
    if (!key)
        return;
    const int to = Format();
    // The same format again converts nothing and does not mark the project.
    if (to == key->GetDataFormat()) {
        UpdateData(false);
        return;
    }
    SetModified();
    // The texts are still in the key's old format, so they are converted before SetDataFormat
    // below. StoreValueTexts can then read them in the combo's new format.
    const functionkey::ValueTexts texts =
        functionkey::ConvertFormat({m_strParameter, m_strStep, m_strLimit}, functionkey::FormatOf(*key),
                                   NumberFormat(to), Bits(), key->GetFunction());
    m_strParameter = texts.parameter;
    m_strStep = texts.step;
    m_strLimit = texts.limit;
    key->SetDataFormat(to);
    StoreValueTexts();
    UpdateValueSpins();
    UpdateData(false);
}
