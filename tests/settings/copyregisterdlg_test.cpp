// The element picker and the register copy dialog offscreen: the picker's
// answers and station guard; adding, selecting and deleting copy-to entries;
// the source and copy-to edits and the element-count limit of the device.
#include "common/layoutcheck.h"
#include "common/messagerecorder.h"
#include "devices/ui/addressgridctrl.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/screenroom.h"
#include "settings/registercopy.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settingsfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <functional>

namespace {

QStringList Messages()
{
    return MessageRecorder::Instance().texts;
}

// Picks entry `entry` of a drop-down list as a click in its open list does.
void Pick(platform::EventComboBox* list, int entry)
{
    list->showPopup();
    list->setCurrentIndex(entry);
    list->hidePopup();
    QCoreApplication::processEvents();
}

} // namespace

TEST(ElementPicker, OkAtOnceGivesTheFirstWordElement)
{
    CZR24TextDoc doc;
    FillSettingsDevice(doc);
    CElementSelectDlg picker(doc);
    EXPECT_EQ(picker.m_groupList->count(), 2) << "the 16-bit groups only";
    picker.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Station(), 1);
    EXPECT_EQ(picker.Port(), 0);
    EXPECT_EQ(picker.GroupName(), QByteArray("D"));
    EXPECT_EQ(picker.ChosenElement(), QByteArray("D0"));

    // Another group, another port.
    CElementSelectDlg other(doc);
    Pick(other.m_groupList, 1);
    other.m_com1->click();
    other.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(other.GroupName(), QByteArray("E"));
    EXPECT_EQ(other.ChosenElement(), QByteArray("E5"));
    EXPECT_EQ(other.Port(), 1);

    // Without 16-bit groups everything stays empty.
    doc.m_addressTable.resize(3);
    CElementSelectDlg none(doc);
    EXPECT_EQ(none.m_groupList->count(), 0);
    EXPECT_EQ(none.m_startBox->count(), 0);
    none.findChild<QPushButton*>("1")->click();
    EXPECT_TRUE(none.GroupName().isEmpty());
    EXPECT_TRUE(none.ChosenElement().isEmpty());
}

TEST(ElementPicker, BadStationPromptsAndComesBack)
{
    CZR24TextDoc doc;
    FillSettingsDevice(doc);
    CElementSelectDlg picker(doc);
    for (const char* typed : {"0", "300"}) {
        MessageRecorder::Instance().Reset();
        picker.m_stationEdit->setText("7");
        picker.m_stationEdit->setText(typed);
        EXPECT_EQ(Messages(), QStringList{platform::PromptIntegerRange(1, 255)}) << typed;
        EXPECT_EQ(picker.m_stationEdit->text(), "7") << typed;
        EXPECT_EQ(picker.Station(), 7);
    }
    // OK with a bad station keeps the dialog open.
    picker.m_bInitialised = 0;
    picker.m_stationEdit->setText("256");
    picker.findChild<QPushButton*>("1")->click();
    EXPECT_NE(picker.result(), QDialog::Accepted);
    EXPECT_EQ(Messages().size(), 2);
}

namespace {

class CopyRegisterTest : public testing::Test {
protected:
    void SetUp() override { FillSettingsDevice(doc); }

    // The dialog with a scripted picker: `answer` fills it, then OK or Cancel.
    std::unique_ptr<CCopyRegisterDlg> Open()
    {
        auto d = std::make_unique<CCopyRegisterDlg>(doc);
        d->m_runPicker = [this](CElementSelectDlg& picker) {
            if (answer)
                answer(picker);
            return pickerResult;
        };
        d->resize(700, 600);
        d->show();
        return d;
    }

    static void ClickRow(CCopyRegisterDlg& d, int row, Qt::KeyboardModifiers mods = {})
    {
        const QRect r = d.m_list->GetItemRect(row);
        QTest::mouseClick(d.m_list->viewport(), Qt::LeftButton, mods, QPoint(r.left() + 10, r.center().y()));
    }

