#pragma once
#include "settings/ui/typedelementcombo.h"

#include <QByteArray>
#include <QDialog>

class CZR24TextDoc;
class QComboBox;
class QLineEdit;
class QRadioButton;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// The element picker (template 235): a station, the port that reaches it,
// a 16-bit word group of the device's address table and a start element of
// that group. The caller runs it modally and reads the four answers after
// OK; right after opening OK gives station 1, RS485, the first 16-bit group
// and its first element.
class CElementSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CElementSelectDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();

    int Station() const { return m_nStation; }
    int Port() const { return m_nPort; }
    const QByteArray& GroupName() const { return m_strGroupName; }
    const QByteArray& ChosenElement() const { return m_name.accepted; }

    void OnInitDialog();
    // Station range guard: a bad station brings the range prompt and the
    // previous one back.
    void OnChangeStation();
    void OnSelchangeGroup();
    // OK exchanges the fields; a bad station keeps the dialog open.
    void OnOK();

    platform::TextSpinButton* m_stationSpin = nullptr; // 1234
    platform::EventComboBox* m_groupList = nullptr;    // 1246
    platform::EventComboBox* m_startBox = nullptr;     // 1022
    QLineEdit* m_stationEdit = nullptr;                // 1237
    QRadioButton* m_rs485 = nullptr;                   // 1201
    QRadioButton* m_com1 = nullptr;                    // 1019
    TypedElementCombo* m_startCombo = nullptr;

    int m_nStation = 1;
    int m_nPort = 0;
    TypedNameState m_name; // typed name, chosen element, completion flag
    QByteArray m_strGroupName;
    int m_bInitialised = 0;

private:
    // The station and port from the controls; false after a prompt.
    bool ReadFields();
    void ShowFields();

    CZR24TextDoc& m_doc;
    bool m_bShowing = false;
};
