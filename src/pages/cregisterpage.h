#pragma once
#include "pages/caddresspage.h"
#include "pages/registervalues.h"

class CRegisterElement;
struct ElementGroup;
class QCheckBox;
class QRadioButton;

// Property page "寄存器属性" (template 136): position, display format (digits,
// decimals, HEX/BCD, decimal or signed, indent), address (station, type,
// group, element name, register count with register pairs), settable and
// password flags, and the raw and engineering ranges. The display text is
// recomposed as a preview whenever the format changes.
class CRegisterPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CRegisterPage(IEditorContext& editor, QWidget* parent = nullptr);

    CRegisterElement* ElementOfPage() const;

    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;
    // Offers the levels the project's users now define.
    void RefreshPasswordLevels() override { ShowPasswordLevel(); }
    // Type combo "16位字元件" and "32位字元件", the groups of `width`, the first
    // group's first name; entry 0 of each. The element is not touched.
    void ResetAddressCombos(int width) override;
    void LoadAddressCombos() override;
    // A register placed on the canvas takes the device's preset register.
    void ApplyDevicePreset() override { ApplyPresetRegister(); }
    // Applies the device's register presets that match the element's group
    // and address, then recomposes the display text. Does not mark the
    // project modified.
    void ApplyPresetRegister();

    // Settable, password check box and level list from the element.
    void ShowSettableFlags();
    // The level list 1207 holds the project's levels, element or not, with
    // the element's level selected.
    void ShowPasswordLevel();
    void ShowDisplayMode();
    void ShowValueMode();
    void ShowRawMax();
    void ShowRawMin();
    void ShowEngMax();
    void ShowEngMin();

    // Page values.
    int m_nDigits = 0;
    int m_nDecimals = 0;
    int m_nRegisterCount = 0;
    int m_nDisplayMode = 1; // 0 HEX/BCD, 1 decimal
    int m_nIndent = -1;     // 0 right, 1 left, -1 none chosen
    QByteArray m_strRawMin;
    QByteArray m_strRawMax = "65535";
    QByteArray m_strEngMin;
    QByteArray m_strEngMax;
    QByteArray m_strAddress; // the element's numeric address text, as loaded

protected:
    bool ReadValues() override;
    void ShowValues() override;
    // 1 to 255, and 0 for a settable register; 61241 otherwise.
    bool StationAllowed(int station) const override;

private:
    struct RangeControl {
        QLineEdit* edit = nullptr;
        platform::TextSpinButton* spin = nullptr;
        QByteArray* text = nullptr;
    };
    enum RangeIndex { kRawMax, kRawMin, kEngMax, kEngMin };

    int Bits() const;
    platform::NumberFormat Format() const;
    RegisterRanges Ranges() const;
    void SetRanges(const RegisterRanges& r);
    // Writes the texts of the values in `mask` in the register's format.
    void ShowRanges(int mask);
    // The group the element names (the first of its name), or nullptr.
    const ElementGroup* ElementGroupOf() const;
    void SetDigitSpins(int lo, int hi);
    void EnableRaw(bool on);
    void EnableEng(bool on);
    void ShowLevelList(bool on);
    // Sets the display text and the size that follows it.
    void SetDisplayText(const QByteArray& text);
    // Keeps the element's right edge inside the panel; `read` takes X and Y
    // from the controls first.
    void ClampX(bool read);

    void OnChangeDigits();
    void OnChangeDecimals();
    void OnChangeRegisterCount();
    void OnHex();
    void OnDecimal();
    void OnSigned();
    void OnIndent(int indent);
    void OnSettable();
    void OnPassword();
    void OnSelChangeLevel();
    void OnDoubleSize();
    void OnInverse();
    void OnSelChangeValueMode();
    void OnChangeRange(int index);
    void OnSpinRange(int index, int delta);
    void OnSelChangeType();
    void OnSelChangeGroup();
    void OnDropDownElement();
    void OnCloseUpElement();
    void OnKillFocusElement();
    void OnSelChangeElement(bool listOpen);
    void OnEditChangeElement(const QString& text);
    // Stores a name of the element's group found at `index` (register count
    // 2: only when the group holds its second register) and shrinks the combo
    // to its entry; false when the name was not taken.
    bool TakeName(const ElementGroup& group, int index, bool orNextButOne);

    QLineEdit* m_editDigits;
    QLineEdit* m_editDecimals;
    QLineEdit* m_editCount;
    platform::TextSpinButton* m_spinDigits;
    platform::TextSpinButton* m_spinDecimals;
    platform::TextSpinButton* m_spinCount;
    QRadioButton* m_radioRight;
    QRadioButton* m_radioLeft;
    QRadioButton* m_radioHex;
    QRadioButton* m_radioDecimal;
    QCheckBox* m_checkSigned;
    QCheckBox* m_checkSettable;
    QCheckBox* m_checkPassword;
    QCheckBox* m_checkDouble;
    QCheckBox* m_checkInverse;
    platform::EventComboBox* m_comboType;
    platform::EventComboBox* m_comboGroup;
    platform::EventComboBox* m_comboElement;
    platform::EventComboBox* m_comboLevel;
    platform::EventComboBox* m_comboValueMode;
    RangeControl m_ranges[4];
    QByteArray m_strPending; // the name typed or highlighted last
    bool m_bPending = false; // typing dropped the list down
    bool m_bFirstInit = true;
};