    // Every cell of the list is wide enough for its text.
    static void ExpectCellsWide(const CAddressGridCtrl* list)
    {
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int r = 0; r < list->GetItemCount(); ++r)
            for (int c = 0; c < regcopy::kColumns; ++c) {
                const QString text = platform::FromGbk(list->GetItemText(r, c));
                EXPECT_LE(list->fontMetrics().horizontalAdvance(text),
                          list->visualRect(list->model()->index(r, c)).width() - margins)
                    << text.toStdString();
            }
    }

    static std::vector<QByteArray> Column(CCopyRegisterDlg& d, int column)
    {
        std::vector<QByteArray> cells;
        for (int r = 0; r < d.m_list->GetItemCount(); ++r)
            cells.push_back(d.m_list->GetItemText(r, column));
        return cells;
    }

    // Adds a 16-bit group `group` of one element `element`.
    const ElementGroup& AddGroup(const QString& group, const QString& element)
    {
        doc.m_addressTable.push_back(NamedGroup(group, element));
        return doc.m_addressTable.back();
    }

    // With each of kLongNames as the copy source and the first copy-to
    // entry, opens the dialog over `frame` twice: it lies within the frame's
    // screen, frame included, and may be made narrower than the screen; its
    // source boxes show the names within it, their lists whole as far as the
    // screen lets them.
    void ExpectOpensWithinScreen(QWidget& frame)
    {
        const AddressTable table = doc.m_addressTable;
        for (const LongNames& n : kLongNames) {
            SCOPED_TRACE(n.name);
            doc.m_addressTable = table;
            ExpectOpensWithinScreen(frame, n);
        }
    }
    void ExpectOpensWithinScreen(QWidget& frame, const LongNames& n)
    {
        const ElementGroup& named = AddGroup(n.group, n.element);
        FillGroups();
        RegisterCopyGroup& g = doc.m_registerCopyGroups[0];
        g.group = g.items[0].group = named.name;
        g.startElement = g.items[0].startElement = named.elements[0].name;
        const QStringList names = {n.group, n.element};
        const QRect room = frame.screen()->availableGeometry();
        for (int open = 1; open <= 2; ++open) {
            SCOPED_TRACE(open);
            CCopyRegisterDlg d(doc, &frame);
            d.show();
            layoutcheck::SettleLayouts();
            EXPECT_EQ(d.screen(), frame.screen());
            // Within the screen with the frame a desktop gives it.
            const QRect outer = d.geometry().marginsAdded(platform::LeastFrame());
            EXPECT_TRUE(room.contains(outer))
                << outer.x() << ',' << outer.y() << ' ' << outer.width() << 'x' << outer.height();
            const QSize frameSize = outer.size() - d.size();
            const QSize least = d.minimumSizeHint();
            EXPECT_LT(least.width() + frameSize.width(), room.width());
            EXPECT_LE(least.height() + frameSize.height(), room.height());
            d.resize(least);
            layoutcheck::SettleLayouts();
            EXPECT_EQ(d.width(), least.width());
            const QPushButton* cancel = d.findChild<QPushButton*>(QStringLiteral("2"));
            EXPECT_LE(cancel->mapTo(&d, QPoint(0, cancel->height())).y(), d.height());

            platform::EventComboBox* boxes[] = {d.m_sourceGroupList, d.m_sourceStartBox};
            for (int i = 0; i < 2; ++i) {
                platform::EventComboBox* box = boxes[i];
                SCOPED_TRACE(box->objectName().toStdString());
                ASSERT_EQ(box->currentText(), names[i]);
                EXPECT_LE(box->mapTo(&d, QPoint(box->width(), 0)).x(), d.width());
                box->showPopup();
                const QWidget* popup = box->view()->window();
                const int whole = box->view()->fontMetrics().horizontalAdvance(names[i]);
                EXPECT_GE(popup->width(), std::min(whole, room.width()));
                EXPECT_LE(popup->width(), room.width());
                box->hidePopup();
            }
        }
    }

