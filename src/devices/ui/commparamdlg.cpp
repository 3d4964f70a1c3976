/*
 * Edits the baud rate, data bits, stop bits and parity of one serial link through four radio
 * groups. A run loads the set picked by m_nSetSelector into m_state and checks the radios by
 * position. Each click then stores the real value through its handler, while OnOK stores the
 * checked positions. After IDOK the caller reads the values from the getters and stores them
 * itself.
 */
#include "devices/ui/commparamdlg.h"

#include "devices/devicedialogsettings.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/taborder.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One radio button: its control id, its UTF-8 caption and the slot that a click runs.
struct Radio {
    int id;
    const char* text;
    void (CCommParamDlg::*handler)();
};

// A group box of radio buttons named by their control ids.
QButtonGroup* AddGroup(CCommParamDlg* dlg, QLayout* layout, const QString& title,
                       std::initializer_list<Radio> radios)
{
    auto* box = new QGroupBox(title, dlg);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(dlg);
    int position = 0;
    for (const Radio& r : radios) {
        auto* button = new QRadioButton(QString::fromUtf8(r.text), box);
        platform::Named(button, r.id);
        row->addWidget(button);
        // The id is the place in the list, so each list must keep the order of the index fields in
        // CommParamState: 9600, second in the baud list, gets id 1.
        group->addButton(button, position++);
        // setChecked does not emit clicked, so showing a loaded set through Select leaves the
        // values in m_state alone.
        QObject::connect(button, &QRadioButton::clicked, dlg, r.handler);
    }
    layout->addWidget(box);
    return group;
}

// Checks the button at `position`, or none for -1.
void Select(QButtonGroup* group, int position)
{
    // An exclusive group does not let its checked button be unchecked; left on, a position of -1
    // would keep the old choice on screen.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == position);
    group->setExclusive(true);
}

} // namespace

CCommParamDlg::CCommParamDlg(DeviceDialogSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("设置通信参数"));
    auto* layout = new QVBoxLayout(this);
    using D = CCommParamDlg;
    m_baud = AddGroup(this, layout, QStringLiteral("波特率"),
                      {{1112, "4800", &D::OnBaud4800}, {1018, "9600", &D::OnBaud9600},
                       {1019, "19200", &D::OnBaud19200}, {1020, "38400", &D::OnBaud38400},
                       {1021, "57600", &D::OnBaud57600}, {1022, "115200", &D::OnBaud115200}});
    m_dataBits = AddGroup(this, layout, QStringLiteral("数据位"),
                          {{1113, "7位", &D::OnDataBits7}, {1026, "8位", &D::OnDataBits8}});
    m_stopBits = AddGroup(this, layout, QStringLiteral("停止位"),
                          {{1114, "1位", &D::OnStopBits1}, {1028, "2位", &D::OnStopBits2}});
    m_parity = AddGroup(this, layout, QStringLiteral("校验位"),
                        {{1044, "无校验", &D::OnParityNone}, {1045, "奇校验", &D::OnParityOdd},
                         {1111, "偶校验", &D::OnParityEven}});
    const platform::DialogButtons okCancel = platform::NewOkCancel(this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(okCancel.ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(okCancel.cancel, QDialogButtonBox::RejectRole);
    connect(okCancel.ok, &QPushButton::clicked, this, &CCommParamDlg::OnOK);
    connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    platform::SetReadingTabOrder(this);
}

int CCommParamDlg::DoModal()
{
    // Loading before every exec lets one dialog object serve both links and drops what a cancelled
    // run left in m_state.
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CCommParamDlg::OnInitDialog()
{
    // Selector 1 loads link485; every other value loads link232.
    LoadCommParamState(m_state, m_nSetSelector == 1 ? m_settings.link485 : m_settings.link232);
    ShowRadios();
}

void CCommParamDlg::ShowRadios()
{
    Select(m_baud, m_state.baudIndex);
    Select(m_parity, m_state.parityIndex);
    Select(m_dataBits, m_state.dataBitsIndex);
    Select(m_stopBits, m_state.stopBitsIndex);
}

void CCommParamDlg::OnOK()
{
    // checkedId gives the list position, or -1 for a group with nothing checked.
    m_state.baudIndex = m_baud->checkedId();
    m_state.parityIndex = m_parity->checkedId();
    m_state.dataBitsIndex = m_dataBits->checkedId();
    m_state.stopBitsIndex = m_stopBits->checkedId();
    accept();
}
