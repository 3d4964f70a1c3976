#pragma once
#include "model/addresstable.h"

#include <QByteArray>
#include <QDialog>

class CZR24TextDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class TextSpinButton;
}

// "新建元件组": name, element kind (bit, 16-bit or 32-bit word), for bit
// groups whether the controller has coil commands for them, for 32-bit groups
// the address interval.
class CNewElementGroupDlg : public QDialog {
    Q_OBJECT
public:
    // The group list is the document's address-table mirror.
    explicit CNewElementGroupDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // Sets up the dialog, runs it; IDOK or IDCANCEL.
    int DoModal();
    void OnInitDialog();

    int m_nWidth = 0; // 0 bit, 16 or 32, set by OK
    int m_nKind = 0;  // entry of the kind list
    AddressTable m_groups;
    platform::TextSpinButton* m_spinInterval;
    QComboBox* m_cbKind;
    QByteArray m_strGroupName; // GBK, as typed
    int m_nCoilChoice = -1;    // 0 coil commands, 1 none
    int m_nInterval = 0;
    int m_bInitialised = 0;

public slots:
    void OnSelchangeElementKind();
    void OnChangeGroupName();
    void OnChangeInterval();
    void OnOK();

private:
    void ShowFields();
    void EnableInterval(bool enable);
    // Reads the interval edit (1 to 2, with the range prompt).
    bool ReadInterval();

    CZR24TextDoc& m_doc;
    QLineEdit* m_editName;
    QLineEdit* m_editInterval;
    QLabel* m_labelInterval;
    QRadioButton* m_coilYes;
    QRadioButton* m_coilNo;
    bool m_bShowing = false;
};
