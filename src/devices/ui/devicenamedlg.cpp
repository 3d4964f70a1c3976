/*
 * Asks for a device name in a frameless dialog and gives it back as GBK bytes in m_strDeviceName.
 * OnOK trims and checks the text, asks before an existing device file would be replaced, and only
 * then stores the name and accepts. The dialog itself writes no file and does not change the
 * document; the caller acts on the name after IDOK.
 */
#include "devices/ui/devicenamedlg.h"

#include "devices/devicehost.h"
#include "devices/devicename.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "res/stringtable.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDeviceNameDlg::CDeviceNameDlg(IDeviceHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("212"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    platform::SelectFirstEditOnOpen(this);
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请输入设备名称"), this);
    box->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(box);
    m_editName = new QLineEdit(box);
    m_editName->setObjectName(QStringLiteral("1000"));
    platform::TakeGbkOnly(m_editName);
    layout->addWidget(m_editName);
    auto* buttons = new QHBoxLayout;
    const auto [ok, cancel] = platform::NewOkCancel(box);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    outer->addWidget(box);
    connect(ok, &QPushButton::clicked, this, &CDeviceNameDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::SetReadingTabOrder(this);
}

int CDeviceNameDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CDeviceNameDlg::OnInitDialog()
{
    m_strDeviceName = m_host.Document().m_strDeviceName;
    m_editName->setText(platform::FromGbk(m_strDeviceName));
}

void CDeviceNameDlg::OnOK()
{
    // Trimming comes before the checks, so surrounding blanks do not reach the file name and a
    // text of blanks alone is checked as an empty name.
    const QByteArray name = platform::ToGbk(m_editName->text()).trimmed();
    // A nonzero result is the id of the message to show; the dialog then stays open with the typed
    // text.
    if (const int id = CheckSaveAsDeviceName(name, m_host.Document().m_deviceNames)) {
        platform::ShowMessage(id);
        return;
    }
    // The device list is empty until the device selection ran: a device file
    // of either folder is replaced only when the user says so.
    if (QFileInfo::exists(DataFileToRead(m_host.ProgramFolder(), DeviceFileName(name)))) {
        const QString question = platform::FromGbk(name) + res::LoadString(61225);
        // Any answer but Yes returns to the open dialog, where another name can be typed.
        if (platform::ShowMessage(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return;
    }
    // Until this point the member still holds the document's name.
    m_strDeviceName = name;
    accept();
}
