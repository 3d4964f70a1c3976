#pragma once
#include "devices/ui/presetregisterfields.h"
#include "model/presets.h"

#include <QByteArray>
#include <QDialog>
#include <array>
#include <vector>

class IEditorContext;
class PresetElementSelector;
class QLineEdit;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// "预设寄存器": the display settings a register bound to a word element of
// the device's address table takes (digits, decimals, register count, value
// type, raw and engineering ranges), one element at a time. Every edit keeps
// the fields within the element's width, register count and value type. The
// dialog edits a working copy of the device's register presets; OK hands it
// to the caller (Presets()), Cancel drops it. It shows no message of its own.
class CPresetRegisterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPresetRegisterDlg(IEditorContext& editor, QWidget* parent = nullptr);
    ~CPresetRegisterDlg() override;

    // Sets up the dialog and runs it; IDOK or IDCANCEL.
    int DoModal();
    void OnInitDialog();
    const std::vector<PresetRegister>& Presets() const { return m_presets; }
    const presetregister::Fields& Fields() const { return m_fields; }

    // The range edits, in the order of RegisterRanges: raw maximum, raw
    // minimum, engineering maximum, engineering minimum.
    enum Range { kRawMax, kRawMin, kEngMax, kEngMin };

    // Handlers.
    void OnSelchangeElementType();
    void OnSelchangeValueType();
    void OnChangeDigits();
    void OnChangeDecimals();
    void OnChangeRegisterCount();
    void OnChangeRange(int range);
    void OnOK();

    // The store and show steps of the element boxes.
    void StorePreset(const QByteArray& group, const QByteArray& element);
    void ShowPreset();

    PresetElementSelector& Selector() { return *m_selector; }

private:
    // Writes the fields into the edits and sets the spins' ranges.
    void ShowFields();
    int Bits() const { return m_fields.Bits(m_nWidth); }
    // The address of an element of the table; -1 when absent.
    int AddressOf(const QByteArray& group, const QByteArray& element) const;
    // True when the shown element's group holds its address + 1.
    bool PairAvailable(const QByteArray& group, const QByteArray& element) const;
    qint32& RangeValue(int range);

    IEditorContext& m_editor;
    platform::EventComboBox* m_cbValueType;
    platform::TextSpinButton* m_spinDecimals;
    platform::TextSpinButton* m_spinDigits;
    platform::TextSpinButton* m_spinCount;
    platform::EventComboBox* m_cbElementType;
    platform::EventComboBox* m_cbElement;
    platform::EventComboBox* m_cbGroup;
    PresetElementSelector* m_selector;
    QLineEdit* m_editDigits;
    QLineEdit* m_editDecimals;
    QLineEdit* m_editCount;
    std::array<QLineEdit*, 4> m_editRange{};
    std::array<platform::TextSpinButton*, 4> m_spinRange{};
    int m_nWidth = 16;
    int m_nPrevWidth = 16;
    int m_bInitialised = 0;
    bool m_bShowing = false;
    std::vector<PresetRegister> m_presets;
    // The fields of the shown element; their value type is the one the
    // range texts are expressed in.
    presetregister::Fields m_fields;
    std::array<QByteArray, 4> m_strRange;
};
