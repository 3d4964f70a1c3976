/*
 * Edits a register element: address, digit format, value ranges, settable and password flags, and
 * look. A typical handler reads the controls into members, checks them, writes the element,
 * composes a new display text and shows the members again. Bits and Format derive from the
 * element's width, count, hex and signed flags, so these must be set before range texts are
 * rebuilt. Address changes go on to digit limits, ranges and text, then to ApplyPresetRegister.
 * SetElement must bind the address fields before LoadFromElement runs. The name combo's handlers
 * share m_strPending and m_bPending to hold a typed name until the list closes.
 */
#include "pages/cregisterpage.h"

#include "model/addresstable.h"
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/czr24textdoc.h"
#include "model/panelkeys.h"
#include "model/panelrecords.h"
#include "pages/namechoices.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::FromGbk;
using platform::NumberFormat;
using platform::ToGbk;

namespace {
const QList<int> kWordTypes = {61299, 61300};

// Selects one radio button of a pair, or neither.
void CheckRadio(QRadioButton* first, QRadioButton* second, int index)
{
    // An auto-exclusive button that is checked can't be unchecked by setChecked(false), so
    // exclusivity is off while both are set. An index of -1 leaves both clear, which the indent
    // pair uses when neither side is chosen.
    first->setAutoExclusive(false);
    second->setAutoExclusive(false);
    first->setChecked(index == 0);
    second->setChecked(index == 1);
    first->setAutoExclusive(true);
    second->setAutoExclusive(true);
}

// Takes off one leading minus, so "-0.00" gives "0.00"; text without one comes back as it is.
// OnSigned and OnIndent rework the digits this way and put the sign back in front where it
// belongs.
QByteArray WithoutSign(const QByteArray& text)
{
    return text.startsWith('-') ? text.mid(1) : text;
}
} // namespace