    // A project whose first group copies D1 x 3 from station 2 to three places.
    void FillGroups()
    {
        RegisterCopyGroup g;
        g.groupNumber = 0;
        g.station = 2;
        g.port = 1;
        g.count = 3;
        g.group = "D";
        g.startElement = "D1";
        g.items = {{4, 0, "E5", "E"}, {5, 1, "D2", "D"}, {6, 0, "E6", "E"}};
        doc.m_registerCopyGroups = {g};
    }

    CZR24TextDoc doc;
    std::function<void(CElementSelectDlg&)> answer;
    int pickerResult = platform::IDOK;
};

} // namespace

TEST_F(CopyRegisterTest, AddsUpToFiveEntriesToAGroup)
{
    auto d = Open();
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    d->m_sourceStationEdit->setText("9");
    d->m_countEdit->setText("3");
    Pick(d->m_sourceGroupList, 1);
    EXPECT_EQ(d->m_sourceStartBox->currentText(), "E5");
    answer = [](CElementSelectDlg& p) {
        p.m_nStation = 12;
        p.m_nPort = 1;
    };
    d->OnNew();
    ASSERT_EQ(d->Groups().size(), 1u);
    const RegisterCopyGroup& g = d->Groups()[0];
    EXPECT_EQ(g.station, 9) << "the first add takes the source settings of the moment";
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.group, QByteArray("E"));
    EXPECT_EQ(g.startElement, QByteArray("E5"));
    EXPECT_EQ(d->m_list->GetItemCount(), 1);
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kStationColumn), QByteArray("12"));
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kPortColumn), QByteArray("COM1"));
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kStartColumn), QByteArray("D0"));

    for (int i = 0; i < 4; ++i)
        d->OnNew();
    EXPECT_TRUE(Messages().isEmpty());
    d->OnNew();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("已达最大组数!")});
    EXPECT_EQ(d->m_list->GetItemCount(), 5);
    EXPECT_EQ(Column(*d, regcopy::kRowColumn), (std::vector<QByteArray>{"1", "2", "3", "4", "5"}));

    // Cancel in the picker adds nothing; an empty answer is refused.
    MessageRecorder::Instance().Reset();
    Pick(d->m_groupNumberBox, 1);
    pickerResult = platform::IDCANCEL;
    d->OnNew();
    EXPECT_EQ(d->Groups().size(), 1u);
    pickerResult = platform::IDOK;
    answer = [](CElementSelectDlg& p) { p.m_name.accepted.clear(); };
    d->OnNew();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("组名或元件名不能为空!")});
    EXPECT_EQ(d->Groups().size(), 1u);
    EXPECT_TRUE(doc.m_registerCopyGroups.empty()) << "the document waits for OK";
}

