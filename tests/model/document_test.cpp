#include "model/cindicatorlampelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/devicefile.h"
#include "common/projectsnapshot.h"

#include <algorithm>
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <utility>

TEST(Document, DefaultsHoldOneScreen)
{
    CZR24TextDoc doc;
    ASSERT_EQ(doc.m_screens.size(), 1u);
    const ScreenRecord& s = doc.m_screens[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.description, QByteArray("\xbb\xad\xc3\xe6" "1"));
    EXPECT_EQ(s.upScreen, 1);
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
    EXPECT_EQ(doc.m_link485.baud, 19200);
    EXPECT_EQ(doc.m_link232.parity, 2);
    EXPECT_EQ(doc.m_link232.dataBits, 7);
    EXPECT_EQ(doc.m_strDownloadPort, QByteArray("COM1"));
    EXPECT_EQ(doc.m_nSaverMode, 1);
    EXPECT_EQ(doc.m_nCommBufferLength, 30);
    EXPECT_EQ(doc.m_nTimeout, 300);
    EXPECT_EQ(doc.m_bCanEdit, 1);
    EXPECT_EQ(doc.m_nScreenPrefixId, 61366);
}

TEST(Document, PanelCodes)
{
    CZR24TextDoc doc;
    const int saver[][2] = {{0, 0}, {1, 180}, {2, 300}, {3, 600}, {4, 900}, {5, 1200},
                            {6, 1800}, {7, 2700}, {8, 3600}, {9, 20}, {10, -1}, {-1, -1}};
    for (auto& c : saver) {
        doc.m_nSaverTime = c[0];
        EXPECT_EQ(doc.ScreenSaverSeconds(), c[1]) << "code " << c[0];
    }
    const int baud[][2] = {{4800, 1}, {9600, 2}, {19200, 3}, {38400, 4}, {57600, 5}, {115200, 6}, {2400, -1}};
    for (auto& c : baud) {
        doc.m_link485.baud = c[0];
        EXPECT_EQ(doc.BaudCode(0), c[1]) << c[0];
    }
    EXPECT_EQ(doc.BaudCode(1), 2); // RS232 set keeps its 9600

    struct Frame { int data, stop, parity, code; };
    const Frame frames[] = {{8, 1, 0, 4}, {7, 1, 2, 34}, {6, 2, 1, 25}, {8, 1, 3, 4}, {5, 1, 0, 0}};
    for (const Frame& f : frames) {
        doc.m_link232 = {9600, f.parity, f.data, f.stop};
        EXPECT_EQ(doc.SerialFrameByte(1), f.code) << f.data << f.stop << f.parity;
    }
}

namespace {

ElementRef Text(bool dynamic, const QByteArray& text = {})
{
    auto e = std::make_shared<CTextElement>(dynamic);
    e->SetText(text);
    return {kText, e};
}

} // namespace

// What the document releases it announces first, while the elements still
// live (only the document holds them here); a project taken over from a
// fresh document keeps the subscriber.
TEST(Document, AnnouncesTheElementsItReleases)
{
    CZR24TextDoc doc;
    std::vector<const CPanelElement*> dropped;
    doc.Subscribe([&](const DocumentNotice& n) {
        if (const auto* d = std::get_if<ElementsDropped>(&n))
            for (const CPanelElement* e : d->elements) {
                EXPECT_EQ(e->m_bSelected, 0); // a read: ASan reports an element already freed
                dropped.push_back(e);
            }
    });
    const auto take = [&] { return std::exchange(dropped, {}); };
    const auto working = [&] {
        std::vector<const CPanelElement*> list;
        for (const ElementRef& r : doc.GetElementList())
            list.push_back(r.element.get());
        return list;
    };

    // A commit drops the static texts without text only.
    doc.GetElementList() = {Text(false), Text(false, "x"), Text(true)};
    const std::vector<const CPanelElement*> before = working();
    ASSERT_TRUE(doc.CommitWorkingList());
    EXPECT_EQ(take(), std::vector<const CPanelElement*>{before[0]});
    EXPECT_EQ(working(), (std::vector<const CPanelElement*>{before[1], before[2]}));
    EXPECT_EQ(doc.FindScreen(1)->elements.size(), 2u);
    ASSERT_TRUE(doc.CommitWorkingList());
    EXPECT_TRUE(take().empty());

    // A copy onto an existing screen releases that screen's elements.
    doc.AddScreen(2, "two").elements = {{kIndicatorLamp, std::make_shared<CIndicatorLampElement>()}};
    const CPanelElement* lamp = doc.FindScreen(2)->elements.front().element.get();
    doc.m_nCurrentScreen = 1;
    doc.SetElementList(doc.FindScreen(1)->elements);
    EXPECT_EQ(doc.CopyCurrentScreenTo(2), CZR24TextDoc::Copied::kReplaced);
    EXPECT_EQ(take(), std::vector<const CPanelElement*>{lamp});

    // Deleting the current screen releases its list and the working list.
    doc.GetElementList().push_back(Text(false, "new"));
    const std::vector<const CPanelElement*> held = working();
    ASSERT_TRUE(doc.DeleteCurrentScreen());
    const std::vector<const CPanelElement*> released = take();
    for (const CPanelElement* e : held)
        EXPECT_NE(std::find(released.begin(), released.end(), e), released.end());

    // A take-over drops every element of the replaced project, the working
    // list's and each screen's, and nothing else; afterwards the commits are
    // still heard.
    doc.AddScreen(3, "three").elements = {{kIndicatorLamp, std::make_shared<CIndicatorLampElement>()}};
    doc.GetElementList() = {Text(false, "typed")};
    const std::vector<const CPanelElement*> typed = working();
    std::set<const CPanelElement*> replaced(typed.begin(), typed.end());
    for (const ScreenRecord& s : doc.m_screens)
        for (const ElementRef& r : s.elements)
            replaced.insert(r.element.get());
    ASSERT_EQ(replaced.size(), 4u); // the typed text, screen 1's two texts and screen 3's lamp
    CZR24TextDoc loaded;
    ASSERT_TRUE(doc.TakeProject(loaded));
    const std::vector<const CPanelElement*> announced = take();
    EXPECT_EQ(std::set<const CPanelElement*>(announced.begin(), announced.end()), replaced);
    doc.GetElementList() = {Text(false)};
    const std::vector<const CPanelElement*> emptied = working();
    ASSERT_TRUE(doc.CommitWorkingList());
    EXPECT_EQ(take(), emptied);
}