CRegisterPage::CRegisterPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    m_nStation = 0; // until an element is loaded
    setObjectName(QStringLiteral("136"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("寄存器属性"));
    auto* look = new QGroupBox(QStringLiteral("特性"), this);
    auto* lookBox = new QVBoxLayout(look);
    lookBox->addWidget(m_checkDouble = NewCheck(1033, QStringLiteral("倍角")));
    lookBox->addWidget(m_checkInverse = NewCheck(1034, QStringLiteral("反相")));
    QGroupBox* position = CreatePositionGroup();

    // Address.
    auto* reg = new QGroupBox(QStringLiteral("寄存器"), this);
    auto* regGrid = new QGridLayout(reg);
    m_editStation = NewEdit(1061);
    m_editCount = NewEdit(1070);
    m_comboType = NewCombo(1088);
    m_comboGroup = NewNameCombo(1089);
    m_comboElement = NewNameCombo(1212, true);
    m_spinStation = NewSpin(1075, m_editStation, 0, 255);
    AddAddressRows(regGrid, m_comboType, m_comboGroup, m_comboElement);
    AddLabelledRow(regGrid, 4, QStringLiteral("寄存器个数:"), m_editCount,
                   m_spinCount = NewSpin(1076, m_editCount, 1, 2));

    // Display format: digits and decimals, then the indent and the mode, one
    // choice a line.
    auto* show = new QGroupBox(QStringLiteral("显示"), this);
    auto* showGrid = new QGridLayout(show);
    m_editDigits = NewEdit(1068);
    m_editDecimals = NewEdit(1069);
    AddLabelledRow(showGrid, 0, QStringLiteral("位数:"), m_editDigits,
                   m_spinDigits = NewSpin(1073, m_editDigits, 0, 5));
    AddLabelledRow(showGrid, 1, QStringLiteral("小数位:"), m_editDecimals,
                   m_spinDecimals = NewSpin(1074, m_editDecimals, 0, 5));
    // A 32-bit decimal register takes 10 digits.
    FitEdit(m_editDigits, {QStringLiteral("10")});
    FitEdit(m_editDecimals, {QStringLiteral("10")});
    auto* indent = new QGroupBox(QStringLiteral("缩进方式"), show);
    auto* indentBox = new QVBoxLayout(indent);
    indentBox->addWidget(m_radioRight = new QRadioButton(QStringLiteral("右缩进"), indent));
    indentBox->addWidget(m_radioLeft = new QRadioButton(QStringLiteral("左缩进"), indent));
    m_radioRight->setObjectName(QStringLiteral("1196"));
    m_radioLeft->setObjectName(QStringLiteral("1197"));
    showGrid->addWidget(indent, 2, 0, 1, 3);
    auto* mode = new QGroupBox(QStringLiteral("模式"), this);
    auto* modeBox = new QVBoxLayout(mode);
    modeBox->addWidget(m_radioHex = new QRadioButton(QStringLiteral("HEX/BCD"), mode));
    modeBox->addWidget(m_radioDecimal = new QRadioButton(QStringLiteral("十进制"), mode));
    m_radioHex->setObjectName(QStringLiteral("1080"));
    m_radioDecimal->setObjectName(QStringLiteral("1079"));
    modeBox->addWidget(m_checkSigned = NewCheck(1078, QStringLiteral("有符号数")));
    // The format's groups one above the other beside the address, so that
    // the address has the room for its names.
    AddColumn(frame, {position, look});
    frame->layout()->addWidget(reg);
    AddColumn(frame, {show, mode});

    // Setting and ranges.
    auto* range = new QGroupBox(QStringLiteral("范围设定"), this);
    auto* rangeGrid = new QGridLayout(range);
    m_comboLevel = NewCombo(1207);
    m_comboValueMode = NewCombo(1221);
    m_comboValueMode->addItems({QStringLiteral("原始数据"), QStringLiteral("工程量")});
    rangeGrid->addWidget(m_checkSettable = NewCheck(1023, QStringLiteral("设定")), 0, 0);
    rangeGrid->addWidget(m_checkPassword = NewCheck(1087, QStringLiteral("加密")), 0, 1);
    rangeGrid->addWidget(m_comboLevel, 0, 2);
    rangeGrid->addWidget(m_comboValueMode, 1, 0, 1, 3);
    // The rows must stand in the order of kRawMax, kRawMin, kEngMax and kEngMin: the row number
    // becomes the index into m_ranges and the case OnChangeRange picks. text points at the page's
    // member, which ReadValues and ShowValues reach through c.text.
    const struct {
        int edit, spin;
        const char* label;
        QByteArray* text;
    } ranges[] = {{1071, 1077, "原始数据上限:", &m_strRawMax},
                  {1005, 1038, "原始数据下限:", &m_strRawMin},
                  {1167, 1168, "工程量上限:", &m_strEngMax},
                  {1001, 1169, "工程量下限:", &m_strEngMin}};
    for (int i = 0; i < 4; ++i) {
        RangeControl& c = m_ranges[i];
        c.edit = NewEdit(ranges[i].edit);
        c.spin = NewSpin(ranges[i].spin, c.edit, 0, 0);
        c.spin->SetAutoStep(false); // the page steps the text in the register's format
        // NewSpin has just sized the edit for its 0..0 range, one digit; this widens it for the
        // longest 32-bit limit, -2147483648.
        FitEdit(c.edit, NumberLimitTexts(32));
        c.text = ranges[i].text;
        AddLabelledRow(rangeGrid, 2 + i, QString::fromUtf8(ranges[i].label), c.edit, c.spin);
        connect(c.edit, &QLineEdit::textChanged, this, [this, i] {
            if (!IsShowingValues())
                OnChangeRange(i);
        });
        connect(c.spin, &platform::TextSpinButton::DeltaPos, this, [this, i](int delta) { OnSpinRange(i, delta); });
    }
    frame->layout()->addWidget(range);

    AddressTriple::Rules rules;
    rules.keepNameOnEmptyGroup = true;
    rules.nameWidths = {16, 32};
    // Must exist before ResetAddressCombos below and before the first SetElement, as both call
    // into it.
    m_address = std::make_unique<AddressTriple>(editor, m_comboType, m_comboGroup, m_comboElement, rules);

    OnEditChanged(m_editDigits, &CRegisterPage::OnChangeDigits);
    OnEditChanged(m_editDecimals, &CRegisterPage::OnChangeDecimals);
    OnEditChanged(m_editStation, &CRegisterPage::OnChangeStation);
    OnEditChanged(m_editCount, &CRegisterPage::OnChangeRegisterCount);
    // clicked and activated are sent for user actions, not for setChecked or setCurrentIndex, so
    // unlike the edits these need no IsShowingValues test.
    connect(m_radioHex, &QRadioButton::clicked, this, &CRegisterPage::OnHex);
    connect(m_radioDecimal, &QRadioButton::clicked, this, &CRegisterPage::OnDecimal);
    connect(m_checkSigned, &QCheckBox::clicked, this, &CRegisterPage::OnSigned);
    connect(m_radioRight, &QRadioButton::clicked, this, [this] { OnIndent(0); });
    connect(m_radioLeft, &QRadioButton::clicked, this, [this] { OnIndent(1); });
    connect(m_checkSettable, &QCheckBox::clicked, this, &CRegisterPage::OnSettable);
    connect(m_checkPassword, &QCheckBox::clicked, this, &CRegisterPage::OnPassword);
    connect(m_checkDouble, &QCheckBox::clicked, this, &CRegisterPage::OnDoubleSize);
    connect(m_checkInverse, &QCheckBox::clicked, this, &CRegisterPage::OnInverse);
    connect(m_comboLevel, qOverload<int>(&QComboBox::activated), this, &CRegisterPage::OnSelChangeLevel);
    connect(m_comboValueMode, qOverload<int>(&QComboBox::activated), this, &CRegisterPage::OnSelChangeValueMode);
    connect(m_comboType, qOverload<int>(&QComboBox::activated), this, &CRegisterPage::OnSelChangeType);
    connect(m_comboGroup, qOverload<int>(&QComboBox::activated), this, &CRegisterPage::OnSelChangeGroup);
    connect(m_comboElement, &platform::EventComboBox::DropDown, this, &CRegisterPage::OnDropDownElement);
    connect(m_comboElement, &platform::EventComboBox::CloseUp, this, &CRegisterPage::OnCloseUpElement);
    connect(m_comboElement, &platform::EventComboBox::SelChange, this, &CRegisterPage::OnSelChangeElement);
    connect(m_comboElement, &platform::EventComboBox::EditChange, this, &CRegisterPage::OnEditChangeElement);
    connect(m_comboElement, &platform::EventComboBox::KillFocus, this, &CRegisterPage::OnKillFocusElement);

    // Dialog initialisation.
    m_checkPassword->setEnabled(false);
    EnableRaw(false);
    EnableEng(false);
    m_comboValueMode->setCurrentIndex(0);
    m_spinY->SetRepeat(10000, 100);
    m_spinX->SetRepeat(1000, 100);
    m_comboLevel->addItem(res::LoadString(61380));
    m_comboLevel->setCurrentIndex(0);
    ShowLevelList(false);
    if (m_bFirstInit) {
        m_bFirstInit = false;
        m_nDigits = 5;
    }
    ResetAddressCombos(16);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

CRegisterElement* CRegisterPage::ElementOfPage() const
{
    return static_cast<CRegisterElement*>(m_pElement);
}

// The triple gets pointers to the element's own fields, so it must be unbound when the element
// goes; the empty AddressFields does that. Clearing m_bPending keeps a name typed for the previous
// element from being applied to this one.
void CRegisterPage::SetElement(CPanelElement* element)
{
    auto* reg = dynamic_cast<CRegisterElement*>(element);
    m_pElement = reg;
    m_address->Bind(reg ? AddressFields{&reg->m_strType, &reg->m_strGroup, &reg->m_strElement, &reg->m_nDataWidth}
                        : AddressFields{});
    m_bPending = false;
}

// ---- Values -----------------------------------------------------------------

bool CRegisterPage::ReadValues()
{
    // Stops at the first bad number, leaving those before it already overwritten and the mode,
    // indent and range texts unread. Handlers that must undo therefore save the old value first.
    if (!CPropertyDlg::ReadValues() || !ReadInt(m_editDigits, m_nDigits) || !ReadInt(m_editStation, m_nStation) ||
        !ReadInt(m_editDecimals, m_nDecimals) || !ReadInt(m_editCount, m_nRegisterCount))
        return false;
    m_nDisplayMode = m_radioHex->isChecked() ? 0 : 1;
    m_nIndent = m_radioRight->isChecked() ? 0 : m_radioLeft->isChecked() ? 1 : -1;
    for (RangeControl& c : m_ranges)
        *c.text = ToGbk(c.edit->text());
    return true;
}

void CRegisterPage::ShowValues()
{
    CPropertyDlg::ShowValues();
    ShowInt(m_editDigits, m_nDigits);
    ShowInt(m_editStation, m_nStation);
    ShowInt(m_editDecimals, m_nDecimals);
    ShowInt(m_editCount, m_nRegisterCount);
    CheckRadio(m_radioHex, m_radioDecimal, m_nDisplayMode);
    CheckRadio(m_radioRight, m_radioLeft, m_nIndent);
    for (RangeControl& c : m_ranges)
        if (c.edit->text() != FromGbk(*c.text))
            c.edit->setText(FromGbk(*c.text));
}

// Takes the register count as well as the data width, so one register and a pair of 16-bit
// registers can differ. Without an element 16 is assumed, matching the combos' first fill.
int CRegisterPage::Bits() const
{
    const CRegisterElement* e = ElementOfPage();
    return e ? platform::NumberBits(e->m_nDataWidth, e->m_nRegisterCount) : 16;
}

// Reads the element's flags, not the radio buttons. During OnHex, OnDecimal and OnSigned the
// result therefore changes at the SetHex or SetSigned call, and range texts must be built after
// it.
NumberFormat CRegisterPage::Format() const
{
    const CRegisterElement* e = ElementOfPage();
    return e ? RegisterFormat(e->IsHex(), e->IsSigned()) : platform::kUnsignedNumber;
}

// Needs an element: unlike the Show methods, Ranges and SetRanges don't test for one.
RegisterRanges CRegisterPage::Ranges() const
{
    const CRegisterElement* e = ElementOfPage();
    return {e->m_nRawUpper, e->m_nRawLower, e->m_nEngUpper, e->m_nEngLower};
}

void CRegisterPage::SetRanges(const RegisterRanges& r)
{
    CRegisterElement* e = ElementOfPage();
    e->m_nRawUpper = r.rawUpper;
    e->m_nRawLower = r.rawLower;
    e->m_nEngUpper = r.engUpper;
    e->m_nEngLower = r.engLower;
}

// The mask names the limits to be rewritten, often as a normalising function returned it; 0 leaves
// the texts alone. Only the member strings change here, and UpdateData(false) puts them into the
// edits.
void CRegisterPage::ShowRanges(int mask)
{
    if (mask & kRawUpperBit)
        ShowRawMax();
    if (mask & kRawLowerBit)
        ShowRawMin();
    if (mask & kEngUpperBit)
        ShowEngMax();
    if (mask & kEngLowerBit)
        ShowEngMin();
}

void CRegisterPage::ShowRawMax()
{
    if (CRegisterElement* e = ElementOfPage())
        m_strRawMax = RangeText(e->m_nRawUpper, Format(), Bits());
}

void CRegisterPage::ShowRawMin()
{
    if (CRegisterElement* e = ElementOfPage())
        m_strRawMin = RangeText(e->m_nRawLower, Format(), Bits());
}

void CRegisterPage::ShowEngMax()
{
    if (CRegisterElement* e = ElementOfPage())
        m_strEngMax = RangeText(e->m_nEngUpper, Format(), Bits());
}

void CRegisterPage::ShowEngMin()
{
    if (CRegisterElement* e = ElementOfPage())
        m_strEngMin = RangeText(e->m_nEngLower, Format(), Bits());
}

const ElementGroup* CRegisterPage::ElementGroupOf() const
{
    const CRegisterElement* e = ElementOfPage();
    if (!e)
        return nullptr;
    return FindGroup(Document().m_addressTable, e->m_strGroup);
}

// Both spins share the range because decimals can reach the digit maximum. It bounds the spins;
// typed values are checked by the handlers.
void CRegisterPage::SetDigitSpins(int lo, int hi)
{
    m_spinDigits->SetRange(lo, hi);
    m_spinDecimals->SetRange(lo, hi);
}

void CRegisterPage::EnableRaw(bool on)
{
    for (int i : {kRawMax, kRawMin}) {
        m_ranges[i].edit->setEnabled(on);
        m_ranges[i].spin->setEnabled(on);
    }
}

void CRegisterPage::EnableEng(bool on)
{
    for (int i : {kEngMax, kEngMin}) {
        m_ranges[i].edit->setEnabled(on);
        m_ranges[i].spin->setEnabled(on);
    }
}

void CRegisterPage::ShowLevelList(bool on)
{
    // The level list is offered while the register is password protected.
    m_comboLevel->setEnabled(on);
    m_comboLevel->setVisible(on);
    if (!on)
        m_comboLevel->setCurrentIndex(m_comboLevel->count() ? 0 : -1);
}

void CRegisterPage::SetDisplayText(const QByteArray& text)
{
    // Needs an element whose double-size flag is current, since the size follows from the
    // character count and that flag. X and Y stay put, so a wider text calls for ClampX or
    // ClampIntoPanel afterwards.
    CRegisterElement* e = ElementOfPage();
    const QSize size = RegisterTextSize(int(text.size()), e->IsDoubleSize());
    e->SetSize(size.width(), size.height());
    e->SetText(text);
}

void CRegisterPage::ClampX(bool read)
{
    // With read set, X comes from the edit, so pending members must have been shown first or the
    // read replaces them. OnDecimal passes false because m_nDigits is newer than its edit. At X
    // 180 and width 40 the room is 12, so X becomes 152.
    CRegisterElement* e = ElementOfPage();
    if (read)
        UpdateData(true);
    if (kPanelWidth - m_nX < e->m_width) {
        // Never left of the panel, however wide the text.
        m_nX = std::max(0, kPanelWidth - e->m_width);
        e->SetPos(m_nX, e->m_y);
        m_nY = e->m_y;
    }
    UpdateData(false);
}

// ---- Loading ----------------------------------------------------------------

void CRegisterPage::LoadFromElement()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    // A reopened 16-bit register holds its values zero-extended: read them
    // as the session keeps them (a signed -100 stays -100).
    RegisterRanges r = Ranges();
    CanonicalRanges(r, Format(), Bits());
    SetRanges(r);

    // Filled before LoadAddressCombos and RefreshPosition, since both call UpdateData(false) and
    // would show the previous element's numbers.
    m_nDigits = e->m_nDigits;
    m_nDecimals = e->m_nDecimals;
    m_nStation = e->m_nStation;
    m_nRegisterCount = e->m_nRegisterCount;
    LoadAddressCombos();
    m_checkInverse->setChecked(e->IsInverse());
    RefreshPosition();
    ShowDisplayMode();
    ShowSettableFlags();
    ShowRawMax();
    ShowRawMin();
    m_checkDouble->setChecked(e->IsDoubleSize() != 0);
    m_strAddress = e->m_strAddress;
    ShowEngMax();
    ShowEngMin();
    m_nIndent = e->GetIndent();
    // Must follow ShowSettableFlags, which enables the raw limits for a settable register only;
    // this enables them for scaling too.
    ShowValueMode();
    ShowPasswordLevel();
    m_spinCount->SetRange(1, e->m_nDataWidth == 32 ? 1 : 2);
    UpdateData(false);
}

