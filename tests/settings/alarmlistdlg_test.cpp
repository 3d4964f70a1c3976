// The alarm list dialog offscreen: opening with and without an alarm list,
// typing alarms into the grid, the group, start element and station checks,
// and what OK and Cancel leave in the document and its files.
#include "common/messagerecorder.h"
#include "model/cfunctionkeyelement.h"
#include "model/panelkeys.h"
#include "model/projectfile.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "res/stringtable.h"
#include "settings/alarmrules.h"
#include "settings/globalbuttonrules.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/calarmscrollbar.h"
#include "settingsfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace {

// Each test fills `doc` with the settings device, opens the dialog on it through Open(), and then
// drives the dialog by real key and mouse events or by setting a control and calling its handler.
// Results are read in three places: the grid's State() for what is being edited, MessageRecorder
// for refusals, and `doc` for what OK stored. The helpers use `dlg` without a check, so Open()
// must come first in a test.
class AlarmListDlgTest : public testing::Test {
protected:
    void SetUp() override { FillSettingsDevice(doc); }
    // The dialog refers to `doc`, so it has to go before the members do. If closing has already
    // destroyed it, the QPointer is null and the delete does nothing.
    void TearDown() override { delete dlg.data(); }

    // Replaces `dlg` without deleting the dialog it pointed to, so a test that opens a second one
    // must first see the first one destroyed.
    CAlarmListDlg& Open()
    {
        dlg = new CAlarmListDlg(doc);
        dlg->SetClosedHandler([this] { ++closed; });
        dlg->show();
        return *dlg;
    }

    // Types `text` into the open cell editor and presses Enter there.
    void TypeAlarm(const QString& text)
    {
        CAlarmCellEdit* edit = dlg->Grid()->CellEdit();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // statement.
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text);
        QTest::keyClick(dlg->Grid()->CellEdit(), Qt::Key_Return);
    }

    // A press on visual row `row` of the grid's text column.
    void ClickRow(int row) { QTest::mouseClick(dlg->Grid(), Qt::LeftButton, {}, QPoint(200, 25 + 20 * row)); }

    // The index counts from 0 while the box shows numbers from 1, so ChooseSegment(2) shows
    // segment 3.
    void ChooseSegment(int index)
    {
        dlg->m_segmentBox->setCurrentIndex(index);
        dlg->OnSelchangeSegment();
    }
    // `name` must be one the box lists: findText gives -1 for any other, which would leave the box
    // without a selection before the handler runs.
    void ChooseGroup(const QString& name)
    {
        dlg->m_groupBox->setCurrentIndex(dlg->m_groupBox->findText(name));
        dlg->OnSelchangeStartCoilGroup();
    }
    // Drops the start-element list and picks entry `index` with the list closed.
    void ChooseStart(int index)
    {
        // While closed, the box holds just the start element in force, so it has to be filled
        // first; otherwise an index such as 30 would have no entry to select.
        dlg->OnDropdownStartElement();
        dlg->m_startElementBox->setCurrentIndex(index);
        dlg->OnSelchangeStartElement(false);
    }
    QStringList StartEntries() const
    {
        QStringList entries;
        for (int i = 0; i < dlg->m_startElementBox->count(); ++i)
            entries << dlg->m_startElementBox->itemText(i);
        return entries;
    }
    static QStringList Messages() { return MessageRecorder::Instance().texts; }

    // Names the alarms by counting up from `start`: Segment("M", 2, 17) holds M2 to M18 with the
    // texts t0 to t16.
    static AlarmSegment Segment(const QByteArray& group, int start, int alarms, const QByteArray& station = "1")
    {
        AlarmSegment s;
        s.group = group;
        s.startIndex = QByteArray::number(start);
        s.station = station;
        for (int i = 0; i < alarms; ++i)
            s.entries.push_back({group + QByteArray::number(start + i), "t" + QByteArray::number(i)});
        // The blank row that ends a segment. It makes the row count one more than the alarm count,
        // so 17 alarms give 18 rows.
        s.entries.emplace_back();
        return s;
    }

    CZR24TextDoc doc;
    QPointer<CAlarmListDlg> dlg;
    // Counts calls of the closed handler, which tells a dialog that closed from one that refused
    // and stayed open.
    int closed = 0;
};

} // namespace

