/*
 * Collects the data of one new element or of a numbered batch and checks it against a copy of the
 * address table being edited. While the user types, the textChanged slots check each text and
 * store it in a member or keep the last accepted value. ShowFields goes the other way, from
 * members to controls, with m_bShowing set so that the slots ignore its changes. OnOK reads the
 * numeric edits once more and closes the dialog only when CheckNewElement accepts Request(). The
 * dialog itself adds nothing to the document.
 */
#include "devices/ui/newelementdlg.h"

#include "devices/addresstablerows.h"
#include "model/czr24textdoc.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/namebox.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* Edit(QWidget* parent, const char* id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    return edit;
}

QGroupBox* Box(QWidget* parent, const char* id, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(id);
    return box;
}

} // namespace

// Builds and connects the controls only; values, ranges and the group list come from OnInitDialog,
// which DoModal runs before showing the window.
CNewElementDlg::CNewElementDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("165"));
    setWindowTitle(QStringLiteral("新建元件"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    auto* layout = new QVBoxLayout(this);

    auto* groupBox = new QGroupBox(QStringLiteral("元件组设置:"), this);
    auto* groupRow = new QHBoxLayout(groupBox);
    groupRow->addWidget(new QLabel(QStringLiteral("元件组名:"), groupBox));
    m_cbGroup = new platform::EventComboBox(false, groupBox);
    m_cbGroup->setObjectName(QStringLiteral("1213"));
    platform::MakeNameBox(m_cbGroup);
    groupRow->addWidget(m_cbGroup, 1);

    auto* modeBox = new QGroupBox(QStringLiteral("增加方式"), this);
    auto* modeRow = new QHBoxLayout(modeBox);
    m_checkBatch = new QCheckBox(QStringLiteral("批量新建"), modeBox);
    m_checkBatch->setObjectName(QStringLiteral("1014"));
    modeRow->addWidget(m_checkBatch);
    // The group and the way of adding side by side: the window keeps within
    // a low screen whatever the face.
    auto* top = new QHBoxLayout;
    top->addWidget(groupBox, 1);
    top->addWidget(modeBox);
    layout->addLayout(top);

    auto* elementBox = new QGroupBox(QStringLiteral("元件设置:"), this);
    auto* elementGrid = new QGridLayout(elementBox);
    elementGrid->addWidget(new QLabel(QStringLiteral("元件名称:"), elementBox), 0, 0);
    m_editName = Edit(elementBox, "1138");
    platform::TakeGbkOnly(m_editName);
    elementGrid->addWidget(m_editName, 0, 1);
    m_note = new QLabel(elementBox);
    m_note->setObjectName(QStringLiteral("1063"));
    elementGrid->addWidget(m_note, 0, 2, 1, 2);
    elementGrid->addWidget(new QLabel(QStringLiteral("(起始)地址:"), elementBox), 1, 0);
    m_editAddress = Edit(elementBox, "1001");
    // This limits the length alone; what the characters may be is checked in OnChangeAddress.
    m_editAddress->setMaxLength(kMaxStartAddressChars);
    elementGrid->addWidget(m_editAddress, 1, 1);
    elementGrid->addWidget(new QLabel(QStringLiteral("注:16进制"), elementBox), 1, 2, 1, 2);
    elementGrid->addWidget(new QLabel(QStringLiteral("位置: 在序号"), elementBox), 2, 0);
    m_editPosition = Edit(elementBox, "1267");
    m_spinPosition = new platform::TextSpinButton(elementBox);
    m_spinPosition->setObjectName(QStringLiteral("1268"));
    m_spinPosition->SetBuddy(m_editPosition);
    elementGrid->addLayout(platform::EditWithSpin(m_editPosition, m_spinPosition), 2, 1, 1, 2);
    elementGrid->addWidget(new QLabel(QStringLiteral("之后"), elementBox), 2, 3);
    layout->addWidget(elementBox);

    auto* batchBox = Box(this, "1218", QStringLiteral("批量新建设置:"));
    auto* batchGrid = new QGridLayout(batchBox);
    auto* baseBox = Box(batchBox, "1215", QStringLiteral("元件编号进制"));
    auto* baseRow = new QHBoxLayout(baseBox);
    auto* bases = new QButtonGroup(this);
    const char* baseIds[] = {"1017", "1018", "1019"};
    const QString baseTexts[] = {QStringLiteral("八进制"), QStringLiteral("十进制"), QStringLiteral("十六进制")};
    for (int i = 0; i < 3; ++i) {
        m_radios[i] = new QRadioButton(baseTexts[i], baseBox);
        m_radios[i]->setObjectName(baseIds[i]);
        // The ids 0, 1 and 2 follow octal, decimal and hexadecimal. ShowFields compares m_nBase
        // with the same positions, so m_nBase holds a position, not the radix 8, 10 or 16.
        bases->addButton(m_radios[i], i);
        baseRow->addWidget(m_radios[i]);
    }
    batchGrid->addWidget(baseBox, 0, 0, 1, 2);
    auto* intervalBox = Box(batchBox, "1216", QStringLiteral("地址间隔(递增)"));
    auto* intervalRow = new QHBoxLayout(intervalBox);
    m_editInterval = Edit(intervalBox, "1142");
    m_spinInterval = new platform::TextSpinButton(intervalBox);
    m_spinInterval->setObjectName(QStringLiteral("1037"));
    m_spinInterval->SetBuddy(m_editInterval);
    intervalRow->addLayout(platform::EditWithSpin(m_editInterval, m_spinInterval));
    batchGrid->addWidget(intervalBox, 1, 0);
    auto* countBox = Box(batchBox, "1051", QStringLiteral("新建元件个数:"));
    auto* countRow = new QHBoxLayout(countBox);
    m_editCount = Edit(countBox, "1139");
    countRow->addWidget(m_editCount);
    batchGrid->addWidget(countBox, 1, 1);
    auto* startBox = Box(batchBox, "1217", QStringLiteral("起始元件名编号"));
    auto* startRow = new QHBoxLayout(startBox);
    m_editStartNumber = Edit(startBox, "1140");
    startRow->addWidget(m_editStartNumber);
    batchGrid->addWidget(startBox, 2, 0, 1, 2);
    layout->addWidget(batchBox);

    // The controls that EnableBatchControls switches together. std::copy does not check the size
    // of its target, so m_batchControls must have room for every entry added here.
    QWidget* batchControls[] = {baseBox,     m_radios[0],    m_radios[1],       m_radios[2],
                                intervalBox, m_editInterval, m_spinInterval,    countBox,
                                m_editCount, startBox,       m_editStartNumber, batchBox};
    std::copy(std::begin(batchControls), std::end(batchControls), m_batchControls);

    const auto [ok, cancel] = platform::AddOkCancelRow(this, layout);

    connect(m_editName, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangeName);
    connect(m_editCount, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangeCount);
    connect(m_editAddress, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangeAddress);
    connect(m_radios[0], &QRadioButton::clicked, this, &CNewElementDlg::OnOctal);
    connect(m_radios[1], &QRadioButton::clicked, this, &CNewElementDlg::OnDecimal);
    connect(m_radios[2], &QRadioButton::clicked, this, &CNewElementDlg::OnHexadecimal);
    connect(m_editStartNumber, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangeStartNumber);
    connect(m_cbGroup, &QComboBox::activated, this, &CNewElementDlg::OnSelchangeGroup);
    connect(m_checkBatch, &QCheckBox::clicked, this, &CNewElementDlg::OnBatch);
    connect(m_editInterval, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangeInterval);
    connect(m_editPosition, &QLineEdit::textChanged, this, &CNewElementDlg::OnChangePosition);
    connect(ok, &QPushButton::clicked, this, &CNewElementDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::SetReadingTabOrder(this);
}

int CNewElementDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CNewElementDlg::OnInitDialog()
{
    // The dialog works on its own copy of the groups, so the checks in OnOK compare with the table
    // as it was when the dialog opened.
    m_groups = m_doc.m_editAddressTable;
    m_nBase = kDecimalBase;
    m_nInterval = 1;
    // A group index outside the list falls back to 0. With no groups at all g is also 0, which is
    // why the lines below still test for an empty list.
    const int g =
        m_doc.m_nEditGroupIndex >= 0 && m_doc.m_nEditGroupIndex < int(m_groups.size()) ? m_doc.m_nEditGroupIndex : 0;
    // The default position is behind the group's last element: a group of 12 elements gives 12,
    // and no group gives 0.
    m_nPosition = g < int(m_groups.size()) ? unsigned(m_groups[size_t(g)].elements.size()) : 0;
    m_spinInterval->SetFormat(platform::kUnsignedNumber, 32);
    // This is the range for the arrows; a larger interval can still be typed, as OnChangeInterval
    // and OnOK set only a lower limit of 1.
    m_spinInterval->SetRange(1, 8);
    m_spinPosition->SetFormat(platform::kUnsignedNumber, 32);
    m_spinPosition->SetRange(0, kMaxGridRows);
    m_strName.clear();
    m_strStartNumber.clear();
    m_strStartAddress.clear();
    m_nCount = 1;
    m_cbGroup->clear();
    for (const ElementGroup& group : m_groups)
        m_cbGroup->addItem(platform::FromGbk(group.name));
    m_cbGroup->setCurrentIndex(m_groups.empty() ? -1 : g);
    m_strGroupName = m_groups.empty() ? QByteArray() : m_groups[size_t(g)].name;
    // setChecked does not emit clicked, so OnBatch does not run; the note and the batch controls
    // are therefore set by hand below.
    m_checkBatch->setChecked(false);
    m_note->setText(res::LoadString(61340));
    EnableBatchControls(false);
    ShowFields();
    // Set last, because OnChangeInterval and OnChangePosition ignore their edits until every field
    // has its starting value.
    m_bInitialised = 1;
}

// Gathers the members into one request. The batch choice is not part of it, so OnOK passes that to
// CheckNewElement separately.
NewElementSpec CNewElementDlg::Request() const
{
    NewElementSpec request;
    request.groupName = m_strGroupName;
    request.name = m_strName;
    request.startAddress = m_strStartAddress.toUpper();
    request.startNumber = m_strStartNumber;
    request.base = m_nBase;
    request.count = m_nCount;
    request.interval = m_nInterval;
    request.position = int(m_nPosition);
    return request;
}

void CNewElementDlg::ShowFields()
{
    // Without this flag each setText would run its slot, and OnChangeInterval would call
    // ShowFields again from inside.
    m_bShowing = true;
    m_editName->setText(platform::FromGbk(m_strName));
    m_editCount->setText(QString::number(m_nCount));
    // The buttons form an exclusive group, so checking the one that matches m_nBase also releases
    // the former one.
    for (int i = 0; i < 3; ++i)
        m_radios[i]->setChecked(m_nBase == i);
    m_editStartNumber->setText(platform::FromGbk(m_strStartNumber));
    m_editInterval->setText(QString::number(m_nInterval));
    m_editAddress->setText(platform::FromGbk(m_strStartAddress));
    m_editPosition->setText(QString::number(m_nPosition));
    m_bShowing = false;
}

void CNewElementDlg::EnableBatchControls(bool enable)
{
    for (QWidget* w : m_batchControls)
        w->setEnabled(enable);
}

// Turns the edit's text into capitals in place. Signals are blocked so that the calling slot is
// not entered again, and the caret is put back because setText moves it to the end.
void CNewElementDlg::ShowUpperCase(QLineEdit* edit)
{
    const QString upper = edit->text().toUpper();
    // Text already in capitals is left alone, which spares the edit's undo history that setText
    // would clear.
    if (upper == edit->text())
        return;
    const int caret = edit->cursorPosition();
    const QSignalBlocker block(edit);
    edit->setText(upper);
    edit->setCursorPosition(caret);
}

void CNewElementDlg::OnChangeName()
{
    if (m_bShowing)
        return;
    // The length is measured in GBK bytes, so a name of Chinese characters reaches the limit after
    // half as many characters as an ASCII one.
    const QByteArray typed = platform::ToGbk(m_editName->text());
    // Refused where typed: too long, or a name the device file would not read back.
    if (typed.size() > kMaxNewElementNameBytes || !IsAcceptedNameText(typed)) {
        // Blocked so that putting the old name back does not run this slot again.
        const QSignalBlocker block(m_editName);
        m_editName->setText(platform::FromGbk(m_strName));
        return;
    }
    m_strName = typed;
}

void CNewElementDlg::OnChangeCount()
{
    if (m_bShowing)
        return;
    const int previous = m_nCount;
    int value = 0;
    // A count that fails here stays in the edit while m_nCount keeps its old value; OnOK reads the
    // edit again and does not close on such a count.
    if (!platform::DdxInt(m_editCount->text(), value) || !platform::DdvMinMax(value, 0, kMaxNewElementCount))
        return;
    // The count is tested together with the start number and the base. OnChangeStartNumber tests
    // the same three from its side, so the pair is checked whichever of the two is typed last.
    if (!IsNumberingInRange(m_strStartNumber, m_nBase, value)) {
        m_nCount = previous;
        // The old count is shown again before the message opens, so the user does not see the
        // refused one behind it.
        ShowFields();
        platform::ShowMessage(61278);
        return;
    }
    m_nCount = value;
}

void CNewElementDlg::OnChangeAddress()
{
    if (m_bShowing)
        return;
    // Capitals come first, so the check and the stored address both see the text as it is shown.
    ShowUpperCase(m_editAddress);
    const QByteArray typed = platform::ToGbk(m_editAddress->text());
    // m_strStartAddress still holds the last accepted text here, and that is what goes back into
    // the edit.
    if (!IsStartAddressTyped(typed)) {
        const QSignalBlocker block(m_editAddress);
        m_editAddress->setText(platform::FromGbk(m_strStartAddress));
        return;
    }
    m_strStartAddress = typed;
}

void CNewElementDlg::SetBase(int base)
{
    // The conversion needs the old base, so it must run before m_nBase is replaced; afterwards
    // ShowFields shows the converted number and the new radio.
    m_strStartNumber = ConvertNumberBase(m_strStartNumber, m_nBase, base);
    m_nBase = base;
    ShowFields();
}

void CNewElementDlg::OnOctal()
{
    SetBase(kOctalBase);
}

void CNewElementDlg::OnDecimal()
{
    SetBase(kDecimalBase);
}

void CNewElementDlg::OnHexadecimal()
{
    SetBase(kHexBase);
}

void CNewElementDlg::OnChangeStartNumber()
{
    if (m_bShowing)
        return;
    // Only hexadecimal numbers have letters as digits; in the other bases the text is checked as
    // typed.
    if (m_nBase == kHexBase)
        ShowUpperCase(m_editStartNumber);
    const QByteArray typed = platform::ToGbk(m_editStartNumber->text());
    if (!IsNumberingInRange(typed, m_nBase, m_nCount)) {
        // The member has not been changed yet, so ShowFields brings back the last accepted number.
        ShowFields();
        platform::ShowMessage(61278);
        return;
    }
    m_strStartNumber = typed;
}

void CNewElementDlg::OnSelchangeGroup()
{
    const int index = m_cbGroup->currentIndex();
    // With no entry selected the former name stays; OnOK handles that case by clearing it.
    if (index >= 0)
        m_strGroupName = platform::ToGbk(m_cbGroup->itemText(index));
}

void CNewElementDlg::OnBatch()
{
    const bool batch = m_checkBatch->isChecked();
    m_note->setText(res::LoadString(batch ? 61339 : 61340));
    EnableBatchControls(batch);
    // Leaving batch mode sets the count to 1 and empties the start number, so a single element
    // takes neither from the controls just disabled. The base and the interval keep their values.
    if (!batch) {
        m_nCount = 1;
        m_strStartNumber.clear();
    }
    ShowFields();
}

void CNewElementDlg::OnChangeInterval()
{
    if (m_bShowing || !m_bInitialised)
        return;
    int value = 0;
    // Only a number of at least 1 is taken, and ShowFields then rewrites the edit in either case:
    // typing 0 over an interval of 4 shows 4 again.
    if (platform::DdxInt(m_editInterval->text(), value) && value >= 1)
        m_nInterval = value;
    ShowFields();
}

void CNewElementDlg::OnChangePosition()
{
    if (m_bShowing || !m_bInitialised)
        return;
    int value = 0;
    // A refused position is replaced at once, unlike a refused count; kMaxGridRows itself is still
    // accepted.
    if (!platform::DdxUnsigned(m_editPosition->text(), value) || value > kMaxGridRows) {
        ShowFields();
        return;
    }
    m_nPosition = unsigned(value);
}

void CNewElementDlg::OnOK()
{
    // The numbers are read into locals and stored only after all three pass, so a refusal halfway
    // leaves the members as they were.
    int count = 0, interval = 0, position = 0;
    if (!platform::DdxInt(m_editCount->text(), count) || !platform::DdvMinMax(count, 0, kMaxNewElementCount))
        return;
    // The upper limit is the largest 32-bit int, so in practice only the lower limit of 1
    // restricts the interval.
    if (!platform::DdxInt(m_editInterval->text(), interval) || !platform::DdvMinMax(interval, 1, 0x7FFFFFFF))
        return;
    if (!platform::DdxUnsigned(m_editPosition->text(), position) || !platform::DdvMinMax(position, 0, kMaxGridRows))
        return;
    m_nCount = count;
    m_nInterval = interval;
    m_nPosition = unsigned(position);
    // Takes the group shown in the box even if the user did not touch it. Without a selection the
    // name is cleared below, so the check gets an empty group name and not an old one.
    OnSelchangeGroup();
    if (m_cbGroup->currentIndex() < 0)
        m_strGroupName.clear();
    m_strStartAddress = m_strStartAddress.toUpper();
    // A nonzero result is the id of the message to show; the dialog stays open with all entries
    // kept.
    if (const int id = CheckNewElement(Request(), m_checkBatch->isChecked(), m_groups)) {
        platform::ShowMessage(id);
        return;
    }
    accept();
}
