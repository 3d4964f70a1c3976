#pragma once
#include "pages/caddresspage.h"
#include "pages/cvaluetextlistctrl.h"

class CTextElement;
class QCheckBox;
class QRadioButton;

// Property page "动态文本属性" (template 135): a text that the panel picks
// from its value/text entries by the value of a controller bit or 16-bit
// word. Position, double size, inverse, the value format (HEX/BCD, decimal,
// signed), station, the element (type, group, name) and the entries in the
// value/text list (1026), whose cell editor reports every keystroke here.
class CDynamicTextPage : public CAddressPage, public ValueTextEntries {
    Q_OBJECT
public:
    explicit CDynamicTextPage(IEditorContext& editor, QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;

    // A dynamic text, else none.
    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;
    // Bit (0) or 16-bit word (16) elements; the element is not touched.
    void ResetAddressCombos(int width) override;
    void LoadAddressCombos() override;
    // A new element takes the device's preset texts.
    void ApplyDevicePreset() override { ApplyPresetDynText(); }
    // A new element: its default text in the first row, values unsigned.
    void PrepareNewElement() override;
    // The list's arrows and Delete belong to the canvas.
    QWidget* CanvasKeyList() const override { return m_list; }

    // Refills the list from the element's entries, keeping its scroll.
    void FillValueList();
    // Replaces the element's entries by the device's preset for its group,
    // address and bit (the last match wins), sizes it and pulls it inside the
    // panel; refills the list. Marks nothing modified.
    void ApplyPresetDynText();

    // The list's display mode: 1 decimal unsigned, 2 decimal signed, 3 HEX.
    void SetListDisplayMode(int mode) { m_list->m_nDisplayMode = mode; }
    int ListDisplayMode() const { return m_list->m_nDisplayMode; }
    CValueTextListCtrl* List() const { return m_list; }

    // The entries behind the list.
    int EntryCount() const override;
    void EnsureEntries(int count) override;
    void SetEntryValue(int row, const QByteArray& value) override;

    // A press on the list (its viewport coordinates).
    void OnListPressed(const QPoint& point);
    // The open cell editor's text changed.
    void OnCellChanged(int row, int column, const QByteArray& text);

    // Format choice (radio 1017): 0 HEX/BCD, 1 decimal.
    int m_nFormat = 1;

protected:
    bool ReadValues() override;
    void ShowValues() override;

private:
    void OnHexBcd();
    void OnDecimal();
    void OnSigned();
    void OnDoubleSize();
    void OnSelChangeType();
    void OnSelChangeGroup();
    // The format controls and the list's display mode from the element.
    void LoadFormat();
    // Rewrites the value cells in the list's display mode.
    void ShowValueCells();
    // The bit mode and bit-element flag of the list from the element's width.
    void FollowWidth(bool bit);

    CValueTextListCtrl* m_list;
    QCheckBox* m_checkDouble;
    QCheckBox* m_checkInverse;
    QRadioButton* m_radioHex;
    QRadioButton* m_radioDecimal;
    QCheckBox* m_checkSigned;
    platform::EventComboBox* m_comboType;
};
