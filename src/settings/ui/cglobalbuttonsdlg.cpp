/*
 * Edits the global buttons of a project on a copy: the constructor takes the document's list and
 * accept puts it back. The members for function, station, port, count and m_values mirror the
 * selected button. ShowButton fills them from the button, ReadForm from the controls, and
 * WriteForm shows them again. Handlers check a change in the mirror, write it to the button and
 * redisplay, restoring the former value when it is refused. The element's type, group and name are
 * handled by an AddressTriple that is bound to the fields of the button on show.
 */
#include "settings/ui/cglobalbuttonsdlg.h"

#include "model/czr24textdoc.h"
#include "model/functionkeyvalues.h"
#include "model/panelkeys.h"
#include "pages/addresstriple.h"
#include "pages/ieditorcontext.h"
#include "pages/keyfunctionfields.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"
#include "settings/globalkeychoice.h"
#include "settings/ui/cglobalkeyselectdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace globalbuttons;
using platform::FromGbk;
using platform::NumberFormat;
using platform::ToGbk;

namespace {

// String ids of the element type names. The text of kTypeBit is also what OnFunction stores as the
// type of a coil button.
const int kTypeBit = 61298;
const int kType16 = 61299;
const int kType32 = 61300;

// Width 0 stands for bits and has one type. Any other width offers both register types, so a
// button with a 32-bit element can still be switched to 16 bits and back.
QList<int> TypeIds(int width)
{
    return width == 0 ? QList<int>{kTypeBit} : QList<int>{kType16, kType32};
}

// setText moves the cursor to the end even when the text is the same, so equal text is left alone
// and the user's cursor stays put in the other fields.
void SetText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// These functions work on a register and so use a data format and number texts; setting a coil and
// jumping to a screen do not.
bool IsRegisterFunction(int f)
{
    return f == kSetRegister || f == kIncrement || f == kDecrement;
}

} // namespace

