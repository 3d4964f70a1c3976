#pragma once
#include "devices/devicedefinition.h"

#include <QByteArray>
#include <QDialog>
#include <vector>

class IDeviceHost;
class QComboBox;
class QLineEdit;
class QRadioButton;
namespace platform {
class TextSpinButton;
}

// "设备信息": defines a new device (protocol plug-in from the Protocol folder,
// name, buffer length, word order) and writes its device file.
class CDeviceInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDeviceInfoDlg(IDeviceHost& host, QWidget* parent = nullptr);

    // Sets up the dialog, runs it; IDOK or IDCANCEL.
    int DoModal();
    // Lists the plug-ins, preselects one and shows the fields.
    void OnInitDialog();

    platform::TextSpinButton* m_spin;
    QComboBox* m_cbProtocol;
    QByteArray m_strDeviceName;     // GBK
    unsigned m_nBufferLength = 8;
    int m_bSetUp = 0;
    int m_nWordOrder = 0;           // 0 low 16 bits first, 1 high first
    QByteArray m_strChosenPlugin;   // base name, GBK

public slots:
    void OnChangeDeviceName();
    void OnChangeBufferLength();
    void OnLowWordFirst();
    void OnHighWordFirst();
    void OnSelchangeProtocol();
    void OnOK();
    void OnCancel();

public slots:
    // Esc and the close box end the dialog as Cancel does.
    void reject() override;

private:
    // Reads the buffer edit; prompts and returns false when it holds no
    // number of 0..65535.
    bool ReadBufferLength();
    void ShowFields();

    IDeviceHost& m_host;
    QLineEdit* m_editBuffer;
    QLineEdit* m_editName;
    QRadioButton* m_lowFirst;
    QRadioButton* m_highFirst;
    std::vector<QByteArray> m_plugins;
    DeviceSnapshot m_previous;     // the document's device at construction
    bool m_bWriteFailed = false;
};
