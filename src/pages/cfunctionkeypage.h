#pragma once
#include "pages/caddresspage.h"

class CFunctionKeyElement;

// Property page "功能键属性" (template 133).
class CFunctionKeyPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CFunctionKeyPage(IEditorContext& editor, QWidget* parent = nullptr);

    CFunctionKeyElement* ElementOfPage() const;

    // The address controls arrive with the page's own fields; until then the
    // page offers no types or groups.
    void ResetAddressCombos(int) override {}
    void LoadAddressCombos() override {}
    // The station edit 1002 and its spin button 1011.
    void EnableStationControls(bool) override {}
    QByteArray FirstTypeText() const override { return {}; }
    QByteArray FirstGroupText() const override { return {}; }
    void ReloadGroups(int) override {}
    void ApplyDevicePreset() override {}
};
