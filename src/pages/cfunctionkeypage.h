#pragma once
#include "pages/caddresspage.h"

#include <QByteArray>
#include <QList>

class CFunctionKeyElement;
class KeyFunctionFields;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// Property page "功能键属性" (template 133): a panel key bound to a function
// (jump to a screen, set a coil, set a register, increment or decrement a
// register), with its look, station, address and register values. The
// function's controls are shown in group box 1042; the others are hidden.
class CFunctionKeyPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CFunctionKeyPage(IEditorContext& editor, QWidget* parent = nullptr);

    CFunctionKeyElement* ElementOfPage() const;

    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;
    // Offers the levels the project's users now define.
    void RefreshPasswordLevels() override { ShowPasswordFlag(); }
    void ResetAddressCombos(int width) override;
    void LoadAddressCombos() override;
    void ApplyDevicePreset() override {}

    // Fills the key list 1021 with the keys the element may take on the
    // current screen and selects its own (else entry 0, which it then takes).
    void FillKeyList();
    // The function radio, the caption of 1042 and the shown controls follow
    // the element's function.
    void ShowFunctionControls();
    // The level list 1207 holds the project's levels, element or not; the
    // password check box follows the element, and the list shows while the
    // key is password protected.
    void ShowPasswordFlag();

    // Values exchanged with the controls.
    int m_nFunction = 1;    // radio index: 0 jump, 1 set coil, 2 set register, 3 +, 4 -
    int m_nCoilAction = 0;  // radio index: ON, OFF, toggle, momentary ON, momentary OFF
    int m_nJumpScreen = 1;  // edit 1003
    QByteArray m_strParameter;     // edit 1000
    QByteArray m_strRegisterCount; // edit 1070
    QByteArray m_strStep;          // edit 1206
    QByteArray m_strLimit;         // edit 1005

protected:
    bool ReadValues() override;
    void ShowValues() override;
    void ChangePositionAndRepaint(bool xAxis) override;
    // The stations the key's function and group allow; 61241 otherwise.
    bool StationAllowed(int station) const override;

private:
    void CreateControls();
    void ConnectHandlers();
    // Type entries offered for a data width: bit alone, else 16 and 32 bits.
    static QList<int> TypeIds(int width);
    // The current data format of the combo 1092 and the bits of the key.
    int Format() const;
    int Bits() const;
    // The spins of parameter, step and limit step in the key's format.
    void UpdateValueSpins();
    // Parameter, step and limit shown from the element.
    void ShowValueTexts();
    // The element's values from the page's texts.
    void StoreValueTexts();
    // Parameter and step pulled into the key's bits, optionally the limit
    // defaulted; stored into the element.
    void ClampValues(bool defaultLimit);

    void OnFunction(int radio);
    void ResetForCoil();
    void ResetForRegister();
    // The element takes the first group of `width` (else keeps its group)
    // and that group's first element, else the name "0".
    void BindToFirstGroup(int width);
    void OnCoilAction(int index);
    void OnSelChangeKey();
    void OnDoubleSize();
    void OnInverse();
    void OnHand();
    void OnInvisible();
    // The look boxes of an invisible key (cleared and disabled) or of a
    // visible one; an invisible key loses its hand and becomes side x side.
    void ApplyInvisible(bool invisible, int side);
    void OnPassword();
    void OnSelChangeLevel();
    void OnChangeJumpScreen();
    void OnSelChangeType();
    void OnSelChangeGroup();
    void OnCloseUpElement();
    void OnEditChangeElement(const QString& text);
    // Edits of parameter (0), limit (1) and step (2).
    void OnChangeValue(QByteArray& text, int which);
    void OnChangeParameter() { OnChangeValue(m_strParameter, 0); }
    void OnChangeLimit() { OnChangeValue(m_strLimit, 1); }
    void OnChangeStep() { OnChangeValue(m_strStep, 2); }
    void OnChangeRegisterCount();
    void OnSelChangeFormat();

    QCheckBox* m_checkDouble = nullptr;
    QCheckBox* m_checkInverse = nullptr;
    QCheckBox* m_checkHand = nullptr;
    QCheckBox* m_checkInvisible = nullptr;
    QCheckBox* m_checkPassword = nullptr;
    QComboBox* m_comboKey = nullptr;
    QComboBox* m_comboLevel = nullptr;
    QRadioButton* m_radioFunction[5] = {};
    KeyFunctionFields* m_fields = nullptr; // 1042
    bool m_bNameTyped = false; // a name was typed since the list last closed
};
