#pragma once
#include <QDialog>

class CZR24TextDoc;
class QComboBox;

// "选择通信口" (template 152): the PC's COM port over which the project is
// downloaded. OK stores the chosen entry in the document's download port name
// and number; Cancel changes nothing.
class CSelectPortDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPorts = 32; // entries "COM1" to "COM32"

    explicit CSelectPortDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // Selects the document's port: by name when it has one, else by number.
    void OnInitDialog();
    void OnSelchangePort();
    void OnOK();

    QComboBox* m_portBox = nullptr; // 1115

private:
    CZR24TextDoc& m_doc;
    int m_nPendingPort = 1; // entry index + 1 of the selection
};
