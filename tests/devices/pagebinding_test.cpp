// The device dialogs' reach into the property pages.
#include "common/testeditorcontext.h"
#include "devices/ui/pagebinding.h"
#include "pages/caddresspage.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Must stay above g_editor, which is built from it: globals of one file are initialised in the
// order they are defined.
CZR24TextDoc g_doc;
TestEditorContext g_editor(g_doc);

class ResetRecordingPage : public CAddressPage {
public:
    ResetRecordingPage() : CAddressPage(g_editor)
    {
        station = new QLineEdit(this);
        station->setObjectName("1061");
        // Starts disabled so that the later enabling through the interface is a visible change.
        station->setEnabled(false);
    }
    void ResetAddressCombos(int width) override { widths.push_back(width); }
    void LoadAddressCombos() override { ++loads; }
    void EnableStationControls(bool enable) override { station->setEnabled(enable); }
    QByteArray FirstTypeText() const override { return {}; }
    QByteArray FirstGroupText() const override { return {}; }
    void ReloadGroups(int) override {}
    void ApplyDevicePreset() override {}
    std::vector<int> widths;
    int loads = 0;
    QLineEdit* station;
};

// Joins both bases so that a page passed as a CPropertyDlg can still be found to offer the port
// interface.
class PortPage : public CPropertyDlg, public IScreenPortPage {
public:
    PortPage() : CPropertyDlg(g_editor) {}
    void SetPort(int p) override { port = p; }
    int port = -1;
};

TEST(PageBinding, ReachesPagesByKindUntilTheyGo)
{
    ResetRecordingPage lamp;
    auto* gone = new ResetRecordingPage;
    // Slots go by page kind: lamp is at index 3, IndicatorLamp, and gone at index 4, Register.
    PageBinding binding({nullptr, nullptr, nullptr, &lamp, gone, nullptr}, nullptr);
    // Deleted while the binding still lists it; the null expected for Register below shows that
    // the binding notices a page's end and does not hand out a dangling pointer.
    delete gone;
    EXPECT_EQ(binding.AddressPage(IPageBinding::Register), nullptr);
    EXPECT_EQ(binding.AddressPage(IPageBinding::FunctionKey), nullptr);
    IAddressPage* page = binding.AddressPage(IPageBinding::IndicatorLamp);
    ASSERT_TRUE(page);
    page->ResetAddressCombos(0);
    page->LoadAddressCombos();
    page->EnableStationControls(true);
    EXPECT_EQ(lamp.widths, std::vector<int>{0});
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
    // A page without the port interface gives null, the same answer as no page.
    CPropertyDlg plain(g_editor);
    EXPECT_EQ(PageBinding({}, &plain).ScreenPage(), nullptr);
}

} // namespace
