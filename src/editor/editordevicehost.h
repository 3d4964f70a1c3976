#pragma once
#include "devices/devicehost.h"
#include "devices/ui/pagebinding.h"

#include <functional>
#include <memory>

class CZR24TextView;
class IEditorContext;

// The device dialogs' host in the running program: the editor's document,
// program folder, status panes and address-table mode, and the view's canvas
// and property pages. Whoever opens a device dialog makes one.
class EditorDeviceHost : public IDeviceHost {
public:
    // `view` may be null (no editor yet); `addressTableChanged` is how the
    // view follows a new table (its OnAddressTableChanged); none does nothing.
    EditorDeviceHost(IEditorContext& editor, CZR24TextView* view, std::function<void()> addressTableChanged = {});

    CZR24TextDoc& Document() override;
    QString ProgramFolder() const override;
    void SetStatusPaneText(int pane, const QString& text) override;
    void SetAddressTableMode(int mode) override;
    bool HasCanvas() const override;
    void OnAddressTableChanged() override;
    IPageBinding* Pages() override;

private:
    IEditorContext& m_editor;
    CZR24TextView* m_view;
    std::function<void()> m_addressTableChanged;
    std::unique_ptr<PageBinding> m_pages;
};