TEST_F(CopyRegisterTest, ClickSelectsExactlyThatRow)
{
    FillGroups();
    auto d = Open();
    ASSERT_EQ(d->m_list->GetItemCount(), 3);
    EXPECT_FALSE(d->m_targetStationEdit->isEnabled());
    EXPECT_FALSE(d->m_targetCountEdit->isEnabled());

    ClickRow(*d, 1);
    EXPECT_EQ(doc.m_selectedRows, std::vector<int>{1});
    EXPECT_TRUE(d->m_targetStationEdit->isEnabled());
    EXPECT_TRUE(d->m_targetStartBox->isEnabled());
    EXPECT_FALSE(d->m_targetCountEdit->isEnabled()) << "the copy-to count stays disabled";
    EXPECT_EQ(d->m_targetStationEdit->text(), "5");
    EXPECT_TRUE(d->m_targetCom1->isChecked());
    EXPECT_EQ(d->m_targetGroupList->currentText(), "D");
    EXPECT_EQ(d->m_targetStartBox->currentText(), "D2");

    // Shift does not extend, dragging does not select a run.
    ClickRow(*d, 2, Qt::ShiftModifier);
    EXPECT_EQ(doc.m_selectedRows, std::vector<int>{2});
    const QRect first = d->m_list->GetItemRect(0);
    QTest::mousePress(d->m_list->viewport(), Qt::LeftButton, {}, first.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(d->m_list->GetItemRect(2).center()),
                     QPointF(d->m_list->viewport()->mapToGlobal(d->m_list->GetItemRect(2).center())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d->m_list->viewport(), &move);
    QTest::mouseRelease(d->m_list->viewport(), Qt::LeftButton, {}, d->m_list->GetItemRect(2).center());
    EXPECT_EQ(doc.m_selectedRows, std::vector<int>{0});

    // Below the rows and beside the list nothing changes.
    QTest::mouseClick(d->m_list->viewport(), Qt::LeftButton, {}, QPoint(10, d->m_list->GetItemRect(2).bottom() + 30));
    QTest::mouseClick(d.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(doc.m_selectedRows, std::vector<int>{0});
    EXPECT_EQ(d->m_targetStationEdit->text(), "4");

    d->findChild<QPushButton*>("2")->click();
    EXPECT_TRUE(doc.m_selectedRows.empty()) << "every way out clears the selection";
}

TEST_F(CopyRegisterTest, ListColumnsShowTheirTextsWhole)
{
    ElementGroup holding;
    holding.name = platform::ToGbk(QStringLiteral("保持寄存器"));
    holding.width = 16;
    holding.elements = {{platform::ToGbk(QStringLiteral("保持寄存器十二")), 0x40, 0}};
    doc.m_addressTable.push_back(holding);
    FillGroups();
    doc.m_registerCopyGroups[0].items[0].group = holding.name;
    auto d = Open();
    d->adjustSize(); // the size the dialog opens at
    CAddressGridCtrl* list = d->m_list;
    const auto expectWhole = [&] {
        ExpectCellsWide(list);
        // Within the viewport too, headers included: none needs scrolling to.
        layoutcheck::SettleLayouts();
        EXPECT_EQ(layoutcheck::CutColumns(list->horizontalHeader()).join('\n').toStdString(), "");
    };
    expectWhole();
    // The copy-to group and start element of another row take the longer names.
    ClickRow(*d, 1);
    Pick(d->m_targetGroupList, d->m_targetGroupList->findText(QStringLiteral("保持寄存器")));
    EXPECT_EQ(list->GetItemText(1, regcopy::kStartColumn), holding.elements[0].name);
    expectWhole();
}

// Copy-to entries of names as long as a device may give them make the list's
// columns wider than the screen: the dialog is no wider than the screen it is
// on, narrower than the columns, as wide as the screen lets it, and the list
// scrolls sideways to its last column, every column wide enough for its
// texts. Once the long row goes, by a delete or a switch to a group without
// entries, the list needs no more than the rows left, and the dialog can be
// made narrower than the screen.
TEST_F(CopyRegisterTest, LongNamesKeepTheDialogWithinItsScreen)
{
    const struct {
        const char* name;
        std::function<void(CCopyRegisterDlg&)> removeLongRow;
    } ways[] = {
        {"delete",
         [](CCopyRegisterDlg& d) {
             ClickRow(d, 0);
             d.OnDelete();
         }},
        {"another group", [](CCopyRegisterDlg& d) { Pick(d.m_groupNumberBox, 1); }},
    };
    const AddressTable table = doc.m_addressTable;
    for (const auto& n : kLongNames)
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(n.name) + ", " + w.name);
            doc.m_addressTable = table;
            const ElementGroup named = AddGroup(n.group, n.element);
            ASSERT_EQ(named.elements[0].name.size(), n.elementBytes);
            FillGroups();
            doc.m_registerCopyGroups[0].items[0].group = named.name;
            doc.m_registerCopyGroups[0].items[0].startElement = named.elements[0].name;
            auto d = std::make_unique<CCopyRegisterDlg>(doc); // at the size it opens at
            d->show();
            layoutcheck::SettleLayouts();
            const int screen = d->screen()->availableGeometry().width();
            const QMargins desktop = platform::LeastFrame();
            const int frame = desktop.left() + desktop.right();
            EXPECT_EQ(d->width() + frame, screen) << "the list takes all the screen gives it, a desktop's frame aside";
            EXPECT_LT(d->minimumSizeHint().width() + frame, screen);

            // At the width it opens at, and made narrower, the list scrolls
            // to its last column.
            CAddressGridCtrl* list = d->m_list;
            ExpectCellsWide(list);
            for (const int width : {d->width(), d->minimumSizeHint().width()}) {
                SCOPED_TRACE(width);
                d->resize(width, d->height());
                layoutcheck::SettleLayouts();
                EXPECT_EQ(d->width(), width);
                QScrollBar* bar = list->horizontalScrollBar();
                ASSERT_TRUE(bar->isVisible());
                bar->setValue(bar->maximum());
                const int last = regcopy::kColumns - 1;
                QHeaderView* header = list->horizontalHeader();
                EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), header->width());
                for (int r = 0; r < list->GetItemCount(); ++r) {
                    const QRect cell = list->visualRect(list->model()->index(r, last));
                    EXPECT_GE(cell.left(), 0) << r;
                    EXPECT_LE(cell.right(), list->viewport()->width() - 1) << r;
                }
            }

            w.removeLongRow(*d);
            layoutcheck::SettleLayouts();
            QHeaderView* header = list->horizontalHeader();
            const int narrowest = d->minimumSizeHint().width();
            EXPECT_LT(narrowest + frame, screen);
            d->resize(narrowest, d->height());
            layoutcheck::SettleLayouts();
            EXPECT_EQ(d->width(), narrowest);
            EXPECT_EQ(layoutcheck::CutColumns(header).join('\n').toStdString(), "");
        }
}

