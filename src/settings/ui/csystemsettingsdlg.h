#pragma once
#include "settings/systemsettings.h"

#include <QDialog>

class CZR24TextDoc;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace platform {
class EventComboBox;
class NameLabel;
class TextSpinButton;
} // namespace platform

// "设置VX4600系列" (template 151): the panel's station, home screen, screen
// saver, time-out, project password and encryption, and the screen-exchange
// control through a register pair of the controller. OK checks every field
// first; then it stores the control register, clear-after-switch,
// encryption, time-out and password, and its opener stores the rest
// (syssettings::StoreOpenerValues).
class CSystemSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // `addressTableMode`: the station of the control register may be edited.
    CSystemSettingsDlg(CZR24TextDoc& doc, bool addressTableMode, QWidget* parent = nullptr);

    const syssettings::SystemSettings& Values() const { return m_values; }

    void OnInitDialog();
    void OnShowScreen();
    void OnBacklightOff();
    void OnSelchangeSaverTime();
    void OnAutoSwitch();
    void OnReportScreen();
    // The number fields as typed: a refused value brings the previous back.
    void OnChangeNumber();
    void OnSelchangeElementGroup();
    void OnDropdownElementName();
    void OnSelchangeElementName(bool listOpen);
    void OnEditchangeElementName(const QString& text);
    void OnCloseupElementName();
    void OnRs232();
    void OnRs485();
    void OnOK();

    QComboBox* m_saverTimeBox = nullptr;                   // 1120
    QRadioButton* m_showScreen = nullptr;                  // 1127
    QRadioButton* m_backlightOff = nullptr;                // 1121
    QLineEdit* m_saverScreenEdit = nullptr;                // 1122
    platform::TextSpinButton* m_saverScreenSpin = nullptr; // 1123
    QLineEdit* m_homeScreenEdit = nullptr;                 // 1118
    platform::TextSpinButton* m_homeScreenSpin = nullptr;  // 1119
    QLineEdit* m_timeoutEdit = nullptr;                    // 1251
    platform::TextSpinButton* m_timeoutSpin = nullptr;     // 1249
    QCheckBox* m_encryptCheck = nullptr;                   // 1231
    QLineEdit* m_passwordEdit = nullptr;                   // 1250
    platform::TextSpinButton* m_passwordSpin = nullptr;    // 1248, hidden
    platform::EventComboBox* m_groupBox = nullptr;         // 1089
    platform::EventComboBox* m_elementBox = nullptr;       // 1212
    QLineEdit* m_stationEdit = nullptr;                    // 1061
    platform::TextSpinButton* m_stationSpin = nullptr;     // 1075
    QGroupBox* m_portGroup = nullptr;                      // 1225
    QRadioButton* m_rs232 = nullptr;                       // 1227
    QRadioButton* m_rs485 = nullptr;                       // 1165
    QCheckBox* m_autoSwitchCheck = nullptr;                // 1014
    platform::NameLabel* m_autoSwitchText = nullptr;       // 1108
    QLabel* m_autoSwitchArrow = nullptr;                   // 1128
    QCheckBox* m_clearCheck = nullptr;                     // 1230
    QCheckBox* m_reportCheck = nullptr;                    // 1015
    platform::NameLabel* m_reportText = nullptr;           // 1109
    QLabel* m_reportArrow = nullptr;                       // 1130

    QByteArray m_strAutoSwitchText;
    QByteArray m_strReportText;
    QByteArray m_strTyped;
    int m_bTypingMark = 0;
    int m_bSetUp = 0;

private:
    // Reads the controls into the values; a bad number shows its prompt and
    // gives false. While typing, a time-out below 100 may stand (it is being
    // typed); OK refuses it.
    bool ReadFields(bool typing);
    void ShowFields();
    void ApplyControlRule();
    // The element list of the group selected in the group box / of the
    // dialog's group name.
    const std::vector<AddressElement>& SelectedGroupList() const;
    const std::vector<AddressElement>& GroupNameList() const;
    // The register texts for element p of `list`, at opening and after a
    // choice; an element without one after it clears the report flag.
    void BuildTexts(const std::vector<AddressElement>& list, int p);
    void DisableControlRegister();

    CZR24TextDoc& m_doc;
    bool m_bAddressTableMode;
    syssettings::SystemSettings m_values;
    bool m_bShowing = false;
};