// The steps depend on each other: the AddressTriple needs the combos from CreateControls, the
// handlers need both, and ShowButton needs the copied buttons. m_bReady comes after the first
// ShowButton, so the text handlers act only on a filled form.
CGlobalButtonsDlg::CGlobalButtonsDlg(IEditorContext& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("221"));
    setWindowTitle(QStringLiteral("全局按钮"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    CreateControls();
    AddressTriple::Rules rules;
    rules.fillOnLoad = false;
    rules.takeTypedOnCloseUp = true;
    rules.nameWidths = {0, 16, 32}; // a button may be given any function
    // The dialog marks the project modified itself: on an element picked,
    // and on OK.
    m_address =
        std::make_unique<AddressTriple>(editor, m_fields->type, m_fields->group, m_fields->element, rules, [] {});
    // A button of two registers takes only an element whose next address
    // its group holds.
    m_address->SetNameCheck([this](const QByteArray& name) {
        // Without a current button, or with a count other than 2, any name passes. Otherwise the
        // name is looked up in the group the button has at that moment.
        const GlobalButton* b = Current();
        return !b || b->registerCount != 2 || HasSecondRegister(m_editor.Document().m_addressTable, b->group, name);
    });
    ConnectHandlers();
    // OnAdd runs the key choice through this callable; the flag passed is true when the project
    // has at least one alarm record.
    m_runKeyChoice = [this](CGlobalKeySelectDlg& dlg) {
        return dlg.DoModal(!m_editor.Document().m_alarmRecords.empty());
    };

    // Opening: a copy of the document's buttons, the first selected.
    m_buttons = m_editor.Document().m_globalButtons;
    // Row i of the key list is button i of m_buttons. The selection handler uses the row as an
    // index, so adding and deleting must change both alike.
    for (const GlobalButton& b : m_buttons)
        m_keyList->addItem(res::LoadString(panelkeys::GlobalKeyTextId(b.keyCode)));
    // The index is 0 even for an empty list; Current() then finds it out of range and returns
    // nullptr.
    m_nSelected = 0;
    ShowButton();
    m_bReady = 1;
    platform::SetReadingTabOrder(this);
}

CGlobalButtonsDlg::~CGlobalButtonsDlg() = default;

// Creates controls only; apart from OK and Cancel they are connected later in ConnectHandlers. The
// position of a radio button in its array is also the value it stands for in m_nFunction,
// m_nCoilAction and m_nPort.
void CGlobalButtonsDlg::CreateControls()
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("按键:"), this));
    m_keyList = new platform::EventComboBox(false, this);
    m_keyList->setObjectName(QStringLiteral("1021"));
    top->addWidget(m_keyList);
    m_add = new QPushButton(QStringLiteral("添加"), this);
    m_add->setObjectName(QStringLiteral("1142"));
    m_delete = new QPushButton(QStringLiteral("删除"), this);
    m_delete->setObjectName(QStringLiteral("1143"));
    top->addWidget(m_add);
    top->addWidget(m_delete);

    auto* fields = new QGroupBox(QStringLiteral("功能键属性"), this);
    auto* fieldsLayout = new QHBoxLayout(fields);

    m_fields = new KeyFunctionFields(fields);
    fieldsLayout->addWidget(m_fields);

    auto* right = new QVBoxLayout;
    auto* functionBox = new QGroupBox(QStringLiteral("功能键"), fields);
    auto* functionLayout = new QVBoxLayout(functionBox);
    auto* functions = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_functionRadio[i] = KeyFunctionFields::NewFunctionRadio(i, functionBox);
        functions->addButton(m_functionRadio[i], i);
        functionLayout->addWidget(m_functionRadio[i]);
    }
    right->addWidget(functionBox);
    m_passwordCheck = new QCheckBox(QStringLiteral("加密"), fields);
    m_passwordCheck->setObjectName(QStringLiteral("1024"));
    // Stays disabled until ShowButton finds a current button.
    m_passwordCheck->setEnabled(false);
    right->addWidget(m_passwordCheck);
    m_levelGroup = new QGroupBox(QStringLiteral("使用者等级"), fields);
    m_levelGroup->setObjectName(QStringLiteral("1229"));
    auto* levelLayout = new QVBoxLayout(m_levelGroup);
    m_levelList = new QComboBox(m_levelGroup);
    m_levelList->setObjectName(QStringLiteral("1207"));
    levelLayout->addWidget(m_levelList);
    right->addWidget(m_levelGroup);
    auto* portGroup = new QGroupBox(QStringLiteral("通信口"), fields);
    portGroup->setObjectName(QStringLiteral("1228"));
    auto* portLayout = new QHBoxLayout(portGroup);
    auto* ports = new QButtonGroup(this);
    // Index 0 is RS485 and index 1 is COM1, so both arrays must keep this order to match the
    // stored port.
    const int portIds[2] = {1223, 1222};
    const char* const portTexts[2] = {"RS485", "COM1"};
    for (int i = 0; i < 2; ++i) {
        m_portRadio[i] = new QRadioButton(QString::fromLatin1(portTexts[i]), portGroup);
        platform::Named(m_portRadio[i], portIds[i]);
        ports->addButton(m_portRadio[i], i);
        portLayout->addWidget(m_portRadio[i]);
    }
    right->addWidget(portGroup);
    right->addStretch();
    fieldsLayout->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fields);
    const platform::DialogButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, &CGlobalButtonsDlg::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &CGlobalButtonsDlg::reject);
}

