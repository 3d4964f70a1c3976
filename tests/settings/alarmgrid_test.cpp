// The alarm grid's decisions without its window: typing, Enter, presses and
// focus loss on the rows, the 32-alarm limit, moving and scrolling, segment
// and group switches.
#include "common/messagerecorder.h"
#include "res/stringtable.h"
#include "settings/alarmgrid.h"
#include "settings/alarmrules.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a fresh fixture for each test, so the table and the grid start anew every
// time. The grid is constructed before SetUp fills the table, so these tests depend on it seeing
// elements that are added after its construction.
class AlarmGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        ElementGroup m;
        m.name = "M";
        m.coilFlag = 1;
        // M has 40 elements at the consecutive addresses 100 to 139. That is more than the
        // 32-alarm limit, so a 33rd alarm is refused because of the limit and not because the
        // group has run out.
        for (int a = 0; a < 40; ++a)
            m.elements.push_back({"M" + QByteArray::number(a), 100 + a, 0});
        ElementGroup gap;
        gap.name = "G";
        gap.coilFlag = 1;
        // Addresses 10 and 11 adjoin and 13 leaves a gap, so two alarms fit from element 0, while
        // a third, or a start at element 1, breaks contiguity.
        gap.elements = {{"G10", 10, 0}, {"G11", 11, 0}, {"G13", 13, 0}};
        table = {m, gap};
    }

    // A segment on `group` from element 0 with `alarms` alarms "a0", "a1"...
    static AlarmSegment Segment(const QByteArray& group, int alarms)
    {
        // The generated names match table elements for M (M0, M1...), but G's elements begin at
        // G10, so the tests use G with no alarms here.
        AlarmSegment s;
        s.group = group;
        for (int i = 0; i < alarms; ++i)
            s.entries.push_back({group + QByteArray::number(i), "a" + QByteArray::number(i)});
        // The list ends with one blank entry, the row in which a new alarm is typed. A segment
        // with n alarms therefore shows n + 1 rows.
        s.entries.emplace_back();
        return s;
    }

    void Load(std::vector<AlarmSegment> segments) { grid.Load(segments, 0); }

    // Opens the editor on row `row` of the shown segment by scrolling it into view.
    void EditRow(int row)
    {
        // Rows are 20 units high and 17 fit, so row 24 needs track 160, which puts row 8 on top
        // and row 24 on visible row 16. Rows up to 16 use track 0.
        grid.Scroll(AlarmGrid::kTrack, 20 * std::max(0, row - 16));
        // Press counts rows from the top visible one, hence the subtraction; column 1 is the one
        // with an editor. A failing ASSERT below leaves just this helper, and the calling test
        // runs on.
        grid.Press(row - grid.TopRow(), 1);
        ASSERT_TRUE(grid.EditorOpen());
        ASSERT_EQ(grid.CurrentRow(), row);
    }

    static QStringList Messages() { return MessageRecorder::Instance().texts; }
    static QString Text(int id) { return res::LoadString(id); }

    // Must stay declared before the grid, which is constructed from it; members are initialised in
    // declaration order.
    AddressTable table;
    AlarmGrid grid{table};
};

} // namespace

TEST_F(AlarmGridTest, EnterMakesTheTypedRowAnAlarm)
{
    Load({Segment("G", 0)});
    grid.Press(0, 1);
    ASSERT_TRUE(grid.EditorOpen());
    EXPECT_EQ(grid.Type("first"), "first");
    grid.Enter();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Rows()[0].name, "G10");
    EXPECT_EQ(grid.Rows()[0].text, "first");
    EXPECT_TRUE(grid.Rows()[1].name.isEmpty());
    EXPECT_EQ(grid.EditorRow(), 1) << "the editor moved to the new blank row";

    // "second" lands on G11 and adds a third row. "third" would take G13, so it is refused: its
    // text is cleared and no fourth row appears.
    grid.Type("second");
    grid.Enter();
    grid.Type("third");
    grid.Enter();
    EXPECT_EQ(Messages(), QStringList{Text(alarms::kMsgNotContiguous)}) << "13 does not follow 11";
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_TRUE(grid.Rows()[2].text.isEmpty());
    EXPECT_EQ(grid.EditorRow(), 2) << "the editor waits on the emptied row";
}

