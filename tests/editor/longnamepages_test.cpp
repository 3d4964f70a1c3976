// The element pages with devices of ordinary names (Plant, Typical, Line) and
// of names as long as a device file allows, on screens of 800 x 600 and
// 1024 x 768: each page keeps within the main window and each control within
// its group box, its drop-down arrows its own to click; the ordinary names
// read whole where a page has room, a hover over a cut name shows its whole
// text, and the boxes' lists show the names whole as far as the screen lets
// them. Names picked with the keys in an open page read whole where it has
// room, and its name boxes stay where they were.
#include "common/layoutcheck.h"
#include "common/namepicks.h"
#include "common/ordinarynames.h"
#include "editorwindows.h"
#include "longesttexts.h"
#include "pages/cpropertydlg.h"
#include "res/stringtable.h"
#include "settings/settingsfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    QJsonArray Screens() const
    {
        return {QJsonObject{{"name", QString::fromLatin1(name)}, {"width", width}, {"height", height}}};
    }
};
const ScreenCase kScreens[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}};

// A device and a screen, by their indices in ordinarynames::kDevices and
// kScreens.
using PageCase = std::tuple<int, int>;

} // namespace

struct PageNames : EditorFixture, testing::WithParamInterface<PageCase> {
    const ordinarynames::Device& Device() const { return ordinarynames::kDevices[std::get<0>(GetParam())]; }
    const ScreenCase& Screen() const { return kScreens[std::get<1>(GetParam())]; }

    // Whether a line of a check is about the device's names: one of them,
    // or two (a pair of registers).
    bool AboutNames(const QString& line) const
    {
        return std::any_of(names.begin(), names.end(), [&line](const QString& name) { return line.contains(name); });
    }

    // The page shown, checked in its state `state`: one line each for what
    // does not hold.
    void Check(const QString& state)
    {
        CheckPage(state);
        CheckLists(state);
    }

    // The page shown within the main window and its room, each control
    // within its group box, a hover over a name showing it whole where it
    // is cut and naming nothing else, every text whole, and an ordinary
    // name (or a pair of them) where the page has the room it asks for.
    void CheckPage(const QString& state)
    {
        QApplication::processEvents();
        layoutcheck::SettleLayouts();
        CPropertyDlg* page = editorwindows::ShownPage(view);
        ASSERT_NE(page, nullptr);
        const QString where = page->objectName() + state + QLatin1Char(' ');
        // The page within the main window, and its layout within the page.
        const QRect inFrame(page->mapTo(frame, QPoint()), page->size());
        if (!frame->rect().contains(inFrame))
            faults << where +
                          QStringLiteral("runs to %1 px of the frame's %2").arg(inFrame.right()).arg(frame->width());
        const QSize least = page->minimumSizeHint();
        if (least.width() > page->width() || least.height() > page->height())
            faults << where + QStringLiteral("needs at least %1 x %2 px, has %3 x %4")
                                  .arg(least.width())
                                  .arg(least.height())
                                  .arg(page->width())
                                  .arg(page->height());
        for (const QString& line : layoutcheck::OutsideGroups(page))
            faults << where + line;
        for (const QString& line : layoutcheck::WrongHoverTips(page))
            faults << where + line;
        // Every text whole; the names where the page has the room it asks
        // for (at its room the boxes give way); the long names as the room
        // lets them.
        const bool roomy = page->sizeHint().width() <= page->width() && page->sizeHint().height() <= page->height();
        for (const QString& line : layoutcheck::CutControls(page, longesttexts::LongestIn(page->objectName())))
            if (!AboutNames(line) || (Device().ordinary && roomy))
                faults << where + line;
    }

    // The lists of the page shown.
    void CheckLists(const QString& state)
    {
        CPropertyDlg* page = editorwindows::ShownPage(view);
        ASSERT_NE(page, nullptr);
        const QString where = page->objectName() + state + QLatin1Char(' ');
        // A click at the arrow of a box that shows a name opens its list,
        // which shows the name whole as far as the screen lets it.
        const QRect screen = frame->screen()->availableGeometry();
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !names.contains(box->currentText()))
                continue;
            ++shownNames;
            const QString what = where + box->objectName() + QLatin1Char(' ');
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.editable = box->isEditable();
            const QPoint arrow =
                box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box).center();
            QWidget* window = box->window();
            const QPoint at = box->mapTo(window, arrow);
            if (QWidget* hit = window->childAt(at))
                QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
            const QWidget* popup = box->view()->window();
            if (!popup->isVisible()) {
                faults << what + QStringLiteral("opens no list at a click on its arrow");
                continue;
            }
            const int whole = box->view()->fontMetrics().horizontalAdvance(box->currentText());
            if (popup->width() < std::min(whole, screen.width()))
                faults << what + QStringLiteral("lists \"%1\" %2 px wide, needs %3")
                                     .arg(box->currentText())
                                     .arg(popup->width())
                                     .arg(whole);
            if (!screen.contains(popup->geometry()))
                faults << what + QStringLiteral("lists past the screen");
            box->hidePopup();
        }
    }

    QStringList names; // the device's names
    QStringList faults;
    int shownNames = 0;
};

