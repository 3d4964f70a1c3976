#pragma once
#include "pages/caddresspage.h"

class CIndicatorLampElement;
class QCheckBox;
class QComboBox;

// Property page "指示灯属性" (template 141): position, station, the bit the
// lamp shows (type, group, element), double size, shape and logic.
class CIndicatorLampPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CIndicatorLampPage(IEditorContext& editor, QWidget* parent = nullptr);

    CIndicatorLampElement* ElementOfPage() const;

    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;
    // Always for bit elements; the width is ignored.
    void ResetAddressCombos(int width = 0) override;
    void LoadAddressCombos() override;
    // A lamp has no device preset.
    void ApplyDevicePreset() override {}

protected:
    bool ReadValues() override;
    void ShowValues() override;

private:
    void OnDoubleSize();
    void OnSelChangeShape();
    void OnSelChangeLogic();
    // Combo index i stands for the lamp value 1 - i; marks modified on a change.
    void SetMirrored(QComboBox* combo, int& value);

    QCheckBox* m_checkDouble;
    QComboBox* m_comboShape;
    QComboBox* m_comboLogic;
};