// Each way of leaving the editor has to apply the same limit, so one scenario runs through all
// three.
TEST_F(AlarmGridTest, ThirtyThirdAlarmIsRefusedHoweverItIsCommitted)
{
    const struct {
        const char* how;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*commit)(AlarmGrid&);
    } ways[] = {
        {"Enter", [](AlarmGrid& g) { g.Enter(); }},
        {"press on another row", [](AlarmGrid& g) { g.Press(0, 1); }},
        {"focus loss", [](AlarmGrid& g) { g.FocusLost(); }},
    };
    for (const auto& way : ways) {
        // The recorder is a shared instance and the whole list is compared, so messages from the
        // previous way would make this one fail.
        MessageRecorder::Instance().Reset();
        Load({Segment("M", 32)});
        EditRow(32);
        grid.Type("33rd");
        way.commit(grid);
        EXPECT_EQ(Messages(), QStringList{Text(alarms::kMsgTooMany)}) << way.how;
        EXPECT_EQ(grid.RowCount(), 33) << way.how;
        EXPECT_TRUE(grid.Rows().back().text.isEmpty()) << way.how;
    }
}

TEST_F(AlarmGridTest, EighteenthRowBringsTheScrollBar)
{
    // 16 alarms and the blank row make 17. Enter adds the 18th, giving a scroll range of (18 - 17)
    // * 20 = 20, and the top moves to row 1 so that row 17 sits on visible row 16.
    Load({Segment("M", 16)});
    EXPECT_FALSE(grid.HasScrollBar()) << "17 rows fit";
    EditRow(16);
    grid.Type("x");
    grid.Enter();
    EXPECT_EQ(grid.RowCount(), 18);
    EXPECT_TRUE(grid.HasScrollBar());
    EXPECT_EQ(grid.ScrollMax(), 20);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.ScrollPos(), 20);
    EXPECT_EQ(grid.EditorRow(), 16) << "the new blank row on the last visible row";
}