TEST_F(AlarmListDlgTest, ProjectWithoutAlarmListOpensOnEightEmptySegments)
{
    CAlarmListDlg& d = Open();
    EXPECT_EQ(d.m_segmentBox->count(), 8);
    EXPECT_EQ(d.m_segmentBox->currentText(), "1");
    QStringList groups;
    for (int i = 0; i < d.m_groupBox->count(); ++i)
        groups << d.m_groupBox->itemText(i);
    EXPECT_EQ(groups, (QStringList{"M", "W", "G"})) << "bit groups only, in table order";
    EXPECT_EQ(StartEntries(), QStringList{"M0"});
    ASSERT_NE(d.Grid()->CellEdit(), nullptr) << "the editor waits on row 0";
    EXPECT_EQ(d.Grid()->State().EditorRow(), 0);
    EXPECT_EQ(d.Grid()->CellEdit()->geometry().left(), 125);
    // Row r of the visible rows has its editor at 20 * r + 21, so row 0 is at 21; ClickRow aims at
    // 25 + 20 * r to land inside the same row.
    EXPECT_EQ(d.Grid()->CellEdit()->geometry().top(), 21);
    EXPECT_EQ(d.m_stationEdit->text(), "1");
    EXPECT_EQ(d.Grid()->State().SegmentCount(), 8);
}

TEST_F(AlarmListDlgTest, ProjectWithAlarmListOpensOnItsSegment)
{
    doc.m_alarmSegments = {Segment("M", 0, 1), Segment("M", 2, 17, "9")};
    // Port "1" shows as RS485. The first segment keeps the port a new AlarmSegment has and shows
    // as RS232, so the switch below has a difference to show.
    doc.m_alarmSegments[1].port = "1";
    // Counts from 0, so 1 opens the dialog on the segment the box calls "2".
    doc.m_nAlarmSegment = 1;
    CAlarmListDlg& d = Open();
    EXPECT_EQ(d.m_segmentBox->currentText(), "2");
    EXPECT_EQ(d.Grid()->CellEdit(), nullptr) << "no editor until a row is pressed";
    EXPECT_TRUE(d.Grid()->ScrollBar()->isVisibleTo(&d)) << "18 rows";
    // The bar moves 20 units a row and covers the rows that do not fit: 20 * (18 - 17) = 20.
    EXPECT_EQ(d.Grid()->ScrollBar()->maximum(), 20);
    EXPECT_EQ(d.m_stationEdit->text(), "9");
    EXPECT_TRUE(d.m_rs485->isChecked());
    EXPECT_EQ(StartEntries(), QStringList{"M2"});

    // The first segment has one alarm and its blank row, so the bar must go, and station and port
    // must be reloaded from the segment.
    ChooseSegment(0);
    EXPECT_FALSE(d.Grid()->ScrollBar()->isVisibleTo(&d));
    EXPECT_EQ(d.m_stationEdit->text(), "1");
    EXPECT_TRUE(d.m_rs232->isChecked());

    // A press on row 1, text column, opens the editor there.
    ClickRow(1);
    ASSERT_NE(d.Grid()->CellEdit(), nullptr);
    EXPECT_EQ(d.Grid()->State().CurrentRow(), 1);
}

