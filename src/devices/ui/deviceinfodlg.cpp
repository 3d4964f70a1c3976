/*
 * Collects a protocol plug-in, a device name, a buffer length and a 32-bit word order, and hands
 * them to DefineDevice as one NewDevice. Changes in the controls go straight into the members, and
 * text that does not fit is replaced by the last accepted value. OnInitDialog must fill the
 * plug-in list and the defaults before the dialog runs. The dialog ends with OK only when
 * DefineDevice reports Written; after a failed write, cancelling puts the document's earlier
 * device back.
 */
#include "devices/ui/deviceinfodlg.h"

#include "devices/devicehost.h"
#include "devices/devicename.h"
#include "devices/protocolfolder.h"
#include "model/czr24textdoc.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The snapshot is taken here, before OnOK can change the document, so that OnCancel has the
// earlier state to go back to.
CDeviceInfoDlg::CDeviceInfoDlg(IDeviceHost& host, QWidget* parent)
    : QDialog(parent), m_host(host), m_previous(DeviceSnapshot::Take(host.Document()))
{
    setWindowTitle(QStringLiteral("设备信息"));
    platform::SelectFirstEditOnOpen(this);
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("协议选择:"), this), 0, 0);
    m_cbProtocol = new QComboBox(this);
    m_cbProtocol->setObjectName("1151");
    grid->addWidget(m_cbProtocol, 0, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("最大通讯缓存长度:"), this), 1, 0);
    m_editBuffer = new QLineEdit(this);
    m_editBuffer->setObjectName("1000");
    m_spin = new platform::TextSpinButton(this);
    m_spin->setObjectName("1037");
    m_spin->SetBuddy(m_editBuffer);
    grid->addLayout(platform::EditWithSpin(m_editBuffer, m_spin), 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Byte"), this), 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("设备名:"), this), 2, 0);
    m_editName = new QLineEdit(this);
    m_editName->setObjectName("1220");
    platform::TakeGbkOnly(m_editName);
    grid->addWidget(m_editName, 2, 1, 1, 3);

    auto* orderBox = new QGroupBox(QStringLiteral("32位寄存器显示格式"), this);
    auto* orderRow = new QHBoxLayout(orderBox);
    m_lowFirst = new QRadioButton(QStringLiteral("低16位在前"), orderBox);
    m_lowFirst->setObjectName("1182");
    m_highFirst = new QRadioButton(QStringLiteral("高16位在前"), orderBox);
    m_highFirst->setObjectName("1252");
    orderRow->addWidget(m_lowFirst);
    orderRow->addWidget(m_highFirst);
    auto* order = new QButtonGroup(this);
    order->addButton(m_lowFirst, 0);
    order->addButton(m_highFirst, 1);
    grid->addWidget(orderBox, 3, 0, 1, 4);

    const auto [ok, cancel] = platform::NewOkCancel(this);
    grid->addWidget(ok, 4, 1);
    grid->addWidget(cancel, 4, 2, 1, 2);

    // activated is emitted for the user's choice but not for setCurrentIndex, which is why
    // OnInitDialog sets m_strChosenPlugin itself.
    connect(m_cbProtocol, &QComboBox::activated, this, &CDeviceInfoDlg::OnSelchangeProtocol);
    connect(m_editName, &QLineEdit::textChanged, this, &CDeviceInfoDlg::OnChangeDeviceName);
    connect(m_editBuffer, &QLineEdit::textChanged, this, &CDeviceInfoDlg::OnChangeBufferLength);
    connect(m_lowFirst, &QRadioButton::clicked, this, &CDeviceInfoDlg::OnLowWordFirst);
    connect(m_highFirst, &QRadioButton::clicked, this, &CDeviceInfoDlg::OnHighWordFirst);
    connect(ok, &QPushButton::clicked, this, &CDeviceInfoDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDeviceInfoDlg::OnCancel);
    platform::SetReadingTabOrder(this);
}

int CDeviceInfoDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CDeviceInfoDlg::OnInitDialog()
{
    m_plugins = ListProtocolPlugins(m_host.ProgramFolder());
    m_cbProtocol->clear();
    for (const QByteArray& plugin : m_plugins)
        m_cbProtocol->addItem(platform::FromGbk(plugin));
    const int selected = PreselectProtocol(m_plugins, m_host.Document().m_strDllName);
    m_cbProtocol->setCurrentIndex(selected);
    // A negative index means that nothing was preselected: the box shows no entry and the chosen
    // plug-in is empty.
    m_strChosenPlugin = selected < 0 ? QByteArray() : m_plugins[selected];

    m_spin->SetRepeat(1000, 50);
    m_spin->SetRange(0, 65535);
    m_editBuffer->setEnabled(true);
    m_spin->setEnabled(true);
    m_nBufferLength = 30;
    // Until this is set, OnChangeBufferLength ignores the edit; it is set once the length has its
    // starting value and before ShowFields writes it.
    m_bSetUp = 1;
    ShowFields();
}

// A setText that changes the text runs the change slot, which reads the same value back into its
// member.
void CDeviceInfoDlg::ShowFields()
{
    m_editName->setText(platform::FromGbk(m_strDeviceName));
    m_editBuffer->setText(QString::number(m_nBufferLength));
    m_lowFirst->setChecked(m_nWordOrder == 0);
    m_highFirst->setChecked(m_nWordOrder == 1);
}

void CDeviceInfoDlg::OnSelchangeProtocol()
{
    const int index = m_cbProtocol->currentIndex();
    // The box was filled from m_plugins in order, so the index fits both, and the GBK bytes come
    // from the list without converting the shown text.
    if (index >= 0 && index < int(m_plugins.size()))
        m_strChosenPlugin = m_plugins[index];
}

void CDeviceInfoDlg::OnChangeDeviceName()
{
    const QByteArray typed = platform::ToGbk(m_editName->text());
    // The limit counts GBK bytes, and a Chinese character takes two. The setText below enters this
    // slot again with the last accepted name, which fits and is stored unchanged.
    if (typed.size() > kMaxDeviceNameBytes) {
        m_editName->setText(platform::FromGbk(m_strDeviceName));
        return;
    }
    m_strDeviceName = typed;
}

bool CDeviceInfoDlg::ReadBufferLength()
{
    int value = 0;
    // m_nBufferLength changes only when both checks pass, so a failed read keeps the old number.
    if (!platform::DdxUnsigned(m_editBuffer->text(), value) || !platform::DdvMinMax(value, 0, 65535))
        return false;
    m_nBufferLength = unsigned(value);
    return true;
}

void CDeviceInfoDlg::OnChangeBufferLength()
{
    if (!m_bSetUp)
        return;
    const unsigned previous = m_nBufferLength;
    if (!ReadBufferLength()) {
        m_nBufferLength = previous;
        // Typing 65536 where 6553 stood brings 6553 back; the setText enters this slot again and
        // that number passes.
        m_editBuffer->setText(QString::number(previous));
    }
}

void CDeviceInfoDlg::OnLowWordFirst()
{
    m_nWordOrder = 0;
    ShowFields();
}

void CDeviceInfoDlg::OnHighWordFirst()
{
    m_nWordOrder = 1;
    ShowFields();
}

void CDeviceInfoDlg::OnOK()
{
    // The length is read again, so the one handed on is the one shown.
    if (!ReadBufferLength())
        return;
    const NewDevice device {m_strDeviceName, m_strChosenPlugin, m_nBufferLength, m_nWordOrder};
    switch (DefineDevice(m_host, device, int(m_plugins.size()))) {
    case DefineResult::Refused:
        return;
    case DefineResult::WriteFailed:
        // The dialog stays open for another try, and the flag tells OnCancel to put the snapshot
        // back.
        m_bWriteFailed = true;
        return;
    case DefineResult::Written:
        accept();
        return;
    }
}

void CDeviceInfoDlg::OnCancel()
{
    CZR24TextDoc& doc = m_host.Document();
    // A definition whose file could not be written is undone.
    if (m_bWriteFailed)
        m_previous.Restore(doc);
    // Cleared after the restore, so it ends at 0 whatever Restore put back.
    doc.m_bDeviceChanged = 0;
    // The qualified call matters: plain reject() is overridden to call OnCancel and would recurse.
    QDialog::reject();
}

void CDeviceInfoDlg::reject() { OnCancel(); }
