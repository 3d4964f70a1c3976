// The alarm list's rules without a window: contiguity in both kinds of bit
// group, the start, group-change and commit checks, the row renaming and the
// blank-row tidying, the text cut and the segments OK may compile.
#include "settings/alarmrules.h"

#include <gtest/gtest.h>

using namespace alarms;

namespace {

// Names count positions while addresses come from the list: Coils({10, 11, 13}) gives M0, M1 and
// M2 at 10, 11 and 13. The names run on across the gap, so a contiguity check that went by names
// instead of addresses would fail these tests.
ElementGroup Coils(std::initializer_list<int> addresses, const QByteArray& name = "M")
{
    ElementGroup g;
    g.name = name;
    g.coilFlag = 1;
    int i = 0;
    for (int a : addresses)
        g.elements.push_back({name + QByteArray::number(i++), a, 0});
    return g;
}

// Word.bit elements given as word * 100 + bit (315 is 3.15).
ElementGroup WordBits(std::initializer_list<int> wordBits, const QByteArray& name = "D")
{
    ElementGroup g;
    g.name = name;
    // With the flag at 0, neighbours are judged by word and bit: bit 15 is followed by bit 0 of
    // the next word. In a coil group the neighbour is simply the next address.
    g.coilFlag = 0;
    for (int wb : wordBits)
        g.elements.push_back(
            {name + QByteArray::number(wb / 100) + "." + QByteArray::number(wb % 100), wb / 100, wb % 100});
    return g;
}

// Every row but the last gets the placeholder name "x", so a test can see whether a rule renamed
// or cleared it. An empty text before the last row stands for an alarm whose text was deleted.
std::vector<AlarmEntry> Rows(std::initializer_list<const char*> texts)
{
    std::vector<AlarmEntry> rows;
    for (const char* t : texts)
        rows.push_back({QByteArray("x"), QByteArray(t)});
    // The last row becomes the blank row that ends a segment, so the list passed in must not be
    // empty and should end with "".
    rows.back().name.clear();
    return rows;
}

} // namespace

TEST(AlarmRules, ContiguityInCoilAndWordBitGroups)
{
    const ElementGroup coils = Coils({10, 11, 13, 14});
    const ElementGroup bits = WordBits({314, 315, 400, 402});
    EXPECT_TRUE(ElementFollows(coils, 1));
    EXPECT_FALSE(ElementFollows(coils, 2)) << "11 then 13";
    EXPECT_TRUE(ElementFollows(coils, 3));
    EXPECT_FALSE(ElementFollows(coils, 0)) << "element 0 follows nothing";
    EXPECT_FALSE(ElementFollows(coils, 4)) << "outside the group";
    EXPECT_TRUE(ElementFollows(bits, 1)) << "3.14 then 3.15";
    EXPECT_TRUE(ElementFollows(bits, 2)) << "3.15 then 4.0";
    EXPECT_FALSE(ElementFollows(bits, 3)) << "4.0 then 4.2";
    EXPECT_FALSE(ElementFollows(WordBits({314, 400}), 1)) << "3.14 then 4.0";
    // The arguments are the first element and how many: 3.14, 3.15 and 4.0 run on. Starting one
    // later takes in 4.2, which does not follow 4.0.
    EXPECT_TRUE(ElementsContiguous(bits, 0, 3));
    EXPECT_FALSE(ElementsContiguous(bits, 1, 3));
    EXPECT_FALSE(ElementsContiguous(coils, 3, 2)) << "runs past the end";
}