TEST_F(AlarmListDlgTest, TypedAlarmsAndTheTextCut)
{
    CAlarmListDlg& d = Open();
    TypeAlarm("first");
    TypeAlarm(QString(30, 'x'));
    // Has to refer to the grid's own rows, not a copy: row 2 is read through it further down,
    // after more typing.
    const auto& rows = d.Grid()->State().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "M0");
    EXPECT_EQ(rows[0].text, "first");
    EXPECT_EQ(rows[1].name, "M1");
    EXPECT_EQ(rows[1].text, QByteArray(24, 'x'));
    EXPECT_EQ(d.Grid()->State().EditorRow(), 2);

    // A Chinese text cut at 24 bytes keeps whole characters.
    for (QChar c : QString("ab") + QString(12, QChar(0x62A5))) {
        // The key events are built by hand because QTest::keyClicks passes characters on as
        // Latin-1, which cannot carry these.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(d.Grid()->CellEdit(), &press);
    }
    // Two ASCII bytes and eleven characters of two bytes make exactly 24; the twelfth would end at
    // byte 26 and is dropped whole.
    EXPECT_EQ(d.Grid()->CellEdit()->text(), QString("ab") + QString(11, QChar(0x62A5)));
    // No Enter was pressed after this text, so the row follows the editor key by key.
    EXPECT_EQ(rows[2].text.size(), 24);
}

