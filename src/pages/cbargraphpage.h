#pragma once
#include "pages/caddresspage.h"

class CChartElement;

// Property page "棒状图属性" (template 137).
class CBarGraphPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CBarGraphPage(IEditorContext& editor, QWidget* parent = nullptr);

    CChartElement* ElementOfPage() const;

    // The address controls arrive with the page's own fields; until then the
    // page offers no types or groups.
    void ResetAddressCombos(int) override {}
    void LoadAddressCombos() override {}
    // The station edit 1004 and its spin button 1013.
    void EnableStationControls(bool) override {}
    QByteArray FirstTypeText() const override { return {}; }
    QByteArray FirstGroupText() const override { return {}; }
    void ReloadGroups(int) override {}
    void ApplyDevicePreset() override {}
};
