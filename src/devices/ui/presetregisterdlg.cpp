/*
 * Edits the register presets of a device in a working copy, one element at a time. The selector
 * calls StorePreset for the element being left and ShowPreset for the one chosen; in between,
 * m_fields holds the settings on display. Each edit handler passes its text through the rules for
 * the fields, and ShowFields writes the outcome back when a value was refused or another one moved
 * with it. Because those writes raise the same change signals as typing, m_bShowing marks them to
 * be ignored. OnInitDialog must run before the dialog is used, which DoModal sees to.
 */
#include "devices/ui/presetregisterdlg.h"

#include "devices/ui/presetdialogparts.h"
#include "devices/ui/presetelementselector.h"
#include "model/addresstable.h"
#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/numberformat.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::EventComboBox;
using platform::TextSpinButton;
using platform::ToGbk;
using namespace presetregister;

namespace {
// An edit with its up-down control in a row of `grid`.
QLineEdit* SpinRow(QGridLayout* grid, int row, const QString& label, const char* editId, const char* spinId,
                   TextSpinButton** spin)
{
    // The new controls take their parent from the grid, so the grid must already be installed on
    // its group box when this is called.
    QWidget* parent = grid->parentWidget();
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(editId));
    *spin = new TextSpinButton(parent);
    (*spin)->setObjectName(QString::fromLatin1(spinId));
    (*spin)->SetBuddy(edit);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addLayout(platform::EditWithSpin(edit, *spin), row, 1, 1, 2);
    return edit;
}
} // namespace

