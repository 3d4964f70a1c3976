/*
 * Adapts the main frame to the IDeviceHost interface that the device dialogs work against. The
 * document and the view are asked for anew on each call, while the page binding is built on first
 * use and kept.
 */
#include "devices/ui/framedevicehost.h"

#include "app/cmainframe.h"
#include "editor/czr24textview.h"
#include "pages/cbargraphpage.h"
#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "pages/ctrendchartpage.h"

FrameDeviceHost::FrameDeviceHost(CMainFrame& frame, std::function<void()> refreshElementPages)
    : m_frame(frame), m_refresh(std::move(refreshElementPages))
{
}

// The active document is dereferenced without a test, so one must be open whenever a device dialog
// uses the host.
CZR24TextDoc& FrameDeviceHost::Document() { return *m_frame.GetActiveDocument(); }

QString FrameDeviceHost::ProgramFolder() const { return m_frame.m_strProgramFolder; }

void FrameDeviceHost::SetStatusPaneText(int pane, const QString& text) { m_frame.SetStatusPaneText(pane, text); }

void FrameDeviceHost::SetAddressTableMode(int mode) { m_frame.m_bAddressTableMode = mode; }

bool FrameDeviceHost::HasCanvas() const
{
    const CZR24TextView* view = m_frame.GetActiveView();
    return view && view->GetCanvas();
}

void FrameDeviceHost::RefreshElementPages()
{
    // Calling an empty std::function throws, and the constructor's default argument is an empty
    // one.
    if (m_refresh)
        m_refresh();
}

IPageBinding* FrameDeviceHost::Pages()
{
    CZR24TextView* view = m_frame.GetActiveView();
    // Tested before the kept binding, so the result is null whenever there is no canvas, even if
    // an earlier call built a binding.
    if (!view || !view->GetCanvas())
        return nullptr;
    if (m_pages)
        return m_pages.get();
    // In AddressPageKind order.
    m_pages = std::make_unique<PageBinding>(
        std::array<CPropertyDlg*, 6> {view->m_pFunctionKeyPage, view->m_pBarGraphPage, view->m_pDynamicTextPage,
                                      view->m_pLampPage, view->m_pRegisterPage, view->m_pTrendChartPage},
        view->m_pScreenPage);
    return m_pages.get();
}
