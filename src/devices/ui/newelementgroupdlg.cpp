/*
 * Runs the modal form that collects the name, kind, coil choice and address interval of a new
 * element group. DoModal resets the state through OnInitDialog before each run, and the slots then
 * copy the user's input into the members as it changes. ShowFields goes the other way, from
 * members to controls, with m_bShowing set so that its own writes are not taken for input. OnOK
 * checks the interval and the name, derives the width and accepts, which leaves the results in the
 * public members.
 */
#include "devices/ui/newelementgroupdlg.h"

#include "devices/newgroup.h"
#include "model/czr24textdoc.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CNewElementGroupDlg::CNewElementGroupDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("172"));
    setWindowTitle(QStringLiteral("新建元件组"));
    platform::SelectFirstEditOnOpen(this);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("元件组属性设置:"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("元件组名:"), box), 0, 0);
    m_editName = new QLineEdit(box);
    m_editName->setObjectName(QStringLiteral("1209"));
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("0-9、英文字母及符号"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("元件属性:"), box), 1, 0);
    m_cbKind = new QComboBox(box);
    m_cbKind->setObjectName(QStringLiteral("1172"));
    grid->addWidget(m_cbKind, 1, 1, 1, 2);

    auto* coilBox = new QGroupBox(QStringLiteral("是否有读写线圈的通讯命令"), box);
    auto* coilRow = new QVBoxLayout(coilBox);
    m_coilYes = new QRadioButton(QStringLiteral("是(有读写线圈的通讯命令)"), coilBox);
    m_coilYes->setObjectName(QStringLiteral("1179"));
    m_coilNo = new QRadioButton(QStringLiteral("否(无读写线圈的通讯命令)"), coilBox);
    m_coilNo->setObjectName(QStringLiteral("1180"));
    auto* coil = new QButtonGroup(this);
    coil->addButton(m_coilYes, 0);
    coil->addButton(m_coilNo, 1);
    coilRow->addWidget(m_coilYes);
    coilRow->addWidget(m_coilNo);
    grid->addWidget(coilBox, 2, 0, 1, 3);

    auto* intervalBox = new QGroupBox(QStringLiteral("32位寄存器地址间隔"), box);
    auto* intervalRow = new QHBoxLayout(intervalBox);
    m_labelInterval = new QLabel(QStringLiteral("间隔:"), intervalBox);
    m_labelInterval->setObjectName(QStringLiteral("1255"));
    m_editInterval = new QLineEdit(intervalBox);
    m_editInterval->setObjectName(QStringLiteral("1254"));
    m_spinInterval = new platform::TextSpinButton(intervalBox);
    m_spinInterval->setObjectName(QStringLiteral("1253"));
    m_spinInterval->SetBuddy(m_editInterval);
    intervalRow->addWidget(m_labelInterval);
    intervalRow->addLayout(platform::EditWithSpin(m_editInterval, m_spinInterval));
    grid->addWidget(intervalBox, 3, 0, 1, 3);
    layout->addWidget(box);

    const auto [ok, cancel] = platform::AddOkCancelRow(this, layout);

    // Qt emits activated only for a choice made by the user, so the setCurrentIndex in
    // OnInitDialog does not run this slot. OnInitDialog therefore sets m_nKind and the interval
    // controls itself.
    connect(m_cbKind, &QComboBox::activated, this, &CNewElementGroupDlg::OnSelchangeElementKind);
    connect(m_editName, &QLineEdit::textChanged, this, &CNewElementGroupDlg::OnChangeGroupName);
    connect(m_editInterval, &QLineEdit::textChanged, this, &CNewElementGroupDlg::OnChangeInterval);
    // setChecked does not emit clicked, so ShowFields can set the two buttons without writing
    // m_nCoilChoice back.
    connect(m_coilYes, &QRadioButton::clicked, this, [this] { m_nCoilChoice = 0; });
    connect(m_coilNo, &QRadioButton::clicked, this, [this] { m_nCoilChoice = 1; });
    connect(ok, &QPushButton::clicked, this, &CNewElementGroupDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::SetReadingTabOrder(this);
}

int CNewElementGroupDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CNewElementGroupDlg::OnInitDialog()
{
    m_cbKind->clear();
    // The position in this list becomes m_nKind, so the order of the strings must match the kind
    // constants that OnSelchangeElementKind and OnOK compare with.
    for (int id : {61298, 61299, 61300})
        m_cbKind->addItem(res::LoadString(id));
    m_cbKind->setCurrentIndex(0);
    m_nKind = 0;
    m_nCoilChoice = 0;
    m_strGroupName.clear();
    // OnOK checks the typed name against the groups taken here, so this has to be refreshed at
    // each opening.
    m_groups = m_doc.m_editAddressTable;
    m_spinInterval->SetFormat(platform::kUnsignedNumber, 16);
    m_spinInterval->SetRange(1, 2);
    m_bInitialised = 1;
    m_nInterval = 2;
    EnableInterval(false);
    ShowFields();
}

void CNewElementGroupDlg::ShowFields()
{
    // setText emits textChanged at once, while this method is still running. The flag makes both
    // change slots return early; otherwise OnChangeInterval would validate a value that comes from
    // the member itself.
    m_bShowing = true;
    m_editName->setText(platform::FromGbk(m_strGroupName));
    m_coilYes->setChecked(m_nCoilChoice == 0);
    m_coilNo->setChecked(m_nCoilChoice == 1);
    m_editInterval->setText(QString::number(m_nInterval));
    m_bShowing = false;
}

void CNewElementGroupDlg::EnableInterval(bool enable)
{
    m_editInterval->setEnabled(enable);
    m_spinInterval->setEnabled(enable);
    m_labelInterval->setEnabled(enable);
}

void CNewElementGroupDlg::OnSelchangeElementKind()
{
    // currentIndex is -1 when nothing is selected, which counts as entry 0.
    m_nKind = std::max(m_cbKind->currentIndex(), 0);
    const bool word = m_nKind != kBitKind;
    m_coilYes->setEnabled(!word);
    m_coilNo->setEnabled(!word);
    EnableInterval(m_nKind == kDoubleWordKind);
    if (word) {
        // The coil question applies to bit groups only, so an earlier choice of 1 goes back to 0.
        // Redrawing every field loses no input, since m_strGroupName and m_nInterval already
        // follow the edits.
        m_nCoilChoice = 0;
        ShowFields();
    }
}

void CNewElementGroupDlg::OnChangeGroupName()
{
    if (!m_bShowing)
        m_strGroupName = platform::ToGbk(m_editName->text());
}

bool CNewElementGroupDlg::ReadInterval()
{
    int value = 0;
    if (!platform::DdxInt(m_editInterval->text(), value) || !platform::DdvMinMax(value, 1, 2))
        return false;
    // Written only after both checks pass, so m_nInterval keeps the last valid interval for
    // ShowFields to put back.
    m_nInterval = value;
    return true;
}

void CNewElementGroupDlg::OnChangeInterval()
{
    if (m_bShowing || !m_bInitialised)
        return;
    // A refused entry is replaced by the last valid one: with m_nInterval at 2, typing 3 fails the
    // range check and the edit shows 2 again.
    if (!ReadInterval())
        ShowFields();
}

void CNewElementGroupDlg::OnOK()
{
    // This runs for every kind, also when the interval edit is disabled and just holds its last
    // valid value.
    if (!ReadInterval())
        return;
    m_strGroupName = platform::ToGbk(m_editName->text());
    // A nonzero result is the id of the message to show; the dialog then stays open with the input
    // unchanged.
    if (const int id = CheckNewGroup(m_editName->text(), m_groups)) {
        platform::ShowMessage(id);
        return;
    }
    m_nKind = std::max(m_cbKind->currentIndex(), 0);
    // Two of the three kinds carry a width, 32 for kDoubleWordKind and 16 for kWordKind; a bit
    // group gets 0.
    m_nWidth = m_nKind == kDoubleWordKind ? 32 : m_nKind == kWordKind ? 16 : 0;
    accept();
}
