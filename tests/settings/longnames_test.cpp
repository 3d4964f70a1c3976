// The windows that show a device's group and element names, on a screen of
// 800 x 600 with names as long as a device file allows: each opens within
// the screen with the frame a desktop gives it, holds its controls, shows
// the names cut in its boxes and labels and whole in the boxes' lists, and
// may be made narrower than the screen.
#include "common/layoutcheck.h"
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
#include <QTabBar>
#include <functional>
#include <memory>

namespace {

class LongNameWindows : public testing::Test {
protected:
    // The settings device with a coil group and a 16-bit group of the long
    // names before its own groups, each first of its kind; the 16-bit group
    // has a second element, so that the current screen can be reported.
    void FillDevice(const LongNames& n)
    {
        FillSettingsDevice(doc);
        ElementGroup coils = NamedGroup(n.group.chopped(1) + QChar(0x7EBF), n.element, 0);
        ElementGroup words = NamedGroup(n.group, n.element);
        words.elements.push_back({platform::ToGbk(n.element.chopped(1) + QLatin1Char('y')), 0x41, 0});
        doc.m_addressTable.insert(doc.m_addressTable.begin(), {coils, words});
        names = {platform::FromGbk(coils.name), n.group, n.element};
    }

    DeviceTestHost host;
    CZR24TextDoc& doc = host.doc;
    TestEditorContext editor{host.doc};
    QStringList names; // the long names the windows may show
};

struct WindowCase {
    const char* name;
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
    {"system settings",
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         // Both texts that name the element show.
         const ElementGroup& words = doc.m_addressTable[1];
         doc.m_strControlGroup = words.name;
         doc.m_strControlElement = words.elements[0].name;
         doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
         return Shown(std::make_unique<CSystemSettingsDlg>(doc, true, parent));
     }},
    {"global buttons, a button added",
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
    {"alarm list", [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&,
                      QWidget* parent) { return Shown(std::make_unique<CAlarmListDlg>(doc, parent)); }},
    {"element picker", [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&,
                          QWidget* parent) { return Shown(std::make_unique<CElementSelectDlg>(doc, parent)); }},
    {"register copy",
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         const ElementGroup& words = doc.m_addressTable[1];
         RegisterCopyGroup g;
         g.group = words.name;
         g.startElement = words.elements[0].name;
         g.items = {{4, 0, words.elements[0].name, words.name}};
         doc.m_registerCopyGroups = {g};
         return Shown(std::make_unique<CCopyRegisterDlg>(doc, parent));
     }},
    {"address table",
     [](CZR24TextDoc&, DeviceTestHost& host, IEditorContext&, QWidget* parent) {
         auto d = std::make_unique<CAddressTableDlg>(host, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"new element",
     [](CZR24TextDoc& doc, DeviceTestHost&, IEditorContext&, QWidget* parent) {
         doc.m_editAddressTable = doc.m_addressTable;
         doc.m_nEditGroupIndex = 0;
         auto d = std::make_unique<CNewElementDlg>(doc, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset register",
     [](CZR24TextDoc&, DeviceTestHost&, IEditorContext& editor, QWidget* parent) {
         auto d = std::make_unique<CPresetRegisterDlg>(editor, parent);
         d->OnInitDialog();
         return Shown(std::move(d));
     }},
    {"preset dynamic text",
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

} // namespace

TEST_F(LongNameWindows, OpenWithinTheScreenWhateverTheNames)
{
    if (!OnScreens(kSmallScreen))
        return;
    // The main window, at the top left of the screen.
    QWidget frame;
    frame.setFixedSize(778, 570);
    frame.show();
    const QRect screen = frame.screen()->availableGeometry();
    const QMargins desktop = platform::LeastFrame();
    for (const LongNames& n : kLongNames)
        for (const WindowCase& c : kWindows) {
            SCOPED_TRACE(std::string(n.name) + ", " + c.name);
            doc = CZR24TextDoc();
            FillDevice(n);
            std::unique_ptr<QWidget> window = c.open(doc, host, editor, &frame);
            layoutcheck::SettleLayouts();
            ASSERT_TRUE(window->isVisible());
            EXPECT_EQ(window->screen(), frame.screen());
            const QRect outer = window->geometry().marginsAdded(desktop);
            EXPECT_TRUE(screen.contains(outer))
                << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x' << outer.height();
            const int least = std::max(window->minimumWidth(), window->minimumSizeHint().width());
            EXPECT_LT(least + desktop.left() + desktop.right(), screen.width());

            // At the size it opens at and made as narrow as it goes, every
            // button, box, label and tab lies within it.
            QStringList shown; // the names it shows
            for (const bool narrowest : {false, true}) {
                SCOPED_TRACE(narrowest ? "narrowest" : "as opened");
                if (narrowest) {
                    window->resize(least, window->height());
                    layoutcheck::SettleLayouts();
                }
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
            EXPECT_FALSE(shown.isEmpty()) << "the window shows a long name";
            window.reset();
            QCoreApplication::processEvents();
        }
}
