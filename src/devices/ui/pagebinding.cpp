/*
 * Hands out the property pages through their interfaces, each held in a QPointer that turns null
 * when its page is destroyed.
 */
#include "devices/ui/pagebinding.h"

#include "pages/caddresspage.h"

PageBinding::PageBinding(const std::array<CAddressPage*, 6>& addressPages, CPropertyDlg* screenPage)
    : m_screenPage(screenPage)
{
    for (size_t i = 0; i < addressPages.size(); ++i)
        m_pages[i] = addressPages[i];
}

PageBinding::~PageBinding() = default;

IAddressPage* PageBinding::AddressPage(AddressPageKind kind)
{
    return m_pages[kind].data();
}

IScreenPortPage* PageBinding::ScreenPage()
{
    // Null also results when the page lacks this interface.
    return dynamic_cast<IScreenPortPage*>(m_screenPage.data());
}
