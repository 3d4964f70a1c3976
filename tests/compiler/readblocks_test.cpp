/*
 * Runs screen 0 of a test project through two steps: CollectScreenAddresses turns its elements
 * into members, each with a slot for its value, and BuildReadBlocks joins members that lie close
 * together into shared reads. The order in which a case adds its elements matters, because it
 * decides the slots and the element index in errors. Blocks chains both steps and Spans cuts the
 * result down to values that can be compared. Later cases call the collecting step alone to check
 * its limits and its error reports.
 */
#include "common/messagerecorder.h"
#include "compilertestutil.h"
#include "download/readblocks.h"

#include <gtest/gtest.h>

namespace {
// Collects and merges screen 0 with the stub plug-in.
std::vector<ReadBlock> Blocks(TestProject& p, ScreenMembers* collected = nullptr)
{
    ScreenMembers m;
    CompileError error;
    // An EXPECT is used because the ASSERT macros need a function that returns void. After a
    // failed collection the code still goes on and builds blocks from whatever m holds.
    EXPECT_TRUE(CollectScreenAddresses(p.doc, 0, m, error)) << error.text.toStdString();
    if (collected)
        *collected = m;
    return BuildReadBlocks(p.doc, StubPlugin::Make(), m);
}

struct Span {
    int kind, start, count;
    std::vector<int> offsets;
    bool operator==(const Span& o) const
    {
        return kind == o.kind && start == o.start && count == o.count && offsets == o.offsets;
    }
};
std::vector<Span> Spans(const std::vector<ReadBlock>& blocks)
{
    std::vector<Span> s;
    for (const ReadBlock& b : blocks) {
        Span span {b.kind, b.start, b.count, {}};
        // memberCount repeats the vector's size, so each conversion also checks that the two
        // agree.
        EXPECT_EQ(b.memberCount, int(b.members.size()));
        for (const ReadBlockMember& m : b.members)
            span.offsets.push_back(m.replyOffset);
        s.push_back(span);
    }
    return s;
}
// GoogleTest finds this function by argument-dependent lookup when a comparison fails. The offsets
// are left out, so two spans that differ only there print alike.
void PrintTo(const Span& s, std::ostream* os)
{
    *os << "{kind " << s.kind << " start " << s.start << " count " << s.count << "}";
}
} // namespace

TEST(ReadBlocks, MergeLimitFollowsBufferAndLibrary)
{
    struct Case { QByteArray dll; int buffer; int limit; };
    // With the first library name, letter case included, the rows fit (buffer - 8) / 2, rounded
    // down and capped at kMaxMergedRegisters: 30 gives 11, 10 gives 1, 9 gives 0 and 256 gives
    // 124. The other two names give 0, which means no merging.
    const Case cases[] = {
        {"ModBus Slave.dll", 30, 11},
        {"ModBus Slave.dll", 10, 1},
        {"ModBus Slave.dll", 9, 0},
        {"modbus slave.dll", 30, 0},
        {"Other.dll", 30, 0},
        {"ModBus Slave.dll", 1000, kMaxMergedRegisters}, // the reply must fit the panel's 256 bytes
        {"ModBus Slave.dll", 258, kMaxMergedRegisters},
        {"ModBus Slave.dll", 256, 124},
    };
    for (const Case& c : cases) {
        TestProject p;
        p.doc.m_strDllName = c.dll;
        p.doc.m_nCommBufferLength = c.buffer;
        EXPECT_EQ(MergeLimit(p.doc), c.limit) << c.dll.constData() << " " << c.buffer;
    }
}

