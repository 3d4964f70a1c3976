// Rules of the register-copy groups: the element count each device allows,
// adding copy-to entries up to five per group, deleting them, and the rows of
// the copy-to list.
#include "settings/registercopy.h"

#include <functional>
#include <gtest/gtest.h>

using namespace regcopy;

// The counts 4/5, 16/17 and 10/11 stand on either side of a limit, so a limit moved by one fails a
// row. "mq71" at 11 would fit MQ71's 16, yet it is refused as "Test" is: the name is matched with
// its case. A count below 1 is refused too.
TEST(RegisterCopy, ElementCountLimitByDevice)
{
    const struct {
        const char* device;
        int count;
        bool accepted;
    } cases[] = {
        {"DW520", 4, true},  {"DW520", 5, false}, {"MQ71", 16, true},  {"MQ71", 17, false},
        {"HK520", 16, true}, {"Test", 10, true},  {"Test", 11, false}, {"mq71", 11, false}, // exact case only
        {"", 1, true},       {"DW520", 0, false}, {"Test", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementCountAccepted(c.device, c.count), c.accepted) << c.device << " " << c.count;
}

namespace {

// A valid group with a single copy-to entry; the tests vary its number and target. An entry's
// braces give the start element before the group name, so `target` stands before "E".
RegisterCopyGroup Candidate(int number, const QByteArray& target)
{
    RegisterCopyGroup g;
    g.groupNumber = number;
    g.station = 3;
    g.port = 1;
    g.count = 4;
    g.group = "D";
    g.startElement = "D1";
    g.items = {{7, 0, target, "E"}};
    return g;
}

} // namespace

TEST(RegisterCopy, AddCreatesTheGroupThenAppendsUpToFive)
{
    std::vector<RegisterCopyGroup> groups;
    ASSERT_EQ(AddItem(groups, Candidate(0, "E5")), 0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].station, 3) << "the source settings of the first add";
    EXPECT_EQ(groups[0].count, 4);
    EXPECT_EQ(groups[0].startElement, QByteArray("D1"));

    // Later adds take only the entry: the group keeps its source.
    RegisterCopyGroup other = Candidate(0, "E6");
    // A station other than the first add's 3, so that an add which overwrote the source would show
    // below.
    other.station = 9;
    // Starts at 1 because the first add already made an entry: four more bring the group to five.
    for (int i = 1; i < kMaxItems; ++i)
        ASSERT_EQ(AddItem(groups, other), 0);
    EXPECT_EQ(groups[0].station, 3);
    ASSERT_EQ(groups[0].items.size(), 5u);
    EXPECT_EQ(groups[0].items[4].startElement, QByteArray("E6"));

    EXPECT_EQ(AddItem(groups, other), kMsgGroupFull);
    EXPECT_EQ(groups[0].items.size(), 5u);

    ASSERT_EQ(AddItem(groups, Candidate(2, "E5")), 0) << "another number starts its own group";
    EXPECT_EQ(groups.size(), 2u);
    // Groups are found by number, not by index: number 2 stands at index 1, and number 1 finds
    // none though index 1 exists.
    EXPECT_EQ(CurrentGroup(groups, 2), &groups[1]);
    EXPECT_EQ(CurrentGroup(groups, 1), nullptr);
    EXPECT_EQ(CurrentGroup(groups, -1), nullptr);
}

TEST(RegisterCopy, EmptyNamesAreRefused)
{
    const std::function<void(RegisterCopyGroup&)> cases[] = {
        [](RegisterCopyGroup& g) { g.items[0].startElement.clear(); },
        [](RegisterCopyGroup& g) { g.items[0].group.clear(); },
        [](RegisterCopyGroup& g) { g.group.clear(); },
        [](RegisterCopyGroup& g) { g.startElement.clear(); },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<RegisterCopyGroup> groups;
        RegisterCopyGroup candidate = Candidate(0, "E5");
        cases[i](candidate);
        EXPECT_EQ(AddItem(groups, candidate), kMsgEmptyName) << "case " << i;
        // The refusal comes before a group is created, so a failed first add leaves no empty group
        // behind.
        EXPECT_TRUE(groups.empty());
    }
}

TEST(RegisterCopy, DeleteAndListRows)
{
    RegisterCopyGroup g = Candidate(0, "E5");
    g.items = {{1, 0, "E5", "E"}, {2, 1, "D2", "D"}, {3, 0, "E6", "E"}};
    const auto rows = ListRows(&g);
    ASSERT_EQ(rows.size(), 3u);
    // The row turns the entry's order round, group "D" before element "D2"; the 4 is the count of
    // the whole group, and port 1 reads COM1.
    EXPECT_EQ(rows[1], (std::vector<QByteArray>{"2", "2", "D", "D2", "4", "COM1"}));
    EXPECT_EQ(rows[2][kPortColumn], QByteArray("RS485"));
    EXPECT_TRUE(ListRows(nullptr).empty());

    EXPECT_TRUE(DeleteItem(g, 1)) << "a middle row names the entry that followed";
    EXPECT_EQ(g.items[1].startElement, QByteArray("E6"));
    // False here does not mean that nothing was deleted: the entry goes, but no entry takes its
    // index. Index 5 also gives false and removes nothing, so one of the three entries is left.
    EXPECT_FALSE(DeleteItem(g, 1)) << "the last row names none";
    EXPECT_FALSE(DeleteItem(g, 5));
    EXPECT_EQ(g.items.size(), 1u);
    EXPECT_EQ(PortOfText("RS485"), 0);
    EXPECT_EQ(PortOfText("COM1"), 1);
}
