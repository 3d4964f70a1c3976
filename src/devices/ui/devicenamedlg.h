#pragma once
#include <QByteArray>
#include <QDialog>

class IDeviceHost;
class QLineEdit;

// "请输入设备名称": the name of the device under which Save As writes the
// address table. Opens with the project's device name.
class CDeviceNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDeviceNameDlg(IDeviceHost& host, QWidget* parent = nullptr);

    // Sets up the dialog, runs it; IDOK with the name, or IDCANCEL.
    int DoModal();
    void OnInitDialog();

    QByteArray m_strDeviceName; // GBK

public slots:
    // Refuses an empty name, one a file name cannot hold and a listed device
    // (each with its message); asks before a device file that exists on disk
    // is replaced.
    void OnOK();

private:
    IDeviceHost& m_host;
    QLineEdit* m_editName;
};
