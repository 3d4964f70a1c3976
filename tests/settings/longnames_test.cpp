// The windows that show a device's group and element names, on screens of
// 800 x 600 and 1024 x 768, with the names of a plant, of a typical PLC, of
// a production line and as long as a device file allows: each opens within
// the screen with the frame a desktop gives it and holds each control within
// its group box; ordinary names read whole in their boxes, labels and tabs,
// a name cut only where the window must shrink to its room, a hover then
// showing its whole text; the boxes' lists show the names whole, and each
// window may be made narrower than the screen. And as the user picks names
// in the open window with the keys: each reads whole where the window has
// room for it.
#include "common/layoutcheck.h"
#include "common/namepicks.h"
#include "common/ordinarynames.h"
#include "common/testeditorcontext.h"
#include "devices/devicetesthost.h"
#include "devices/ui/addressgridctrl.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/newelementdlg.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetregisterdlg.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/namelabel.h"
#include "platform/ui/nametabbar.h"
#include "platform/ui/screenroom.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cglobalkeyselectdlg.h"
#include "settings/ui/csystemsettingsdlg.h"
#include "settingsfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// A screen the windows are opened on, in a process of its own.
struct Screen {
    const char* name;
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os)
{
    *os << s.name;
}

class NameWindows : public testing::TestWithParam<Screen> {
protected:
    // The settings device with the groups of `device` before its own, each
    // first of its kind, or (`after`) after them, so that a window opens on
    // the settings device's short names.
    void FillDevice(const ordinarynames::Device& device, bool after = false)
    {
        doc = CZR24TextDoc();
        FillSettingsDevice(doc);
        const std::vector<ElementGroup> groups = ordinarynames::Groups(device);
        doc.m_addressTable.insert(after ? doc.m_addressTable.end() : doc.m_addressTable.begin(), groups.begin(),
                                  groups.end());
        names = ordinarynames::Names(device);
    }

    // The main window on the case's screen, at the top left; null where the
    // case runs in a process with that screen.
    std::unique_ptr<QWidget> MainWindow() const
    {
        const Screen& s = GetParam();
        if (!OnScreens({QJsonObject{{"name", s.name}, {"width", s.width}, {"height", s.height}}}))
            return nullptr;
        auto frame = std::make_unique<QWidget>();
        frame->setFixedSize(s.width - 22, s.height - 30);
        frame->show();
        return frame;
    }

    DeviceTestHost host;
    CZR24TextDoc& doc = host.doc;
    TestEditorContext editor{host.doc};
    QStringList names; // the names the windows may show
};

// The first group of 16-bit words, which has a second element.
const ElementGroup& FirstWords(const CZR24TextDoc& doc)
{
    for (const ElementGroup& g : doc.m_addressTable)
        if (g.width == 16)
            return g;
    throw std::logic_error("no word group");
}

// A window's box of group names and the box of their elements (none for a
// window that names groups only), by control id.
struct NameBoxes {
    const char* group;
    const char* element;
};

struct WindowCase {
    const char* name;
    // Its name boxes keep the size the dialog's design gives them.
    bool fixedBoxes;
    std::vector<NameBoxes> boxes;
    // Makes the window over `parent` and shows it.
    std::function<std::unique_ptr<QWidget>(CZR24TextDoc& doc, DeviceTestHost& host, IEditorContext& editor,
                                           QWidget* parent)>
        open;
};

template <class W> std::unique_ptr<QWidget> Shown(std::unique_ptr<W> window)
{
    window->show();
    return window;
}

// The global buttons over `parent`, shown, and a button added: it sets a coil
// of the first coil group.
std::unique_ptr<QWidget> GlobalButtonsWithOneAdded(IEditorContext& editor, QWidget* parent)
{
    auto d = std::make_unique<CGlobalButtonsDlg>(editor, parent);
    d->m_runKeyChoice = [](CGlobalKeySelectDlg& choice) {
        choice.InitKeys(false);
        choice.accept();
        return int(platform::IDOK);
    };
    d->show();
    d->findChild<QAbstractButton*>(QStringLiteral("1142"))->click();
    return d;
}

