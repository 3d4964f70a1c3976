// The address-table editor offscreen: tabs and rows, row selection and its
// overlay, drag scrolling, deletes, the new-element and new-group dialogs, and
// OK, Save and Save As against the device reader.
#include "addrtable/elementlists.h"
#include "common/filesizelimit.h"
#include "common/messagerecorder.h"
#include "common/shippedfolder.h"
#include "devices/devicetesthost.h"
#include "devices/ui/addresscelledit.h"
#include "devices/ui/addressgridctrl.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/devicenamedlg.h"
#include "devices/ui/newelementdlg.h"
#include "devices/ui/newelementgroupdlg.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "platform/ui/nametabbar.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/textspinbutton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Compares two tables field by field, down to each element's address and bit. The sizes are
// asserted before the loops index into both tables, so a shorter table ends the comparison instead
// of being read past its end. A failed assertion leaves only this helper; the calling test goes
// on.
void ExpectSameTable(const AddressTable& read, const AddressTable& expected)
{
    ASSERT_EQ(read.size(), expected.size());
    for (size_t g = 0; g < read.size(); ++g) {
        EXPECT_EQ(read[g].name, expected[g].name);
        EXPECT_EQ(read[g].width, expected[g].width);
        EXPECT_EQ(read[g].coilFlag, expected[g].coilFlag);
        EXPECT_EQ(read[g].interval, expected[g].interval);
        ASSERT_EQ(read[g].elements.size(), expected[g].elements.size()) << g;
        for (size_t i = 0; i < read[g].elements.size(); ++i) {
            EXPECT_EQ(read[g].elements[i].name, expected[g].elements[i].name);
            EXPECT_EQ(read[g].elements[i].address, expected[g].elements[i].address);
            EXPECT_EQ(read[g].elements[i].bit, expected[g].elements[i].bit);
        }
    }
}

// Runs `act` on the modal dialog of type D that the next command opens.
template <class D> void WhenModal(std::function<void(D&)> act)
{
    // The zero timer fires once an event loop runs, which is the modal dialog's own loop, so
    // WhenModal has to be called before the command that opens the dialog. The command returns
    // only when act has closed the dialog. If no dialog of type D is active, the assertion ends
    // the lambda and act is not run.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        act(*dlg);
    });
}

void Click(QWidget* dlg, const char* id)
{
    // Controls are found by object name, which is their numeric id as text. QPushButton::click
    // does nothing on a disabled button and does not move the focus, so tests that depend on an
    // editor losing the focus use a real mouse click instead.
    dlg->findChild<QPushButton*>(id)->click();
}

void Type(QWidget* dlg, const char* id, const QString& text)
{
    // Replaces the whole text in one change, so a filter in the dialog judges the complete string,
    // not single keystrokes. Tests of typing key by key use QTest::keyClicks.
    dlg->findChild<QLineEdit*>(id)->setText(text);
}

// Gives each test a host with a small device of three groups, and opens the editor on it. A test
// changes host.doc before Open when the dialog has to start from other data. The dialog refers to
// the host, so it is kept in a local pointer that goes away before the fixture does.
class AddressTableDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        CZR24TextDoc& doc = host.doc;
        doc.m_strDeviceName = "Dev";
        doc.m_strDllName = "ModBus Slave.dll";
        doc.m_nCommBufferLength = 64;
        doc.m_bCanEdit = 1;
        // The order matters to the tests, which address the tabs by index: 0 takes word.bit
        // addresses, 1 whole words and 2 coils. M has ten elements, D thirty and X one, and the
        // row counts expected below follow from these numbers.
        doc.m_addressTable = {
            ElementGroup{Elements("M", 10), "M", 0, 0, 1},  // word.bit
            ElementGroup{Elements("D", 30), "D", 1, 16, 1}, // words
            ElementGroup{{{"X0", 0x1A, 0}}, "X", 1, 0, 1},  // coils
        };
        // Element M1 gets a bit other than 0, so that the address column has a bit to show: its
        // cell reads "1.3".
        doc.m_addressTable[0].elements[1].bit = 3;
        doc.m_deviceNames = {"Dev", "Listed"};
    }

    std::unique_ptr<CAddressTableDlg> Open()
    {
        // The tests call OnInitDialog themselves, before show, so the tabs and rows are filled by
        // the time the window appears.
        auto dlg = std::make_unique<CAddressTableDlg>(host);
        dlg->OnInitDialog();
        dlg->show();
        // Focus changes need an active window.
        dlg->activateWindow();
        // An EXPECT, because the ASSERT macros of GoogleTest return without a value and so cannot
        // be used in a function that returns the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // The centre of cell (row, column) in the grid's viewport.
    static QPoint Cell(CAddressGridCtrl* grid, int row, int column)
    {
        // The row's rectangle gives the left edge and the vertical centre, and the column's offset
        // plus half its width gives the horizontal position. The rectangle is asked for on each
        // call, so the point follows the grid when it has scrolled.
        const QRect r = grid->GetItemRect(row);
        return QPoint(r.left() + grid->ColumnOffset(column) + grid->columnWidth(column) / 2, r.center().y());
    }

    static void ClickCell(CAddressGridCtrl* grid, int row, int column, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, Cell(grid, row, column));
    }

    // Where the editor saves the device: the user's folder.
    static QString DevicePath(const char* name) { return UserFolder() + "Device/" + name + "Communication.add"; }

    QStringList& Messages() { return MessageRecorder::Instance().texts; }

    // GoogleTest builds a new fixture object for each test, so changes a test makes to this host's
    // document do not reach the next test.
    DeviceTestHost host;
};