// Alarms typed one after another as a user does, each ended by Enter, into
// whatever holds the keyboard: past the 17 rows that fit, every Enter scrolls
// by one row and leaves the editor open on the last visible row, so that the
// next text lands in the new blank row; Enter on the alarms above walks the
// editor down to it the same way.
TEST_F(AlarmListDlgTest, ThirtyTwoAlarmsTypedOneAfterAnotherAreAllKept)
{
    CAlarmListDlg& d = Open();
    // Without an active window QApplication::focusWidget() is null, and the typing below would
    // have no target.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    CAlarmListCtrl* grid = d.Grid();
    const auto& rows = grid->State().Rows();
    const auto alarm = [](int i) { return QStringLiteral("alarm %1").arg(i); };
    // Sends the keys to the focus widget and not to the grid's editor, so an editor that is open
    // but has lost the keyboard makes the test fail.
    const auto type = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The editor is open on row `row`, shown on the visual row that keeps it
    // in view, holds the keyboard and shows `text`; the bar follows the rows.
    const auto expectEditorOn = [&](int row, const QString& text, const std::string& when) {
        // Up to row 16 the visual row equals the row and nothing is scrolled. Beyond that the
        // editor stays on visual row 16: for row 20 the top row is 4, the editor's top is 20 * 16
        // + 21 = 341 and the bar stands at 80.
        const int visual = std::min(row, alarms::kVisibleRows - 1);
        const int top = row - visual;
        CAlarmCellEdit* edit = grid->CellEdit();
        ASSERT_NE(edit, nullptr) << when;
        EXPECT_EQ(grid->State().CurrentRow(), row) << when;
        EXPECT_EQ(grid->State().TopRow(), top) << when;
        EXPECT_EQ(edit->geometry().top(), 20 * visual + 21) << when;
        EXPECT_TRUE(edit->isVisible()) << when;
        EXPECT_EQ(QApplication::focusWidget(), edit) << when;
        EXPECT_EQ(edit->text(), text) << when;
        const bool bar = rows.size() > size_t(alarms::kVisibleRows);
        EXPECT_EQ(grid->ScrollBar()->isVisibleTo(&d), bar) << when;
        if (bar) {
            EXPECT_EQ(grid->ScrollBar()->maximum(), 20 * (int(rows.size()) - alarms::kVisibleRows)) << when;
            EXPECT_EQ(grid->ScrollBar()->value(), 20 * top) << when;
        }
    };
    expectEditorOn(0, QString(), "opened");
    // Types one alarm fewer than the limit: 31 alarms and the blank row give the 32 rows checked
    // below.
    for (int i = 0; i < alarms::kMaxAlarms - 1; ++i) {
        type(alarm(i));
        expectEditorOn(i + 1, QString(), "after alarm " + std::to_string(i));
    }
    ASSERT_EQ(rows.size(), 32u);

    // 31 steps lead from the blank row 31 back to row 0.
    for (int i = 0; i < alarms::kMaxAlarms - 1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    expectEditorOn(0, alarm(0), "Up to row 0");
    // On rows that already hold an alarm, Enter only moves the editor on. The last step reaches
    // row 31, still blank, hence the empty text expected there.
    for (int i = 1; i < alarms::kMaxAlarms; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        expectEditorOn(i, i < alarms::kMaxAlarms - 1 ? alarm(i) : QString(), "Enter onto row " + std::to_string(i));
    }
    type(alarm(alarms::kMaxAlarms - 1));
    // The 32nd alarm fills row 31 and a blank row 32 follows it, so a full list still has 33 rows
    // with the editor on the blank one.
    expectEditorOn(alarms::kMaxAlarms, QString(), "after the 32nd");
    ASSERT_EQ(rows.size(), 33u);
    for (int i = 0; i < alarms::kMaxAlarms; ++i) {
        EXPECT_EQ(rows[size_t(i)].name, "M" + QByteArray::number(i));
        EXPECT_EQ(rows[size_t(i)].text, alarm(i).toLatin1());
    }
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();

    // The blank row of a full list accepts typing; the refusal comes with Enter, which clears the
    // text and leaves the editor where it was.
    type(QStringLiteral("one too many"));
    EXPECT_EQ(Messages(), QStringList{res::LoadString(alarms::kMsgTooMany)});
    EXPECT_EQ(rows.size(), 33u);
    EXPECT_TRUE(rows.back().text.isEmpty());
    expectEditorOn(alarms::kMaxAlarms, QString(), "after the refused 33rd");
}

TEST_F(AlarmListDlgTest, OkCompilesTheUsedSegmentsInOrder)
{
    CAlarmListDlg& d = Open();
    TypeAlarm("m0");
    TypeAlarm("m1");
    ChooseSegment(2);
    // The group goes before the start element, because the start list is filled from the group in
    // force.
    ChooseGroup("W");
    ChooseStart(2); // W3.5
    // Opens the cell editor on the newly shown segment, which TypeAlarm needs.
    ClickRow(0);
    TypeAlarm("w");
    ChooseSegment(5);
    ChooseStart(30);
    ClickRow(0);
    TypeAlarm("a");
    TypeAlarm("b");
    TypeAlarm("c");
    // click() acts as a user's press and emits clicked, which setChecked() would not.
    d.m_rs485->click();
    d.m_stationEdit->setText("12");
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join("|").toStdString();

    d.OnOK();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(doc.m_bDirty, 1);
    ASSERT_EQ(doc.m_alarmSegments.size(), 8u);
    EXPECT_EQ(doc.m_nAlarmSegment, 5);
    // All eight segments are stored, but only those with alarms give a record. Segments 1, 3 and 6
    // therefore become records 0, 1 and 2.
    ASSERT_EQ(doc.m_alarmRecords.size(), 3u);
    const AlarmDownloadRecord& m = doc.m_alarmRecords[0];
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.startAddress, 0x100);
    EXPECT_EQ(m.coilFlag, 1);
    EXPECT_EQ(m.groupIndex, 0);
    EXPECT_EQ(m.texts, (std::vector<QByteArray>{"m0", "m1"}));
    const AlarmDownloadRecord& w = doc.m_alarmRecords[1];
    EXPECT_EQ(w.count, 1);
    // In a word.bit group the address is the word and the bit is kept apart, so W3.5 gives 3 and
    // 5. In a coil group each element has its own address, so M30 is 30 after M0.
    EXPECT_EQ(w.startAddress, 3);
    EXPECT_EQ(w.startBit, 5);
    EXPECT_EQ(w.coilFlag, 0);
    EXPECT_EQ(w.groupIndex, 1);
    const AlarmDownloadRecord& a = doc.m_alarmRecords[2];
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.startAddress, 0x100 + 30);
    EXPECT_EQ(a.station, 12);
    EXPECT_EQ(a.port, 1);

    // The project file carries the segments: read back, they give the same records.
    QByteArray file;
    AddressContext ctx;
    ctx.table = &doc.m_addressTable;
    ASSERT_EQ(WriteProjectFile(doc, ctx, 1, file), 0);
    CZR24TextDoc back;
    // The callback gives the fresh document the same address table, so the groups its segments
    // name can be found.
    ASSERT_EQ(ReadProjectFile(file, back, nullptr,
                              [this](CZR24TextDoc& b) {
                                  b.m_addressTable = doc.m_addressTable;
                                  return 0;
                              }),
              0);
    ASSERT_EQ(back.m_alarmSegments.size(), 8u);
    // Three alarms and the blank row, which is written to the file as well.
    EXPECT_EQ(back.m_alarmSegments[5].entries.size(), 4u);
    EXPECT_EQ(back.m_alarmSegments[5].startIndex, "30");
    EXPECT_EQ(back.m_alarmSegments[5].station, "12");
    EXPECT_EQ(back.m_nAlarmSegment, 5);
    ASSERT_EQ(back.m_alarmRecords.size(), 3u);
    EXPECT_EQ(back.m_alarmRecords[1].startBit, 5);
    EXPECT_EQ(back.m_alarmRecords[2].texts, (std::vector<QByteArray>{"a", "b", "c"}));
}

