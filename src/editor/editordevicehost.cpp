/*
 * Forwards the device dialogs' requests to the editor context, and those about canvas and pages to
 * the view, which may be null.
 */
#include "editor/editordevicehost.h"

#include "editor/czr24textview.h"
#include "pages/caddresspage.h"
#include "pages/cscreenpage.h"
#include "pages/ieditorcontext.h"

EditorDeviceHost::EditorDeviceHost(IEditorContext& editor, CZR24TextView* view,
                                   std::function<void()> addressTableChanged)
    : m_editor(editor), m_view(view), m_addressTableChanged(std::move(addressTableChanged))
{
}

CZR24TextDoc& EditorDeviceHost::Document()
{
    return m_editor.Document();
}

QString EditorDeviceHost::ProgramFolder() const
{
    return m_editor.ProgramFolder();
}

void EditorDeviceHost::SetStatusPaneText(int pane, const QString& text)
{
    m_editor.SetStatusPaneText(pane, text);
}

void EditorDeviceHost::SetAddressTableMode(int mode)
{
    m_editor.SetAddressTableMode(mode);
}

bool EditorDeviceHost::HasCanvas() const
{
    return m_view && m_view->GetCanvas();
}

void EditorDeviceHost::OnAddressTableChanged()
{
    if (m_addressTableChanged)
        m_addressTableChanged();
}

IPageBinding* EditorDeviceHost::Pages()
{
    // Before the editor is made the page pointers are null, and a binding built from them would be
    // reused by later calls; nullptr lets the caller ask again.
    if (!HasCanvas())
        return nullptr;
    if (!m_pages)
        m_pages = std::make_unique<PageBinding>(m_view->AddressPages(), m_view->m_pScreenPage);
    // The host keeps ownership, so the pointer is valid only while the host lives.
    return m_pages.get();
}
