// The windows that show a device's group and element names, on screens of
// 800 x 600 and 1024 x 768, with the names of a plant, of a typical PLC and
// as long as a device file allows: each opens within the screen with the
// frame a desktop gives it and holds each control within its group box;
// ordinary names read whole in their boxes, labels and tabs, a name cut
// only where the window must shrink to its room, its whole text then its
// tooltip; the boxes' lists show the names whole, and each window may be
// made narrower than the screen.
#include "common/layoutcheck.h"
#include "common/ordinarynames.h"
#include "common/testeditorcontext.h"
#include "devices/devicetesthost.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/newelementdlg.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetregisterdlg.h"
#include "platform/gbk.h"
#include "platform/message.h"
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
#include <QComboBox>
#include <QLabel>
#include <QStyleOption>
#include <QTabBar>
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
    // first of its kind.
    void FillDevice(const ordinarynames::Device& device)
    {
        doc = CZR24TextDoc();
        FillSettingsDevice(doc);
        ordinarynames::PutFirst(doc.m_addressTable, device);
        names = ordinarynames::Names(device);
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

struct WindowCase {
    const char* name;
    // Its name boxes keep the size the dialog's design gives them.
    bool fixedBoxes;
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

const WindowCase kWindows[] = {
    {"system settings", false,
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         // Both texts that name the element show.
         const ElementGroup& words = FirstWords(doc);
         doc.m_strControlGroup = words.name;
         doc.m_strControlElement = words.elements[0].name;
         doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
         return Shown(std::make_unique<CSystemSettingsDlg>(doc, true, parent));
     }},
    {"global buttons, a button added", false,
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         auto d = std::make_unique<CGlobalButtonsDlg>(editor, parent);
         d->m_runKeyChoice = [](CGlobalKeySelectDlg& choice) {
             choice.InitKeys(false);
             choice.accept();
             return int(platform::IDOK);
         };
         d->show();
         d->findChild<QAbstractButton*>(QStringLiteral("1142"))->click(); // sets a coil of the first coil group
         return std::unique_ptr<QWidget>(std::move(d));
     }},
    {"alarm list", true,
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         return Shown(std::make_unique<CAlarmListDlg>(doc, parent));
     }},
    {"element picker", false,
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         return Shown(std::make_unique<CElementSelectDlg>(doc, parent));
     }},
    {"register copy", false,
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         const ElementGroup& words = FirstWords(doc);
         RegisterCopyGroup g;
         g.group = words.name;
         g.startElement = words.elements[0].name;
         g.items = {{4, 0, words.elements[0].name, words.name}};
         doc.m_registerCopyGroups = {g};
         return Shown(std::make_unique<CCopyRegisterDlg>(doc, parent));
     }},
    {"address table", false,
     [](CZR24TextDoc&, DeviceTestHost& host, IEditorContext&, QWidget* parent) {
         auto d = std::make_unique<CAddressTableDlg>(host, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"new element", false,
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         doc.m_editAddressTable = doc.m_addressTable;
         doc.m_nEditGroupIndex = 0;
         auto d = std::make_unique<CNewElementDlg>(doc, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset register", false,
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         auto d = std::make_unique<CPresetRegisterDlg>(editor, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset dynamic text", false,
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

// The names shown under `window` that do not read whole, one line each: a
// box showing a name narrower than its longest entry needs (its size hint),
// a label naming one narrower than its text needs, a tab narrower than its
// caption needs; and any of them carrying a tooltip although whole.
QStringList NotWhole(QWidget* window, const QStringList& names)
{
    QStringList cut;
    const auto named = [&names](const QString& text) {
        return std::any_of(names.begin(), names.end(), [&text](const QString& n) { return text.contains(n); });
    };
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        if (!box->isVisible() || box->findText(box->currentText()) < 0 || !named(box->currentText()))
            continue;
        if (box->width() < box->sizeHint().width())
            cut << Describe(box, box->currentText()) + QStringLiteral(": %1 px, its longest entry needs %2")
                                                           .arg(box->width())
                                                           .arg(box->sizeHint().width());
        else if (!box->toolTip().isEmpty())
            cut << Describe(box, box->currentText()) + QStringLiteral(": whole, yet a tooltip");
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || !named(label->text()))
            continue;
        const int needed = label->QLabel::sizeHint().width();
        if (label->width() < needed)
            cut << Describe(label, label->text()) + QStringLiteral(": %1 px, needs %2").arg(label->width()).arg(needed);
        else if (!label->toolTip().isEmpty())
            cut << Describe(label, label->text()) + QStringLiteral(": whole, yet a tooltip");
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
            const int needed = (bar->*&TabMeasure::tabSizeHint)(i).width(), has = bar->tabRect(i).width();
            if (has < needed)
                cut << Describe(bar, bar->tabText(i)) + QStringLiteral(": tab %1 px, needs %2").arg(has).arg(needed);
        }
    return cut;
}

// The address table's tabs against their captions: each whole with its
// rectangle as wide as its caption needs, but one whose caption alone is
// wider than the room between the bar's scroll buttons, cut to that room
// and carrying its caption as its tooltip; tabs beyond the bar scrolled to.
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
            EXPECT_EQ(bar->tabToolTip(i), QString());
        } else {
            EXPECT_LT(has, needed);
            EXPECT_LE(has, bar->width());
            EXPECT_GE(has, bar->width() - buttons - text / 2) << "cut to the bar's room, no more";
            EXPECT_EQ(bar->tabToolTip(i), bar->tabText(i));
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
    const Screen& s = GetParam();
    if (!OnScreens({QJsonObject{{"name", s.name}, {"width", s.width}, {"height", s.height}}}))
        return;
    QWidget frame;
    frame.setFixedSize(s.width - 22, s.height - 30);
    frame.show();
    const QRect screen = frame.screen()->availableGeometry();
    const QMargins desktop = platform::LeastFrame();
    for (const ordinarynames::Device& device : ordinarynames::kDevices)
        for (const WindowCase& c : kWindows) {
            SCOPED_TRACE(std::string(device.name) + ", " + c.name);
            FillDevice(device);
            std::unique_ptr<QWidget> window = c.open(doc, host, editor, &frame);
            layoutcheck::SettleLayouts();
            ASSERT_TRUE(window->isVisible());
            EXPECT_EQ(window->screen(), frame.screen());
            const QRect outer = window->geometry().marginsAdded(desktop);
            EXPECT_TRUE(screen.contains(outer))
                << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x' << outer.height();
            const int least = std::max(window->minimumWidth(), window->minimumSizeHint().width());
            EXPECT_LT(least + desktop.left() + desktop.right(), screen.width());

            // As it opens: ordinary names whole, a cut name with its tooltip.
            if (device.ordinary && !c.fixedBoxes) {
                EXPECT_EQ(NotWhole(window.get(), names).join('\n').toStdString(), "");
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
                EXPECT_EQ(layoutcheck::CutNamesWithoutTip(window.get()).join('\n').toStdString(), "");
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
    const Screen& s = GetParam();
    if (!OnScreens({QJsonObject{{"name", s.name}, {"width", s.width}, {"height", s.height}}}))
        return;
    ordinarynames::Device device = ordinarynames::kPlant;
    device.groups[1].name = ordinarynames::kLongGroup;
    FillDevice(device);
    const ElementGroup& words = FirstWords(doc);
    doc.m_strControlGroup = words.name;
    doc.m_strControlElement = words.elements[0].name;
    doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
    QWidget frame;
    frame.setFixedSize(s.width - 22, s.height - 30);
    frame.show();
    CSystemSettingsDlg d(doc, true, &frame);
    d.show();
    layoutcheck::SettleLayouts();
    auto* group = d.findChild<QComboBox*>(QStringLiteral("1089"));
    ASSERT_EQ(group->currentText(), ordinarynames::kLongGroup);
    EXPECT_EQ(group->width() < group->sizeHint().width(), s.width == 800) << "the group's box gives way";
    EXPECT_EQ(layoutcheck::CutNamesWithoutTip(&d).join('\n').toStdString(), "");
    for (const auto& [id, element] : {std::pair{"1108", 0}, std::pair{"1109", 1}}) {
        const auto* text = d.findChild<QLabel*>(QLatin1String(id));
        EXPECT_TRUE(text->text().endsWith(platform::FromGbk(words.elements[size_t(element)].name)))
            << text->text().toStdString();
        EXPECT_GE(text->width(), text->QLabel::sizeHint().width()) << id;
        EXPECT_EQ(text->toolTip(), QString()) << id;
    }
}