TEST_F(AlarmListDlgTest, GroupAndStartElementRefusals)
{
    doc.m_alarmSegments = {Segment("M", 0, 3)};
    CAlarmListDlg& d = Open();
    ChooseGroup("G");
    EXPECT_EQ(Messages(), QStringList{res::LoadString(alarms::kMsgNotContiguous)});
    EXPECT_EQ(d.m_groupBox->currentText(), "M") << "the previous group is selected again";
    EXPECT_EQ(d.Grid()->State().Shown().group, "M");

    // Recorded messages pile up and the checks compare the whole list, so it is emptied between
    // steps.
    MessageRecorder::Instance().Reset();
    // Three alarms from M38 would need M40, which the group does not have; the box then returns to
    // M0, the start still in force.
    ChooseStart(38);
    EXPECT_EQ(Messages(), QStringList{res::LoadString(alarms::kMsgOutOfRange)}) << "3 alarms from M38";
    EXPECT_EQ(StartEntries(), QStringList{"M0"});

    // Typing a start element's full name drops the list and selects it; the
    // close-up applies it.
    MessageRecorder::Instance().Reset();
    d.m_startElementBox->lineEdit()->setText("M1");
    d.OnEditchangeStartElement("M1");
    EXPECT_TRUE(d.m_startElementBox->IsDroppedDown());
    EXPECT_EQ(d.m_startElementBox->currentIndex(), 1);
    d.m_startElementBox->hidePopup();
    // The close-up is handled queued, so the new start element is not applied until events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Grid()->State().Shown().startIndex, "1");
    // The alarms are renamed from M0 onwards to M1 onwards, while each text stays in its row.
    EXPECT_EQ(d.Grid()->State().Rows()[0].name, "M1");
    EXPECT_EQ(d.Grid()->State().Rows()[0].text, "t0");
    EXPECT_TRUE(Messages().isEmpty());

    d.m_startElementBox->lineEdit()->setText("m2");
    d.OnEditchangeStartElement("m2");
    EXPECT_FALSE(d.m_startElementBox->IsDroppedDown()) << "names match case-sensitively";
}

TEST_F(AlarmListDlgTest, StationIsCheckedAsTyped)
{
    CAlarmListDlg& d = Open();
    const struct {
        const char* text;
        // The order matters: a refused text brings back the last accepted station. The first four
        // are refused while "1" is in force, "255" is then accepted, and the closing "1" is a real
        // change.
        const char* shown;
    } cases[] = {{"0", "1"}, {"256", "1"}, {"", "1"}, {"1a", "1"}, {"255", "255"}, {"1", "1"}};
    for (const auto& c : cases) {
        doc.m_bDirty = 0;
        const QString before = d.m_stationEdit->text();
        d.m_stationEdit->setText(c.text);
        EXPECT_EQ(d.m_stationEdit->text(), c.shown) << c.text;
        EXPECT_EQ(d.Grid()->State().Shown().station, QByteArray(c.shown)) << c.text;
        // Only a station that ends up different marks the project modified: "0" falls back to "1"
        // and leaves the flag at 0, while going from "1" to "255" sets it.
        EXPECT_EQ(doc.m_bDirty, before != c.shown ? 1 : 0) << c.text;
    }
    EXPECT_TRUE(Messages().isEmpty()) << "refused without a message";
}