// A copy source and a copy-to entry of names as long as a device may give
// them, opened over the main window twice on a screen of 800 x 600 (in a
// process of its own with that screen): the dialog lies within the screen,
// frame included, its OK and Cancel row on it, and may be made narrower than
// the screen. The source boxes show the names cut within the dialog; their
// lists show them whole as far as the screen lets them.
TEST_F(CopyRegisterTest, ALongCopySourceKeepsTheDialogWithinItsScreen)
{
    if (!OnScreens(kSmallScreen))
        return;
    QWidget frame;
    frame.show();
    ExpectOpensWithinScreen(frame);
}

// Two screens side by side, the larger first, and the main window on the
// smaller, 800 x 600: the dialog opens within the smaller, whatever the
// names. The case runs in a process of its own with these two screens.
TEST_F(CopyRegisterTest, OpensWithinTheSmallerScreenOfItsParent)
{
    if (!OnScreens({QJsonObject{{"name", "large"}, {"width", 1920}, {"height", 1080}},
                    QJsonObject{{"name", "small"}, {"x", 1920}, {"width", 800}, {"height", 600}}}))
        return;
    QScreen* small = QGuiApplication::screens().at(1);
    QWidget frame;
    frame.setScreen(small);
    frame.setGeometry(small->availableGeometry().adjusted(20, 40, -20, -20));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(frame.screen(), small);
    ExpectOpensWithinScreen(frame);
}