void CRegisterPage::ResetAddressCombos(int width)
{
    m_address->Reset(width, kWordTypes);
}

void CRegisterPage::LoadAddressCombos()
{
    m_address->Load(kWordTypes);
    if (CRegisterElement* e = ElementOfPage())
        SetDigitSpins(0, DigitMaximum(e->IsHex(), Bits()));
    UpdateData(false);
}

void CRegisterPage::ShowDisplayMode()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const bool hex = e->IsHex();
    // A hex register shows as unsigned without editable decimals, even when its signed flag is
    // set. The radio buttons follow at the next ShowValues, through m_nDisplayMode.
    m_checkSigned->setChecked(!hex && e->IsSigned());
    m_checkSigned->setEnabled(!hex);
    m_editDecimals->setEnabled(!hex);
    m_spinDecimals->setEnabled(!hex);
    m_nDisplayMode = hex ? 0 : 1;
}

void CRegisterPage::ShowSettableFlags()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const bool settable = e->IsSettable();
    m_checkSettable->setChecked(settable);
    EnableRaw(settable);
    m_checkPassword->setEnabled(settable);
    m_checkPassword->setChecked(e->IsPasswordProtected());
    ShowLevelList(settable && e->IsPasswordProtected());
}

void CRegisterPage::ShowPasswordLevel()
{
    // The list offers the levels the project's users define, element or not.
    const std::vector<int> ids = PasswordLevelIds(Document().m_nMaxPasswordLevel);
    // An empty id list leaves the entries as they were. Refilling loses the selection, so the
    // element's level is chosen again; a level outside the list, such as 5 among 4 entries,
    // selects nothing.
    if (!ids.empty()) {
        m_comboLevel->clear();
        for (int id : ids)
            m_comboLevel->addItem(res::LoadString(id));
    }
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    m_comboLevel->setCurrentIndex(e->m_nUserLevel >= 0 && e->m_nUserLevel < m_comboLevel->count() ? e->m_nUserLevel
                                                                                                  : -1);
}