TEST_F(AlarmGridTest, PressCommitsTheTypedRowFirst)
{
    Load({Segment("M", 2)});
    EditRow(2);
    grid.Type("new");
    grid.Press(0, 1);
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Rows()[2].name, "M2");
    EXPECT_EQ(grid.Rows()[2].text, "new");
    EXPECT_EQ(grid.EditorRow(), 0);

    // Clearing the last alarm and pressing on another row: it becomes the
    // blank row and the former blank row goes.
    EditRow(2);
    grid.Type("");
    grid.Press(0, 0);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_TRUE(grid.Rows()[2].name.isEmpty());
    EXPECT_FALSE(grid.EditorOpen()) << "column 0 has no editor";

    // A press below the last row and one on the header hit no row.
    int column = 1;
    // The header takes y 0 to 19 and each row 20 more, so y = 80 gives (80 - 20) / 20 = 3. That
    // equals the row count and is still returned, one past the last row index, 2.
    EXPECT_EQ(AlarmGrid::HitTestCell(10, 20 + 20 * 3, 3, 125, &column), 3) << "up to the row count";
    EXPECT_EQ(AlarmGrid::HitTestCell(10, 20 + 20 * 4, 3, 125, &column), -1);
    EXPECT_EQ(AlarmGrid::HitTestCell(10, 19, 3, 125, &column), -1);
    EXPECT_EQ(AlarmGrid::HitTestCell(303, 25, 3, 125, &column), -1) << "the hit area is 303 wide";
    // The fourth argument is the last x belonging to column 0: 125 is still column 0 and 126 is
    // column 1.
    EXPECT_EQ(AlarmGrid::HitTestCell(125, 25, 3, 125, &column), 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(AlarmGrid::HitTestCell(126, 25, 3, 125, &column), 0);
    EXPECT_EQ(column, 1);
    // Since the hit test lets a row equal to the count through, Press itself has to ignore it.
    grid.Press(3, 1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_FALSE(grid.EditorOpen());
}

TEST_F(AlarmGridTest, KeysWheelAndScrollBarMoveTheRows)
{
    Load({Segment("M", 24)});
    EditRow(0);
    grid.MoveUp();
    EXPECT_EQ(grid.CurrentRow(), 0) << "Up on row 0";
    EditRow(16);
    EXPECT_EQ(grid.TopRow(), 0);
    grid.MoveDown();
    EXPECT_EQ(grid.CurrentRow(), 17);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.ScrollPos(), 20);
    EXPECT_EQ(grid.EditorRow(), 16);
    EditRow(24);
    grid.MoveDown();
    EXPECT_EQ(grid.CurrentRow(), 24) << "Down on the last row";

    // Dragging rounds to the nearest row, halves going up: 29 gives row 1 and 30 gives row 2. 1000
    // is held at 8, the last top row for 25 rows with 17 visible.
    for (auto [track, top] : {std::pair{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {1000, 8}}) {
        grid.Scroll(AlarmGrid::kTrack, track);
        EXPECT_EQ(grid.TopRow(), top) << "dragged to " << track;
    }
    EXPECT_FALSE(grid.EditorOpen()) << "a scroll request closes the editor";
    grid.Scroll(AlarmGrid::kLineUp);
    EXPECT_EQ(grid.TopRow(), 7);
    for (auto request : {AlarmGrid::kPageDown, AlarmGrid::kToBottom, AlarmGrid::kToTop}) {
        grid.Scroll(request);
        EXPECT_EQ(grid.TopRow(), 7) << "page steps and the ends leave the rows";
    }
    grid.Scroll(AlarmGrid::kLineDown);
    grid.Scroll(AlarmGrid::kLineDown);
    EXPECT_EQ(grid.TopRow(), 8) << "the last row stays at the bottom";
}

// Enter without an editor opens it on the current row, brought into view,
// wherever the scroll bar left the rows.
TEST_F(AlarmGridTest, EnterBringsTheCurrentRowIntoViewAndOpensItsEditor)
{
    // A row above the view becomes the top row, so row 2 gives top 2. One below becomes the bottom
    // row: 24 - 16 = 8. A visible row leaves the top alone.
    const struct {
        const char* name;
        int row;   // the current row
        int track; // where the scroll bar is dragged
        int top;   // the top row after Enter
    } cases[] = {
        {"in view", 5, 0, 0},
        {"above the view", 2, 160, 2},
        {"below the view", 24, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load({Segment("M", 24)});
        EditRow(c.row);
        // Scrolling closes the editor but keeps the current row, which is what Enter must find
        // again. The second Enter starts with the row already in view, so the top must not shift.
        grid.Scroll(AlarmGrid::kTrack, c.track);
        ASSERT_FALSE(grid.EditorOpen());
        for (int enter = 1; enter <= 2; ++enter) {
            grid.Enter();
            ASSERT_TRUE(grid.EditorOpen()) << enter;
            EXPECT_EQ(grid.CurrentRow(), c.row) << enter;
            EXPECT_EQ(grid.TopRow(), c.top) << enter;
            EXPECT_EQ(grid.EditorRow(), c.row - c.top) << enter;
            grid.FocusLost(); // the editor closes; the second Enter opens it again
        }
    }
}

TEST_F(AlarmGridTest, SegmentSwitchCommitsAndStartsAtTheTop)
{
    Load({Segment("M", 20), Segment("G", 0)});
    EditRow(20);
    grid.Type("typed");
    // The commit has to come before the switch, or the text would be lost or land in the other
    // segment. The 21 entries become 22 with the new blank one.
    grid.ShowSegment(1);
    EXPECT_EQ(grid.Segments()[0].entries.size(), 22u) << "the typed row was committed on its own segment";
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_FALSE(grid.HasScrollBar());
    grid.MoveDown();
    EXPECT_EQ(grid.CurrentRow(), 0) << "the one row of the new segment";
}

TEST_F(AlarmGridTest, GroupAndStartChanges)
{
    Load({Segment("M", 5)});
    // A refused change must leave the segment as it was: still on M, with all five alarms and the
    // blank row, although G has just three elements.
    EXPECT_EQ(grid.ChangeGroup("G"), alarms::kMsgNotContiguous) << "three alarms kept, 13 after 11";
    EXPECT_EQ(grid.Shown().group, "M");
    EXPECT_EQ(grid.RowCount(), 6);

    Load({Segment("M", 2)});
    EXPECT_EQ(grid.ChangeGroup("G"), 0);
    EXPECT_EQ(grid.Rows()[1].name, "G11");
    EXPECT_EQ(grid.Rows()[1].text, "a1");
    // Two alarms from element 1 would take G11 and G13, which do not adjoin. From element 2 just
    // G13 is left, one element too few, which gives the other message. Neither refusal changes the
    // start index.
    EXPECT_EQ(grid.ChangeStart(1), alarms::kMsgNotContiguous);
    EXPECT_EQ(grid.ChangeStart(2), alarms::kMsgOutOfRange);
    EXPECT_EQ(grid.Shown().startIndex, "0");
    EXPECT_EQ(grid.ChangeGroup("M"), 0);
    // 38 is the last start that fits two alarms into M's 40 elements.
    EXPECT_EQ(grid.ChangeStart(38), 0);
    EXPECT_EQ(grid.Rows()[0].name, "M38");
    EXPECT_EQ(grid.Rows()[1].name, "M39");
    EXPECT_EQ(grid.Shown().startIndex, "38");

    // Stations run from 1 to 255 and consist of digits alone. Leading zeros are accepted and kept
    // as typed, and the last text is too large for a 32-bit integer.
    const struct {
        const char* text;
        bool accepted;
    } stations[] = {{"1", true}, {"255", true}, {"0", false},   {"256", false},
                    {"", false}, {"1a", false}, {"0001", true}, {"99999999999", false}};
    for (const auto& s : stations) {
        // Set anew before each text, so that a refused one can be seen to leave the old station in
        // place.
        grid.Shown().station = "7";
        EXPECT_EQ(grid.SetStation(s.text), s.accepted) << s.text;
        EXPECT_EQ(grid.Shown().station, s.accepted ? QByteArray(s.text) : QByteArray("7")) << s.text;
    }
}