// Checks the filled grid first, then opens a further dialog for each combination of the edit
// permission and the presence of groups, to see which commands it enables.
TEST_F(AddressTableDlgTest, OpensWithTabsRowsAndMenuRules)
{
    auto dlg = Open();
    auto* tab = dlg->findChild<QTabBar*>("1055");
    auto* grid = dlg->findChild<CAddressGridCtrl*>("1056");
    ASSERT_EQ(tab->count(), 3);
    EXPECT_EQ(tab->tabText(1), "D");
    // Ten elements are followed by ten blank rows for new entries, which makes 20. Only rows that
    // hold an element are numbered, so row 9 shows "10" and row 10 shows nothing.
    EXPECT_EQ(grid->GetItemCount(), 20);
    EXPECT_EQ(grid->GetItemText(1, 2), "1.3");
    EXPECT_EQ(grid->GetItemText(9, 0), "10");
    EXPECT_EQ(grid->GetItemText(10, 0), "");
    // The expected widths come from the same function the program offers for a width of 400, so
    // this ties the grid's columns to that function and not to fixed numbers.
    const AddressColumnWidths w = AddressColumnWidthsFor(400);
    EXPECT_EQ(grid->columnWidth(0), w.number);
    EXPECT_EQ(grid->columnWidth(1), w.name);
    EXPECT_EQ(grid->columnWidth(2), w.address);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("地址(0x)"));

    struct Case {
        int canEdit;
        bool groups;
        bool element, newGroup, deleteGroup;
    };
    // The case without groups has to stay last: it clears the document's table, and nothing in the
    // loop fills it again. The permission, in contrast, is set anew in each pass.
    const Case cases[] = {{1, true, true, true, true}, {0, true, false, false, false}, {1, false, false, true, false}};
    for (const Case& c : cases) {
        host.doc.m_bCanEdit = c.canEdit;
        if (!c.groups)
            host.doc.m_addressTable.clear();
        auto d = Open();
        const auto enabled = [&](int id) { return d->findChild<QAction*>(QString::number(id))->isEnabled(); };
        EXPECT_EQ(enabled(32817), c.element) << c.canEdit << c.groups;
        EXPECT_EQ(enabled(32835), c.element) << c.canEdit << c.groups;
        EXPECT_EQ(enabled(32821), c.newGroup) << c.canEdit << c.groups;
        EXPECT_EQ(enabled(32822), c.deleteGroup) << c.canEdit << c.groups;
        // Save, Save As and the command with id 2 stay enabled in all three cases, even for a
        // device that may not be edited and for an empty table.
        EXPECT_TRUE(enabled(32828) && enabled(32827) && enabled(2));
        if (c.canEdit == 0) {
            // A plain list: its own highlight follows clicks, no rows are selected.
            ClickCell(d->m_grid, 2, 0);
            EXPECT_TRUE(host.doc.m_selectedRows.empty());
            ASSERT_EQ(d->m_grid->selectionModel()->selectedRows().size(), 1);
            EXPECT_EQ(d->m_grid->selectionModel()->selectedRows()[0].row(), 2);
        }
        if (!c.groups) {
            EXPECT_EQ(d->findChild<QTabBar*>("1055")->count(), 0);
            EXPECT_EQ(d->findChild<CAddressGridCtrl*>("1056")->GetItemCount(), 0);
        }
    }
}

// The selection is the document's list of row indexes, kept in the order the rows were added.
// Shift extends from an earlier click, Ctrl toggles one row, and the overlay is checked on real
// pixels.
TEST_F(AddressTableDlgTest, RowClicksSelectAndPaintTheOverlay)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    std::vector<int>& rows = host.doc.m_selectedRows;
    ClickCell(grid, 3, 0, Qt::ShiftModifier); // nothing selected yet
    EXPECT_TRUE(rows.empty());
    ClickCell(grid, 7, 0);
    // The range runs upwards from row 7 to row 3 but is stored in ascending order.
    ClickCell(grid, 3, 0, Qt::ShiftModifier);
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 5, 6, 7}));
    ClickCell(grid, 5, 0, Qt::ControlModifier);
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 6, 7}));
    ClickCell(grid, 5, 0, Qt::ControlModifier);
    // Row 5 was taken out and put back, so it now stands at the end. Code that reads this list
    // cannot count on it being sorted.
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 6, 7, 5}));

    const QImage image = grid->viewport()->grab().toImage();
    // Both probes lie in the name column, two pixels below the middle of their row. Row 4 is in
    // the selection and has to show the overlay colour; row 8 is not and has to differ, which
    // rules out a grid painted in that colour throughout.
    const QPoint selected = Cell(grid, 4, 1) + QPoint(0, 2);
    const QPoint plain = Cell(grid, 8, 1) + QPoint(0, 2);
    EXPECT_EQ(QColor(image.pixel(selected)), QColor(150, 150, 255));
    EXPECT_NE(QColor(image.pixel(plain)), QColor(150, 150, 255));

    // A click into a name cell drops the selection.
    ClickCell(grid, 2, 1);
    EXPECT_TRUE(rows.empty());
    // Clicks alone have set the flag by now; no text was typed. OK therefore writes the file after
    // such a click.
    EXPECT_EQ(dlg->m_bModified, 1);
}

// Runs a drag from the first row number into the lower scroll zone, drives the scrolling by hand
// and ends it with the release. The second half starts a drag in another column.
TEST_F(AddressTableDlgTest, DragOverRowNumbersScrollsAndGrows)
{
    auto dlg = Open();
    dlg->m_tab->setCurrentIndex(1); // 30 elements, 40 rows
    auto* grid = dlg->m_grid;
    QWidget* vp = grid->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, Cell(grid, 0, 0));
    QTest::mouseMove(vp, Cell(grid, 4, 0));
    EXPECT_EQ(host.doc.m_selectedRows, (std::vector<int>{0, 1, 2, 3, 4}));
    QTest::mouseMove(vp, Cell(grid, 12, 0)); // the lower scroll zone
    EXPECT_EQ(host.doc.m_bAutoScrollDown, 1);
    // The drag covers rows 0 to 12, thirteen in all, before any scrolling has taken place.
    ASSERT_EQ(host.doc.m_selectedRows.size(), 13u);
    // Calling the handler directly makes the count of ticks exact and spares the test a wait. Each
    // tick scrolls one row and selects one more: after three the top row is 3, the selection holds
    // 13 + 3 = 16 rows and the last of them is row 15.
    for (int tick = 0; tick < 3; ++tick)
        dlg->OnTimer();
    EXPECT_EQ(grid->GetTopIndex(), 3);
    EXPECT_EQ(host.doc.m_selectedRows.size(), 16u);
    EXPECT_EQ(host.doc.m_selectedRows.back(), 15);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Cell(grid, 12, 0));
    EXPECT_EQ(host.doc.m_bAutoScrollDown, 0);
    // A tick that arrives after the release must change nothing, so the selection stays at 16.
    dlg->OnTimer();
    EXPECT_EQ(host.doc.m_selectedRows.size(), 16u);

    // A drag that began in the name column selects nothing.
    host.doc.m_selectedRows.clear();
    QTest::mousePress(vp, Qt::LeftButton, {}, Cell(grid, 1, 1));
    // The pointer ends over the row numbers, yet nothing is selected: the column where the button
    // went down decides, not the one the pointer reaches.
    QTest::mouseMove(vp, Cell(grid, 4, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Cell(grid, 4, 0));
    EXPECT_TRUE(host.doc.m_selectedRows.empty());
}

