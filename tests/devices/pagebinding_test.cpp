// The device dialogs' reach into the property pages.
#include "devices/ui/pagebinding.h"
#include "pages/cpropertydlg.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ResetRecordingPage : public CPropertyDlg {
public:
    ResetRecordingPage()
    {
        station = new QLineEdit(this);
        station->setObjectName("1061");
        station->setEnabled(false);
    }
    void ResetAddressCombos(int width) override { widths.push_back(width); }
    void LoadAddressCombos() override { ++loads; }
    std::vector<int> widths;
    int loads = 0;
    QLineEdit* station;
};

class PortPage : public CPropertyDlg, public IScreenPortPage {
public:
    void SetPort(int p) override { port = p; }
    int port = -1;
};

TEST(PageBinding, ReachesPagesByKindAndControlsById)
{
    ResetRecordingPage lamp;
    PageBinding binding({nullptr, nullptr, nullptr, &lamp, nullptr, nullptr}, nullptr);
    EXPECT_EQ(binding.AddressPage(IPageBinding::FunctionKey), nullptr);
    IAddressPage* page = binding.AddressPage(IPageBinding::IndicatorLamp);
    ASSERT_TRUE(page);
    page->ResetAddressCombos(0);
    page->LoadAddressCombos();
    page->EnableControl(1061, true);
    page->EnableControl(9999, true); // a page without that control: nothing
    EXPECT_EQ(lamp.widths, std::vector<int> {0});
    EXPECT_EQ(lamp.loads, 1);
    EXPECT_TRUE(lamp.station->isEnabled());
    EXPECT_EQ(binding.ScreenPage(), nullptr);
}

TEST(PageBinding, ScreenPageOnlyWhenItOffersItsPort)
{
    PortPage screen;
    PageBinding withPort({}, &screen);
    ASSERT_TRUE(withPort.ScreenPage());
    withPort.ScreenPage()->SetPort(1);
    EXPECT_EQ(screen.port, 1);
    CPropertyDlg plain;
    EXPECT_EQ(PageBinding({}, &plain).ScreenPage(), nullptr);
}

} // namespace