TEST_P(PageNames, EveryPageHoldsItsNames)
{
    if (!OnScreens(Screen().Screens()))
        return;
    NewProject();
    // The device's names first of their kinds: a new element takes them.
    ordinarynames::PutFirst(doc->m_addressTable, Device());
    names = ordinarynames::Names(Device());
    frame->show();
    ASSERT_EQ(frame->screen()->size(), QSize(Screen().width, Screen().height));
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        Check(QString());
        if (p.command == res::ID_TOOL_BAR_GRAPH) {
            // Two registers: the name list holds pairs of names.
            editorwindows::ShownPage(view)->findChild<QLineEdit*>(QStringLiteral("1006"))->setText(QStringLiteral("2"));
            Check(QStringLiteral("/2 registers"));
        }
    }
    for (const char* function : editorwindows::kKeyFunctions) {
        editorwindows::ShownPage(view)->findChild<QAbstractButton*>(function)->click();
        Check(QStringLiteral("/") + function);
    }
    EXPECT_GT(shownNames, 0) << "the pages show the device's names";
    EXPECT_EQ(faults.join('\n').toStdString(), "");
}

namespace {

// The name boxes of each element page: its group and element boxes, and what
// turns it to its other kind of names (a type picked in its type box, a
// function radio clicked), if any.
struct NameBoxes {
    const char* page;
    const char* group;
    const char* element;
    const char* turn;
};
const NameBoxes kNameBoxes[] = {
    {"135", "1021", "1212", "1013"}, {"136", "1089", "1212", ""}, {"141", "1013", "1212", ""},
    {"137", "1065", "1212", ""},     {"138", "1089", "1212", ""}, {"133", "1089", "1211", "1027"},
};

} // namespace

// Picks in an open page: each element page opens on the shipped device's
// short names, its own groups coming first; then each of the ordinary
// device's groups further down is picked with the keys, and each of its
// elements. After each pick the page holds as it opened, its names read
// whole where it has the room it asks for, and its name boxes stay where
// they were: nothing moves under the user's hand.
TEST_P(PageNames, NamesPickedInAnOpenPageReadWhole)
{
    if (!Device().ordinary)
        GTEST_SKIP() << "a window has no room for the long names";
    if (!OnScreens(Screen().Screens()))
        return;
    NewProject();
    const std::vector<ElementGroup> groups = ordinarynames::Groups(Device());
    doc->m_addressTable.insert(doc->m_addressTable.end(), groups.begin(), groups.end());
    names = ordinarynames::Names(Device());
    frame->show();
    ASSERT_EQ(frame->screen()->size(), QSize(Screen().width, Screen().height));
    int picks = 0;
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        CPropertyDlg* page = editorwindows::ShownPage(view);
        ASSERT_NE(page, nullptr);
        const auto boxes = std::find_if(std::begin(kNameBoxes), std::end(kNameBoxes), [page](const NameBoxes& b) {
            return page->objectName() == QLatin1String(b.page);
        });
        if (boxes == std::end(kNameBoxes))
            continue; // a page without names
        auto* group = page->findChild<QComboBox*>(QLatin1String(boxes->group));
        auto* element = page->findChild<QComboBox*>(QLatin1String(boxes->element));
        ASSERT_TRUE(group && element) << page->objectName().toStdString();
        for (const bool turned : {false, true}) {
            QString kind;
            if (turned) {
                if (!*boxes->turn)
                    break;
                kind = QStringLiteral("/") + QLatin1String(boxes->turn);
                if (auto* type = page->findChild<QComboBox*>(QLatin1String(boxes->turn)))
                    ASSERT_TRUE(namepicks::PickWithKeys(type, res::LoadString(61299)));
                else
                    page->findChild<QAbstractButton*>(QLatin1String(boxes->turn))->click();
            }
            CheckPage(kind);
            const QRect groupAt(group->mapTo(page, QPoint()), group->size());
            const QRect elementAt(element->mapTo(page, QPoint()), element->size());
            // The page after the pick of `name`; its name boxes where they were.
            const auto checkPick = [&](const QString& name) {
                ++picks;
                const QString state = kind + QStringLiteral("/") + name;
                CheckPage(state);
                for (const auto& [box, at] : {std::pair(group, groupAt), std::pair(element, elementAt)}) {
                    const QRect now(box->mapTo(page, QPoint()), box->size());
                    if (now != at)
                        faults << page->objectName() + state +
                                      QStringLiteral(" %1 moved from %2,%3 %4 px wide to %5,%6 %7 px wide")
                                          .arg(box->objectName())
                                          .arg(at.x())
                                          .arg(at.y())
                                          .arg(at.width())
                                          .arg(now.x())
                                          .arg(now.y())
                                          .arg(now.width());
                }
            };
            for (const ordinarynames::Group& g : Device().groups) {
                if (group->findText(g.name) < 0)
                    continue; // a group of the other kind
                EXPECT_TRUE(namepicks::PickWithKeys(group, g.name)) << g.name.toStdString();
                checkPick(g.name);
                for (const QString& name : g.elements) {
                    EXPECT_TRUE(namepicks::PickWithKeys(element, name)) << name.toStdString();
                    checkPick(name);
                }
            }
        }
    }
    EXPECT_GT(picks, 0) << "the pages list the device's groups";
    EXPECT_EQ(faults.join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(DevicesAndScreens, PageNames,
                         testing::Combine(testing::Range(0, int(std::size(ordinarynames::kDevices))),
                                          testing::Range(0, int(std::size(kScreens)))),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             std::string name = ordinarynames::kDevices[std::get<0>(info.param)].name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + "_" + kScreens[std::get<1>(info.param)].name;
                         });