// Covers a delete with nothing selected, one refused at the question and one confirmed. The key
// and the menu command take the same path to the question.
TEST_F(AddressTableDlgTest, DeleteRemovesExactlyTheSelectedElements)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("请选择要删除的纪录!")});

    // Row 12 is one of the blank rows behind the ten elements. It may be selected, but there is no
    // element to remove, so the delete takes out just M3 and M4.
    for (int row : {3, 4, 12})
        ClickCell(grid, row, 0, Qt::ControlModifier);
    // The answer has to be in place before the command runs, because the question is raised and
    // answered inside it.
    MessageRecorder::Instance().Answer(platform::IDNO);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(dlg->m_editTable[0].elements.size(), 10u);
    MessageRecorder::Instance().Answer(platform::IDYES);
    // The rows are not clicked again: the selection outlived the refusal, and this command works
    // on the same three rows.
    dlg->findChild<QAction*>("32835")->trigger();
    EXPECT_EQ(Names(dlg->m_editTable[0].elements), "M0 M1 M2 M5 M6 M7 M8 M9");
    // The dialog's own table and the document's editing copy have to agree after a delete. Eight
    // elements remain, and with the ten blank rows the grid shows 18.
    EXPECT_EQ(Names(host.doc.m_editAddressTable[0].elements), "M0 M1 M2 M5 M6 M7 M8 M9");
    EXPECT_EQ(grid->GetItemCount(), 18);
    EXPECT_EQ(grid->GetItemText(3, 1), "M5");
    EXPECT_TRUE(host.doc.m_selectedRows.empty());
    EXPECT_EQ(dlg->m_bModified, 1);
    EXPECT_EQ(Messages().last(), QStringLiteral("您是否要删除被选中记录吗?"));
}

// Follows edits made in the grid through both ways of reading them back, the change of tab and OK,
// and then compares the file with the document.
TEST_F(AddressTableDlgTest, TabChangeReadsRowsBackAndOkWritesWhatTheReaderReads)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    grid->SetItemText(2, 1, "Renamed");
    // Row 14 lies four rows past the last element. On leaving the tab the blank rows 10 to 13 are
    // dropped, so "Late" becomes element 10. Its "20.F" is read as hexadecimal, giving address
    // 0x20 and bit 15.
    grid->SetItemText(14, 1, "Late"); // among the last rows
    grid->SetItemText(14, 2, "20.F");
    grid->SetItemText(5, 2, ""); // a name without address stays on leaving
    QTest::mouseClick(dlg->m_tab, Qt::LeftButton, {}, dlg->m_tab->tabRect(1).center());
    ASSERT_EQ(dlg->m_tab->currentIndex(), 1);
    EXPECT_EQ(host.doc.m_nEditGroupIndex, 1);
    EXPECT_EQ(Names(dlg->m_editTable[0].elements), "M0 M1 Renamed M3 M4 M5 M6 M7 M8 M9 Late");
    EXPECT_EQ(dlg->m_editTable[0].elements[10].address, 0x20);
    EXPECT_EQ(dlg->m_editTable[0].elements[10].bit, 15);
    // Thirty elements and ten blank rows. The grid's address filter changes along with the group,
    // since D holds whole words.
    EXPECT_EQ(grid->GetItemCount(), 40);
    EXPECT_EQ(grid->m_addressFilter, AddressFilter::Word);

    // OK without a change writes nothing; after a click into a name cell it
    // writes, and drops a row without address.
    grid->SetItemText(35, 1, "D35");
    grid->SetItemText(36, 1, "NoAddress");
    grid->SetItemText(35, 2, "ffff");
    // SetItemText does not count as a modification. This click does, and without it OK would write
    // no file for the reader below.
    ClickCell(grid, 0, 1);
    ASSERT_NE(grid->m_pEditor, nullptr);
    // Pressing OK takes the focus from the editor, which ends the edit first.
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(host.doc.m_nEditGroupIndex, 0);
    EXPECT_TRUE(host.log.contains("Refresh(changed=0)"));
    EXPECT_EQ(Names(host.doc.m_addressTable[1].elements).endsWith("D29 D35"), true);
    // Reading the file with the device reader proves more than looking at the document: what was
    // written has to come back equal in groups, elements, addresses and bits. A result of 0 means
    // the file was read.
    AddressTable read;
    ASSERT_EQ(ReadAddressTable(DevicePath("Dev"), read), 0);
    ExpectSameTable(read, host.doc.m_addressTable);
    EXPECT_TRUE(Messages().isEmpty());
}

// The keys a desktop's dialog changes its tab with, from the grid with the
// focus and from its open cell editor: each passes the check a click on a
// tab passes, the rows and the edit read back into their group.
TEST_F(AddressTableDlgTest, CtrlTabAndCtrlPageKeysChangeTheTabFromTheGrid)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int shown; // of the three tabs, from the first
    };
    // Each case starts on the first of three tabs. Going forwards shows tab 1, and going backwards
    // wraps round to the last one, tab 2.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // A new dialog for each key starts again on tab 0, with a working copy taken from the
        // document's table.
        auto dlg = Open();
        ASSERT_TRUE(dlg->m_grid->hasFocus());
        dlg->m_grid->SetItemText(2, 1, "Renamed");
        QTest::keyClick(dlg->m_grid, c.key, c.modifiers);
        EXPECT_EQ(dlg->m_tab->currentIndex(), c.shown);
        EXPECT_EQ(host.doc.m_nEditGroupIndex, c.shown);
        EXPECT_EQ(Names(dlg->m_editTable[0].elements), "M0 M1 Renamed M3 M4 M5 M6 M7 M8 M9");
    }
    auto dlg = Open();
    ClickCell(dlg->m_grid, 3, 1);
    ASSERT_NE(dlg->m_grid->m_pEditor, nullptr);
    // The cell's text opens selected, so the typed "x" replaces "M3" and is not appended to it.
    QTest::keyClicks(dlg->m_grid->m_pEditor, "x");
    QTest::keyClick(dlg->m_grid->m_pEditor, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(dlg->m_tab->currentIndex(), 1);
    EXPECT_EQ(dlg->m_grid->m_pEditor, nullptr);
    // The edit that was still open has been stored by the change of tab. Element 2 is "M2" again,
    // because the renames in the loop went into working copies that were never saved to the
    // document.
    EXPECT_EQ(Names(dlg->m_editTable[0].elements), "M0 M1 M2 x M4 M5 M6 M7 M8 M9");
}