TEST_F(CopyRegisterTest, CopyToEditsReachTheSelectedEntry)
{
    FillGroups();
    auto d = Open();
    ClickRow(*d, 0);
    d->m_targetStationEdit->setText("77");
    d->m_targetCom1->click();
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kStationColumn), QByteArray("77"));
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kPortColumn), QByteArray("COM1"));
    d->m_targetStationEdit->setText("256");
    EXPECT_EQ(d->m_targetStationEdit->text(), "77") << "put back silently";
    EXPECT_TRUE(Messages().isEmpty());

    Pick(d->m_targetGroupList, 0);
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kGroupColumn), QByteArray("D"));
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kStartColumn), QByteArray("D0"));
    doc.m_bDirty = 0;
    Pick(d->m_targetStartBox, 2);
    EXPECT_EQ(d->m_list->GetItemText(0, regcopy::kStartColumn), QByteArray("D2"));
    EXPECT_EQ(doc.m_bDirty, 1) << "a start element marks the project modified";

    const RegisterCopyItem& item = d->Groups()[0].items[0];
    EXPECT_EQ(item.station, 77);
    EXPECT_EQ(item.port, 1);
    EXPECT_EQ(item.group, QByteArray("D"));
    EXPECT_EQ(item.startElement, QByteArray("D2"));
    EXPECT_EQ(doc.m_registerCopyGroups[0].items[0].station, 4) << "the document waits for OK";
}

TEST_F(CopyRegisterTest, DeleteKeepsOrClearsTheSelection)
{
    FillGroups();
    auto d = Open();
    ClickRow(*d, 1);
    d->OnDelete();
    EXPECT_EQ(doc.m_selectedRows, std::vector<int>{1}) << "the row now shows the entry that followed";
    EXPECT_EQ(Column(*d, regcopy::kStartColumn), (std::vector<QByteArray>{"E5", "E6"}));
    EXPECT_EQ(d->m_targetStationEdit->text(), "6");
    EXPECT_TRUE(d->m_targetStationEdit->isEnabled());

    d->OnDelete();
    EXPECT_TRUE(doc.m_selectedRows.empty());
    EXPECT_FALSE(d->m_targetStationEdit->isEnabled());
    EXPECT_FALSE(d->m_targetGroupList->isEnabled());
    ClickRow(*d, 0);
    d->OnDelete();
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    ASSERT_EQ(d->Groups().size(), 1u) << "an emptied group stays";

    // Switching away and back shows the emptied group as an empty list.
    Pick(d->m_groupNumberBox, 2);
    Pick(d->m_groupNumberBox, 0);
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    EXPECT_EQ(d->m_sourceStationEdit->text(), "2");
}

TEST_F(CopyRegisterTest, GroupSwitchShowsTheGroupOrDefaults)
{
    FillGroups();
    auto d = Open();
    EXPECT_EQ(d->m_sourceStationEdit->text(), "2");
    EXPECT_TRUE(d->m_sourceCom1->isChecked());
    EXPECT_EQ(d->m_countEdit->text(), "3");
    EXPECT_EQ(d->m_sourceStartBox->currentText(), "D1");
    ClickRow(*d, 0);

    Pick(d->m_groupNumberBox, 1);
    EXPECT_TRUE(doc.m_selectedRows.empty());
    EXPECT_FALSE(d->m_targetStationEdit->isEnabled());
    EXPECT_EQ(d->m_list->GetItemCount(), 0);
    for (QLineEdit* e : {d->m_sourceStationEdit, d->m_targetStationEdit, d->m_countEdit, d->m_targetCountEdit})
        EXPECT_EQ(e->text(), "1") << e->objectName().toStdString();
    EXPECT_TRUE(d->m_sourceRs485->isChecked());
    EXPECT_TRUE(d->m_targetRs485->isChecked());
    EXPECT_EQ(d->m_sourceGroupList->currentText(), "D");
    EXPECT_EQ(d->m_sourceStartBox->currentText(), "D0");

    // Source edits without a group change the form alone.
    d->m_sourceStationEdit->setText("40");
    EXPECT_EQ(d->Groups().size(), 1u);
    Pick(d->m_groupNumberBox, 0);
    EXPECT_EQ(d->m_list->GetItemCount(), 3);
}