CPresetRegisterDlg::CPresetRegisterDlg(IEditorContext& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("240"));
    setWindowTitle(QStringLiteral("预设寄存器"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("预设寄存器"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* top = new QGridLayout;
    const presetdialog::ElementBoxes boxes = presetdialog::AddElementBoxes(top, frame);
    m_cbElementType = boxes.type;
    m_cbGroup = boxes.group;
    m_cbElement = boxes.element;
    frameLayout->addLayout(top);

    auto* valueBox = new QGroupBox(QStringLiteral("寄存器数值属性"), frame);
    auto* valueGrid = new QGridLayout(valueBox);
    m_editDigits = SpinRow(valueGrid, 0, QStringLiteral("位数:"), "1068", "1073", &m_spinDigits);
    m_editDecimals = SpinRow(valueGrid, 1, QStringLiteral("小数位数:"), "1069", "1074", &m_spinDecimals);
    m_editCount = SpinRow(valueGrid, 2, QStringLiteral("寄存器个数:"), "1070", "1076", &m_spinCount);
    m_cbValueType = presetdialog::Combo("1092", false, valueBox);
    valueGrid->addWidget(new QLabel(QStringLiteral("数值类型:"), valueBox), 3, 0);
    valueGrid->addWidget(m_cbValueType, 3, 1, 1, 2);
    frameLayout->addWidget(valueBox);

    auto* rangeBox = new QGroupBox(QStringLiteral("范围设定"), frame);
    auto* rangeGrid = new QGridLayout(rangeBox);
    m_editRange[kRawMax] =
        SpinRow(rangeGrid, 0, QStringLiteral("原始数据上限:"), "1259", "1263", &m_spinRange[kRawMax]);
    m_editRange[kRawMin] =
        SpinRow(rangeGrid, 1, QStringLiteral("原始数据下限:"), "1260", "1264", &m_spinRange[kRawMin]);
    m_editRange[kEngMax] = SpinRow(rangeGrid, 2, QStringLiteral("工程量上限:"), "1261", "1265", &m_spinRange[kEngMax]);
    m_editRange[kEngMin] = SpinRow(rangeGrid, 3, QStringLiteral("工程量下限:"), "1262", "1266", &m_spinRange[kEngMin]);
    frameLayout->addWidget(rangeBox);
    layout->addWidget(frame);

    const platform::DialogButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, &CPresetRegisterDlg::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The selector stores and shows through these two callbacks. It is a child of the dialog, so
    // the captured pointer stays valid for as long as the selector lives.
    m_selector = new PresetElementSelector(
        editor, m_cbElementType, m_cbGroup, m_cbElement, {16, 32},
        [this](const QByteArray& g, const QByteArray& e) { StorePreset(g, e); }, [this] { ShowPreset(); }, this);
    // The activated signal comes from a user's choice only, so the setCurrentIndex call in
    // ShowFields does not lead back into OnSelchangeValueType.
    connect(m_cbElementType, &EventComboBox::activated, this, &CPresetRegisterDlg::OnSelchangeElementType);
    connect(m_cbValueType, &EventComboBox::activated, this, &CPresetRegisterDlg::OnSelchangeValueType);
    // Unlike activated, textChanged also fires for setText, which is why the handlers connected
    // here test m_bShowing first.
    connect(m_editDigits, &QLineEdit::textChanged, this, &CPresetRegisterDlg::OnChangeDigits);
    connect(m_editDecimals, &QLineEdit::textChanged, this, &CPresetRegisterDlg::OnChangeDecimals);
    connect(m_editCount, &QLineEdit::textChanged, this, &CPresetRegisterDlg::OnChangeRegisterCount);
    // The index passed on is a Range value, so the loop relies on that enum running from 0 to 3.
    for (int i = 0; i < 4; ++i)
        connect(m_editRange[size_t(i)], &QLineEdit::textChanged, this, [this, i] { OnChangeRange(i); });
    platform::SetReadingTabOrder(this);
}

CPresetRegisterDlg::~CPresetRegisterDlg() = default;

int CPresetRegisterDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CPresetRegisterDlg::OnInitDialog()
{
    // Cleared again on each start, so the digit, decimal and count handlers ignore changes until
    // the first element is on display.
    m_bInitialised = 0;
    m_cbValueType->clear();
    // The order of the items matters: the list index is used directly as the value type, 0 for
    // HEX, 1 for unsigned and 2 for signed.
    m_cbValueType->addItems({QStringLiteral("HEX"), QStringLiteral("无符号"), QStringLiteral("有符号")});
    m_presets = m_editor.Document().m_presetRegisters;
    m_nWidth = m_nPrevWidth = 16;
    m_selector->Open({61299, 61300}, 0, 16);
    // Open runs neither the store nor the show step, so the first element has to be shown
    // explicitly.
    ShowPreset();
    m_bInitialised = 1;
}

int CPresetRegisterDlg::AddressOf(const QByteArray& group, const QByteArray& element) const
{
    return AddressOfElement(m_editor.Document().m_addressTable, group, element);
}

bool CPresetRegisterDlg::PairAvailable(const QByteArray& group, const QByteArray& element) const
{
    return HasSecondRegister(m_editor.Document().m_addressTable, group, element);
}

// Gives a reference into m_fields, so OnChangeRange can assign through it and ShowFields can read
// through it. An index outside the first three cases means the engineering minimum.
qint32& CPresetRegisterDlg::RangeValue(int range)
{
    RegisterRanges& r = m_fields.ranges;
    switch (range) {
    case kRawMax:
        return r.rawUpper;
    case kRawMin:
        return r.rawLower;
    case kEngMax:
        return r.engUpper;
    default:
        return r.engLower;
    }
}

void CPresetRegisterDlg::ShowFields()
{
    m_bShowing = true;
    // The limits come from the current fields, so a change of value type or register count has to
    // be in m_fields before this is called.
    const bool hex = m_fields.Format() == platform::kHexNumber;
    const int max = DigitMaximum(hex, Bits());
    m_spinDigits->SetRange(1, max);
    m_spinDecimals->SetRange(0, max);
    // This allows 2 for every 16-bit element, even one without a following register;
    // SetRegisterCount refuses the 2 in that case and OnChangeRegisterCount shows the old count
    // again.
    m_spinCount->SetRange(1, m_nWidth == 16 ? 2 : 1);
    m_editDigits->setText(QString::number(m_fields.digits));
    m_editDecimals->setText(QString::number(m_fields.decimals));
    m_editDecimals->setEnabled(!hex);
    m_spinDecimals->setEnabled(!hex);
    m_editCount->setText(QString::number(m_fields.registerCount));
    m_cbValueType->setCurrentIndex(m_fields.valueType);
    for (int i = 0; i < 4; ++i) {
        // Remembered as the last accepted text, which OnChangeRange puts back when an entry is
        // refused.
        m_strRange[size_t(i)] = RangeText(RangeValue(i), m_fields.Format(), Bits());
        m_spinRange[size_t(i)]->SetFormat(m_fields.Format(), Bits());
        m_editRange[size_t(i)]->setText(platform::FromGbk(m_strRange[size_t(i)]));
    }
    m_bShowing = false;
}

void CPresetRegisterDlg::OnSelchangeElementType()
{
    // Stored before anything changes, while the names and m_nPrevWidth still describe the element
    // that m_fields belongs to.
    StorePreset(m_selector->ShownGroup(), m_selector->ShownElement());
    // The width is read from the text of the chosen entry: string 61299 means 16 bits, any other
    // entry 32.
    m_nWidth = ToGbk(m_cbElementType->SelectedText()) == platform::LoadStringGbk(61299) ? 16 : 32;
    if (m_nWidth == m_nPrevWidth)
        return;
    m_selector->OfferGroups(m_nWidth, false);
    // The shown element was stored above; storing it again changes nothing.
    m_selector->StoreAndShow();
    // Must come last. Going from 16 to 32, the store step inside StoreAndShow still needs 16 for
    // the old element, while the show step already works with 32 from m_nWidth.
    m_nPrevWidth = m_nWidth;
}

void CPresetRegisterDlg::ShowPreset()
{
    const QByteArray& group = m_selector->Group();
    const QByteArray& element = m_selector->Element();
    // The namespace has to be spelled out, since the member function of the same name hides the
    // free one.
    m_fields = presetregister::ShowPreset(m_presets, group, AddressOf(group, element), m_nWidth,
                                          PairAvailable(group, element));
    ShowFields();
}

void CPresetRegisterDlg::StorePreset(const QByteArray& group, const QByteArray& element)
{
    // The names are empty when the chosen width has no group, and then there is no element to
    // store for.
    if (group.isEmpty() || element.isEmpty())
        return;
    // Uses the width the fields were shown with; m_nWidth may already be that of a newly chosen
    // type.
    presetregister::StorePreset(m_presets, group, AddressOf(group, element), m_nPrevWidth, m_fields);
}

void CPresetRegisterDlg::OnChangeDigits()
{
    if (!m_bInitialised || m_bShowing)
        return;
    const auto digits = platform::ParseDecimalText(ToGbk(m_editDigits->text()));
    // A refused text is replaced by the last good number. An accepted one can pull the decimals
    // down: with 5 digits and 3 decimals, typing 2 makes both 2, and the decimals edit is redrawn
    // because it still reads 3. Otherwise the edits are left alone, so typing is not disturbed.
    if (!digits || !SetDigits(m_fields, m_nWidth, int(*digits)))
        ShowFields();
    else if (platform::ParseDecimalText(ToGbk(m_editDecimals->text())).value_or(0) != m_fields.decimals)
        ShowFields();
}

void CPresetRegisterDlg::OnChangeDecimals()
{
    if (!m_bInitialised || m_bShowing)
        return;
    const auto decimals = platform::ParseDecimalText(ToGbk(m_editDecimals->text()));
    // The mirror case of OnChangeDigits: with 3 digits, typing 4 decimals raises the digits to 4,
    // and the digits edit is redrawn to match.
    if (!decimals || !SetDecimals(m_fields, m_nWidth, int(*decimals)))
        ShowFields();
    else if (platform::ParseDecimalText(ToGbk(m_editDigits->text())).value_or(0) != m_fields.digits)
        ShowFields();
}

void CPresetRegisterDlg::OnChangeRegisterCount()
{
    if (!m_bInitialised || m_bShowing)
        return;
    const auto count = platform::ParseDecimalText(ToGbk(m_editCount->text()));
    // A text that is no number stays as it is, and the count in m_fields is kept until a number is
    // entered.
    if (!count)
        return;
    // The result is not needed: ShowFields displays the new count with its adjusted digits and
    // ranges, or the previous count after a refusal.
    SetRegisterCount(m_fields, m_nWidth, PairAvailable(m_selector->ShownGroup(), m_selector->ShownElement()),
                     int(*count));
    ShowFields();
}

void CPresetRegisterDlg::OnSelchangeValueType()
{
    const int type = m_cbValueType->currentIndex();
    // The index is -1 when nothing is selected; choosing the current type again must not convert
    // the ranges a second time.
    if (type < 0 || type == m_fields.valueType)
        return;
    SetValueType(m_fields, m_nWidth, type);
    ShowFields();
}

void CPresetRegisterDlg::OnChangeRange(int range)
{
    if (m_bShowing)
        return;
    QLineEdit* edit = m_editRange[size_t(range)];
    const QByteArray text = ToGbk(edit->text());
    const QByteArray upper = text.toUpper();
    m_editor.SetModified();
    if (!CheckRangeText(upper, m_fields.Format(), Bits())) {
        // setText moves the cursor to the end, so the position is read first. Stepping back by one
        // undoes a typed character: a wrong third character leaves the caret at 3, and it returns
        // to 2.
        const int caret = edit->cursorPosition();
        m_bShowing = true;
        edit->setText(platform::FromGbk(m_strRange[size_t(range)]));
        edit->setCursorPosition(qMax(0, caret - 1));
        m_bShowing = false;
        return;
    }
    m_strRange[size_t(range)] = upper;
    RangeValue(range) = RangeTextValue(upper, m_fields.Format());
    // Only letter case can differ here, as when "ff" becomes "FF"; the length is the same, so the
    // caret keeps its position.
    if (upper != text) {
        const int caret = edit->cursorPosition();
        m_bShowing = true;
        edit->setText(platform::FromGbk(upper));
        edit->setCursorPosition(caret);
        m_bShowing = false;
    }
}

void CPresetRegisterDlg::OnOK()
{
    // The element on display has not been left yet, so its edits are not in m_presets until this
    // call. Cancel goes straight to reject and skips it.
    StorePreset(m_selector->ShownGroup(), m_selector->ShownElement());
    accept();
}