// Walks through Save with and without a modification, then Save As with a listed name, a new name,
// and names whose files already exist in the program folder or in the user's folder.
TEST_F(AddressTableDlgTest, SaveAsksAndSaveAsWritesUnderTheNewName)
{
    auto dlg = Open();
    dlg->m_grid->SetItemText(0, 1, "First");
    // Nothing modified: applied and re-bound, no question, no file.
    dlg->findChild<QAction*>("32828")->trigger();
    EXPECT_EQ(host.doc.m_addressTable[0].elements[0].name, "First");
    EXPECT_TRUE(host.log.contains("Refresh(changed=0)"));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(QFile::exists(DevicePath("Dev")));

    // Set by hand, because SetItemText leaves the flag alone and Save asks its question only when
    // it is set.
    dlg->m_bModified = 1;
    MessageRecorder::Instance().Answer(platform::IDNO);
    dlg->findChild<QAction*>("32828")->trigger();
    EXPECT_FALSE(QFile::exists(DevicePath("Dev")));
    MessageRecorder::Instance().Answer(platform::IDYES);
    dlg->findChild<QAction*>("32828")->trigger();
    // The question appears twice, once for each Save, but the success message only once: the
    // answer No writes nothing.
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("地址列表已经修改,是否要保存地址列表?"),
                           QStringLiteral("地址列表已经修改,是否要保存地址列表?"), QStringLiteral("保存成功!")}));
    ASSERT_TRUE(QFile::exists(DevicePath("Dev")));
    EXPECT_TRUE(dlg->isVisible());

    // Save As: the prompt opens with the device's name, which is listed.
    Messages().clear();
    WhenModal<CDeviceNameDlg>([](CDeviceNameDlg& prompt) {
        EXPECT_EQ(prompt.findChild<QLineEdit*>("1000")->text(), "Dev");
        Click(&prompt, "1");
        // The listed name "Dev" is refused and the prompt stays open for another. The blanks
        // around "  Other " are cut off, which is why the file is looked for under "Other".
        EXPECT_TRUE(prompt.isVisible());
        Type(&prompt, "1000", "  Other ");
        Click(&prompt, "1");
    });
    dlg->findChild<QAction*>("32827")->trigger();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("该设备已经存在!"), QStringLiteral("保存成功!")}));
    // Save As writes a copy only. The document keeps its device name, while the copy carries the
    // same DLL name and buffer length.
    EXPECT_EQ(host.doc.m_strDeviceName, "Dev");
    DeviceHeader header;
    ASSERT_TRUE(ReadDeviceHeader(DevicePath("Other"), header));
    EXPECT_EQ(header.dllName, "ModBus Slave.dll");
    EXPECT_EQ(header.commBufferLength, 64);

    // A file of either folder that the list does not name is replaced only
    // on Yes.
    Messages().clear();
    // With the list empty the check for a listed name finds nothing, so the prompt goes on to ask
    // about files on disk.
    host.doc.m_deviceNames.clear();
    // One file lies in the program folder and the other in the user's folder. Both have to raise
    // the question, though only the user's folder is ever written to.
    host.Put("Device/DiskCommunication.add", "old");
    host.PutUser("Device/MineCommunication.add", "mine");
    MessageRecorder::Instance().Answer(platform::IDNO);
    WhenModal<CDeviceNameDlg>([](CDeviceNameDlg& prompt) {
        Type(&prompt, "1000", "Disk");
        Click(&prompt, "1");
        EXPECT_TRUE(prompt.isVisible());
        // After No the prompt is still open, so it has to be cancelled here, or the command that
        // opened it would not return.
        Click(&prompt, "2");
    });
    dlg->findChild<QAction*>("32827")->trigger();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Disk已存在!\n要替换它吗?")});
    EXPECT_FALSE(QFile::exists(DevicePath("Disk")));
    Messages().clear();
    MessageRecorder::Instance().Answer(platform::IDYES);
    WhenModal<CDeviceNameDlg>([](CDeviceNameDlg& prompt) {
        Type(&prompt, "1000", "Mine");
        Click(&prompt, "1");
    });
    dlg->findChild<QAction*>("32827")->trigger();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Mine已存在!\n要替换它吗?"), QStringLiteral("保存成功!")}));
    ASSERT_TRUE(ReadDeviceHeader(DevicePath("Mine"), header));
    EXPECT_EQ(header.dllName, "ModBus Slave.dll");
    // The program folder's file still has its old content, and line for line nothing was added to
    // it by the saves.
    QFile disk(host.ProgramFolder() + "Device/DiskCommunication.add");
    ASSERT_TRUE(disk.open(QIODevice::ReadOnly));
    EXPECT_EQ(disk.readAll(), "old");
}

// OK, Save and Save As write into the user's folder and never into the
// program folder, whether it is a read-only copy of what ships or a folder
// no one can write into.
TEST_F(AddressTableDlgTest, EverySaveGoesIntoTheUsersFolder)
{
    const ShippedFolder shipped;
    // Each entry names a way to save, performs it on an open dialog and gives the device name
    // under which the file has to appear. Two write under the device's own name, the third under
    // the name typed into the prompt.
    const struct {
        const char* door;
        std::function<void(CAddressTableDlg&)> save;
        const char* saved;
    } doors[] = {
        {"OK", [](CAddressTableDlg& d) { Click(&d, "1"); }, "ModbusRTU"},
        {"Save",
         [](CAddressTableDlg& d) {
             // Queued inside the entry, as only Save asks whether to keep the changes.
             MessageRecorder::Instance().Answer(platform::IDYES);
             d.findChild<QAction*>("32828")->trigger();
         },
         "ModbusRTU"},
        {"Save As",
         [](CAddressTableDlg& d) {
             WhenModal<CDeviceNameDlg>([](CDeviceNameDlg& prompt) {
                 Type(&prompt, "1000", "Copy");
                 Click(&prompt, "1");
             });
             d.findChild<QAction*>("32827")->trigger();
         },
         "Copy"},
    };
    // Two program folders and three ways to save make six runs. The trace names both, so that a
    // failure can be told apart from the other five.
    for (const QString& folder : {shipped.Path(), kUnwritableFolder}) {
        for (const auto& door : doors) {
            SCOPED_TRACE(testing::Message() << door.door << " with the program folder " << folder.toStdString());
            host.programFolder = folder;
            host.doc.m_strDeviceName = "ModbusRTU";
            auto dlg = Open();
            dlg->m_grid->SetItemText(0, 1, "Edited");
            // Needed for OK and Save alike: without the flag neither would write a file, and the
            // read below would fail.
            dlg->m_bModified = 1;
            door.save(*dlg);
            EXPECT_FALSE(Messages().contains(QStringLiteral("保存地址表文件失败!")));
            AddressTable read;
            ASSERT_EQ(ReadAddressTable(DevicePath(door.saved), read), 0);
            EXPECT_EQ(read[0].elements[0].name, "Edited");
            shipped.ExpectAsShipped();
            // Removing the user's folder keeps the runs apart. Otherwise the next read could
            // succeed on a file left by an earlier run, and Save As to "Copy" would meet an
            // existing file and ask about it.
            ASSERT_TRUE(QDir(UserFolder()).removeRecursively());
            Messages().clear();
        }
    }
}