// Combo boxes report through activated and radio buttons through clicked, which Qt emits for user
// actions only, so code may set them freely. textChanged also fires on setText; that is why the
// edits below are additionally guarded by m_nShowing.
void CGlobalButtonsDlg::ConnectHandlers()
{
    connect(m_keyList, qOverload<int>(&QComboBox::activated), this, &CGlobalButtonsDlg::OnSelchangeKey);
    connect(m_add, &QPushButton::clicked, this, &CGlobalButtonsDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CGlobalButtonsDlg::OnDelete);
    for (int i = 0; i < 5; ++i) {
        connect(m_functionRadio[i], &QRadioButton::clicked, this, [this, i] { OnFunction(i); });
        connect(m_fields->coil[i], &QRadioButton::clicked, this, [this, i] { OnCoilAction(i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(m_portRadio[i], &QRadioButton::clicked, this, [this, i] { OnPort(i); });
    connect(m_passwordCheck, &QCheckBox::clicked, this, &CGlobalButtonsDlg::OnPassword);
    connect(m_levelList, qOverload<int>(&QComboBox::activated), this, &CGlobalButtonsDlg::OnSelchangeUserLevel);
    connect(m_fields->format, qOverload<int>(&QComboBox::activated), this, &CGlobalButtonsDlg::OnSelchangeDataFormat);
    connect(m_fields->type, qOverload<int>(&QComboBox::activated), this, &CGlobalButtonsDlg::OnSelchangeElementType);
    connect(m_fields->group, qOverload<int>(&QComboBox::activated), this, &CGlobalButtonsDlg::OnSelchangeElementGroup);
    // The element box events reach the AddressTriple only while a button is selected; with none,
    // it is bound to the blank button, which must not be edited.
    connect(m_fields->element, &platform::EventComboBox::DropDown, this, [this] {
        if (Current())
            m_address->OnDropDownElement();
    });
    connect(m_fields->element, &platform::EventComboBox::CloseUp, this, [this] {
        if (Current())
            m_address->OnCloseUpElement();
    });
    connect(m_fields->element, &platform::EventComboBox::SelChange, this, &CGlobalButtonsDlg::OnSelchangeElementName);
    connect(m_fields->element, &platform::EventComboBox::KillFocus, this, [this] {
        if (Current())
            m_address->OnKillFocusElement();
    });
    connect(m_fields->element, &platform::EventComboBox::EditChange, this, [this](const QString& text) {
        if (Current())
            m_address->OnEditChangeElement(text);
    });
    const std::pair<QLineEdit*, void (CGlobalButtonsDlg::*)()> edits[] = {
        {m_fields->station, &CGlobalButtonsDlg::OnChangeStation},
        {m_fields->target, &CGlobalButtonsDlg::OnChangeTargetScreen},
        {m_fields->parameter, &CGlobalButtonsDlg::OnChangeParameter},
        {m_fields->step, &CGlobalButtonsDlg::OnChangeStep},
        {m_fields->limit, &CGlobalButtonsDlg::OnChangeLimit},
        {m_fields->count, &CGlobalButtonsDlg::OnChangeRegisterCount},
    };
    // The handler is captured by an initialiser because a structured binding cannot be captured by
    // name before C++20.
    for (const auto& [edit, handler] : edits)
        connect(edit, &QLineEdit::textChanged, this, [this, handler = handler] {
            if (m_nShowing == 0)
                (this->*handler)();
        });
}

// The pointer goes into the vector, so it does not survive an insertion or removal. Handlers fetch
// it anew and return early on nullptr.
GlobalButton* CGlobalButtonsDlg::Current()
{
    return m_nSelected >= 0 && m_nSelected < int(m_buttons.size()) ? &m_buttons[size_t(m_nSelected)] : nullptr;
}

// With no button selected m_blank takes its place, so ShowButton can fill the form without a
// special case for each field.
GlobalButton& CGlobalButtonsDlg::Shown()
{
    GlobalButton* b = Current();
    return b ? *b : m_blank;
}

int CGlobalButtonsDlg::Format() const
{
    return m_fields->format->currentIndex();
}

// The width follows the count text in m_strRegisterCount, not the button's registerCount. Code
// that changes the count must therefore set the text before asking for the bits.
int CGlobalButtonsDlg::Bits()
{
    return ValueBits(Shown().dataWidth, m_strRegisterCount);
}

// ---------------------------------------------------------------- data exchange

bool CGlobalButtonsDlg::ReadForm()
{
    int station = m_nStation;
    int target = m_nTargetScreen;
    // Both numbers are read into locals first, so if either cannot be read no member has changed.
    // The range is not checked here; that is left to the handler of each field.
    if (!platform::DdxInt(m_fields->station->text(), station) || !platform::DdxInt(m_fields->target->text(), target))
        return false;
    m_nStation = station;
    m_nTargetScreen = target;
    // These texts are taken as typed. OnChangeValue and OnChangeRegisterCount keep the former text
    // and put it back if the new one is refused.
    m_values.parameterText = ToGbk(m_fields->parameter->text());
    m_values.stepText = ToGbk(m_fields->step->text());
    m_values.limitText = ToGbk(m_fields->limit->text());
    m_strRegisterCount = ToGbk(m_fields->count->text());
    // If no button of a set is checked, the member keeps its value.
    for (int i = 0; i < 5; ++i) {
        if (m_functionRadio[i]->isChecked())
            m_nFunction = i;
        if (m_fields->coil[i]->isChecked())
            m_nCoilAction = i;
    }
    for (int i = 0; i < 2; ++i)
        if (m_portRadio[i]->isChecked())
            m_nPort = i;
    return true;
}

void CGlobalButtonsDlg::WriteForm()
{
    // While the counter is above zero the lambdas on textChanged do nothing, so the SetText calls
    // below do not start the change handlers.
    ++m_nShowing;
    // A value outside the set checks nothing and leaves the buttons as they are.
    if (m_nFunction >= 0 && m_nFunction < 5)
        m_functionRadio[m_nFunction]->setChecked(true);
    if (m_nCoilAction >= 0 && m_nCoilAction < 5)
        m_fields->coil[m_nCoilAction]->setChecked(true);
    if (m_nPort == 0 || m_nPort == 1)
        m_portRadio[m_nPort]->setChecked(true);
    SetText(m_fields->station, QString::number(m_nStation));
    SetText(m_fields->target, QString::number(m_nTargetScreen));
    SetText(m_fields->parameter, FromGbk(m_values.parameterText));
    SetText(m_fields->step, FromGbk(m_values.stepText));
    SetText(m_fields->limit, FromGbk(m_values.limitText));
    SetText(m_fields->count, FromGbk(m_strRegisterCount));
    --m_nShowing;
}

void CGlobalButtonsDlg::UpdateValueSpins()
{
    const int f = Format();
    // No selected format (-1) is treated as unsigned.
    const auto format = f >= 0 ? NumberFormat(f) : platform::kUnsignedNumber;
    const int bits = Bits();
    for (platform::TextSpinButton* spin : {m_fields->parameterSpin, m_fields->limitSpin, m_fields->stepSpin}) {
        spin->SetFormat(format, bits);
        // A step starts at 1, while the parameter and the limit may use the whole range of the
        // format and width.
        spin->SetRange(spin == m_fields->stepSpin ? 1 : platform::NumberMin(format, bits),
                       platform::NumberMax(format, bits));
    }
}

// ---------------------------------------------------------------- refresh

void CGlobalButtonsDlg::FillLevelList()
{
    // Level n stands at index n - 1, and the index is what a button stores: "3级" is row 2, saved
    // as passwordLevel 2. Clearing also loses the selection, so the caller has to select again.
    m_levelList->clear();
    const int levels = LevelEntryCount(m_editor.Document().m_nMaxPasswordLevel);
    for (int level = 1; level <= levels; ++level)
        m_levelList->addItem(QStringLiteral("%1级").arg(level));
}

// Loads the selected button, or the blank one, into the mirror members and controls. It must run
// after each change of m_nSelected or of the vector, because it also binds the AddressTriple to
// the button's new place in memory.
void CGlobalButtonsDlg::ShowButton()
{
    QList<QWidget*> editing = m_fields->stationRow + m_fields->addressRows + m_fields->coilRow;
    for (QRadioButton* r : m_portRadio)
        editing << r;
    for (QRadioButton* r : m_functionRadio)
        editing << r;
    editing << m_passwordCheck << m_levelGroup << m_levelList;
    for (QWidget* w : editing)
        w->setEnabled(false);
    const bool any = Current() != nullptr;
    if (any) {
        m_keyList->setCurrentIndex(m_nSelected);
        for (QWidget* w : editing)
            w->setEnabled(true);
    } else {
        // The blank button is made afresh each time, so the empty form shows the defaults of a new
        // button with the project's current default port.
        m_blank = NewButton(globalkeys::kDefaultKeyCode, m_editor.Document().m_nDefaultPort);
    }
    GlobalButton& b = Shown();

    // A code above 4 has no radio button; the member then keeps its former value. The coil action
    // is treated the same way.
    if (FunctionOf(b) <= 4)
        m_nFunction = FunctionOf(b);
    if (CoilActionOf(b) <= 4)
        m_nCoilAction = CoilActionOf(b);
    m_nStation = b.station;
    m_nTargetScreen = b.jumpScreen;
    // Must come before Bits() is used for the value texts below, since the width is worked out
    // from this text.
    m_strRegisterCount = QByteArray::number(b.registerCount);
    m_nPort = ShownPort(b);

    // A format outside 0 to 2 selects nothing, so Format() gives -1 and the spin buttons fall back
    // to unsigned.
    const bool knownFormat = b.dataFormat >= 0 && b.dataFormat <= 2;
    m_fields->format->setCurrentIndex(knownFormat ? b.dataFormat : -1);
    FormatValues(b, Bits(), m_values);

    FillLevelList();
    // A stored level beyond the project's levels shows as no selection; the button keeps its
    // number.
    m_levelList->setCurrentIndex(b.passwordLevel >= 0 && b.passwordLevel < m_levelList->count() ? b.passwordLevel : -1);
    m_passwordCheck->setChecked(IsPasswordProtected(b));
    // Narrows the general enabling above: the level can be chosen only for a protected button.
    m_levelList->setEnabled(any && m_passwordCheck->isChecked());

    // Bind hands over pointers to the button's own fields, so it has to come before Load and be
    // repeated as soon as another button is shown.
    m_address->Bind({&b.typeText, &b.group, &b.element, &b.dataWidth});
    m_address->Load(TypeIds(b.dataWidth));

    m_fields->ShowFunction(m_nFunction);
    UpdateValueSpins();
    WriteForm();
}

// ---------------------------------------------------------------- list of buttons

void CGlobalButtonsDlg::OnSelchangeKey()
{
    if (m_keyList->currentIndex() < 0)
        return;
    m_nSelected = m_keyList->currentIndex();
    ShowButton();
}

void CGlobalButtonsDlg::OnAdd()
{
    // The limit is tested before the key choice opens, so the user is not asked for a key that
    // could not be added.
    if (int(m_buttons.size()) >= kMaxButtons) {
        platform::ShowMessage(61292, platform::MB_OK);
        return;
    }
    CGlobalKeySelectDlg choice(this);
    choice.m_buttons = m_buttons;
    if (m_runKeyChoice(choice) != platform::IDOK)
        return;
    // The row and the button are appended together. push_back may move the whole vector, which
    // leaves the earlier binding stale until ShowButton binds again.
    m_keyList->addItem(res::LoadString(panelkeys::GlobalKeyTextId(choice.m_nKeyCode)));
    m_buttons.push_back(NewButton(choice.m_nKeyCode, m_editor.Document().m_nDefaultPort));
    m_nSelected = int(m_buttons.size()) - 1;
    ShowButton();
    // The new button sets a coil of the first bit group.
    GlobalButton& b = m_buttons.back();
    // ShowButton has just loaded the lists for the new button, and the entries they show are now
    // stored in it. An empty list leaves the value that NewButton gave.
    if (m_fields->type->count() > 0)
        b.typeText = ToGbk(m_fields->type->currentText());
    if (m_fields->group->count() > 0)
        b.group = ToGbk(m_fields->group->currentText());
    if (m_fields->element->count() > 0)
        b.element = ToGbk(m_fields->element->currentText());
}

void CGlobalButtonsDlg::OnDelete()
{
    // This also catches the empty list, where m_nSelected is 0 and the size is 0.
    if (m_nSelected < 0 || m_nSelected >= int(m_buttons.size())) {
        platform::ShowMessage(61293, platform::MB_OK);
        return;
    }
    if (platform::ShowMessage(61297, platform::MB_YESNO) != platform::IDYES)
        return;
    m_buttons.erase(m_buttons.begin() + m_nSelected);
    m_keyList->removeItem(m_nSelected);
    // The button that moves up takes over the selection. Deleting index 2 of three leaves size 2,
    // so the index drops to 1; deleting index 0 keeps 0, now the former second button. After the
    // last one is gone the index stays 0 and Current() returns nullptr.
    if (m_nSelected == int(m_buttons.size()) && m_nSelected > 0)
        --m_nSelected;
    m_keyList->setCurrentIndex(m_buttons.empty() ? -1 : m_nSelected);
    ShowButton();
}

// ---------------------------------------------------------------- function, coil, port

void CGlobalButtonsDlg::RebuildAddressLists(GlobalButton& b, int width)
{
    // After the reset the button takes the first group and the first element of the new width; an
    // empty list stores nothing.
    m_address->Reset(width, TypeIds(width));
    if (m_fields->group->count() > 0)
        b.group = ToGbk(m_fields->group->itemText(0));
    if (m_fields->element->count() > 0)
        b.element = ToGbk(m_fields->element->itemText(0));
}

// Gives the selected button the defaults of function f, even when f is already its function. Only
// a real change rebuilds the address lists; a repeated click keeps the address but still resets
// the station, count, format and password. A screen jump sets only the width and target and leaves
// station, count and format alone.
void CGlobalButtonsDlg::OnFunction(int f)
{
    GlobalButton* b = Current();
    if (!b || f < 0 || f > 4)
        return;
    const auto unsignedFormat = platform::kUnsignedNumber;
    // Kept for the comparison near the end, because the width may change when the count text goes
    // back to "1".
    const int bitsBefore = Bits();
    if (f != m_nFunction) {
        if (f == kSetCoil) {
            RebuildAddressLists(*b, 0);
        } else if (IsRegisterFunction(f)) {
            // A register function starts on 16-bit elements, whatever the former function used.
            RebuildAddressLists(*b, 16);
            m_fields->format->setCurrentIndex(unsignedFormat);
            if (f == kIncrement || f == kDecrement) {
                // Text and number are set as a pair; WriteForm shows the text, while the number is
                // what goes into the button below.
                m_values.stepText = "1";
                m_values.step = 1;
                m_values.limitText = DefaultLimit(f, unsignedFormat, 16);
                m_values.limit = platform::StoredNumber(m_values.limitText, unsignedFormat);
            }
        }
    } else if (IsRegisterFunction(f) && Format() != unsignedFormat) {
        // The function's defaults include the unsigned format: the list and
        // the texts follow it as after a choice in the list.
        m_values = ConvertFormat(m_values, b->dataFormat, unsignedFormat, Bits(), f);
        // The conversion above relies on b->dataFormat still holding the old format; it is
        // overwritten only further down.
        m_fields->format->setCurrentIndex(unsignedFormat);
    }
    m_nFunction = f;
    SetFunction(*b, f);

    if (f == kScreenJump) {
        b->dataWidth = 0;
        b->jumpScreen = 1;
        m_nTargetScreen = 1;
    } else {
        b->registerCount = 1;
        m_strRegisterCount = "1";
        b->dataFormat = unsignedFormat;
        b->station = 1;
        m_nStation = 1;
        if (f == kSetCoil) {
            b->dataWidth = 0;
            b->typeText = platform::LoadStringGbk(kTypeBit);
            SetCoilAction(*b, 0);
            m_nCoilAction = 0;
        } else {
            // The width is derived from the type the list shows. After a repeated click that may
            // still be the 32-bit type, so 16 is not assumed.
            b->typeText = ToGbk(m_fields->type->currentText());
            b->dataWidth = AddressTriple::WidthOfType(b->typeText);
            if (f == kSetRegister) {
                // The default is the largest unsigned 16-bit number, set in the text, the mirror
                // and the button so that all three agree.
                m_values.parameterText = "65535";
                m_values.parameter = 65535;
                b->parameter = 65535;
            } else {
                // After a change of function these are the step of 1 and the default limit from
                // above; after a repeated click they are the existing values, converted if the
                // format was not unsigned.
                b->step = m_values.step;
                b->limit = m_values.limit;
            }
        }
    }
    if (IsRegisterFunction(f) && Bits() != bitsBefore) {
        // One register now where there were two: the values follow.
        m_values = ApplyRange(m_values, Format(), Bits(), f);
        StoreValues(*b, m_values);
    }
    m_fields->ShowFunction(f);

    // Every choice of a function removes the password protection, and the level list goes back to
    // its first row, disabled.
    SetPasswordProtected(*b, false);
    m_passwordCheck->setChecked(false);
    m_levelList->setCurrentIndex(m_levelList->count() > 0 ? 0 : -1);
    m_levelList->setEnabled(false);
    UpdateValueSpins();
    WriteForm();
}

void CGlobalButtonsDlg::OnCoilAction(int action)
{
    GlobalButton* b = Current();
    if (!b)
        return;
    m_nCoilAction = action;
    SetCoilAction(*b, action);
    // The chosen action is already stored and stays. If it does not go with the station, it is the
    // station that gives way, after a message; in OnChangeStation a refused station goes back
    // instead.
    const int station = functionkey::StationForCoilAction(b->station, action);
    if (station != b->station) {
        platform::ShowMessage(61241, platform::MB_OK);
        b->station = station;
        m_nStation = station;
        WriteForm();
    }
}

void CGlobalButtonsDlg::OnPort(int port)
{
    GlobalButton* b = Current();
    if (!b)
        return;
    m_nPort = port;
    b->port = port;
}

// ---------------------------------------------------------------- password

void CGlobalButtonsDlg::OnPassword()
{
    GlobalButton* b = Current();
    if (!b)
        return;
    // Without any user password in the project the box cannot stay checked. setChecked emits no
    // clicked, so the handler is not entered again.
    if (m_editor.Document().m_userPasswords.empty()) {
        platform::ShowMessage(61331, platform::MB_OK);
        m_passwordCheck->setChecked(false);
        return;
    }
    const bool on = m_passwordCheck->isChecked();
    SetPasswordProtected(*b, on);
    m_levelList->setEnabled(on);
    // Only the display changes: setCurrentIndex emits no activated, so OnSelchangeUserLevel does
    // not run.
    if (!on)
        m_levelList->setCurrentIndex(m_levelList->count() > 0 ? 0 : -1);
}

void CGlobalButtonsDlg::OnSelchangeUserLevel()
{
    GlobalButton* b = Current();
    if (b && m_levelList->currentIndex() >= 0)
        b->passwordLevel = m_levelList->currentIndex();
}

// ---------------------------------------------------------------- station and target

void CGlobalButtonsDlg::OnChangeStation()
{
    GlobalButton* b = Current();
    if (!m_bReady || !b)
        return;
    // Saved before ReadForm overwrites the member. With 3 stored, a refused station sets the
    // member back to 3 and WriteForm restores "3" in the box.
    const int old = m_nStation;
    // Whether a station is valid depends on the group's coil flag, the function and the coil
    // action, not on the number alone.
    const int coilFlag = GroupCoilFlag(m_editor.Document().m_addressTable, b->group);
    if (!ReadForm()) {
        m_nStation = old;
    } else if (IsValidStation(m_nStation, coilFlag, m_nFunction, m_nCoilAction)) {
        b->station = m_nStation;
    } else {
        platform::ShowMessage(61241, platform::MB_OK);
        m_nStation = old;
    }
    WriteForm();
}

void CGlobalButtonsDlg::OnChangeTargetScreen()
{
    GlobalButton* b = Current();
    if (!m_bReady || !b)
        return;
    // The same exchange as for the station: an accepted screen goes to the button, a refused one
    // is replaced by the former number.
    const int old = m_nTargetScreen;
    if (!ReadForm()) {
        m_nTargetScreen = old;
    } else if (functionkey::IsValidJumpScreen(m_nTargetScreen)) {
        b->jumpScreen = m_nTargetScreen;
    } else {
        platform::ShowMessage(61237, platform::MB_OK);
        m_nTargetScreen = old;
    }
    WriteForm();
}

// ---------------------------------------------------------------- register values

void CGlobalButtonsDlg::TakeValues(const Values& values)
{
    m_values = values;
    // Current() is dereferenced unchecked, so callers must have made sure that a button is
    // selected.
    StoreValues(*Current(), m_values);
    UpdateValueSpins();
    WriteForm();
}

// Takes an edit of the parameter (0), the step (1) or the limit (2); the three arrays must keep
// this order.
void CGlobalButtonsDlg::OnChangeValue(int which)
{
    GlobalButton* b = Current();
    if (!m_bReady || !b)
        return;
    QByteArray* texts[3] = {&m_values.parameterText, &m_values.stepText, &m_values.limitText};
    qint32* values[3] = {&m_values.parameter, &m_values.step, &m_values.limit};
    QLineEdit* edits[3] = {m_fields->parameter, m_fields->step, m_fields->limit};
    QByteArray& text = *texts[which];
    // text refers to the member that ReadForm is about to overwrite, so the former text has to be
    // a copy.
    const QByteArray old = text;
    bool accepted = ReadForm();
    const int format = Format();
    // The step has a check of its own; the parameter and the limit share the other one.
    if (accepted)
        accepted = which == 1 ? CheckStepText(text, format, Bits()) : CheckValueText(text, format, Bits());
    if (accepted) {
        text = AcceptedText(text);
        *values[which] = platform::StoredNumber(text, NumberFormat(format));
        StoreValues(*b, m_values);
    } else {
        // Only the text needs restoring, because the number is not written until the text has been
        // accepted.
        text = old;
    }
    WriteForm();
    // Puts the cursor at the end whether or not WriteForm replaced the text, so typing goes on
    // after the last character.
    edits[which]->setCursorPosition(edits[which]->text().size());
}

void CGlobalButtonsDlg::OnSelchangeDataFormat()
{
    GlobalButton* b = Current();
    const int to = Format();
    if (!b || to < 0)
        return;
    // The list already shows the new format while the button still has the old one, and the
    // conversion needs both; b->dataFormat may change only afterwards.
    const Values converted = ConvertFormat(m_values, b->dataFormat, NumberFormat(to), Bits(), m_nFunction);
    b->dataFormat = to;
    TakeValues(converted);
}

void CGlobalButtonsDlg::OnChangeRegisterCount()
{
    GlobalButton* b = Current();
    if (!m_bReady || !b)
        return;
    const QByteArray old = m_strRegisterCount;
    if (!ReadForm()) {
        m_strRegisterCount = old;
        TakeValues(m_values);
        return;
    }
    // A count of two also depends on the group holding the address after the element. A result of
    // 0 means the text is refused: the button keeps its count and the former text returns.
    const int count = RegisterCountOf(m_strRegisterCount, b->dataWidth,
                                      HasSecondRegister(m_editor.Document().m_addressTable, b->group, b->element));
    if (count != 0)
        b->registerCount = count;
    else
        m_strRegisterCount = old;
    // By now the count text is settled, so Bits() gives the final width and the values are fitted
    // to it before they are stored and shown.
    TakeValues(ApplyRange(m_values, Format(), Bits(), m_nFunction));
}

// ---------------------------------------------------------------- address

void CGlobalButtonsDlg::OnSelchangeElementType()
{
    GlobalButton* b = Current();
    if (!b)
        return;
    if (m_address->OnSelChangeType()) {
        // Another type binds another element: a second register is not
        // known to follow it.
        b->registerCount = 1;
        m_strRegisterCount = "1";
    }
    // Runs even if the type stayed the same; the values are fitted to the width that now applies.
    TakeValues(ApplyRange(m_values, Format(), Bits(), m_nFunction));
}

void CGlobalButtonsDlg::OnSelchangeElementGroup()
{
    GlobalButton* b = Current();
    if (!b)
        return;
    if (m_address->OnSelChangeGroup()) {
        // Station 0 is not kept for a group whose coil flag is 0; the button and the mirror both
        // move to station 1.
        if (GroupCoilFlag(m_editor.Document().m_addressTable, b->group) == 0 && b->station == 0) {
            b->station = 1;
            m_nStation = 1;
        }
        // Only the text is reset here; the button's own count follows in OnChangeRegisterCount.
        m_strRegisterCount = "1";
    }
    // The order matters: OnChangeRegisterCount reads the count back from the edit, so "1" has to
    // be there first or the old count would return. It is called directly because WriteForm mutes
    // the edit's own signal.
    WriteForm();
    OnChangeRegisterCount();
}

void CGlobalButtonsDlg::OnSelchangeElementName(bool listOpen)
{
    if (!Current())
        return;
    m_address->OnSelChangeElement(listOpen);
    // Picking an element marks the project modified at once, even if the dialog is cancelled
    // later.
    m_editor.SetModified();
}

// ---------------------------------------------------------------- OK

void CGlobalButtonsDlg::accept()
{
    // If the station or target cannot be read, the dialog stays open and the document is
    // untouched. The handlers have already written accepted edits to m_buttons, so the list can be
    // stored as it is.
    if (!ReadForm())
        return;
    m_editor.Document().m_globalButtons = m_buttons;
    m_editor.SetModified();
    QDialog::accept();
}
