// The element pages with devices of ordinary names (Plant, Typical) and of
// names as long as a device file allows, on screens of 800 x 600 and
// 1024 x 768: each page keeps within the main window and each control within
// its group box, its drop-down arrows its own to click; the ordinary names
// read whole, a cut name carries its whole text as its tooltip, and the
// boxes' lists show the names whole as far as the screen lets them.
#include "common/layoutcheck.h"
#include "common/ordinarynames.h"
#include "editorwindows.h"
#include "longesttexts.h"
#include "pages/cpropertydlg.h"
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
#include <tuple>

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

    // What a line of a check is about: one of the device's names whole, two
    // of them (a pair of registers), or another text.
    enum class Subject { kName, kPair, kOther };
    Subject SubjectOf(const QString& line) const
    {
        Subject subject = Subject::kOther;
        for (const QString& name : names)
            if (line.contains(QLatin1Char('"') + name + QLatin1Char('"')))
                return Subject::kName;
            else if (line.contains(name))
                subject = Subject::kPair;
        return subject;
    }

    // The page shown, checked in its state `state`: one line each for what
    // does not hold.
    void Check(const QString& state)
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
        // Each control within its group box, each arrow clickable, each cut
        // name with its whole text as its tooltip.
        for (const QString& line : layoutcheck::OutsideGroups(page))
            faults << where + line;
        for (const QString& line : layoutcheck::CutNamesWithoutTip(page))
            faults << where + line;
        // Every text whole, an ordinary name too; a pair of names where the
        // page has the room it asks for; the long names as the room lets them.
        const bool roomy = page->sizeHint().width() <= page->width() && page->sizeHint().height() <= page->height();
        for (const QString& line : layoutcheck::CutControls(page, longesttexts::LongestIn(page->objectName()))) {
            const Subject subject = SubjectOf(line);
            if (subject == Subject::kOther || (Device().ordinary && (subject == Subject::kName || roomy)))
                faults << where + line;
        }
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
