#pragma once
#include "model/panelrecords.h"
#include "settings/globalbuttonrules.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class AddressTriple;
class CGlobalKeySelectDlg;
class IEditorContext;
class KeyFunctionFields;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// "全局按钮" (template 221): the project's global buttons, panel keys bound
// to one function on every screen (jump to a screen, set a coil, set a
// register, increment or decrement a register). The dialog edits a working
// copy of the document's buttons; every accepted edit goes at once into the
// selected button of that copy. OK makes the copy the document's buttons and
// marks the project modified; Cancel drops it.
class CGlobalButtonsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGlobalButtonsDlg(IEditorContext& editor, QWidget* parent = nullptr);
    ~CGlobalButtonsDlg() override;

    // The working list, in key-list order.
    const std::vector<GlobalButton>& Buttons() const { return m_buttons; }
    // The button shown; nullptr while the list is empty.
    GlobalButton* Current();

    // Runs the key choice of Add; IDOK or IDCANCEL. Modal by default; tests
    // answer it themselves.
    std::function<int(CGlobalKeySelectDlg&)> m_runKeyChoice;

    // Refreshes every control from the selected button (a new button's
    // values, all disabled, while the list is empty).
    void ShowButton();

    void OnSelchangeKey();
    void OnAdd();
    void OnDelete();
    // Function radio 0-4: screen jump, set coil, set register, +, -.
    void OnFunction(int function);
    // Coil action radio 0-4: ON, OFF, toggle, momentary ON, momentary OFF.
    void OnCoilAction(int action);
    // Port radio: 0 RS485, 1 COM1.
    void OnPort(int port);
    void OnPassword();
    void OnSelchangeUserLevel();
    void OnChangeStation();
    void OnChangeTargetScreen();
    void OnChangeParameter() { OnChangeValue(0); }
    void OnChangeStep() { OnChangeValue(1); }
    void OnChangeLimit() { OnChangeValue(2); }
    void OnSelchangeDataFormat();
    void OnChangeRegisterCount();
    void OnSelchangeElementType();
    void OnSelchangeElementGroup();
    void OnSelchangeElementName(bool listOpen);

    void accept() override;

    // Values exchanged with the controls.
    int m_nSelected = 0;
    int m_nFunction = globalbuttons::kSetCoil; // radio group 1025...
    int m_nStation = 1;                        // edit 1002
    int m_nCoilAction = 0;                     // radio group 1017...
    int m_nTargetScreen = 1;                   // edit 1003
    globalbuttons::Values m_values;            // edits 1000, 1206, 1005
    QByteArray m_strRegisterCount = "1";       // edit 1070
    int m_nPort = 0;                           // radio group 1223, 1222
    int m_bReady = 0;                          // the text-change handlers act only while it is 1

private:
    void CreateControls();
    void ConnectHandlers();

    // The data exchange: reading fails (after the standard prompt) when the
    // station or the target screen is no whole number.
    bool ReadForm();
    void WriteForm();

    // The button the controls show: the selected one, or a new button's
    // values while the list is empty.
    GlobalButton& Shown();
    // The format in the data-format list (-1 for none) and the bits of the
    // register values as the form stands.
    int Format() const;
    int Bits();
    void UpdateValueSpins();
    // The level list offers the levels the project's users define.
    void FillLevelList();
    // Type, group and element lists rebuilt for a width; the button takes the
    // group and element shown.
    void RebuildAddressLists(GlobalButton& b, int width);
    // The selected button takes values (texts and numbers) and the form
    // shows them.
    void TakeValues(const globalbuttons::Values& values);
    // Edits of parameter (0), step (1) and limit (2).
    void OnChangeValue(int which);

    IEditorContext& m_editor;
    std::vector<GlobalButton> m_buttons;
    GlobalButton m_blank; // shown while the list is empty
    std::unique_ptr<AddressTriple> m_address;
    int m_nShowing = 0;

    platform::EventComboBox* m_keyList = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    KeyFunctionFields* m_fields = nullptr; // 1042
    QRadioButton* m_functionRadio[5] = {};
    QCheckBox* m_passwordCheck = nullptr;
    QGroupBox* m_levelGroup = nullptr;
    QComboBox* m_levelList = nullptr;
    QRadioButton* m_portRadio[2] = {}; // RS485, COM1
};
