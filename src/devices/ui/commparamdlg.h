#pragma once
#include "devices/linkparams.h"

#include <QDialog>

class QButtonGroup;
struct DeviceDialogSettings;

// "设置通信参数": edits one of the two pending link sets of the device dialog.
// The owner sets the selector before each run and reads the four results after OK.
class CCommParamDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCommParamDlg(DeviceDialogSettings& settings, QWidget* parent = nullptr);

    // Loads the chosen set, runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    // Loads the set chosen by the selector and shows it.
    void OnInitDialog();

    int Baud() const { return m_state.baud; }
    int Parity() const { return m_state.parity; }
    int DataBits() const { return m_state.dataBits; }
    int StopBits() const { return m_state.stopBits; }

    int m_nSetSelector = 1; // 1 link set 1 (RS485), 0 link set 2 (RS232)

public slots:
    void OnBaud4800() { m_state.baud = 4800; }
    void OnBaud9600() { m_state.baud = 9600; }
    void OnBaud19200() { m_state.baud = 19200; }
    void OnBaud38400() { m_state.baud = 38400; }
    void OnBaud57600() { m_state.baud = 57600; }
    void OnBaud115200() { m_state.baud = 115200; }
    void OnDataBits7() { m_state.dataBits = 7; }
    void OnDataBits8() { m_state.dataBits = 8; }
    void OnStopBits1() { m_state.stopBits = 1; }
    void OnStopBits2() { m_state.stopBits = 2; }
    void OnParityNone() { m_state.parity = 0; }
    void OnParityOdd() { m_state.parity = 1; }
    void OnParityEven() { m_state.parity = 2; }
    // Reads the radio positions back and ends with OK.
    void OnOK();

private:
    void ShowRadios();

    DeviceDialogSettings& m_settings;
    CommParamState m_state;
    QButtonGroup* m_baud;
    QButtonGroup* m_dataBits;
    QButtonGroup* m_stopBits;
    QButtonGroup* m_parity;
};