// Makes the write fail for two different reasons and expects the same outcome from both: two
// messages, an open dialog, the new table in the document and the old file untouched.
TEST_F(AddressTableDlgTest, FailedWriteKeepsOldFileAndDialog)
{
    const struct {
        const char* what;
        std::function<void()> setUp;
        int diskBytes; // what the disk takes
    } cases[] = {
        // Names so long that an item line exceeds what the reader takes.
        {"too long a line",
         [&] {
             host.doc.m_addressTable[1].elements = {};
             // The 101 names are 991 to 993 characters long and come to 100,183 characters between
             // them. The running number at the end keeps each name different.
             for (int i = 0; i < 101; ++i)
                 host.doc.m_addressTable[1].elements.push_back({QByteArray(990, 'a') + QByteArray::number(i), i, 0});
         },
         -1},
        {"a full disk", [] {}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case fills the document with oversized names, so the fixture's data is set up
        // again before each case.
        SetUp();
        c.setUp();
        const size_t elements = host.doc.m_addressTable[1].elements.size();
        host.PutUser("Device/DevCommunication.add", "old file");
        auto dlg = Open();
        dlg->m_bModified = 1;
        Messages().clear();
        {
            // The limit is held in an optional so that it covers just the click and ends with the
            // block, before the file is opened again. The value -1 leaves it empty, and the first
            // case runs without a limit.
            std::optional<FileSizeLimit> full;
            if (c.diskBytes >= 0)
                full.emplace(c.diskBytes);
            Click(dlg.get(), "1");
        }
        EXPECT_EQ(Messages(),
                  (QStringList{QStringLiteral("没选设备或地址表文件出错!"), QStringLiteral("保存地址表文件失败!")}));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(host.doc.m_addressTable[1].elements.size(), elements); // the document holds the new table
        QFile file(DevicePath("Dev"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A failed write must not cost the user the previous file, so its content has to be
        // exactly what was put there before.
        EXPECT_EQ(file.readAll(), "old file");
    }
}

// Save without a device name is refused, and Escape then discards the edits. Both have to leave
// the document's table as it was.
TEST_F(AddressTableDlgTest, SaveWithoutDeviceNameAndCancel)
{
    host.doc.m_strDeviceName.clear();
    // Starts at 1 so that the final check can see the cancel reset it.
    host.doc.m_bDeviceChanged = 1;
    const AddressTable before = host.doc.m_addressTable;
    auto dlg = Open();
    dlg->m_grid->SetItemText(0, 1, "Changed");
    dlg->findChild<QAction*>("32828")->trigger();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("设备名不能为空!")});
    // The refusal comes before the grid is applied: the document still holds "M0", although the
    // cell already reads "Changed".
    EXPECT_EQ(host.doc.m_addressTable[0].elements[0].name, "M0");
    QTest::keyClick(dlg->m_grid, Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    ExpectSameTable(host.doc.m_addressTable, before);
    EXPECT_EQ(host.doc.m_bDeviceChanged, 0);
}

// Adds a numbered run of elements in the middle of a group, with refused input on the way, and
// then replaces one existing element.
TEST_F(AddressTableDlgTest, NewElementsThroughTheDialog)
{
    auto dlg = Open();
    WhenModal<CNewElementDlg>([](CNewElementDlg& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("1213")->currentText(), "M");
        // The proposed position is 10, the place behind the last of the ten elements.
        EXPECT_EQ(d.findChild<QLineEdit*>("1267")->text(), "10");
        EXPECT_FALSE(d.findChild<QLineEdit*>("1140")->isEnabled());
        Type(&d, "1138", "N");
        Type(&d, "1001", "100");
        // M takes word.bit addresses, so "100" without a bit is refused, and the dialog stays open
        // for the steps that follow.
        Click(&d, "1");
        EXPECT_EQ(MessageRecorder::Instance().texts.last(), QStringLiteral("地址格式错误!"));
        d.findChild<QCheckBox*>("1014")->click();
        EXPECT_TRUE(d.findChild<QLineEdit*>("1140")->isEnabled());
        Type(&d, "1001", "100.e");
        EXPECT_EQ(d.findChild<QLineEdit*>("1001")->text(), "100.E");
        Type(&d, "1139", "4");
        Click(&d, "1");
        EXPECT_EQ(MessageRecorder::Instance().texts.last(), QStringLiteral("起始元件名编号不能为空!"));
        Type(&d, "1140", "0");
        // Position 2 puts the four new elements, numbered from 0, in front of M2.
        Type(&d, "1267", "2");
        Click(&d, "1");
    });
    dlg->findChild<QAction*>("32817")->trigger();
    EXPECT_EQ(Names(dlg->m_editTable[0].elements), "M0 M1 N0 N1 N2 N3 M2 M3 M4 M5 M6 M7 M8 M9");
    EXPECT_EQ(dlg->m_grid->GetItemText(2, 2), "100.E");
    // The addresses advance by one bit and carry into the word after bit F: 100.E, 100.F, 101.0
    // and 101.1 for N0 to N3. The last of them stands in row 5.
    EXPECT_EQ(dlg->m_grid->GetItemText(5, 2), "101.1");
    EXPECT_EQ(dlg->m_grid->GetItemCount(), 24);
    EXPECT_EQ(dlg->m_bModified, 1);

    // A name the group holds is replaced in place on Yes.
    Messages().clear();
    MessageRecorder::Instance().Answer(platform::IDYES);
    WhenModal<CNewElementDlg>([](CNewElementDlg& d) {
        Type(&d, "1138", "M5");
        Type(&d, "1001", "7.7");
        Click(&d, "1");
    });
    dlg->findChild<QAction*>("32817")->trigger();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("元件名:M5已经存在,是否替换!")});
    // M5 has moved from index 5 to index 9 because of the four elements inserted before it.
    // Replacing it changes its address and leaves its place alone.
    EXPECT_EQ(dlg->m_editTable[0].elements[9].name, "M5");
    EXPECT_EQ(dlg->m_editTable[0].elements[9].address, 7);
    EXPECT_EQ(dlg->m_editTable[0].elements[9].bit, 7);
}

// Tests the dialog's fields without the table editor around them: the limits on numbers, the
// change of number base, and the names and addresses it refuses.
TEST_F(AddressTableDlgTest, NewElementDialogFields)
{
    // The dialog works on the document's editing copy and the index of the group being edited. The
    // table editor normally provides both, so the test has to fill them before it constructs the
    // dialog.
    host.doc.m_editAddressTable = host.doc.m_addressTable;
    host.doc.m_nEditGroupIndex = 1;
    CNewElementDlg d(host.doc);
    d.OnInitDialog();
    d.show();
    EXPECT_EQ(d.findChild<QComboBox*>("1213")->currentText(), "D");
    EXPECT_EQ(d.findChild<QLabel*>("1063")->text(), QStringLiteral("注:全称"));
    d.findChild<QCheckBox*>("1014")->click();
    EXPECT_EQ(d.findChild<QLabel*>("1063")->text(), QStringLiteral("注:无编号元件名称"));
    auto* start = d.findChild<QLineEdit*>("1140");
    auto* count = d.findChild<QLineEdit*>("1139");
    start->setText("65535");
    count->setText("2"); // start + count > 65,536
    // 65535 + 2 is 65537 and too much, so the count falls back to 1. With 65535 + 1 the sum is
    // exactly 65536, which is still accepted.
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(Messages().last(), QStringLiteral("起始编号和新建元件个数和不能超过65535!"));
    start->setText("6553A");
    // "A" is no decimal digit, so the edit is undone as a whole and the previous text stays.
    EXPECT_EQ(start->text(), "65535");
    d.findChild<QRadioButton*>("1019")->click();
    // Choosing another base converts the number already entered: 65535 becomes FFFF. Later FFFE,
    // which is 65534, becomes 177776 in octal.
    EXPECT_EQ(start->text(), "FFFF");
    start->setText("fffe");
    EXPECT_EQ(start->text(), "FFFE");
    d.findChild<QRadioButton*>("1017")->click();
    EXPECT_EQ(start->text(), "177776");

    // Names the device file could not read back, and an address beyond FFFF,
    // are refused where typed.
    auto* name = d.findChild<QLineEdit*>("1138");
    name->setText("A");
    name->setText("A;");
    EXPECT_EQ(name->text(), "A");
    name->setText("ABCDEFGHIJK");
    // Eleven characters are too many. The text goes back to the last accepted name and is not cut
    // to a shorter one.
    EXPECT_EQ(name->text(), "A");
    auto* address = d.findChild<QLineEdit*>("1001");
    address->setText("FFFF");
    address->setText("10000");
    EXPECT_EQ(address->text(), "FFFF");
    auto* interval = d.findChild<QLineEdit*>("1142");
    interval->setText("0");
    // The smallest interval is 1, so a typed 0 is corrected. One step of the spin button then
    // brings both the field and the dialog's value to 2.
    EXPECT_EQ(interval->text(), "1");
    d.findChild<platform::TextSpinButton*>("1037")->StepBy(1);
    EXPECT_EQ(d.m_nInterval, 2);
}