TEST(ReadBlocks, MergesNeighboursWithinTheLimit)
{
    struct Case {
        const char* name;
        QByteArray dll;
        std::vector<std::pair<QByteArray, int>> words; // element, register count (group by prefix)
        std::vector<QByteArray> coils;
        std::vector<Span> expected;
    };
    // Coil spans start and end on multiples of 16, and their offsets already include 3 bytes ahead
    // of the data: coil 20 in the block from 0 is at 3 + 20 / 8 = 5. Word offsets start at 0 with
    // two bytes per register, so register 13 in a block from 10 is at 6, and its two words make
    // the count 13 + 2 - 10 = 5. L10 and L11 are neighbouring pairs, which puts L11 at 4. A
    // distance of 8 still merges (R0 and R8), 9 does not.
    const Case cases[] = {
        {"coils 5 7 20 and 100", "ModBus Slave.dll", {}, {"C5", "C7", "C20", "C100"},
         {{0, 0, 32, {3, 3, 5}}, {0, 96, 16, {3}}}},
        {"lower-case library merges nothing", "modbus slave.dll", {}, {"C5", "C7"},
         {{0, 0, 16, {3}}, {0, 0, 16, {3}}}},
        {"registers 10 11 13(two words)", "ModBus Slave.dll", {{"R10", 1}, {"R11", 1}, {"R13", 2}}, {},
         {{2, 10, 5, {0, 2, 6}}}},
        {"32-bit step 1 pairs", "ModBus Slave.dll", {{"L10", 2}, {"L11", 2}}, {}, {{2, 10, 4, {0, 4}}}},
        {"a gap of 9 splits", "ModBus Slave.dll", {{"R10", 1}, {"R19", 1}}, {}, {{2, 10, 1, {0}}, {2, 19, 1, {0}}}},
        {"count must stay below L", "ModBus Slave.dll", {{"R0", 1}, {"R8", 1}, {"R11", 1}}, {},
         {{2, 0, 9, {0, 16}}, {2, 11, 1, {0}}}},
        {"other groups do not merge", "ModBus Slave.dll", {{"R1", 1}, {"L2", 2}}, {}, {{2, 1, 1, {0}}, {2, 2, 2, {0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProject p;
        p.doc.m_strDllName = c.dll;
        const int s = p.AddScreen(1);
        for (const QByteArray& coil : c.coils)
            p.Lamp(s, "C", coil);
        for (const auto& [element, count] : c.words)
            p.Register(s, element.left(1), element, element[0] == 'R' ? 16 : 32, count);
        EXPECT_EQ(Spans(Blocks(p)), c.expected);
    }
}

TEST(ReadBlocks, RegisterBitsMergeByWord)
{
    TestProject p;
    const int s = p.AddScreen(1);
    p.Lamp(s, "B", "B3.5");
    p.Lamp(s, "B", "B3.1");
    p.Lamp(s, "B", "B5.0");
    ScreenMembers m;
    const std::vector<ReadBlock> blocks = Blocks(p, &m);
    ASSERT_EQ(blocks.size(), 1u);
    // Words 3 to 5 are read in one go although no lamp uses word 4. Both bits of word 3 share
    // offset 0, and word 5 is at (5 - 3) * 2 = 4.
    EXPECT_EQ((Span {1, 3, 3, {0, 0, 4}}), Spans(blocks)[0]);
    // Sorted by address, then bit; each keeps its own slot.
    EXPECT_EQ(blocks[0].members[0].bit, 1);
    EXPECT_EQ(blocks[0].members[0].slotCode, 17);
    // B3.1 was added second, so it keeps slot index 1 even though sorting puts it first in the
    // block.
    EXPECT_EQ(blocks[0].members[0].slotPosition, 1 * 16 + 1);
}

TEST(ReadBlocks, SlotsFollowTheElementList)
{
    TestProject p;
    const int s = p.AddScreen(1);
    p.Register(s, "R", "R4");
    p.Lamp(s, "C", "C3");
    p.Lamp(s, "C", "C3"); // the same coil twice: one block, two slots
    p.Lamp(s, "ZR-M", "M0"); // the panel's own bit: no member
    p.Register(s, "R", "R9").SetStation(0); // station 0: no member
    p.Chart(s, true, "L", "L1").m_nTrendRegisterCount = 2;
    const std::vector<ReadBlock> blocks = Blocks(p);
    ASSERT_EQ(blocks.size(), 3u);
    const std::vector<ReadBlockMember>& coils = blocks[0].members;
    ASSERT_EQ(coils.size(), 2u);
    EXPECT_EQ(coils[0].slotCode, 1);
    EXPECT_EQ(coils[0].slotPosition, 0 * 16 + 3); // bit 3 of its reply byte
    EXPECT_EQ(coils[1].slotPosition, 1 * 16 + 3);
    // Word blocks in address order: the trend's two words (L1) first, then R4.
    const ReadBlockMember& trend = blocks[1].members.at(0);
    const ReadBlockMember& reg = blocks[2].members.at(0);
    EXPECT_EQ(reg.elementIndex, 0);
    // Word positions count from 1 and follow the bit slots, which are packed sixteen to a word.
    // The two coil lamps need one such word, so R4 gets 1 + 1 = 2 and the trend, added later, gets
    // 3.
    EXPECT_EQ(reg.slotPosition, 2); // after the one bit-slot word
    EXPECT_EQ(reg.slotCode, 0x20);
    EXPECT_EQ(trend.slotPosition, 3);
    EXPECT_EQ(trend.slotCode, 0x30);
}

TEST(ReadBlocks, SlotLimits)
{
    struct Case { int bits; int twoWordValues; bool ok; };
    // Two limits meet here. Bit slots may fill 15 words: 240 bits do, 241 would need a 16th. Bit
    // words and value words together must stay below 100: 16 bits and 49 pairs make 1 + 98 = 99,
    // while 17 bits make 2 + 98 = 100 and fail.
    const Case cases[] = {{240, 0, true}, {241, 0, false}, {0, 49, true}, {0, 50, false}, {16, 49, true}, {17, 49, false}};
    for (const Case& c : cases) {
        TestProject p;
        const int s = p.AddScreen(1);
        for (int i = 0; i < c.bits; ++i)
            p.Lamp(s, "C", "C" + QByteArray::number(i % 256));
        for (int i = 0; i < c.twoWordValues; ++i)
            p.Register(s, "L", "L" + QByteArray::number(i % 64), 32);
        ScreenMembers m;
        CompileError error;
        EXPECT_EQ(CollectScreenAddresses(p.doc, 0, m, error), c.ok) << c.bits << " " << c.twoWordValues;
        if (!c.ok) {
            EXPECT_EQ(error.messageId, 61296);
            EXPECT_EQ(error.text, QStringLiteral("元件数量太多!"));
        }
    }
}

TEST(ReadBlocks, MissingAddressNamesTheScreenAndShowsTheElement)
{
    struct Case { int type; int id; const char* suffix; };
    const Case cases[] = {{kIndicatorLamp, 61269, "上的灯地址有错!"}, {kRegister, 61270, "上的寄存器地址有错!"},
                          {kText, 61271, "上的动态文本地址有错!"}, {kChart, 61272, "上的折线图或柱状图地址有错!"}};
    for (const Case& c : cases) {
        TestProject p;
        const int s = p.AddScreen(1, "Main");
        p.Lamp(s, "C", "C1");
        p.Register(s, "R", "R1");
        switch (c.type) {
        case kIndicatorLamp: p.Lamp(s, "C", "nope"); break;
        case kRegister: p.Register(s, "R", "nope"); break;
        // Here the group is the unknown part and the element name is valid; the other three cases
        // have it the other way round.
        case kText: p.DynamicText(s, "nope", "R1", 16); break;
        default: p.Chart(s, false, "R", "nope"); break;
        }
        // This second bad lamp must not be reported. Elements are checked in list order and the
        // first failure ends the collection, so the id and index expected below belong to the
        // element added just before.
        p.Lamp(s, "C", "nope2");
        ScreenMembers m;
        CompileError error;
        EXPECT_FALSE(CollectScreenAddresses(p.doc, 0, m, error));
        EXPECT_EQ(error.messageId, c.id);
        EXPECT_EQ(error.text, QStringLiteral("Main") + QString::fromUtf8(c.suffix));
        EXPECT_EQ(error.screenIndex, 0);
        EXPECT_EQ(error.elementIndex, 2);
        EXPECT_EQ(error.elementType, c.type);
    }
    // A project without screens has no screen 0, so collecting fails with an error that points at
    // no element.
    TestProject empty;
    ScreenMembers m;
    CompileError error;
    EXPECT_FALSE(CollectScreenAddresses(empty.doc, 0, m, error));
    EXPECT_FALSE(error.ShowsElement());
}

TEST(ReadBlocks, ABitOutsideItsWordIsAWrongAddress)
{
    // A device file may give a word.bit element any bit; a bit element on it
    // has a wrong address. A coil lamp comes first, so the bit is not at slot 0.
    for (int bit : {16, -1, 0x7FFFFFF0}) {
        for (int type : {kIndicatorLamp, kText}) {
            TestProject p;
            const int s = p.AddScreen(1, "Main");
            // With sixteen bits to a word, B2.3 is entry 2 * 16 + 3 = 35 of its group.
            p.doc.m_addressTable[1].elements[35].bit = bit; // B2.3
            // In the second slot the largest bit would give 1 * 16 + 0x7FFFFFF0 = 0x80000000, one
            // more than an int can hold, so the bit has to be checked before a slot position is
            // made from it.
            p.Lamp(s, "C", "C1");
            if (type == kIndicatorLamp)
                p.Lamp(s, "B", "B2.3");
            else
                p.DynamicText(s, "B", "B2.3", 0);
            ScreenMembers m;
            CompileError error;
            EXPECT_FALSE(CollectScreenAddresses(p.doc, 0, m, error)) << bit;
            EXPECT_EQ(error.messageId, type == kIndicatorLamp ? 61269 : 61271) << bit;
            EXPECT_EQ(error.elementIndex, 1) << bit;
        }
    }
}