TEST_F(CopyRegisterTest, SourceEditsReachTheCurrentGroup)
{
    FillGroups();
    auto d = Open();
    d->m_sourceStationEdit->setText("31");
    d->m_sourceStationEdit->setText("0");
    EXPECT_EQ(d->m_sourceStationEdit->text(), "31");
    d->m_sourceRs485->click();
    d->m_countEdit->setText("7");
    EXPECT_EQ(Column(*d, regcopy::kCountColumn), (std::vector<QByteArray>{"7", "7", "7"}));
    EXPECT_EQ(d->m_targetCountEdit->text(), "7");
    Pick(d->m_sourceGroupList, 1);
    EXPECT_EQ(d->m_sourceStartBox->currentText(), "E5");
    Pick(d->m_sourceStartBox, 1);

    const RegisterCopyGroup& g = d->Groups()[0];
    EXPECT_EQ(g.station, 31);
    EXPECT_EQ(g.port, 0);
    EXPECT_EQ(g.count, 7);
    EXPECT_EQ(g.group, QByteArray("E"));
    EXPECT_EQ(g.startElement, QByteArray("E6"));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CopyRegisterTest, ElementCountLimitOfTheDevice)
{
    const struct {
        const char* device;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"DW520", "4", "4"},   {"DW520", "5", "2"},  {"MQ71", "16", "16"},
        {"HK520", "16", "16"}, {"Test", "10", "10"}, {"Test", "11", "2"},
    };
    for (const auto& c : cases) {
        doc.m_strDeviceName = c.device;
        auto d = Open();
        d->m_countEdit->setText("2");
        d->m_countEdit->setText(c.typed);
        EXPECT_EQ(d->m_countEdit->text(), c.shown) << c.device << " " << c.typed;
        EXPECT_EQ(d->m_nElementCount, QByteArray(c.shown).toInt());
    }
}

TEST_F(CopyRegisterTest, SourceStartIsStoredWhenTheCopyToSideAcceptedTheSameName)
{
    // Both start-element boxes share one accepted name: a name accepted in
    // the copy-to box must not keep the source box from storing it.
    FillGroups();
    auto d = Open();
    ClickRow(*d, 1); // D2 in the copy-to box
    d->m_targetStartBox->showPopup();
    d->m_targetStartBox->hidePopup();
    QCoreApplication::processEvents();
    ASSERT_EQ(d->m_name.accepted, QByteArray("D2"));

    ASSERT_EQ(d->m_sourceStartBox->currentText(), "D1");
    QTest::keyClick(d->m_sourceStartBox, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->m_sourceStartBox->currentText(), "D2");
    EXPECT_EQ(d->Groups()[0].startElement, QByteArray("D2"));
}

TEST_F(CopyRegisterTest, AddressTableWithoutTheGroupsOfTheProject)
{
    // A loaded project naming groups the device lacks, on a device with
    // one 16-bit group without elements or none at all.
    FillGroups();
    ElementGroup empty;
    empty.name = "R";
    empty.width = 16;
    const std::vector<AddressTable> tables = {{empty}, {}};
    for (const AddressTable& table : tables) {
        doc.m_addressTable = table;
        MessageRecorder::Instance().Reset();
        auto d = Open();
        EXPECT_EQ(d->m_list->GetItemCount(), 3);
        EXPECT_EQ(d->m_sourceStartBox->count(), 0);
        ClickRow(*d, 0);
        EXPECT_EQ(d->m_targetStartBox->count(), 0);
        Pick(d->m_targetGroupList, 0);
        Pick(d->m_sourceGroupList, 0);
        d->m_countEdit->setText("2");
        d->OnNew();
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("组名或元件名不能为空!")});
        EXPECT_EQ(d->Groups()[0].items.size(), 3u);
        d->OnDelete();
        Pick(d->m_groupNumberBox, 1);
        d->OnNew();
        EXPECT_EQ(d->Groups().size(), 1u) << "nothing starts a group without names";
        EXPECT_EQ(d->m_list->GetItemCount(), 0);
    }
}