// Creates one group of bits and one of 32-bit values, and checks the fields each kind sets and how
// the editor moves to the new tab.
TEST_F(AddressTableDlgTest, NewGroupsThroughTheDialog)
{
    auto dlg = Open();
    dlg->m_grid->SetItemText(0, 1, "Typed"); // not stored: the grid is not read back
    WhenModal<CNewElementGroupDlg>([](CNewElementGroupDlg& d) {
        auto* kind = d.findChild<QComboBox*>("1172");
        EXPECT_EQ(kind->count(), 3);
        EXPECT_FALSE(d.findChild<QLineEdit*>("1254")->isEnabled());
        Type(&d, "1209", "D");
        Click(&d, "1");
        EXPECT_EQ(MessageRecorder::Instance().texts.last(), QStringLiteral("此元件组名已经存在!"));
        Type(&d, "1209", QStringLiteral("组"));
        Click(&d, "1");
        EXPECT_EQ(MessageRecorder::Instance().texts.last(), QStringLiteral("此元件组名格式错误!"));
        // "否" for bits, then a word kind, then bits again: the choice is "是".
        d.findChild<QRadioButton*>("1180")->click();
        kind->setCurrentIndex(1);
        // QComboBox does not emit its activated signal when code changes the index, so the test
        // calls the handler itself after each setCurrentIndex.
        d.OnSelchangeElementKind();
        kind->setCurrentIndex(0);
        d.OnSelchangeElementKind();
        EXPECT_TRUE(d.findChild<QRadioButton*>("1179")->isChecked());
        // The change of kind has put the choice back, so it has to be made again. It is what gives
        // the new group the coil flag 0 checked below.
        d.findChild<QRadioButton*>("1180")->click();
        Type(&d, "1209", "B");
        Click(&d, "1");
    });
    dlg->findChild<QAction*>("32821")->trigger();
    ASSERT_EQ(dlg->m_editTable.size(), 4u);
    const ElementGroup& g = dlg->m_editTable.back();
    EXPECT_EQ(g.name, "B");
    EXPECT_EQ(g.coilFlag, 0);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.interval, 1);
    EXPECT_EQ(dlg->m_tab->currentIndex(), 3);
    EXPECT_EQ(host.doc.m_nEditGroupIndex, 3);
    // The new group has no elements, so its tab shows only the ten blank rows. The tab becomes the
    // current one, and the document's index follows it to 3.
    EXPECT_EQ(dlg->m_grid->GetItemCount(), 10);
    EXPECT_EQ(dlg->m_grid->m_addressFilter, AddressFilter::WordBit);
    EXPECT_EQ(dlg->m_editTable[0].elements[0].name, "M0");
    EXPECT_EQ(host.doc.m_editAddressTable.size(), 4u);

    // A 32-bit group takes its interval.
    WhenModal<CNewElementGroupDlg>([](CNewElementGroupDlg& d) {
        auto* kind = d.findChild<QComboBox*>("1172");
        kind->setCurrentIndex(2);
        d.OnSelchangeElementKind();
        EXPECT_TRUE(d.findChild<QLineEdit*>("1254")->isEnabled());
        Type(&d, "1254", "3");
        // An interval of 3 is brought down to 2. The step of -1 then leads to 1, the value the
        // created group has to carry.
        EXPECT_EQ(d.findChild<QLineEdit*>("1254")->text(), "2");
        d.findChild<platform::TextSpinButton*>("1253")->StepBy(-1);
        Type(&d, "1209", "W");
        Click(&d, "1");
    });
    dlg->findChild<QAction*>("32821")->trigger();
    EXPECT_EQ(dlg->m_editTable.back().width, 32);
    EXPECT_EQ(dlg->m_editTable.back().interval, 1);
    EXPECT_EQ(dlg->m_editTable.back().coilFlag, 1);
}