const WindowCase kWindows[] = {
    {"system settings",
     false,
     {{"1089", "1212"}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         // Both texts that name the element show.
         const ElementGroup& words = FirstWords(doc);
         doc.m_strControlGroup = words.name;
         doc.m_strControlElement = words.elements[0].name;
         doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
         return Shown(std::make_unique<CSystemSettingsDlg>(doc, true, parent));
     }},
    {"global buttons, a button added",
     false,
     {{"1089", "1211"}},
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         return GlobalButtonsWithOneAdded(editor, parent);
     }},
    {"global buttons opened on a screen jump, a button added",
     false,
     {{"1089", "1211"}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         doc.m_globalButtons = {JumpButton(0)};
         return GlobalButtonsWithOneAdded(editor, parent);
     }},
    {"alarm list",
     true,
     {{"1097", "1214"}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         return Shown(std::make_unique<CAlarmListDlg>(doc, parent));
     }},
    {"element picker",
     false,
     {{"1246", "1022"}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         return Shown(std::make_unique<CElementSelectDlg>(doc, parent));
     }},
    {"register copy, an entry selected",
     false,
     {{"1247", "1235"}, {"1246", "1022"}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         const ElementGroup& words = FirstWords(doc);
         RegisterCopyGroup g;
         g.group = words.name;
         g.startElement = words.elements[0].name;
         g.items = {{4, 0, words.elements[0].name, words.name}};
         doc.m_registerCopyGroups = {g};
         auto d = std::make_unique<CCopyRegisterDlg>(doc, parent);
         d->show();
         // The entry's row takes the copy-to boxes.
         QTest::mouseClick(d->m_list->viewport(), Qt::LeftButton, {},
                           d->m_list->GetItemRect(0).topLeft() + QPoint(10, 5));
         return std::unique_ptr<QWidget>(std::move(d));
     }},
    {"address table",
     false,
     {},
     [](CZR24TextDoc&, DeviceTestHost& host, IEditorContext&, QWidget* parent) {
         auto d = std::make_unique<CAddressTableDlg>(host, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"new element",
     false,
     {{"1213", nullptr}},
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         doc.m_editAddressTable = doc.m_addressTable;
         doc.m_nEditGroupIndex = 0;
         auto d = std::make_unique<CNewElementDlg>(doc, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset register",
     false,
     {{"1256", "1089"}},
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         auto d = std::make_unique<CPresetRegisterDlg>(editor, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset dynamic text",
     false,
     {{"1256", "1089"}},
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         auto d = std::make_unique<CPresetDynTextDlg>(editor, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
};

// Where `w` lies in `window`.
QRect InWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint()), w->size());
}

// A tab bar's own measure of a tab with its whole caption.
struct TabMeasure : QTabBar {
    using QTabBar::tabSizeHint;
};

QString Describe(const QWidget* w, const QString& text)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text.left(40));
}

// The tabs of a shown `bar` narrower than their captions need, one line each.
QStringList CutTabs(const QTabBar* bar)
{
    QStringList cut;
    for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
        const int needed = (bar->*&TabMeasure::tabSizeHint)(i).width(), has = bar->tabRect(i).width();
        if (has < needed)
            cut << Describe(bar, bar->tabText(i)) + QStringLiteral(": tab %1 px, needs %2").arg(has).arg(needed);
    }
    return cut;
}

// The names under `window` that do not read whole, one line each: its name
// boxes (but where they keep the dialog's design, or where the window stands
// at its room and they give way first), its name texts and its tabs.
QStringList CutNames(QWidget* window, const WindowCase& c)
{
    QStringList cut;
    if (!c.fixedBoxes && !namepicks::AtItsRoom(window))
        for (const NameBoxes& boxes : c.boxes)
            for (const char* id : {boxes.group, boxes.element})
                if (id)
                    cut << layoutcheck::CutControls(window->findChild<QComboBox*>(QLatin1String(id)), {});
    for (platform::NameLabel* label : window->findChildren<platform::NameLabel*>())
        cut << layoutcheck::CutControls(label, {});
    for (const QTabBar* bar : window->findChildren<QTabBar*>())
        cut << CutTabs(bar);
    return cut;
}

// The window lies within `screen` with the frame a desktop gives it.
void ExpectWithinScreen(const QWidget* window, const QRect& screen)
{
    const QRect outer = window->geometry().marginsAdded(platform::LeastFrame());
    EXPECT_TRUE(screen.contains(outer)) << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x'
                                        << outer.height();
}

// The address table's tabs against their captions: each whole with its
// rectangle as wide as its caption needs, but one whose caption alone is
// wider than the room between the bar's scroll buttons, cut to that room;
// tabs beyond the bar scrolled to.
void ExpectTabsWhole(QTabBar* bar)
{
    QStyleOption option;
    option.initFrom(bar);
    const int buttons = 2 * bar->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, &option, bar);
    int all = 0;
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).left(20).toStdString());
        const int needed = (bar->*&TabMeasure::tabSizeHint)(i).width(), has = bar->tabRect(i).width();
        const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        EXPECT_GT(needed, text) << "a caption's measure holds its text";
        all += has;
        if (needed <= bar->width() - buttons) {
            EXPECT_GE(has, needed);
        } else {
            EXPECT_LT(has, needed);
            EXPECT_LE(has, bar->width());
            EXPECT_GE(has, bar->width() - buttons - text / 2) << "cut to the bar's room, no more";
        }
    }
    bool scrolls = false;
    for (const QToolButton* button : bar->findChildren<QToolButton*>())
        scrolls = scrolls || button->isVisible();
    EXPECT_EQ(scrolls, all > bar->width()) << all << " px of tabs in " << bar->width();
}