void CRegisterPage::ShowValueMode()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const bool scaling = e->IsScaling();
    m_comboValueMode->setCurrentIndex(scaling ? 1 : 0);
    EnableRaw(scaling || e->IsSettable());
    EnableEng(scaling);
}

// ---- Display format ---------------------------------------------------------

void CRegisterPage::OnChangeDigits()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nDigits;
    if (!UpdateData(true)) {
        m_nDigits = old;
        UpdateData(false);
        return;
    }
    const int max = DigitMaximum(e->IsHex(), Bits());
    // Outside 1..max the old count returns. A decimal register stops there; a hex one goes on and
    // composes its text again with the old count, without being marked modified.
    if (m_nDigits < 1 || m_nDigits > max) {
        m_nDigits = old;
        if (!e->IsHex()) {
            UpdateData(false);
            return;
        }
    } else {
        e->m_nDigits = m_nDigits;
        SetModified();
    }
    // Decimals can't outnumber digits: cutting 5 digits to 3 turns 4 decimals into 3.
    if (m_nDecimals > m_nDigits)
        m_nDecimals = m_nDigits;
    SetDisplayText(ComposeRegisterText(m_nDigits, m_nDecimals, IndentOffset(m_nIndent, max, m_nDigits),
                                       m_checkSigned->isChecked()));
    e->m_nDigits = m_nDigits;
    e->m_nDecimals = m_nDecimals;
    // Must precede ClampX(true), which reads the edits again and would otherwise bring back the
    // decimals just cut.
    UpdateData(false);
    ClampX(true);
    RefreshCanvas();
}

void CRegisterPage::OnChangeDecimals()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nDecimals;
    const int oldDigits = m_nDigits;
    const int max = DigitMaximum(e->IsHex(), Bits());
    // Decimals are allowed up to the digit maximum, not the present digit count; the digits grow
    // further down. Both members are restored, as the read replaces both.
    if (!UpdateData(true) || m_nDecimals < 0 || m_nDecimals > max) {
        m_nDecimals = old;
        m_nDigits = oldDigits;
        UpdateData(false);
        return;
    }
    e->m_nDecimals = m_nDecimals;
    SetModified();
    int offset = IndentOffset(m_nIndent, max, m_nDigits);
    // Decimals above the digits raise the digits: 3 digits with 4 decimals become 4 digits. The
    // offset is worked out from the old count, so with indent 1 and max 5 it is 5 - 3 - 1 = 1, the
    // place left beside 4 digits.
    if (m_nDecimals > m_nDigits) {
        if (m_nIndent == 1)
            offset = max - m_nDigits - 1;
        m_nDigits = m_nDecimals;
    }
    SetDisplayText(ComposeRegisterText(m_nDigits, m_nDecimals, offset, m_checkSigned->isChecked()));
    e->m_nDigits = m_nDigits;
    e->m_nDecimals = m_nDecimals;
    UpdateData(false);
    ClampX(true);
    RefreshCanvas();
}

void CRegisterPage::OnHex()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    m_checkSigned->setChecked(false);
    if (!e->IsHex())
        SetModified();
    m_checkSigned->setEnabled(false);
    m_editDecimals->setEnabled(false);
    m_spinDecimals->setEnabled(false);
    e->m_nDecimals = 0;
    UpdateData(true);
    // Set after the read, which takes the old number from the decimals edit.
    m_nDecimals = 0;
    m_nDisplayMode = 0;
    const int bits = Bits();
    const int max = DigitMaximum(true, bits);
    SetDigitSpins(0, max);
    // A 32-bit value takes up to 10 decimal digits but 8 in hex, so the count may have to shrink.
    e->m_nDigits = std::min(e->m_nDigits, max);
    m_nDigits = e->m_nDigits;
    SetDisplayText(ComposeRegisterText(e->m_nDigits, 0, IndentOffset(e->GetIndent(), max, e->m_nDigits), false));
    RefreshCanvas();
    // Order matters: the limits are converted while the signed flag still tells how they were
    // meant, then the flags change, and ShowRanges comes last because Format reads those flags.
    RegisterRanges r = Ranges();
    if (e->IsSigned())
        NormalizeRangesSignedToHex(r, bits);
    SetRanges(r);
    e->SetSigned(false);
    e->SetHex(true);
    ShowRanges(kAllRangeBits);
    UpdateData(false);
}