TEST_F(AlarmListDlgTest, OkRefusesASegmentWhoseGroupIsGone)
{
    doc.m_alarmSegments = {Segment("M", 0, 1), Segment("M", 0, 2)};
    CAlarmListDlg& d = Open();
    // The segments still name M, so looking up their group now finds nothing, and that is reported
    // with the out-of-range message.
    doc.m_addressTable[0].name = "Renamed"; // the address table was edited meanwhile
    d.OnOK();
    EXPECT_EQ(Messages(), QStringList{res::LoadString(alarms::kMsgOutOfRange)});
    EXPECT_EQ(closed, 0) << "the dialog stays open";
    EXPECT_EQ(d.m_segmentBox->currentText(), "1");
    EXPECT_TRUE(doc.m_alarmRecords.empty());

    d.OnCancel();
    EXPECT_EQ(closed, 1);
    // Two alarms and the blank row, as the test put them there.
    EXPECT_EQ(doc.m_alarmSegments[1].entries.size(), 3u) << "Cancel keeps the document's segments";
}

TEST_F(AlarmListDlgTest, OkRefusesAlarmsWhileTheAlmKeyIsBound)
{
    // 'ALM' given to a key or a button while the list is open: a key of a
    // screen, a key still in the working list only, a global button.
    auto almKey = [] {
        auto key = std::make_shared<CFunctionKeyElement>();
        key->SetKey(panelkeys::kAlm);
        return ElementRef{kFunctionKey, key};
    };
    // Run by index after the dialog is open and an alarm is typed, so the check has to look at the
    // document when OK is pressed and not at opening.
    const std::function<void()> bind[] = {
        [&] { doc.m_screens[1].elements.push_back(almKey()); },
        [&] { doc.GetElementList().push_back(almKey()); },
        [&] { doc.m_globalButtons = {globalbuttons::NewButton(panelkeys::kGlobalAlm, 0)}; },
    };
    for (size_t i = 0; i < std::size(bind); ++i) {
        // Removes the binding of the round before, so each refusal is caused by one place alone.
        doc.m_screens[1].elements.clear();
        doc.GetElementList().clear();
        doc.m_globalButtons.clear();
        MessageRecorder::Instance().Reset();
        closed = 0;
        CAlarmListDlg& d = Open();
        TypeAlarm("a");
        bind[i]();
        d.OnOK();
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(alarms::kMsgAlmKeyInUse)}) << i;
        EXPECT_EQ(closed, 0) << "the list stays open with its alarms";
        EXPECT_EQ(d.Grid()->State().Rows().size(), 2u) << i;
        // The check comes before anything is stored: a refusal leaves neither segments nor records
        // in the document.
        EXPECT_TRUE(doc.m_alarmSegments.empty()) << i;
        EXPECT_TRUE(doc.m_alarmRecords.empty()) << i;
        d.OnCancel();
        // Deferred deletions wait for an event loop, and none runs here. Sending them by hand
        // destroys a dialog that closes this way before the next round's Open() replaces `dlg`.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Segments without alarms are stored beside the button.
    MessageRecorder::Instance().Reset();
    closed = 0;
    // The global button of the last round is still in `doc`, so this OK succeeds only because no
    // segment has an alarm.
    Open().OnOK();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(doc.m_alarmSegments.size(), 8u);
    EXPECT_TRUE(doc.m_alarmRecords.empty());
}