// Each new group adds a tab, and the window grows with its tabs, every one
// whole, as far as its room on the screen allows, then scrolls them; once the
// user has sized the window it stays as sized.
TEST_F(AddressTableDlgTest, TheWindowGrowsWithTheTabsOfNewGroups)
{
    auto dlg = Open();
    auto* tabs = qobject_cast<platform::NameTabBar*>(dlg->m_tab);
    ASSERT_TRUE(tabs);
    const QMargins frame = platform::LeastFrame(); // as the keeper sizes a window offscreen
    // The width the window itself may take: the screen's available width less the frame on both
    // sides.
    const int room = dlg->screen()->availableGeometry().width() - frame.left() - frame.right();
    const auto newGroup = [&](const QString& name) {
        WhenModal<CNewElementGroupDlg>([name](CNewElementGroupDlg& d) {
            Type(&d, "1209", name);
            Click(&d, "1");
        });
        dlg->findChild<QAction*>("32821")->trigger();
        // Resizing and layout work may be posted to the event loop, so several rounds are run
        // before a caller reads the size.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    int grown = 0, group = 0;
    while (dlg->width() < room) {
        // Ends the loop after 40 groups should the window stop growing short of its room;
        // otherwise the test would never finish.
        ASSERT_LT(group, 40) << "the window never reached its room";
        const int before = dlg->width();
        // The running number keeps the names apart, since the dialog refuses a name that is
        // already in use.
        newGroup(QStringLiteral("GROUP%1_WORDS").arg(group++));
        ASSERT_EQ(dlg->m_tab->count(), 3 + group);
        // The window takes the width it asks for, up to the room, and never becomes narrower. With
        // 400 before, a hint of 520 and a room of 780 it would be 520; with a hint of 900 it would
        // be 780.
        EXPECT_EQ(dlg->width(), std::max(before, std::min(dlg->sizeHint().width(), room)));
        if (dlg->width() > before)
            ++grown;
        // Once the tabs need more width than the bar has, they scroll, and some may be out of
        // view. Only while they fit must each one be uncut and lie inside the bar.
        if (dlg->m_tab->sizeHint().width() <= dlg->m_tab->width()) {
            for (int i = 0; i < dlg->m_tab->count(); ++i) {
                EXPECT_FALSE(tabs->IsCut(i)) << i;
                EXPECT_LE(dlg->m_tab->tabRect(i).right(), dlg->m_tab->width()) << i << ": in view";
            }
        }
    }
    // At least two separate steps show that the window follows its tabs, instead of jumping to the
    // full width at once.
    EXPECT_GE(grown, 2);
    EXPECT_TRUE(dlg->screen()->availableGeometry().contains(dlg->geometry().marginsAdded(frame)));

    // Sized by the user, it no longer grows.
    dlg->resize(dlg->width() - 200, dlg->height());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The size is read after the events have run, so it is the one the window really settled on.
    // The new tab must then appear without changing it.
    const QSize sized = dlg->size();
    newGroup(QStringLiteral("AFTER_THE_USER"));
    EXPECT_EQ(dlg->m_tab->tabText(dlg->m_tab->count() - 1), QStringLiteral("AFTER_THE_USER"));
    EXPECT_EQ(dlg->size(), sized);
}

// Deletes from the middle tab until no group is left, then checks that an empty table can still be
// saved and read.
TEST_F(AddressTableDlgTest, DeletingGroupsDownToNone)
{
    auto dlg = Open();
    MessageRecorder::Instance().Answer(platform::IDNO);
    dlg->findChild<QAction*>("32822")->trigger();
    EXPECT_EQ(dlg->m_tab->count(), 3);
    dlg->m_tab->setCurrentIndex(1);
    for (int i = 0; i < 3; ++i) {
        // Each delete asks again, so an answer is supplied in each pass.
        MessageRecorder::Instance().Answer(platform::IDYES);
        dlg->findChild<QAction*>("32822")->trigger();
    }
    EXPECT_EQ(dlg->m_tab->count(), 0);
    EXPECT_EQ(dlg->m_grid->GetItemCount(), 0);
    EXPECT_TRUE(host.doc.m_editAddressTable.empty());
    EXPECT_FALSE(dlg->findChild<QAction*>("32817")->isEnabled());
    EXPECT_FALSE(dlg->findChild<QAction*>("32822")->isEnabled());
    // With no groups left, creating one is the way on, so that command stays enabled while those
    // that need a group are off.
    EXPECT_TRUE(dlg->findChild<QAction*>("32821")->isEnabled());
    Click(dlg.get(), "1");
    EXPECT_TRUE(host.doc.m_addressTable.empty());
    // Starts with one group in it, so that the empty result shows the reader emptied the table. An
    // empty one to begin with would prove nothing.
    AddressTable read{ElementGroup{}};
    ASSERT_EQ(ReadAddressTable(DevicePath("Dev"), read), 0);
    EXPECT_TRUE(read.empty());
}

// Types addresses key by key and expects the editor to drop each key that does not fit the group's
// format, leaving the accepted ones in place.
TEST_F(AddressTableDlgTest, CellEditorFiltersAddressesByGroup)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    struct Case {
        int tab;
        const char* keys;
        const char* shown;
    };
    // In "1.2.3" the second point is refused, and so is the 3, because a bit is a single digit:
    // "1.2" remains. In ".1" the leading point is dropped. In "ffff.1" the word group refuses the
    // point, and the 1 would be a fifth digit.
    const Case cases[] = {
        {2, "1a", "1A"},        {2, "12345", "1234"},    // coils: four digits
        {0, "100.f", "100.F"},  {0, "1234.5", "1234.5"}, // word.bit
        {0, "100.FF", "100.F"}, {0, ".1", "1"},          {0, "1.2.3", "1.2"},
        {0, "12345", "1234"},   {1, "ffff.1", "FFFF"}, // words take no bit
    };
    for (const Case& c : cases) {
        dlg->m_tab->setCurrentIndex(c.tab);
        ClickCell(grid, 0, 2);
        ASSERT_NE(grid->m_pEditor, nullptr) << c.keys;
        QTest::keyClick(grid->m_pEditor, Qt::Key_Backspace); // the text opens selected
        QTest::keyClicks(grid->m_pEditor, c.keys);
        EXPECT_EQ(grid->m_pEditor->text(), c.shown) << c.keys;
        // The cell follows the editor with each key, which is why Escape below has nothing to take
        // back.
        EXPECT_EQ(grid->GetItemText(0, 2), c.shown) << c.keys;
        QTest::keyClick(grid->m_pEditor, Qt::Key_Escape);
        EXPECT_EQ(grid->m_pEditor, nullptr);
        EXPECT_EQ(grid->GetItemText(0, 2), c.shown) << "Esc keeps what was typed";
    }
    // The last case typed into the M tab was "12345", accepted as "1234". It is read as
    // hexadecimal, and without a point the bit is 0.
    EXPECT_EQ(dlg->m_editTable[0].elements[0].address, 0x1234);
    EXPECT_EQ(dlg->m_editTable[0].elements[0].bit, 0);
    EXPECT_EQ(host.doc.m_editAddressTable[1].elements[0].address, 0xFFFF);
}