void CRegisterPage::OnDecimal()
{
    CRegisterElement* e = ElementOfPage();
    UpdateData(true);
    if (!e || !e->IsHex()) {
        m_nDisplayMode = e && e->IsHex() ? 0 : 1;
        return;
    }
    SetModified();
    m_checkSigned->setEnabled(true);
    m_editDigits->setEnabled(true);
    m_editDecimals->setEnabled(true);
    m_spinDecimals->setEnabled(true);
    const int bits = Bits();
    const int max = DigitMaximum(false, bits);
    // A register that used its whole hex width gets the whole decimal width, 8 digits becoming 10
    // at 32 bits; a smaller count is kept. DigitMaximum is asked for each mode explicitly, as the
    // element still says hex.
    if (e->m_nDigits == DigitMaximum(true, bits))
        e->m_nDigits = max;
    SetDigitSpins(0, max);
    m_nDigits = e->m_nDigits;
    SetDisplayText(ComposeRegisterText(e->m_nDigits, e->m_nDecimals, IndentOffset(e->GetIndent(), max, e->m_nDigits),
                                       m_checkSigned->isChecked()));
    ClampX(false);
    e->SetHex(false);
    m_nDisplayMode = 1;
    ShowRanges(kAllRangeBits);
    UpdateData(false);
    RefreshCanvas();
}

void CRegisterPage::OnSigned()
{
    CRegisterElement* e = ElementOfPage();
    UpdateData(true);
    const bool on = m_checkSigned->isChecked();
    if (!e)
        return;
    const QByteArray body = WithoutSign(e->GetText());
    const int d = m_nDigits, p = m_nDecimals;
    // Counts the digits, a sign, a point when there are decimals, and a leading zero when every
    // digit is a decimal. Signed with d = 5 and p = 2 gives 7 characters; with d = 3 and p = 3 it
    // gives 6, as in -0.000.
    const int characters = d + (on ? 1 : 0) + (p > 0 ? 1 : 0) + (p > 0 && p == d ? 1 : 0);
    const QSize size = RegisterTextSize(characters, e->IsDoubleSize());
    e->SetSize(size.width(), size.height());
    RegisterRanges r = Ranges();
    // The limits are fitted to the new signedness first; the flag follows, and ShowRanges then
    // rewrites just the limits that the mask names.
    const int mask = on ? NormalizeRangesSignedOn(r, Bits()) : NormalizeRangesSignedOff(r, Bits());
    SetRanges(r);
    e->SetSigned(on);
    ShowRanges(mask);
    UpdateData(false);
    ClampX(false);
    SetModified();
    e->m_nDigits = d;
    e->m_nDecimals = p;
    e->SetText(on ? QByteArray("-") + body : body);
    RefreshCanvas();
}

void CRegisterPage::OnIndent(int indent)
{
    m_nIndent = indent;
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    // shift is the number of unused places, 2 for 3 digits where 5 are possible. The minus is
    // taken off and put back so that it stays the first character. Clicking the present indent
    // again changes no text and marks nothing.
    if (e->GetIndent() != indent) {
        const int shift = DigitMaximum(e->IsHex(), Bits()) - e->m_nDigits;
        QByteArray text = ReindentRegisterText(WithoutSign(e->GetText()), shift, indent == 1);
        if (e->IsSigned())
            text.prepend('-');
        e->SetText(text);
        SetModified();
        RefreshCanvas();
    }
    e->SetIndent(indent);
}

// ---- Settable, password, station, look ----------------------------------------

void CRegisterPage::OnSettable()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    if (m_checkSettable->isChecked()) {
        // A document that holds a function key for kSet refuses a settable register. The test runs
        // before the element is touched, so unticking the box is the whole undo; setChecked sends
        // no clicked and doesn't come back here.
        for (const ElementRef& ref : Document().m_elements) {
            const auto* key =
                ref.type == kFunctionKey ? dynamic_cast<const CFunctionKeyElement*>(ref.element.get()) : nullptr;
            if (key && key->GetKey() == panelkeys::kSet) {
                platform::ShowMessage(61301, platform::MB_OK);
                m_checkSettable->setChecked(false);
                return;
            }
        }
        m_checkPassword->setEnabled(true);
        EnableRaw(true);
        e->SetSettable(true);
        SetModified();
        return;
    }
    // Password, level and range clamping depend on being settable and are cleared with it. The raw
    // limits stay editable when the register is scaled.
    m_checkPassword->setChecked(false);
    e->SetPasswordProtected(false);
    EnableRaw(e->IsScaling());
    m_checkPassword->setEnabled(false);
    ShowLevelList(false);
    e->m_nUserLevel = 0;
    e->SetSettable(false);
    e->SetClampToRange(false);
    // Station 0 is accepted for settable registers alone, see StationAllowed, so it moves to 1.
    if (e->m_nStation == 0) {
        e->SetStation(1);
        m_nStation = 1;
        UpdateData(false);
    }
    SetModified();
}

void CRegisterPage::OnPassword()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const bool on = m_checkPassword->isChecked();
    // Switching off resets the list but keeps m_nUserLevel in the element, so ticking the box
    // again brings the same level back.
    e->SetPasswordProtected(on);
    ShowLevelList(on);
    if (on)
        ShowPasswordLevel();
    SetModified();
}

void CRegisterPage::OnSelChangeLevel()
{
    CRegisterElement* e = ElementOfPage();
    if (!e || m_comboLevel->currentIndex() < 0)
        return;
    e->m_nUserLevel = m_comboLevel->currentIndex();
    SetModified();
}

bool CRegisterPage::StationAllowed(int station) const
{
    // A settable register may also take station 0.
    if (station >= (ElementOfPage()->IsSettable() ? 0 : 1) && station <= 255)
        return true;
    platform::ShowMessage(61241, platform::MB_OK);
    return false;
}

void CRegisterPage::OnDoubleSize()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const bool on = m_checkDouble->isChecked();
    // DoubleSize scales the size the element has now, and SetDisplayText later computes sizes from
    // the flag, so the two must change together.
    DoubleSize(on);
    e->SetDoubleSize(on ? 1 : 0);
    RefreshCanvas();
    SetModified();
}

