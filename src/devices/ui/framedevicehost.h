#pragma once
#include "devices/devicehost.h"
#include "devices/ui/pagebinding.h"

#include <functional>

class CMainFrame;

// The device dialogs' host in the running program: the main frame's document,
// program folder, status panes and address-table mode, and the active view's
// canvas and property pages.
class FrameDeviceHost : public IDeviceHost {
public:
    // `refreshElementPages` is the view's re-binding of every element to the
    // address table (RefreshElementPages); none does nothing.
    explicit FrameDeviceHost(CMainFrame& frame, std::function<void()> refreshElementPages = {});

    CZR24TextDoc& Document() override;
    QString ProgramFolder() const override;
    void SetStatusPaneText(int pane, const QString& text) override;
    void SetAddressTableMode(int mode) override;
    bool HasCanvas() const override;
    void RefreshElementPages() override;
    IPageBinding* Pages() override;

private:
    CMainFrame& m_frame;
    std::function<void()> m_refresh;
    std::unique_ptr<PageBinding> m_pages;
};
