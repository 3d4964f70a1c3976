#pragma once
#include "devices/ui/commparamdlg.h"
#include "model/addresstable.h"

#include <QByteArray>
#include <QDialog>
#include <vector>

class IDeviceHost;
class QComboBox;
class QRadioButton;
struct DeviceDialogSettings;

// "新建与选择设备": chooses the project's device from the device files, edits
// the two pending link sets and the default port. Its OK loads the device.
class CDeviceSelectDlg : public QDialog {
    Q_OBJECT
public:
    CDeviceSelectDlg(IDeviceHost& host, DeviceDialogSettings& settings, QWidget* parent = nullptr);

    // Sets up the dialog, runs it; IDOK or IDCANCEL.
    int DoModal();
    // Lists the devices, preselects one and shows the pending values.
    void OnInitDialog();

    // The parameter dialog, reused for both links.
    CCommParamDlg m_commParamDlg;

public slots:
    void OnRs485Params();
    void OnRs232Params();
    void OnDefaultPort();
    void OnSelchangeDeviceType();
    void OnOK();
    void OnCancel();

public slots:
    // Esc and the close box end the dialog as Cancel does.
    void reject() override;

private:
    void RunParams(int selector, SerialLinkParams& target);

    IDeviceHost& m_host;
    DeviceDialogSettings& m_settings;
    QComboBox* m_cbDeviceType;
    QRadioButton* m_rs232;
    QRadioButton* m_rs485;
    int m_nDefaultPort = 0;
    std::vector<QByteArray> m_deviceNames; // GBK texts of the box's entries
    QByteArray m_strSavedDeviceName;
    AddressTable m_savedAddressTable;
};
