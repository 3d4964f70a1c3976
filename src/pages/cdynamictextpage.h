#pragma once
#include "pages/caddresspage.h"

class CTextElement;

// Property page "动态文本属性" (template 135).
class CDynamicTextPage : public CAddressPage {
    Q_OBJECT
public:
    explicit CDynamicTextPage(IEditorContext& editor, QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;

    // The address controls arrive with the page's own fields; until then the
    // page offers no types or groups.
    void ResetAddressCombos(int) override {}
    void LoadAddressCombos() override {}
    // The station edit 1002 and its spin button 1011.
    void EnableStationControls(bool) override {}
    QByteArray FirstTypeText() const override { return {}; }
    QByteArray FirstGroupText() const override { return {}; }
    void ReloadGroups(int) override {}
    // The device's preset texts arrive with the page's value/text list.
    void ApplyDevicePreset() override {}
    // The list shows unsigned decimal values for a new element.
    void PrepareNewElement() override { SetListDisplayMode(1); }

    // The value/text list's display mode: 1 decimal unsigned, 2 decimal
    // signed, 3 HEX (0 until set).
    void SetListDisplayMode(int mode) { m_nListDisplayMode = mode; }
    int ListDisplayMode() const { return m_nListDisplayMode; }

private:
    int m_nListDisplayMode = 0;
};