void CRegisterPage::OnInverse()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    e->SetInverse(m_checkInverse->isChecked());
    SetModified();
    RefreshCanvas();
}

// ---- Ranges -----------------------------------------------------------------

void CRegisterPage::OnSelChangeValueMode()
{
    CRegisterElement* e = ElementOfPage();
    const int index = m_comboValueMode->currentIndex();
    if (index < 0)
        return;
    // The enabling runs without an element too, so the controls follow the combo; the element's
    // flag is written after the check. Index 1 opens both pairs of limits, index 0 keeps the raw
    // pair open for a settable register.
    EnableEng(index == 1);
    EnableRaw(index == 1 || (e && e->IsSettable()));
    if (!e)
        return;
    e->SetScaling(index == 1);
    SetModified();
}

void CRegisterPage::OnChangeRange(int index)
{
    RangeControl& c = m_ranges[index];
    const QByteArray old = *c.text;
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    // Puts the text back and the caret at its end, since setText doesn't keep the place where the
    // user was typing.
    auto restore = [&] {
        *c.text = old;
        UpdateData(false);
        c.edit->setCursorPosition(int(c.edit->text().size()));
    };
    if (!UpdateData(true)) {
        restore();
        return;
    }
    SetModified();
    if (!CheckRangeText(*c.text, Format(), Bits())) {
        restore();
        return;
    }
    // The result is a signed 32-bit number, so an unsigned 4294967295 is held as the bit pattern
    // of -1; Format decides how it reads later.
    const qint32 value = RangeTextValue(*c.text, Format());
    switch (index) {
    case kRawMax:
        e->m_nRawUpper = value;
        break;
    case kRawMin:
        e->m_nRawLower = value;
        break;
    case kEngMax:
        e->m_nEngUpper = value;
        break;
    default:
        e->m_nEngLower = value;
        break;
    }
}

void CRegisterPage::OnSpinRange(int index, int delta)
{
    RangeControl& c = m_ranges[index];
    const QByteArray text = ToGbk(c.edit->text());
    const QByteArray next = platform::StepNumberText(text, Format(), Bits(), delta > 0 ? 1 : -1);
    if (next != text) {
        *c.text = next;
        // Shown without running the change handling, which follows once.
        UpdateData(false);
    }
    OnChangeRange(index);
}

// ---- Address ----------------------------------------------------------------

void CRegisterPage::OnChangeRegisterCount()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nRegisterCount;
    const int oldElementCount = e->m_nRegisterCount;
    // An unreadable edit leaves the old count and the handler goes on, so digits, text and
    // position are still brought up to date.
    if (!UpdateData(true))
        m_nRegisterCount = old;
    else
        SetModified();
    if (e->m_nDataWidth == 16) {
        if (m_nRegisterCount == 2) {
            const ElementGroup* group = ElementGroupOf();
            const int address = AddressOfElement(Document().m_addressTable, e->m_strGroup, e->m_strElement);
            // A pair needs a second register for this address in the group; failing that the count
            // falls back. The combo then lists pairs, which can be fewer than the names, so an
            // index past their end selects nothing.
            if (group && address >= 0 && HasSecondRegister(*group, address, true)) {
                m_comboElement->clear();
                m_comboElement->addItems(RegisterPairTexts(*group));
                const int index = IndexOfElement(group->elements, e->m_strElement);
                m_comboElement->setCurrentIndex(index < m_comboElement->count() ? index : -1);
            } else {
                m_nRegisterCount = old;
            }
        } else if (m_nRegisterCount != 1) {
            m_nRegisterCount = old;
        }
        if (m_nRegisterCount == 1 || m_nRegisterCount == 2) {
            if (m_nRegisterCount == 1 && oldElementCount == 2)
                m_comboElement->SetOnly(FromGbk(e->m_strElement));
            e->m_nRegisterCount = m_nRegisterCount;
        }
        // A pair widens the ranges only when it is new; narrowing to one
        // register always holds them to 16 bits.
        RegisterRanges r = Ranges();
        int mask = 0;
        if (e->m_nRegisterCount == 1)
            mask = NormalizeRangesForCount(r, Format(), 1);
        else if (oldElementCount == 1)
            mask = NormalizeRangesForCount(r, Format(), 2);
        SetRanges(r);
        ShowRanges(mask);
    } else {
        e->m_nRegisterCount = 1;
        m_nRegisterCount = 1;
    }
    const int bits = Bits();
    // Changes the element's digits and decimals in place for the new bit count; the members are
    // copied from it before ClampIntoPanel, whose RefreshPosition shows them.
    FitDigitsToBits(e->m_nDigits, e->m_nDecimals, e->IsHex(), bits);
    const int max = DigitMaximum(e->IsHex(), bits);
    SetDigitSpins(0, max);
    m_nDigits = e->m_nDigits;
    m_nDecimals = e->m_nDecimals;
    SetDisplayText(ComposeRegisterText(e->m_nDigits, e->m_nDecimals, IndentOffset(e->GetIndent(), max, e->m_nDigits),
                                       e->IsSigned()));
    ClampIntoPanel();
    UpdateData(false);
    RefreshCanvas();
}

void CRegisterPage::OnSelChangeType()
{
    CRegisterElement* e = ElementOfPage();
    if (!e || m_comboType->currentIndex() < 0)
        return;
    const QByteArray text = ToGbk(m_comboType->SelectedText());
    const int width = AddressTriple::WidthOfType(text);
    if (width != 16 && width != 32)
        return;
    if (text != e->m_strType) {
        // Worked out from the chosen width, as the element still has the old one; a 32-bit type
        // counts as one register.
        const int bits = platform::NumberBits(width, width == 32 ? 1 : e->m_nRegisterCount);
        FitDigitsToBits(e->m_nDigits, e->m_nDecimals, e->IsHex(), bits);
        const int max = DigitMaximum(e->IsHex(), bits);
        SetDigitSpins(1, max);
        m_nDigits = e->m_nDigits;
        m_nDecimals = e->m_nDecimals;
        SetDisplayText(ComposeRegisterText(e->m_nDigits, e->m_nDecimals,
                                           IndentOffset(e->GetIndent(), max, e->m_nDigits), e->IsSigned()));
        ClampIntoPanel();
        RefreshCanvas();
        SetModified();
        // Taken before the triple writes the new type and width into the element, after which Bits
        // would give the new size.
        const int oldBits = Bits();
        m_address->OnSelChangeType(); // type text, width, first group and its first name
        if (width == 32) {
            e->m_nRegisterCount = 1;
            m_nRegisterCount = 1;
            m_spinCount->SetRange(1, 1);
            UpdateData(false);
            // The texts as shown become the 32-bit values.
            const NumberFormat format = Format();
            // Going from 16 to 32 bits, the texts on show are parsed again, so a limit of -100 or
            // 65535 keeps its reading. From a pair the limits are 32-bit already.
            if (oldBits == 16) {
                e->m_nRawUpper = RangeTextValue(m_strRawMax, format);
                e->m_nRawLower = RangeTextValue(m_strRawMin, format);
                e->m_nEngUpper = RangeTextValue(m_strEngMax, format);
                e->m_nEngLower = RangeTextValue(m_strEngMin, format);
            }
        } else {
            m_spinCount->SetRange(1, 2);
        }
    }
    if (e->m_nRegisterCount == 1) {
        RegisterRanges r = Ranges();
        const int mask = NormalizeRangesForWidth(r, Format(), e->m_nDataWidth);
        SetRanges(r);
        ShowRanges(mask);
    }
    UpdateData(false);
    // Last, since a new type also brings a new group and name, whose address may have a preset.
    ApplyPresetRegister();
    RefreshCanvas();
}

