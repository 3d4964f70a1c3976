/*
 * Lets the user pick the project's device and edit both serial links and the default port as
 * pending values in m_settings. OnInitDialog copies the document's links and port into m_settings,
 * and the buttons and radios change that copy, not the document. OnOK passes the chosen device and
 * the settings to ChooseDevice, whose result decides whether the dialog closes. The constructor
 * saves the document's device name and address table, and cancelling puts both back.
 */
#include "devices/ui/deviceselectdlg.h"

#include "devices/devicedialogsettings.h"
#include "devices/devicefolder.h"
#include "devices/devicehost.h"
#include "devices/deviceselection.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/taborder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// m_commParamDlg is declared before m_settings and so is built first; it takes the settings
// parameter because the member reference is not bound yet.
CDeviceSelectDlg::CDeviceSelectDlg(IDeviceHost& host, DeviceDialogSettings& settings, QWidget* parent)
    : QDialog(parent), m_commParamDlg(settings, this), m_host(host), m_settings(settings)
{
    setWindowTitle(QStringLiteral("新建与选择设备"));
    auto* grid = new QGridLayout(this);

    grid->addWidget(new QLabel(QStringLiteral("PLC类型"), this), 0, 0);
    m_cbDeviceType = new QComboBox(this);
    m_cbDeviceType->setObjectName("1116");
    grid->addWidget(m_cbDeviceType, 0, 1);

    auto* rs485Params = new QPushButton(QStringLiteral("参数设置"), this);
    rs485Params->setObjectName("1001");
    grid->addWidget(new QLabel(QStringLiteral("RS485:"), this), 1, 0);
    grid->addWidget(rs485Params, 1, 1);
    auto* rs232Params = new QPushButton(QStringLiteral("参数设置"), this);
    rs232Params->setObjectName("1141");
    grid->addWidget(new QLabel(QStringLiteral("RS232:"), this), 2, 0);
    grid->addWidget(rs232Params, 2, 1);

    auto* portBox = new QGroupBox(QStringLiteral("默认通讯口 ( 文本 <-> PLC )"), this);
    auto* portRow = new QHBoxLayout(portBox);
    m_rs232 = new QRadioButton(QStringLiteral("RS232"), portBox);
    m_rs232->setObjectName("1164");
    m_rs485 = new QRadioButton(QStringLiteral("RS485"), portBox);
    m_rs485->setObjectName("1165");
    portRow->addWidget(m_rs232);
    portRow->addWidget(m_rs485);
    auto* ports = new QButtonGroup(this);
    ports->addButton(m_rs232, 0);
    ports->addButton(m_rs485, 1);
    grid->addWidget(portBox, 3, 0, 1, 2);

    const auto [ok, cancel] = platform::NewOkCancel(this);
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);

    connect(rs485Params, &QPushButton::clicked, this, &CDeviceSelectDlg::OnRs485Params);
    connect(rs232Params, &QPushButton::clicked, this, &CDeviceSelectDlg::OnRs232Params);
    connect(m_rs232, &QRadioButton::clicked, this, &CDeviceSelectDlg::OnDefaultPort);
    connect(m_rs485, &QRadioButton::clicked, this, &CDeviceSelectDlg::OnDefaultPort);
    connect(m_cbDeviceType, &QComboBox::activated, this, &CDeviceSelectDlg::OnSelchangeDeviceType);
    connect(ok, &QPushButton::clicked, this, &CDeviceSelectDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDeviceSelectDlg::OnCancel);

    CZR24TextDoc& doc = m_host.Document();
    m_strSavedDeviceName = doc.m_strDeviceName;
    m_savedAddressTable = doc.m_addressTable;
    // -1 is neither port (0 is RS232, 1 is RS485); OnInitDialog replaces it with the document's
    // port.
    m_settings.defaultPort = -1;
    platform::SetReadingTabOrder(this);
}

int CDeviceSelectDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CDeviceSelectDlg::OnInitDialog()
{
    CZR24TextDoc& doc = m_host.Document();
    // The pending sets start from the document on every run, so link edits left by a cancelled run
    // are dropped.
    m_settings.link485 = doc.m_link485;
    m_settings.link232 = doc.m_link232;
    m_settings.defaultPort = m_nDefaultPort = doc.m_nDefaultPort;

    m_deviceNames = ListDeviceNames(m_host.ProgramFolder());
    m_cbDeviceType->clear();
    for (const QByteArray& name : m_deviceNames)
        m_cbDeviceType->addItem(platform::FromGbk(name));
    // The document gets the list as well, because CDeviceNameDlg checks a Save As name against it.
    doc.m_deviceNames = m_deviceNames;
    // setCurrentIndex does not emit activated, so a preselection leaves m_settings.deviceIndex as
    // it was; OnOK reads the box itself.
    m_cbDeviceType->setCurrentIndex(PreselectDevice(m_deviceNames, m_settings.deviceIndex, doc.m_strDeviceName));

    m_rs232->setChecked(m_nDefaultPort == 0);
    m_rs485->setChecked(m_nDefaultPort == 1);
}

// Runs the shared parameter dialog for one link. The selector must be set before DoModal because
// it picks the set that is loaded; on cancel `target` keeps its values.
void CDeviceSelectDlg::RunParams(int selector, SerialLinkParams& target)
{
    m_commParamDlg.m_nSetSelector = selector;
    if (m_commParamDlg.DoModal() != platform::IDOK)
        return;
    // The values are matched to the fields of SerialLinkParams by position, and all four getters
    // return int, so the compiler would not catch a swapped pair.
    target = {m_commParamDlg.Baud(), m_commParamDlg.Parity(), m_commParamDlg.DataBits(),
              m_commParamDlg.StopBits()};
}

void CDeviceSelectDlg::OnRs485Params() { RunParams(1, m_settings.link485); }

void CDeviceSelectDlg::OnRs232Params() { RunParams(0, m_settings.link232); }

void CDeviceSelectDlg::OnDefaultPort()
{
    if (m_rs232->isChecked())
        m_nDefaultPort = 0;
    else if (m_rs485->isChecked())
        m_nDefaultPort = 1;
    // With neither radio checked, the port from OnInitDialog stays.
    m_settings.defaultPort = m_nDefaultPort;
}

// Stored at the moment of choice and not taken back by OnCancel, so it can take part in the next
// preselection.
void CDeviceSelectDlg::OnSelchangeDeviceType() { m_settings.deviceIndex = m_cbDeviceType->currentIndex(); }

void CDeviceSelectDlg::OnOK()
{
    const int index = m_cbDeviceType->currentIndex();
    // currentIndex is -1 when the box has no selection; that and an index past the list both give
    // an empty name.
    const QByteArray chosen = index >= 0 && index < int(m_deviceNames.size()) ? m_deviceNames[index] : QByteArray();
    // A false result keeps the dialog open with the pending values untouched here.
    if (!ChooseDevice(m_host, index, chosen, m_strSavedDeviceName, m_settings))
        return;
    // The newly loaded device becomes the name that a later cancel of this object would restore.
    m_strSavedDeviceName = m_host.Document().m_strDeviceName;
    accept();
}

void CDeviceSelectDlg::OnCancel()
{
    CZR24TextDoc& doc = m_host.Document();
    doc.m_strDeviceName = m_strSavedDeviceName;
    doc.m_addressTable = m_savedAddressTable;
    // Qualified because plain reject() leads back to OnCancel.
    QDialog::reject();
}

void CDeviceSelectDlg::reject() { OnCancel(); }