// Follows one cell editor through naming a blank row, moving by key, refusing a duplicate and
// being ended by Save.
TEST_F(AddressTableDlgTest, CellEditorNamesRowsAndDuplicates)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    // A name into row 13 of ten elements: numbered, blank elements before it,
    // ten blank rows after it.
    ClickCell(grid, 13, 1);
    ASSERT_NE(grid->m_pEditor, nullptr);
    QTest::keyClicks(grid->m_pEditor, "N;ew");
    EXPECT_EQ(grid->m_pEditor->text(), "New"); // ";" is refused where typed
    EXPECT_EQ(grid->GetItemText(13, 0), "14");
    EXPECT_EQ(grid->GetItemCount(), 24);
    ASSERT_EQ(dlg->m_editTable[0].elements.size(), 14u);
    EXPECT_EQ(dlg->m_editTable[0].elements[12].name, "");
    EXPECT_EQ(dlg->m_editTable[0].elements[13].name, "New");
    QTest::keyClick(grid->m_pEditor, Qt::Key_Tab);
    ASSERT_NE(grid->m_pEditor, nullptr);
    EXPECT_EQ(grid->m_pEditor->Column(), 2);
    QTest::keyClicks(grid->m_pEditor, "3.4");

    // An address cell of a row without name opens nothing.
    ClickCell(grid, 15, 2);
    EXPECT_EQ(grid->m_pEditor, nullptr);

    // A duplicate name is refused when the user clicks elsewhere in the grid,
    // and stored when the editor moves by key.
    ClickCell(grid, 0, 1);
    QTest::keyClicks(grid->m_pEditor, "M1");
    // The pointer is kept to show that the refused click leaves this very editor open, still on
    // row 0, and does not replace it with a new one.
    CAddressCellEdit* editor = grid->m_pEditor;
    ClickCell(grid, 4, 1);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("地址或元件名重复!")});
    EXPECT_EQ(grid->m_pEditor, editor);
    EXPECT_EQ(editor->Row(), 0);
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_NE(grid->m_pEditor, nullptr);
    EXPECT_EQ(grid->m_pEditor->Row(), 1);
    // Still the one message from the click: moving by key stores the duplicate "M1" without
    // complaint.
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(grid->GetItemText(0, 1), "M1");
    QTest::keyClick(grid->m_pEditor, Qt::Key_Up);
    QTest::keyClick(grid->m_pEditor, Qt::Key_Up); // stays at the first row
    EXPECT_EQ(grid->m_pEditor->Row(), 0);

    // Save only ends an open edit; the next Save applies the table.
    dlg->findChild<QAction*>("32828")->trigger();
    EXPECT_EQ(grid->m_pEditor, nullptr);
    EXPECT_EQ(host.doc.m_addressTable[0].elements.size(), 10u);
    // The name and address typed above count as a modification, so this Save asks. No keeps the
    // file from being written, yet the table goes into the document.
    MessageRecorder::Instance().Answer(platform::IDNO);
    dlg->findChild<QAction*>("32828")->trigger();
    // Both duplicates are in the list, and the three blank elements before "New" have been
    // dropped, which moves it from index 13 to 10. Its address comes from the typed "3.4".
    EXPECT_EQ(Names(host.doc.m_addressTable[0].elements), "M1 M1 M2 M3 M4 M5 M6 M7 M8 M9 New");
    EXPECT_EQ(host.doc.m_addressTable[0].elements[10].address, 3);
    EXPECT_EQ(host.doc.m_addressTable[0].elements[10].bit, 4);
}

TEST_F(AddressTableDlgTest, DuplicateGivesOneMessageAndTheFocusBackInItsEditor)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    // The message takes the focus while it stands, as a message box does.
    MessageRecorder::Instance().takesFocus = true;
    ClickCell(grid, 0, 1);
    QTest::keyClicks(grid->m_pEditor, "M1");
    CAddressCellEdit* editor = grid->m_pEditor;
    // Twice: the click on another name, then on an address.
    const int clicked[][2] = {{4, 1}, {5, 2}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ClickCell(grid, clicked[i][0], clicked[i][1]);
        // One message for each click, so 1 and then 2. The message itself takes the focus from the
        // editor, and that loss must not check the name a second time.
        EXPECT_EQ(Messages(), QStringList(i + 1, QStringLiteral("地址或元件名重复!")));
        EXPECT_EQ(grid->m_pEditor, editor);
        EXPECT_EQ(editor->Row(), 0);
        EXPECT_EQ(editor->text(), "M1");
        EXPECT_EQ(QApplication::focusWidget(), editor);
        // Counts the editors that exist as children of the grid: the refused click must not leave
        // a second one behind the first.
        EXPECT_EQ(grid->findChildren<CAddressCellEdit*>().size(), 1);
    }
    // A name of its own lets the click open the next editor.
    QTest::keyClicks(editor, "X");
    ClickCell(grid, 4, 1);
    ASSERT_NE(grid->m_pEditor, nullptr);
    EXPECT_EQ(grid->m_pEditor->Row(), 4);
    EXPECT_EQ(Messages().size(), 2);
    EXPECT_EQ(grid->GetItemText(0, 1), "M1X");
}

// Types names with blanks at the start, at the end and inside, saves them and reads them back, so
// that the editor accepts just what the file can return.
TEST_F(AddressTableDlgTest, NameCellTakesOnlyNamesTheWriterStores)
{
    auto dlg = Open();
    auto* grid = dlg->m_grid;
    // Blanks at either end are refused where typed; one inside is kept.
    struct Case {
        int row;
        const char* keys;
        int caretBack; // caret moves left before the last key
        const char* shown;
    };
    const Case cases[] = {{10, " A", 0, "A"}, {11, "B ", 0, "B"}, {12, "CD ", 1, "C D"}};
    for (const Case& c : cases) {
        ClickCell(grid, c.row, 1);
        ASSERT_NE(grid->m_pEditor, nullptr) << c.keys;
        const QByteArray keys(c.keys);
        // All keys but the last are typed first, so the caret can be moved in between. For "CD "
        // the caret goes back one place and the blank lands between the letters: "C D".
        QTest::keyClicks(grid->m_pEditor, QString::fromLatin1(keys.left(keys.size() - 1)));
        for (int i = 0; i < c.caretBack; ++i)
            QTest::keyClick(grid->m_pEditor, Qt::Key_Left);
        QTest::keyClicks(grid->m_pEditor, QString::fromLatin1(keys.right(1)));
        EXPECT_EQ(grid->m_pEditor->text(), c.shown) << c.keys;
        EXPECT_EQ(dlg->m_editTable[0].elements[size_t(c.row)].name, c.shown) << "the working copy, as typed";
        QTest::keyClick(grid->m_pEditor, Qt::Key_Tab);
        ASSERT_NE(grid->m_pEditor, nullptr) << c.keys;
        // Rows 10 to 12 get the addresses 70.0, 70.1 and 70.2. Without an address the rows would
        // be dropped when the table is saved.
        QTest::keyClicks(grid->m_pEditor, QStringLiteral("70.%1").arg(c.row - 10));
    }
    // Leaving the tab keeps the names as typed; Save writes them and the
    // device reader gives them back.
    QTest::mouseClick(dlg->m_tab, Qt::LeftButton, {}, dlg->m_tab->tabRect(1).center());
    ASSERT_EQ(dlg->m_tab->currentIndex(), 1);
    MessageRecorder::Instance().Answer(platform::IDYES);
    dlg->findChild<QAction*>("32828")->trigger();
    // Index 1 is the message after the question. QStringList::value gives an empty string when
    // there is none, so a missing message fails the check and does not end the program.
    EXPECT_EQ(Messages().value(1), QStringLiteral("保存成功!")) << Messages().join("|").toStdString();
    AddressTable read;
    ASSERT_EQ(ReadAddressTable(DevicePath("Dev"), read), 0);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(Names(read[0].elements), "M0 M1 M2 M3 M4 M5 M6 M7 M8 M9 A B C D");
    // The joined list shows "C D" like two names, so the element is also checked by itself, to
    // prove that the blank inside it survived the file.
    EXPECT_EQ(read[0].elements[12].name, "C D");
    EXPECT_EQ(read[0].elements[12].address, 0x70);
    EXPECT_EQ(read[0].elements[12].bit, 2);
    ExpectSameTable(read, host.doc.m_addressTable);
}

} // namespace