const Screen kScreens[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}};

} // namespace

// Every window of the table with every device of names, over the main
// window at the top left of the screen.
TEST_P(NameWindows, OpenWithinTheScreenAndShowOrdinaryNamesWhole)
{
    const std::unique_ptr<QWidget> frame = MainWindow();
    if (!frame)
        return;
    const QRect screen = frame->screen()->availableGeometry();
    const QMargins desktop = platform::LeastFrame();
    for (const ordinarynames::Device& device : ordinarynames::kDevices)
        for (const WindowCase& c : kWindows) {
            SCOPED_TRACE(std::string(device.name) + ", " + c.name);
            FillDevice(device);
            std::unique_ptr<QWidget> window = c.open(doc, host, editor, frame.get());
            layoutcheck::SettleLayouts();
            ASSERT_TRUE(window->isVisible());
            EXPECT_EQ(window->screen(), frame->screen());
            ExpectWithinScreen(window.get(), screen);
            const int least = std::max(window->minimumWidth(), window->minimumSizeHint().width());
            EXPECT_LT(least + desktop.left() + desktop.right(), screen.width());

            // As it opens: ordinary names whole.
            if (device.ordinary) {
                EXPECT_EQ(CutNames(window.get(), c).join('\n').toStdString(), "");
            }

            // At the size it opens at and made as narrow as it goes, every
            // control lies within its group box and within the window, and
            // every cut name carries its whole text.
            QStringList shown; // the names it shows
            for (const bool narrowest : {false, true}) {
                SCOPED_TRACE(narrowest ? "narrowest" : "as opened");
                if (narrowest) {
                    window->resize(least, window->height());
                    layoutcheck::SettleLayouts();
                }
                for (QTabBar* tabs : window->findChildren<QTabBar*>())
                    ExpectTabsWhole(tabs);
                EXPECT_EQ(layoutcheck::OutsideGroups(window.get()).join('\n').toStdString(), "");
                EXPECT_EQ(layoutcheck::WrongHoverTips(window.get()).join('\n').toStdString(), "");
                for (QWidget* w : window->findChildren<QWidget*>()) {
                    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                         qobject_cast<QLabel*>(w) || qobject_cast<QTabBar*>(w);
                    if (!control || !w->isVisible() || w->window() != window.get() ||
                        qobject_cast<QComboBox*>(w->parentWidget()))
                        continue;
                    EXPECT_TRUE(window->rect().contains(InWindow(w, window.get())))
                        << w->metaObject()->className() << ' ' << w->objectName().toStdString();
                }
            }
            for (QComboBox* box : window->findChildren<QComboBox*>()) {
                if (!box->isVisible() || !names.contains(box->currentText()))
                    continue;
                SCOPED_TRACE(box->objectName().toStdString());
                shown << box->currentText();
                box->showPopup();
                const QWidget* popup = box->view()->window();
                const int whole = box->view()->fontMetrics().horizontalAdvance(box->currentText());
                EXPECT_GE(popup->width(), std::min(whole, screen.width()));
                EXPECT_TRUE(screen.contains(popup->geometry()));
                box->hidePopup();
            }
            for (const QLabel* label : window->findChildren<QLabel*>())
                for (const QString& name : names)
                    if (label->isVisible() && label->text().contains(name))
                        shown << name;
            for (const QTabBar* tabs : window->findChildren<QTabBar*>())
                for (int t = 0; t < tabs->count(); ++t)
                    if (names.contains(tabs->tabText(t)))
                        shown << tabs->tabText(t);
            EXPECT_FALSE(shown.isEmpty()) << "the window shows a name of the device";

            // Maximized and restored, it comes back to where it was.
            window->resize(window->sizeHint().boundedTo(window->size()));
            layoutcheck::SettleLayouts();
            const QRect before = window->geometry();
            window->setWindowState(Qt::WindowMaximized);
            layoutcheck::SettleLayouts();
            EXPECT_TRUE(window->isMaximized());
            window->setWindowState(Qt::WindowNoState);
            layoutcheck::SettleLayouts();
            EXPECT_EQ(window->geometry(), before);
            window.reset();
            QCoreApplication::processEvents();
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, NameWindows, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string("S") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Where the window at its whole room cannot show every name whole, the texts
// that say which register the panel reports to keep their whole width and
// the name boxes give way: a group of 64 bytes whose elements are Plant's,
// on the low screen; on the other every name reads whole.
TEST_P(NameWindows, TheTextsThatNameTheElementKeepTheirWidthBeforeTheNameBoxes)
{
    const std::unique_ptr<QWidget> frame = MainWindow();
    if (!frame)
        return;
    const Screen& s = GetParam();
    ordinarynames::Device device = ordinarynames::kPlant;
    device.groups[1].name = ordinarynames::kLongGroup;
    FillDevice(device);
    const ElementGroup& words = FirstWords(doc);
    doc.m_strControlGroup = words.name;
    doc.m_strControlElement = words.elements[0].name;
    doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
    CSystemSettingsDlg d(doc, true, frame.get());
    d.show();
    layoutcheck::SettleLayouts();
    auto* group = d.findChild<QComboBox*>(QStringLiteral("1089"));
    ASSERT_EQ(group->currentText(), ordinarynames::kLongGroup);
    EXPECT_EQ(group->width() < group->sizeHint().width(), s.width == 800) << "the group's box gives way";
    EXPECT_EQ(layoutcheck::WrongHoverTips(&d).join('\n').toStdString(), "");
    for (const auto& [id, element] : {std::pair{"1108", 0}, std::pair{"1109", 1}}) {
        const auto* text = d.findChild<QLabel*>(QLatin1String(id));
        EXPECT_TRUE(text->text().endsWith(platform::FromGbk(words.elements[size_t(element)].name)))
            << text->text().toStdString();
        EXPECT_GE(text->width(), text->QLabel::sizeHint().width()) << id;
        EXPECT_EQ(text->toolTip(), QString()) << id;
    }
}

namespace {

// What the user sees after a pick in `window`: the window within `screen`,
// its names whole as far as it has room, and a hover that shows a cut name
// whole and names no other.
void ExpectPickReads(QWidget* window, const WindowCase& c, const QRect& screen)
{
    ExpectWithinScreen(window, screen);
    EXPECT_EQ(CutNames(window, c).join('\n').toStdString(), "");
    EXPECT_EQ(layoutcheck::WrongHoverTips(window).join('\n').toStdString(), "");
}

} // namespace

// Every window of the table opened on the settings device's short names,
// each ordinary device's groups further down: the user picks, with the keys,
// each of its groups a group box lists, then each element of it in the
// element box, and steps through the tabs with Ctrl+Tab from the focus.
TEST_P(NameWindows, NamesPickedInTheOpenWindowReadWholeWhereItHasRoom)
{
    const std::unique_ptr<QWidget> frame = MainWindow();
    if (!frame)
        return;
    const QRect screen = frame->screen()->availableGeometry();
    for (const ordinarynames::Device& device : ordinarynames::kOrdinaryDevices)
        for (const WindowCase& c : kWindows) {
            SCOPED_TRACE(std::string(device.name) + ", " + c.name);
            FillDevice(device, true);
            std::unique_ptr<QWidget> window = c.open(doc, host, editor, frame.get());
            layoutcheck::SettleLayouts();
            ASSERT_TRUE(window->isVisible());
            for (const NameBoxes& boxes : c.boxes) {
                auto* groupBox = window->findChild<QComboBox*>(QLatin1String(boxes.group));
                auto* elementBox =
                    boxes.element ? window->findChild<QComboBox*>(QLatin1String(boxes.element)) : nullptr;
                int picked = 0; // the device's groups the box lists
                for (const ordinarynames::Group& g : device.groups) {
                    if (!namepicks::PickWithKeys(groupBox, g.name))
                        continue;
                    ++picked;
                    SCOPED_TRACE(g.name.toStdString());
                    ExpectPickReads(window.get(), c, screen);
                    for (const QString& element : elementBox ? g.elements : QStringList()) {
                        SCOPED_TRACE(element.toStdString());
                        EXPECT_TRUE(namepicks::PickWithKeys(elementBox, element));
                        ExpectPickReads(window.get(), c, screen);
                    }
                }
                EXPECT_GT(picked, 0) << boxes.group << " lists none of the device's groups";
            }
            for (QTabBar* bar : window->findChildren<platform::NameTabBar*>()) {
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                for (int step = 1; step <= bar->count(); ++step) {
                    const int expected = (bar->currentIndex() + 1) % bar->count();
                    QWidget* focus = QApplication::focusWidget();
                    ASSERT_TRUE(focus);
                    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
                    layoutcheck::SettleLayouts();
                    EXPECT_EQ(bar->currentIndex(), expected) << "Ctrl+Tab from " << focus->metaObject()->className();
                    if (bar->currentIndex() != expected)
                        break;
                    ExpectPickReads(window.get(), c, screen);
                }
            }
            window.reset();
            QCoreApplication::processEvents();
        }
}