void CRegisterPage::OnSelChangeGroup()
{
    CRegisterElement* e = ElementOfPage();
    if (!e || m_comboGroup->currentIndex() < 0)
        return;
    const QByteArray group = ToGbk(m_comboGroup->SelectedText());
    if (group != e->m_strGroup) {
        const AddressTable& table = Document().m_addressTable;
        const int index = GroupIndexOf(table, group);
        // The new group's first name is taken; an unknown or empty group keeps the former name.
        if (index >= 0 && !table[size_t(index)].elements.empty())
            e->m_strElement = table[size_t(index)].elements.front().name;
        m_comboElement->SetOnly(FromGbk(e->m_strElement));
        e->m_strAddress = "0";
        m_strAddress = "0";
        const int oldCount = e->m_nRegisterCount;
        // The new name may have no second register, so the pair is given up. UpdateData(false)
        // must show the 1 before OnChangeRegisterCount, which reads the edit and would find the
        // old 2.
        e->m_nRegisterCount = 1;
        m_nRegisterCount = 1;
        UpdateData(false);
        if (oldCount != 1) {
            RegisterRanges r = Ranges();
            const int mask = NormalizeRangesForCount(r, Format(), 1);
            SetRanges(r);
            ShowRanges(mask);
        }
        OnChangeRegisterCount();
        SetModified();
    }
    e->m_strGroup = group;
    ApplyPresetRegister();
}

bool CRegisterPage::TakeName(const ElementGroup& group, int index, bool orNextButOne)
{
    // index must be valid in group. Under a pair, a name without a second register is refused: the
    // box returns to the present name, and false lets the caller skip the preset. Pair texts can
    // run out before the names do, and then the bare name is shown.
    CRegisterElement* e = ElementOfPage();
    const AddressElement& found = group.elements[size_t(index)];
    if (e->m_nRegisterCount == 2) {
        if (!HasSecondRegister(group, found.address, orNextButOne)) {
            m_comboElement->SetOnly(FromGbk(e->m_strElement));
            return false;
        }
        e->m_strElement = found.name;
        const QStringList pairs = RegisterPairTexts(group);
        m_comboElement->SetOnly(index < pairs.size() ? pairs[index] : FromGbk(found.name));
    } else {
        e->m_strElement = found.name;
        m_comboElement->SetOnly(FromGbk(found.name));
    }
    SetModified();
    return true;
}

void CRegisterPage::OnDropDownElement()
{
    CRegisterElement* e = ElementOfPage();
    const ElementGroup* group = ElementGroupOf();
    if (!e)
        return;
    if (m_nRegisterCount != 1 && m_nRegisterCount != 2)
        return;
    // clear also empties the edit field, so the typed text is kept and put back when no entry
    // matches the element's name.
    const QString typed = m_comboElement->currentText();
    m_comboElement->clear();
    if (group) {
        if (m_nRegisterCount == 2)
            m_comboElement->addItems(RegisterPairTexts(*group));
        else
            m_comboElement->addItems(NamesOf(group->elements));
    }
    const int index = group ? IndexOfElement(group->elements, e->m_strElement) : -1;
    m_comboElement->setCurrentIndex(index < m_comboElement->count() ? index : -1);
    if (m_comboElement->currentIndex() < 0)
        m_comboElement->setEditText(typed);
}

void CRegisterPage::OnCloseUpElement()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const ElementGroup* group = ElementGroupOf();
    // After typing, the typed name is looked up; a pick with the mouse
    // closes the list with the picked entry selected and is taken likewise.
    QByteArray name = m_strPending;
    if (!m_bPending) {
        const int picked = m_comboElement->currentIndex();
        if (picked < 0)
            return;
        // A pair entry's text isn't a single name, so its position is used to find the first
        // register's name.
        name = e->m_nRegisterCount == 2 && group && picked < int(group->elements.size())
                   ? group->elements[size_t(picked)].name
                   : ToGbk(m_comboElement->SelectedText());
    }
    m_bPending = false;
    const int index = group ? IndexOfElement(group->elements, name) : -1;
    if (index >= 0)
        TakeName(*group, index, false);
    else
        m_comboElement->setEditText(FromGbk(e->m_strElement));
    ApplyPresetRegister();
}

void CRegisterPage::OnKillFocusElement()
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    // The box shows the element's name, or under a pair the pair's text
    // where the name starts one.
    const ElementGroup* group = ElementGroupOf();
    const int index = group ? IndexOfElement(group->elements, e->m_strElement) : -1;
    const QStringList pairs = e->m_nRegisterCount == 2 && group ? RegisterPairTexts(*group) : QStringList();
    // The pair text is left alone when it already matches; any other content, such as a half-typed
    // name, gives way to the element's name.
    if (index < 0 || index >= pairs.size() || m_comboElement->currentText() != pairs[index])
        m_comboElement->ShowKept(FromGbk(e->m_strElement));
}

