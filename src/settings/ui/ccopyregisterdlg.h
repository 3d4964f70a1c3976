#pragma once
#include "model/panelrecords.h"
#include "settings/ui/typedelementcombo.h"

#include <QDialog>
#include <functional>
#include <vector>

class CAddressGridCtrl;
class CElementSelectDlg;
class CZR24TextDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// "复制寄存器" (template 231): the project's register-copy groups. A group
// number chooses one of three groups; its copy source (station, port, 16-bit
// group, start element, element count) is edited above, its copy-to entries
// in the list below, new ones through the element picker. The dialog works
// on its own copy of the groups; its opener stores Groups() after OK.
class CCopyRegisterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCopyRegisterDlg(CZR24TextDoc& doc, QWidget* parent = nullptr);

    // IDOK or IDCANCEL.
    int DoModal();
    const std::vector<RegisterCopyGroup>& Groups() const { return m_groups; }

    // Runs the element picker for a new copy-to entry (modal by default).
    std::function<int(CElementSelectDlg&)> m_runPicker;

    void OnInitDialog();
    void OnSelchangeGroupNumber();
    void OnNew();
    void OnDelete();
    // A click the copy-to list hands over (its viewport coordinates).
    void OnLButtonDown(const QPoint& point);
    void OnChangeSourceStation();
    void OnChangeTargetStation();
    void OnSourcePort(int port);
    void OnTargetPort(int port);
    void OnChangeElementCount();
    void OnSelchangeSourceGroup();
    void OnSelchangeTargetGroup();

    platform::EventComboBox* m_groupNumberBox = nullptr;     // 1241
    QLineEdit* m_sourceStationEdit = nullptr;                // 1233
    platform::TextSpinButton* m_sourceStationSpin = nullptr; // 1234
    QRadioButton* m_sourceRs485 = nullptr;                   // 1200
    QRadioButton* m_sourceCom1 = nullptr;                    // 1018
    platform::EventComboBox* m_sourceGroupList = nullptr;    // 1247
    platform::EventComboBox* m_sourceStartBox = nullptr;     // 1235
    QLineEdit* m_countEdit = nullptr;                        // 1124
    platform::TextSpinButton* m_countSpin = nullptr;         // 1037
    QLineEdit* m_targetStationEdit = nullptr;                // 1237
    platform::TextSpinButton* m_spin = nullptr;              // 1238, with the copy-to controls
    QRadioButton* m_targetRs485 = nullptr;                   // 1201
    QRadioButton* m_targetCom1 = nullptr;                    // 1019
    platform::EventComboBox* m_targetGroupList = nullptr;    // 1246
    platform::EventComboBox* m_targetStartBox = nullptr;     // 1022
    QLineEdit* m_targetCountEdit = nullptr;                  // 1244
    platform::TextSpinButton* m_targetCountSpin = nullptr;   // 1038
    QPushButton* m_newButton = nullptr;                      // 1001
    QPushButton* m_deleteButton = nullptr;                   // 1002
    CAddressGridCtrl* m_list = nullptr;                      // 1026
    TypedElementCombo* m_sourceStart = nullptr;
    TypedElementCombo* m_targetStart = nullptr;

    int m_nSourceStation = 1;
    int m_nTargetStation = 1;
    std::vector<RegisterCopyGroup> m_groups; // the working groups
    int m_nSourcePort = 0;
    int m_nTargetPort = 0;
    int m_nElementCount = 1;
    int m_nTargetCount = 1;
    TypedNameState m_name; // shared by both start-element boxes
    int m_bInitialised = 0;

protected:
    // Every way out clears the document's selected-row list.
    void done(int result) override;

private:
    RegisterCopyGroup* CurrentGroup();
    // The selected copy-to row, -1 when none.
    int SelectedRow() const;
    // The current group's entry at the selected row; nullptr when none.
    RegisterCopyItem* SelectedItem();
    void SetCell(int row, int column, const QByteArray& text);
    // The numbers and ports from the controls; false after a prompt, the
    // members then as they were.
    bool ReadFields();
    void ShowFields();
    void FillCopyList();
    void EnableTargetControls(bool enable);
    // The copy-to controls take row `row` of the list.
    void ShowRow(int row);

    CZR24TextDoc& m_doc;
    bool m_bShowing = false;
};
