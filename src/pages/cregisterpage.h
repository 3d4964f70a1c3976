#pragma once
#include "pages/caddresspage.h"

class CRegisterElement;

// Property page "寄存器属性" (template 136).
class CRegisterPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CRegisterPage(IEditorContext& editor, QWidget* parent = nullptr);

    CRegisterElement* ElementOfPage() const;

    // The address controls arrive with the page's own fields; until then the
    // page offers no types or groups.
    void ResetAddressCombos(int) override {}
    void LoadAddressCombos() override {}
    // The station edit 1061 and its spin button 1075.
    void EnableStationControls(bool) override {}
    QByteArray FirstTypeText() const override { return {}; }
    QByteArray FirstGroupText() const override { return {}; }
    void ReloadGroups(int) override {}
    // The device's preset register arrives with the page's controls.
    void ApplyDevicePreset() override {}
};