namespace {

// A start-element box of the register copy or the picker on a word group
// whose names begin with other names, and what its owner keeps.
struct TypedBox {
    std::unique_ptr<QDialog> dialog;
    platform::EventComboBox* box = nullptr;
    std::function<QByteArray()> stored;
};

struct TypedBoxCase {
    const char* what;
    std::function<TypedBox(CZR24TextDoc&)> open;
};

// The dialog of `dlg`, shown, with its box `id`.
template <class D> TypedBox Shown(std::unique_ptr<D> dlg, const char* id)
{
    TypedBox t;
    t.box = dlg->template findChild<platform::EventComboBox*>(QString::fromLatin1(id));
    dlg->show();
    t.dialog = std::move(dlg);
    return t;
}

// One key where the keyboard sends it: to the open list, else to the window.
void KeyTo(QWidget* w, Qt::Key key)
{
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick((popup ? popup : w->window())->windowHandle(), key);
    QCoreApplication::processEvents(); // close-ups are handled queued
}

const TypedBoxCase kTypedBoxes[] = {
    {"source start element",
     [](CZR24TextDoc& doc) {
         auto d = std::make_unique<CCopyRegisterDlg>(doc);
         CCopyRegisterDlg* dlg = d.get();
         TypedBox t = Shown(std::move(d), "1235");
         t.stored = [dlg] { return dlg->Groups().at(0).startElement; };
         return t;
     }},
    {"copy-to start element",
     [](CZR24TextDoc& doc) {
         auto d = std::make_unique<CCopyRegisterDlg>(doc);
         CCopyRegisterDlg* dlg = d.get();
         TypedBox t = Shown(std::move(d), "1022");
         const QRect row = dlg->m_list->GetItemRect(0);
         QTest::mouseClick(dlg->m_list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
         t.stored = [dlg] { return dlg->Groups().at(0).items.at(0).startElement; };
         return t;
     }},
    {"element picker",
     [](CZR24TextDoc& doc) {
         auto d = std::make_unique<CElementSelectDlg>(doc);
         CElementSelectDlg* dlg = d.get();
         TypedBox t = Shown(std::move(d), "1022");
         t.stored = [dlg] { return dlg->ChosenElement(); };
         return t;
     }},
};

} // namespace

TEST(TypedStartElement, ANameTypedWholeIsKeptOnEnterAndOnTab)
{
    CZR24TextDoc doc;
    FillSettingsDevice(doc);
    ElementGroup hr; // the first word group
    hr.name = "HR";
    hr.width = 16;
    hr.elements = {{"HR0", 0, 0}, {"HR1", 1, 0}, {"HR10", 10, 0}};
    doc.m_addressTable.insert(doc.m_addressTable.begin(), hr);
    RegisterCopyGroup g;
    g.group = "HR";
    g.startElement = "HR0";
    g.items = {{2, 0, "HR0", "HR"}};
    doc.m_registerCopyGroups = {g};

    // "HR10" is typed through the completed "HR1"; each twice, from the name
    // the round before kept.
    const char* const typed[] = {"HR10", "HR1", "HR10", "HR1"};
    for (const TypedBoxCase& c : kTypedBoxes) {
        for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(c.what) + (closing == Qt::Key_Tab ? ", Tab" : ", Enter"));
            TypedBox t = c.open(doc);
            ASSERT_NE(t.box, nullptr);
            ASSERT_EQ(t.stored(), QByteArray("HR0"));
            QApplication::setActiveWindow(t.dialog.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(t.dialog.get()));
            for (const char* name : typed) {
                SCOPED_TRACE(name);
                t.box->setFocus();
                t.box->lineEdit()->selectAll();
                QTest::keyClicks(t.box->lineEdit(), name);
                ASSERT_TRUE(t.box->IsDroppedDown());
                KeyTo(t.box, closing);
                EXPECT_FALSE(t.box->IsDroppedDown());
                EXPECT_EQ(t.stored(), QByteArray(name));
                EXPECT_EQ(t.box->currentText(), name);
            }
        }
    }
}
