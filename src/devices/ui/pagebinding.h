#pragma once
#include "devices/ipagebinding.h"

#include <QPointer>
#include <array>

class CAddressPage;
class CPropertyDlg;

// The view's property pages as the device dialogs reach them: the element
// pages through the address operations of their base, the screen page when
// it offers its port option.
class PageBinding : public IPageBinding {
public:
    // The six element pages in AddressPageKind order, and the screen page;
    // any of them may be null.
    PageBinding(const std::array<CAddressPage*, 6>& addressPages, CPropertyDlg* screenPage);
    ~PageBinding() override;

    IAddressPage* AddressPage(AddressPageKind kind) override;
    IScreenPortPage* ScreenPage() override;

private:
    std::array<QPointer<CAddressPage>, 6> m_pages;
    QPointer<CPropertyDlg> m_screenPage;
};
