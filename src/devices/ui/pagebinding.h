#pragma once
#include "devices/ipagebinding.h"

#include <array>
#include <memory>

class CPropertyDlg;

// The view's property pages as the device dialogs reach them: the element
// pages through their address-combo operations and their controls named by
// id, the screen page when it offers its port option.
class PageBinding : public IPageBinding {
public:
    // The six element pages in AddressPageKind order, and the screen page;
    // any of them may be null.
    PageBinding(const std::array<CPropertyDlg*, 6>& addressPages, CPropertyDlg* screenPage);
    ~PageBinding() override;

    IAddressPage* AddressPage(AddressPageKind kind) override;
    IScreenPortPage* ScreenPage() override;

private:
    std::array<std::unique_ptr<IAddressPage>, 6> m_pages;
    CPropertyDlg* m_screenPage;
};