namespace {

// Screen 1 current, its working list with an emptied static text and a
// selected one; screen 2 with a lamp.
void PrepareTwoScreens(CZR24TextDoc& doc)
{
    doc.AddScreen(2, "two").elements = {{kIndicatorLamp, std::make_shared<CIndicatorLampElement>()}};
    doc.m_nCurrentScreen = 1;
    doc.GetElementList() = {Text(false), Text(false, "x")};
    doc.GetElementList().back().element->m_bSelected = 1;
    doc.StoreWorkingList();
}

// The operations that the hold refuses; true when one went through. Those
// that drop elements announce them.
struct HeldCase {
    const char* name;
    bool drops;
    std::function<bool(CZR24TextDoc&)> act;
};
const HeldCase kHeldCases[] = {
    {"commit", true, [](CZR24TextDoc& doc) { return doc.CommitWorkingList(); }},
    {"copy onto an existing screen", true,
     [](CZR24TextDoc& doc) { return doc.CopyCurrentScreenTo(2) != CZR24TextDoc::Copied::kRefused; }},
    {"delete the current screen", true, [](CZR24TextDoc& doc) { return doc.DeleteCurrentScreen().has_value(); }},
    {"delete the selection", true, [](CZR24TextDoc& doc) { return doc.DeleteSelectedElements(); }},
    {"release every screen", true, [](CZR24TextDoc& doc) { return doc.ReleaseScreens(); }},
    {"take over a read project", true,
     [](CZR24TextDoc& doc) {
         CZR24TextDoc loaded;
         return doc.TakeProject(loaded);
     }},
    {"take a device", false,
     [](CZR24TextDoc& doc) { return doc.TakeDevice("Other", {"Other.dll", 0, 64, 1}, {{{{"Y0", 0, 0}}, "Y", 1}}); }},
    {"commit the address table", false, [](CZR24TextDoc& doc) { return doc.CommitAddressTable({}); }},
    {"store the alarm list", false,
     [](CZR24TextDoc& doc) {
         AlarmDownloadRecord record;
         record.count = 1;
         record.texts = {"alarm"};
         return doc.SetAlarmList({AlarmSegment{}}, 0, {record});
     }},
};

} // namespace

// Each release is announced once the document is whole again: what the
// subscriber sees then is what the operation leaves, and the dropped
// elements are still alive.
TEST(Document, AnnouncesReleasesOnceConsistent)
{
    for (const HeldCase& c : kHeldCases) {
        if (!c.drops)
            continue;
        SCOPED_TRACE(c.name);
        CZR24TextDoc doc;
        PrepareTwoScreens(doc);
        std::vector<ProjectSnapshot> seen;
        int alive = 0;
        doc.Subscribe([&](const DocumentNotice& n) {
            seen.push_back(ProjectSnapshot::Of(doc));
            if (const auto* d = std::get_if<ElementsDropped>(&n))
                for (const CPanelElement* e : d->elements)
                    alive += e->m_nStation; // a read: ASan reports an element already freed
        });
        EXPECT_TRUE(c.act(doc));
        ASSERT_EQ(seen.size(), 1u);
        ExpectSameProject(seen.front(), ProjectSnapshot::Of(doc));
        EXPECT_GT(alive, 0);
    }
}

// While the simulation holds the project none of them changes anything or
// announces anything, twice over; released, each goes through again.
TEST(Document, AHeldProjectKeepsItsScreensAndElements)
{
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.name);
        CZR24TextDoc doc;
        PrepareTwoScreens(doc);
        int notices = 0;
        doc.Subscribe([&](const DocumentNotice&) { ++notices; });
        const ProjectSnapshot before = ProjectSnapshot::Of(doc);
        ASSERT_EQ(before.writeError, 0);
        doc.Hold(true);
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(c.act(doc));
            EXPECT_EQ(notices, 0);
            ExpectSameProject(ProjectSnapshot::Of(doc), before);
        }
        doc.Hold(false);
        EXPECT_TRUE(c.act(doc));
        EXPECT_EQ(notices, c.drops ? 1 : 0);
    }
}
