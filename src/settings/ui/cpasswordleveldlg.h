#pragma once
#include "settings/userpasswords.h"

#include <QDialog>
#include <array>

class CCharSelectEdit;
class QCheckBox;
namespace platform {
class EventComboBox;
}

// "密码(等级)设定": six user rows, each switched on by its check box, with a
// four-digit password typed over digit by digit and a level. OK keeps the
// rows for the caller (Rows()); the project is not touched here.
class CPasswordLevelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPasswordLevelDlg(const userpasswords::PasswordRows& rows, QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();
    // The rows as the controls hold them.
    userpasswords::PasswordRows Rows() const;

    // Control ids per row: check box, password box, level box.
    static const std::array<int, userpasswords::kRows> kCheckIds;
    static const std::array<int, userpasswords::kRows> kEditIds;
    static const std::array<int, userpasswords::kRows> kLevelIds;

private:
    void OnChangePassword(int row);
    void OnEnable(int row);

    std::array<QCheckBox*, userpasswords::kRows> m_check{};
    std::array<CCharSelectEdit*, userpasswords::kRows> m_edit{};
    std::array<platform::EventComboBox*, userpasswords::kRows> m_level{};
    std::array<QString, userpasswords::kRows> m_strPassword;
    bool m_bChanging = false;
};
