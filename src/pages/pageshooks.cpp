/*
 * Passes the element readers' calls on to the page registered last of each kind. The pages are
 * held by guarded pointers, so a call without a living page does nothing.
 */
#include "pages/pageshooks.h"

#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"

PagesHooks& PagesHooks::Instance()
{
    static PagesHooks hooks;
    return hooks;
}

void PagesHooks::Register(CFunctionKeyPage* page)
{
    Instance().m_keyPage = page;
    SetElementPagesHooks(&Instance());
}

void PagesHooks::Register(CDynamicTextPage* page)
{
    Instance().m_textPage = page;
    SetElementPagesHooks(&Instance());
}

void PagesHooks::ResetKeyAddressCombos(int dataWidth)
{
    if (m_keyPage)
        m_keyPage->ResetAddressCombos(dataWidth);
}

void PagesHooks::SetDynamicTextDisplayMode(int mode)
{
    if (m_textPage)
        m_textPage->SetListDisplayMode(mode);
}
