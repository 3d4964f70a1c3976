#pragma once
#include "model/panelrecords.h"

#include <QDialog>
#include <vector>

namespace platform {
class EventComboBox;
}

// "全局按钮按键选择": picks a panel key that no existing global button uses.
// The caller fills m_buttons before DoModal and reads m_nKeyCode after OK.
class CGlobalKeySelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGlobalKeySelectDlg(QWidget* parent = nullptr);

    // Fills the key list (from m_buttons and `hasAlarmRecords`) and runs the
    // dialog: IDOK or IDCANCEL.
    int DoModal(bool hasAlarmRecords);
    // The opening step: the free keys listed, the first chosen.
    void InitKeys(bool hasAlarmRecords);
    // OK: the selected key's code.
    void accept() override;

    int m_nKeyCode;
    std::vector<GlobalButton> m_buttons;

private:
    platform::EventComboBox* m_keyList = nullptr;
};