TEST(AlarmRules, CommitChecksInOrder)
{
    ElementGroup many;
    many.coilFlag = 1;
    // Forty elements are enough for 33 alarms from element 0, so there the limit alone refuses.
    // From element 8 the 33 alarms would need 41, so the range refuses first.
    for (int a = 0; a < 40; ++a)
        many.elements.push_back({"Y" + QByteArray::number(a), a, 0});
    const ElementGroup gap = Coils({10, 11, 13});
    const ElementGroup bits = WordBits({314, 315, 400});
    // `rows` includes the alarm being committed, so the last element needed is start + rows - 1.
    // Start 2 with 2 rows needs element 3 of a group that ends at 2.
    const struct {
        const char* what;
        const ElementGroup* group;
        int start, rows, expected;
    } cases[] = {
        {"first alarm on element 0", &gap, 0, 1, 0},
        {"second alarm on 11", &gap, 0, 2, 0},
        {"third alarm on 13 after 11", &gap, 0, 3, kMsgNotContiguous},
        {"word.bit 3.15 then 4.0", &bits, 1, 2, 0},
        {"word.bit 3.14, 3.15, 4.0", &bits, 0, 3, 0},
        {"first alarm on the last element", &gap, 2, 1, 0},
        {"second alarm past the group's end", &gap, 2, 2, kMsgOutOfRange},
        {"group gone", nullptr, 0, 1, kMsgOutOfRange},
        {"32nd alarm", &many, 0, 32, 0},
        {"33rd alarm", &many, 0, 33, kMsgTooMany},
        {"the range is checked before the limit", &many, 8, 33, kMsgOutOfRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCommit(c.group, c.start, c.rows), c.expected) << c.what;
}

TEST(AlarmRules, StartAndGroupChecks)
{
    const ElementGroup gap = Coils({10, 11, 13, 14, 15});
    // Elements 2 to 4 are at 13, 14 and 15; the gap before them does not matter.
    EXPECT_EQ(CheckStart(&gap, 2, 3), 0);
    EXPECT_EQ(CheckStart(&gap, 3, 3), kMsgOutOfRange) << "too close to the end for three alarms";
    EXPECT_EQ(CheckStart(&gap, 0, 3), kMsgNotContiguous);
    EXPECT_EQ(CheckStart(&gap, 4, 0), 0) << "a segment without alarms starts anywhere in the group";
    // Even without alarms the start must be an existing element: index 4 is the last of five.
    EXPECT_EQ(CheckStart(&gap, 5, 0), kMsgOutOfRange);
    EXPECT_EQ(CheckStart(&gap, -1, 0), kMsgOutOfRange);

    // A group change keeps as many alarms as the group has elements; every
    // kept alarm must be contiguous, the last one included.
    EXPECT_EQ(CheckGroupChange(Coils({10, 11, 13}), 6), kMsgNotContiguous) << "5 alarms, 3 kept, 13 after 11";
    // The second argument counts rows with the blank one, so 6 means five alarms. Two of them will
    // not fit, but that does not refuse the change, since the three kept run on.
    EXPECT_EQ(CheckGroupChange(Coils({10, 11, 12}), 6), 0);
    // Two alarms never reach the element at 13, so the gap before it is no obstacle.
    EXPECT_EQ(CheckGroupChange(Coils({10, 11, 13}), 3), 0) << "2 alarms on 10 and 11";
    EXPECT_EQ(CheckGroupChange(Coils({10, 12}), 2), 0) << "one alarm needs no neighbour";
}

TEST(AlarmRules, RenamingKeepsTextsAndDropsWhatTheGroupCannotHold)
{
    const ElementGroup three = Coils({1, 2, 3}, "X");
    auto rows = Rows({"a", "b", "c", "d", "e", ""});
    // Five alarms meet three elements: "d" and "e" are dropped, leaving three alarms and the blank
    // row, 4 rows.
    RenameRows(rows, &three, 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "X0");
    EXPECT_EQ(rows[2].name, "X2");
    EXPECT_EQ(rows[2].text, "c");
    EXPECT_TRUE(rows[3].name.isEmpty() && rows[3].text.isEmpty()) << "one blank row ends the segment";

    const ElementGroup five = Coils({1, 2, 3, 4, 5}, "Y");
    rows = Rows({"a", "b", ""});
    // An exact fit from a start other than 0: two alarms take elements 3 and 4, the last of the
    // group, and none is dropped.
    RenameRows(rows, &five, 3);
    EXPECT_EQ(rows[0].name, "Y3");
    EXPECT_EQ(rows[1].name, "Y4");
    EXPECT_TRUE(rows[2].name.isEmpty());

    rows = Rows({"a", "b", ""});
    RenameRows(rows, nullptr, 0);
    ASSERT_EQ(rows.size(), 1u) << "a group without elements drops every alarm";
}

TEST(AlarmRules, SurplusBlankRowsAndCommit)
{
    auto rows = Rows({"a", "", "", ""});
    // Three rows have no text and one must remain, so two go; the one kept loses its name "x".
    EXPECT_EQ(RemoveSurplusBlankRows(rows), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1].name.isEmpty()) << "the emptied alarm became the blank row";
    EXPECT_EQ(RemoveSurplusBlankRows(rows), 0);

    const ElementGroup gap = Coils({10, 11, 13});
    // One blank row is all that an empty segment holds.
    rows = {{}};
    rows[0].text = "first";
    bool appended = false;
    EXPECT_EQ(CommitLastRow(rows, &gap, 0, &appended), 0);
    EXPECT_TRUE(appended);
    // Committing names the filled row from the group and adds a new blank row, which the next
    // alarm is typed into.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "M0");
    EXPECT_EQ(rows[0].text, "first");
    EXPECT_EQ(CommitLastRow(rows, &gap, 0, &appended), 0) << "an empty blank row is nothing to commit";
    EXPECT_FALSE(appended);
    rows[1].text = "second";
    EXPECT_EQ(CommitLastRow(rows, &gap, 0), 0);
    rows[2].text = "third";
    // The third alarm would take the element at 13 after 11. The row stays as the blank row and
    // only its text is cleared, so the count remains 3.
    EXPECT_EQ(CommitLastRow(rows, &gap, 0, &appended), kMsgNotContiguous);
    EXPECT_FALSE(appended);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2].text.isEmpty()) << "the refused text is gone";
}

