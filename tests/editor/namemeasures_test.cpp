// The steps of the editor that show names measure what they have not
// measured before, and no step made again measures a name: an element
// selected again, a window opened again, a group picked in a page or a
// window.
#include "common/namepicks.h"
#include "editorwindows.h"
#include "platform/gbk.h"
#include "platform/ui/namewidth.h"

#include <QComboBox>
#include <algorithm>
#include <iterator>

using platform::NamesMeasured;

namespace {

// Groups of every width with names of 15 to 19 characters, as a device of a
// plant has them, the first ones of their kinds so that new elements take
// them.
std::vector<ElementGroup> PlantGroups()
{
    std::vector<ElementGroup> groups;
    for (int g = 0; g < 6; ++g) {
        ElementGroup group;
        group.width = g % 3 == 0 ? 0 : g % 3 == 1 ? 16 : 32;
        group.name = platform::ToGbk(QStringLiteral("L%1-泵站组-%2").arg(g).arg(group.width));
        for (int e = 0; e < 400; ++e)
            group.elements.push_back(
                {platform::ToGbk(QStringLiteral("L%1-FILL-%2-频率设定%3").arg(g).arg(e).arg(QString(e % 5, u'值'))),
                 e * 2, 0});
        groups.push_back(std::move(group));
    }
    return groups;
}

// The page's group box and the objects of its pages, as the pages name them.
struct PageGroupBox {
    const char* page;
    const char* group;
};
const PageGroupBox kPageGroups[] = {{"135", "1021"}, {"136", "1089"}, {"141", "1013"},
                                    {"137", "1065"}, {"138", "1089"}, {"133", "1089"}};

} // namespace

struct NameMeasures : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        NewProject();
        const std::vector<ElementGroup> groups = PlantGroups();
        doc->m_addressTable.insert(doc->m_addressTable.begin(), groups.begin(), groups.end());
        frame->show();
    }
    // Lets the window take in what a step did: events, layouts, paints.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The texts measured by `step`.
    static qint64 Measured(const std::function<void()>& step)
    {
        const qint64 before = NamesMeasured();
        step();
        Settle();
        return NamesMeasured() - before;
    }
    // The texts measured by a pick of `name` in `box` with the keys; -1 where
    // it cannot be picked.
    static qint64 MeasuredPick(QComboBox* box, const QString& name)
    {
        bool picked = false;
        const qint64 measured = Measured([&] { picked = namepicks::PickWithKeys(box, name); });
        return picked ? measured : -1;
    }
};

TEST_F(NameMeasures, AStepMadeAgainMeasuresNoName)
{
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    EXPECT_GT(Measured([&] {
                  for (const auto& p : editorwindows::kPlacements)
                      ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
              }),
              0)
        << "the pages measure the device's names";
    const auto selectEach = [&] {
        for (const auto& p : editorwindows::kPlacements) {
            Click(p.at);
            Settle();
        }
    };
    Measured(selectEach);
    EXPECT_EQ(Measured(selectEach), 0) << "every element selected again";

    // A group picked in each page with groups, then the first again.
    for (const auto& p : editorwindows::kPlacements) {
        Click(p.at);
        Settle();
        CPropertyDlg* page = editorwindows::ShownPage(view);
        ASSERT_NE(page, nullptr);
        const auto* named = std::find_if(std::begin(kPageGroups), std::end(kPageGroups),
                                         [page](const PageGroupBox& b) { return page->objectName() == b.page; });
        if (named == std::end(kPageGroups))
            continue;
        auto* group = page->findChild<QComboBox*>(QLatin1String(named->group));
        ASSERT_TRUE(group && group->count() > 1) << named->page;
        const QString first = group->itemText(0), second = group->itemText(1);
        EXPECT_EQ(MeasuredPick(group, second), 0) << named->page;
        EXPECT_EQ(MeasuredPick(group, first), 0) << named->page;
    }

    // Each window that shows names, opened a second time.
    editorwindows::Dialogs dialogs(*this);
    const char* const withNames[] = {"addresstable",   "deviceselect", "newelement",    "presetdyntext",
                                     "presetregister", "alarmlist",    "copyregister",  "elementselect",
                                     "globalbuttons",  "systemsettings"};
    for (const editorwindows::DialogCase& c : dialogs.Cases()) {
        if (std::none_of(std::begin(withNames), std::end(withNames),
                         [&c](const char* name) { return QLatin1String(name) == QLatin1String(c.name); }))
            continue;
        const auto open = [&c] {
            const std::unique_ptr<QDialog> dialog = c.open();
            dialog->show();
            Settle();
        };
        Measured(open);
        EXPECT_EQ(Measured(open), 0) << c.name << " opened again";
    }

    // A group change in the system settings, whose control register is used.
    doc->m_bAutoSwitchScreen = 1;
    for (const editorwindows::DialogCase& c : dialogs.Cases()) {
        if (QLatin1String(c.name) != QLatin1String("systemsettings"))
            continue;
        const std::unique_ptr<QDialog> dialog = c.open();
        dialog->show();
        Settle();
        auto* group = dialog->findChild<QComboBox*>(QStringLiteral("1089"));
        ASSERT_TRUE(group && group->count() > 1);
        const QString first = group->itemText(0), second = group->itemText(1);
        EXPECT_EQ(MeasuredPick(group, second), 0);
        EXPECT_EQ(MeasuredPick(group, first), 0);
    }
}
