#include "devices/ui/pagebinding.h"

#include "pages/cpropertydlg.h"

#include <QPointer>

namespace {

// One element page: the combos through the page's own operations, the
// controls by their object names.
class PropertyPageAddress : public IAddressPage {
public:
    explicit PropertyPageAddress(CPropertyDlg* page) : m_page(page) {}
    void ResetAddressCombos(int width) override
    {
        if (m_page)
            m_page->ResetAddressCombos(width);
    }
    void LoadAddressCombos() override
    {
        if (m_page)
            m_page->LoadAddressCombos();
    }
    void EnableControl(int id, bool enable) override
    {
        if (QWidget* control = m_page ? m_page->findChild<QWidget*>(QString::number(id)) : nullptr)
            control->setEnabled(enable);
    }

private:
    QPointer<CPropertyDlg> m_page;
};

} // namespace

PageBinding::PageBinding(const std::array<CPropertyDlg*, 6>& addressPages, CPropertyDlg* screenPage)
    : m_screenPage(screenPage)
{
    for (size_t i = 0; i < addressPages.size(); ++i)
        if (addressPages[i])
            m_pages[i] = std::make_unique<PropertyPageAddress>(addressPages[i]);
}

PageBinding::~PageBinding() = default;

IAddressPage* PageBinding::AddressPage(AddressPageKind kind) { return m_pages[kind].get(); }

IScreenPortPage* PageBinding::ScreenPage() { return dynamic_cast<IScreenPortPage*>(m_screenPage); }