TEST(AlarmRules, TextCutKeepsWholeCharacters)
{
    EXPECT_EQ(CutText(QByteArray(30, 'a')), QByteArray(24, 'a'));
    // 23 ASCII bytes and a double-byte character: the character would end at
    // byte 25, so it goes.
    const QByteArray gbk = QByteArray(23, 'a') + "\xB1\xA8";
    EXPECT_EQ(CutText(gbk), QByteArray(23, 'a'));
    // 22 bytes and a two-byte character end exactly at byte 24, so nothing is cut.
    EXPECT_EQ(CutText(QByteArray(22, 'a') + "\xB1\xA8"), QByteArray(22, 'a') + "\xB1\xA8");
}

TEST(AlarmRules, SegmentsOkMayCompile)
{
    AddressTable table{Coils({10, 11, 12}, "M")};
    std::vector<AlarmSegment> segments = DefaultSegments("M", 1);
    ASSERT_EQ(segments.size(), 8u);
    EXPECT_EQ(segments[7].number, 8);
    EXPECT_EQ(segments[0].port, "1");
    EXPECT_EQ(segments[0].entries.size(), 1u);
    // -1 means that no segment stands in the way; otherwise the result is the segment's index from
    // 0, not its number.
    EXPECT_EQ(FirstUncompilableSegment(table, segments), -1);

    segments[2].entries = Rows({"a", "b", ""});
    // Two alarms from M1 take M1 and M2, the last two elements of the group.
    segments[2].startIndex = "1";
    EXPECT_EQ(FirstUncompilableSegment(table, segments), -1);
    segments[2].startIndex = "2";
    EXPECT_EQ(FirstUncompilableSegment(table, segments), 2) << "the second alarm has no element";
    // Makes this segment valid again; the first bad segment is the one returned, so it would
    // otherwise hide the result for segment index 4.
    segments[2].startIndex = "0";
    segments[4].group = "Gone";
    EXPECT_EQ(FirstUncompilableSegment(table, segments), -1) << "a segment without alarms needs no group";
    // The missing group counts as soon as the segment has one alarm.
    segments[4].entries = Rows({"a", ""});
    EXPECT_EQ(FirstUncompilableSegment(table, segments), 4);
}
