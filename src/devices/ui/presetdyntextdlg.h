#pragma once
#include "devices/ui/presetdyntextrows.h"
#include "model/presets.h"

#include <QByteArray>
#include <QDialog>
#include <vector>

class CValueTextListCtrl;
class IEditorContext;
class PresetElementSelector;
namespace platform {
class EventComboBox;
}

// "预设动态文本": the value/text pairs a dynamic text bound to an element of
// the device's address table takes, one element at a time. The dialog edits a
// working copy of the device's dynamic-text presets; OK hands it to the
// caller (Presets()), Cancel drops it. It shows no message of its own.
class CPresetDynTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPresetDynTextDlg(IEditorContext& editor, QWidget* parent = nullptr);
    ~CPresetDynTextDlg() override;

    // Sets up the dialog and runs it; IDOK or IDCANCEL.
    int DoModal();
    void OnInitDialog();
    const std::vector<PresetDynText>& Presets() const { return m_presets; }

    // Handlers.
    void OnSelchangeElementType();
    void OnSelchangeValueType();
    // A press in the list, in its viewport coordinates.
    void OnLButtonDown(const QPoint& point);
    // The open cell editor's text changed.
    void OnCommitCell(int row, int column, const QByteArray& text);
    void OnOK();

    // The store and show steps of the element boxes.
    void StorePreset(const QByteArray& group, const QByteArray& element);
    void FillList();

    PresetElementSelector& Selector() { return *m_selector; }
    CValueTextListCtrl* List() const { return m_list; }

private:
    // Writes the key's presets into 32 fresh rows in `mode`.
    void ShowRows(int mode);
    presetdyntext::Rows ReadRows() const;
    presetdyntext::Key KeyOf(const QByteArray& group, const QByteArray& element) const;
    void SetWidth(int width);

    IEditorContext& m_editor;
    platform::EventComboBox* m_cbValueType;
    CValueTextListCtrl* m_list;
    platform::EventComboBox* m_cbElementType;
    platform::EventComboBox* m_cbElement;
    platform::EventComboBox* m_cbGroup;
    PresetElementSelector* m_selector;
    int m_nWidth = 0;
    int m_nPrevWidth = 0;
    std::vector<PresetDynText> m_presets;
    // The value type (0 HEX, 1 unsigned, 2 signed) the list shows its values in.
    int m_nListFormat = 1;
};
