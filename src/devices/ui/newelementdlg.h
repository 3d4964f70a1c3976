#pragma once
#include "devices/newelements.h"
#include "model/addresstable.h"

#include <QByteArray>
#include <QDialog>

class CZR24TextDoc;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// "新建元件": the target group, the name (in batch mode without its number),
// the start address, and for a batch the numbering base, start number, count
// and address interval, and the position after which the elements go.
class CNewElementDlg : public QDialog {
    Q_OBJECT
public:
    // The group list is the document's address-table mirror.
    explicit CNewElementDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // Sets up the dialog, runs it; IDOK or IDCANCEL.
    int DoModal();
    void OnInitDialog();
    // What the dialog asks for.
    NewElementSpec Request() const;

    platform::TextSpinButton* m_spinPosition;
    QCheckBox* m_checkBatch;
    QLabel* m_note;
    platform::EventComboBox* m_cbGroup; // a name box of every group
    platform::TextSpinButton* m_spinInterval;
    QByteArray m_strName; // GBK
    int m_nCount = 0;
    int m_nBase = -1; // kOctalBase, kDecimalBase, kHexBase
    QByteArray m_strStartNumber;
    int m_nInterval = 1;
    QByteArray m_strStartAddress;
    QByteArray m_strGroupName;
    AddressTable m_groups;
    int m_bInitialised = 0;
    unsigned m_nPosition = 0;

public slots:
    void OnChangeName();
    void OnChangeCount();
    void OnChangeAddress();
    void OnOctal();
    void OnDecimal();
    void OnHexadecimal();
    void OnChangeStartNumber();
    void OnSelchangeGroup();
    void OnBatch();
    void OnChangeInterval();
    void OnChangePosition();
    void OnOK();

private:
    void ShowFields();
    void EnableBatchControls(bool enable);
    void SetBase(int base);
    // Upper-cases an edit's text in place, keeping the caret.
    static void ShowUpperCase(QLineEdit* edit);

    CZR24TextDoc& m_doc;
    QLineEdit* m_editName;
    QLineEdit* m_editAddress;
    QLineEdit* m_editPosition;
    QLineEdit* m_editInterval;
    QLineEdit* m_editCount;
    QLineEdit* m_editStartNumber;
    QRadioButton* m_radios[3];
    QWidget* m_batchControls[12];
    bool m_bShowing = false;
};