// An open list just records the choice in m_strPending, since the user may still move on; with the
// list closed a valid name is taken at once.
void CRegisterPage::OnSelChangeElement(bool listOpen)
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    const ElementGroup* group = ElementGroupOf();
    const int chosen = m_comboElement->currentIndex();
    // No entry is selected: the typed name is tried first, then the element's present name, which
    // TakeName shows again.
    if (chosen < 0) {
        const int index = group ? IndexOfElement(group->elements, m_strPending) : -1;
        const int shown = group ? IndexOfElement(group->elements, e->m_strElement) : -1;
        if (index >= 0) {
            if (TakeName(*group, index, false))
                ApplyPresetRegister();
        } else if (shown >= 0) {
            TakeName(*group, shown, true);
            ApplyPresetRegister();
        }
    } else if (listOpen) {
        // Under a pair list the entry stands for the pair's first element.
        if (e->m_nRegisterCount == 2 && group && chosen < int(group->elements.size()))
            m_strPending = group->elements[size_t(chosen)].name;
        else
            m_strPending = ToGbk(m_comboElement->SelectedText());
    } else if (e->m_nRegisterCount == 2) {
        if (group && chosen < int(group->elements.size()) && TakeName(*group, chosen, true))
            ApplyPresetRegister();
    } else {
        const int index = group ? IndexOfElement(group->elements, ToGbk(m_comboElement->SelectedText())) : -1;
        if (index >= 0)
            TakeName(*group, index, false);
        ApplyPresetRegister();
    }
    SetModified();
}

void CRegisterPage::OnEditChangeElement(const QString& text)
{
    CRegisterElement* e = ElementOfPage();
    if (!e)
        return;
    // Stored even when it matches nothing, so the close-up and selection handlers can look it up
    // later.
    m_strPending = ToGbk(text);
    const ElementGroup* group = ElementGroupOf();
    const int index = group ? IndexOfElement(group->elements, m_strPending) : -1;
    if (index < 0)
        return;
    const AddressElement& found = group->elements[size_t(index)];
    // A matching name goes into the element while it is still being typed; under a pair it needs a
    // second register.
    if (e->m_nRegisterCount != 2 || HasSecondRegister(*group, found.address, false)) {
        if (e->m_strElement != found.name)
            SetModified();
        e->m_strElement = found.name;
    }
    QLineEdit* edit = m_comboElement->lineEdit();
    // Opening the list and selecting an entry replace the field's text, so the typed text and
    // caret are put back below.
    const int caret = edit ? edit->cursorPosition() : 0;
    if (!m_comboElement->IsDroppedDown()) {
        // Set before the popup, so that closing the list takes the typed name instead of the
        // selected entry.
        m_bPending = true;
        m_comboElement->showPopup(); // the drop-down handling lists the group
    }
    m_comboElement->setCurrentIndex(index < m_comboElement->count() ? index : -1);
    if (edit) {
        edit->setText(text);
        edit->setCursorPosition(caret);
    }
}

// ---- Presets ----------------------------------------------------------------

void CRegisterPage::ApplyPresetRegister()
{
    // Hex registers take no preset and skip the redraw below; a decimal one gets its text composed
    // again even when no preset matches.
    CRegisterElement* e = ElementOfPage();
    if (!e || e->IsHex())
        return;
    const CZR24TextDoc& doc = Document();
    const int address = AddressOfElement(doc.m_addressTable, e->m_strGroup, e->m_strElement);
    const ElementGroup* group = ElementGroupOf();
    const bool pair = group && address >= 0 && HasSecondRegister(*group, address, true);
    // Applies the preset whose group and address match the element's. There is no early exit, so a
    // later match is applied over an earlier one.
    for (const PresetRegister& preset : doc.m_presetRegisters) {
        if (address < 0 || preset.address != address || preset.group != e->m_strGroup)
            continue;
        const PresetRegister p = ClampedPreset(preset, e->m_nDataWidth, e->m_nRegisterCount, pair, Format());
        e->m_nRegisterCount = p.registerCount;
        m_nRegisterCount = p.registerCount;
        // Value type 0 is hex, 2 is signed decimal, and another value gives unsigned decimal.
        e->SetHex(p.valueType == 0);
        e->SetSigned(p.valueType == 2);
        m_checkSigned->setChecked(p.valueType == 2);
        m_nDisplayMode = p.valueType == 0 ? 0 : 1;
        const int bits = Bits();
        const bool isSigned = p.valueType == 2;
        // Kind 0 brings digits and decimals and opens the full range, kind 1 brings limits, and
        // kind 2 brings both; 1 and 2 also turn scaling on.
        if (p.kind == 0 || p.kind == 2) {
            e->m_nDigits = p.digits;
            e->m_nDecimals = p.decimals;
        }
        if (p.kind == 0) {
            // An unsigned 32-bit top of 4294967295 doesn't fit qint32, so it is stored as -1, all
            // bits set. Signed 16-bit gives 32767. The lower limits are 0 in each case.
            const qint32 top = bits == 16 ? (isSigned ? 32767 : 65535) : (isSigned ? 2147483647 : -1);
            SetRanges({top, 0, top, 0});
        }
        if (p.kind == 1 || p.kind == 2) {
            SetRanges({p.rawUpper, p.rawLower, p.engUpper, p.engLower});
            if (p.kind == 1 && bits == 32) {
                e->m_nDigits = e->IsHex() ? 8 : 10;
                e->m_nDecimals = 0;
            }
            e->SetScaling(true);
        }
        // Whatever the preset left is held to what the page accepts.
        const int max = DigitMaximum(e->IsHex(), bits);
        // Digits are held first because they bound the decimals: 12 digits and 7 decimals on a
        // 16-bit decimal register become 5 and 5.
        e->m_nDigits = std::clamp(e->m_nDigits, 1, max);
        e->m_nDecimals = e->IsHex() ? 0 : std::clamp(e->m_nDecimals, 0, e->m_nDigits);
        RegisterRanges r = Ranges();
        CanonicalRanges(r, Format(), bits);
        SetRanges(r);
        m_spinCount->SetRange(1, e->m_nDataWidth == 32 ? 1 : 2);
        SetDigitSpins(0, max);
        ShowValueMode();
        ShowRanges(kAllRangeBits);
        ShowDisplayMode();
    }
    // From here the code runs with or without a preset. The members are shown before ClampX(true),
    // which reads the edits back.
    m_nDigits = e->m_nDigits;
    m_nDecimals = e->m_nDecimals;
    UpdateData(false);
    const int max = Bits() == 16 ? 5 : 10;
    SetDisplayText(ComposeRegisterText(e->m_nDigits, e->m_nDecimals, IndentOffset(m_nIndent, max, e->m_nDigits),
                                       m_checkSigned->isChecked()));
    ClampX(true);
    RefreshCanvas();
}
