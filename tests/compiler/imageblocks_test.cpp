/*
 * Checks how compiled data becomes numbered 1024-byte blocks and what the screen table and header
 * blocks hold. Data starts in block 2 with a two-byte glyph count, 32 bytes for each glyph and
 * then the screen stream; block 1 is the screen table and block 0 the header. Addresses in them
 * count from 0x0800C000 for block 0, so block 2 is at 0x0800C800. Stub settings go in between
 * StubPlugin::Reset and the compile.
 */
#include "compilertestutil.h"
#include "download/imageblocks.h"
#include "download/panelimagecompiler.h"

#include <gtest/gtest.h>

namespace {
// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
int Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
std::vector<int> Numbers(const std::vector<PanelBlock>& blocks)
{
    std::vector<int> n;
    for (const PanelBlock& b : blocks)
        n.push_back(b.number);
    return n;
}
} // namespace

TEST(ImageBlocks, DataBlocksThenScreenTableThenHeader)
{
    // 3 glyphs and a 1000-byte stream: D = 1098, two data blocks.
    QByteArray data = Hex("0003") + QByteArray(96, '\x11') + QByteArray(1000, '\x22');
    std::vector<PanelBlock> blocks;
    CompileError e;
    ASSERT_TRUE(LayoutImage(data, PanelBlock {}, PanelBlock {}, blocks, e));
    // Blocks come out data first and header last, which is why later tests take the header with
    // back().
    EXPECT_EQ(Numbers(blocks), (std::vector<int> {2, 3, 1, 0}));
    EXPECT_EQ(blocks[0].data[0], 0x00);
    EXPECT_EQ(blocks[0].data[1], 0x03);
    EXPECT_EQ(blocks[0].data[1023], 0x22);
    // 1098 - 1024 = 74 bytes spill into block 3 and the rest of it is zero.
    EXPECT_EQ(blocks[1].data[73], 0x22); // 74 data bytes in block 3
    EXPECT_EQ(blocks[1].data[74], 0x00);
    EXPECT_EQ(blocks[1].data[1023], 0x00);
}

TEST(ImageBlocks, SizeLimit)
{
    // Framing adds 5 bytes per block: 1098 bytes fill two blocks, 1098 + 10 = 1108; 36700 need 36
    // blocks, 36700 + 180 = 36880, over the limit of 0x9000 = 36864.
    EXPECT_EQ(FramedSize(1098), 1108);
    EXPECT_EQ(FramedSize(35000), 35175);
    EXPECT_EQ(FramedSize(36700), 36880);
    // The largest data that fits: 36 blocks, 36684 + 180 = 0x9000.
    for (const auto& [size, ok] : {std::pair<int, bool>{36684, true}, {36685, false}, {35000, true}, {36700, false}}) {
        std::vector<PanelBlock> blocks;
        CompileError e;
        EXPECT_EQ(LayoutImage(QByteArray(size, 'x'), {}, {}, blocks, e), ok) << size;
        if (!ok) {
            EXPECT_EQ(e.messageId, 61262);
        } else {
            // The table and the header add two blocks, which the size limit does not count.
            EXPECT_EQ(int(blocks.size()), DataBlockCount(size) + 2);
        }
    }
}

TEST(ImageBlocks, ScreenTableIsInNumberOrder)
{
    TestProject p;
    for (int n : {5, 2, 9})
        p.AddScreen(n);
    // The index is the rank by number, not the place in the document: sorted, 5, 2, 9 become 2, 5,
    // 9.
    EXPECT_EQ(ScreenIndexOf(p.doc, 5), 1);
    EXPECT_EQ(ScreenIndexOf(p.doc, 2), 0);
    EXPECT_EQ(ScreenIndexOf(p.doc, 9), 2);
    EXPECT_TRUE(ScreenExists(p.doc, 9));
    EXPECT_FALSE(ScreenExists(p.doc, 3));
    // The sort must be stable: both entries numbered 2 keep their order, 8 before 99. 0xFFFF goes
    // last.
    EXPECT_EQ(SortByNumber({{5, 0}, {2, 8}, {0xFFFF, 30}, {9, 16}, {2, 99}}),
              (std::vector<ScreenOffset> {{2, 8}, {2, 99}, {5, 0}, {9, 16}, {0xFFFF, 30}}));

    p.Key(2, CFunctionKeyElement::kJump, "", "").m_nJumpScreen = 5;
    GlyphTable g;
    StubPlugin::Reset();
    const ProtocolPlugin plugin = StubPlugin::Make();
    PanelImageCompiler compiler(p.doc, &plugin, g);
    ASSERT_TRUE(compiler.Compile(StubRasteriser())) << compiler.Error().text.toStdString();
    const std::vector<PanelBlock>& blocks = compiler.Blocks();
    ASSERT_EQ(Numbers(blocks), (std::vector<int> {2, 1, 0}));
    // Screens 5, 2, 9 start at 0, 8 and 16 in the stream, behind 2 glyph-count bytes.
    const uint8_t* table = blocks[1].data.data();
    // The table is in number order but the stream in document order, so the first entry, screen 2,
    // points 8 bytes into the stream.
    EXPECT_EQ(Le32(table + 0), 0x0800C800u + 2 + 8);
    EXPECT_EQ(Le32(table + 4), 0x0800C800u + 2 + 0);
    EXPECT_EQ(Le32(table + 8), 0x0800C800u + 2 + 16);
    EXPECT_EQ(Le32(table + 12), 0u);
    // The jump key of screen 9 writes screen 5's index.
    EXPECT_EQ(compiler.ScreenStream().mid(16 + 8 + 8, 2), Hex("0100"));
    EXPECT_EQ(compiler.ScreenStream().right(1), Hex("00"));
}

TEST(ImageBlocks, HeaderBlock)
{
    TestProject p;
    p.AddScreen(3);
    p.AddScreen(1);
    // Screen 3 is not the first in number order, so a header with the number instead of the index
    // would show: index 1 is expected.
    p.doc.m_nHomeScreen = 3;
    p.doc.m_link485 = {115200, 1, 8, 2};
    p.doc.m_link232 = {9600, 2, 7, 1};
    p.doc.m_nSaverMode = 0;
    p.doc.m_nSaverScreen = 3;
    p.doc.m_nSaverTime = 2;
    p.doc.m_nProjectPassword = 0x1234;
    p.doc.m_bAutoSwitchScreen = 1;
    p.doc.m_bReportScreen = 1;
    p.doc.m_bClearAfterSwitch = 1;
    p.doc.m_nControlPort = 1;
    p.doc.m_strControlGroup = "R";
    p.doc.m_strControlElement = "R7";
    AlarmSegment seg;
    seg.group = "C";
    seg.startIndex = "3";
    seg.port = "1";
    for (int i = 0; i < 17; ++i)
        seg.entries.push_back({"C", "t"});
    // Two equal segments, so the second record shows the offset left by the first. The 17 entries
    // count as 16, exactly one word.
    p.doc.m_alarmSegments = {seg, seg};
    RebuildAlarmRecords(p.doc);

    GlyphTable g;
    StubPlugin::Reset();
    // Set after Reset, which zeroes it. The six bytes at 0x200 push the following request areas to
    // 0x206.
    StubPlugin::ExtraLength() = 6;
    const ProtocolPlugin plugin = StubPlugin::Make();
    PanelImageCompiler compiler(p.doc, &plugin, g);
    ASSERT_TRUE(compiler.Compile(StubRasteriser())) << compiler.Error().text.toStdString();
    const uint8_t* b = compiler.Blocks().back().data.data();
    EXPECT_EQ(compiler.Blocks().back().number, 0);
    EXPECT_EQ(Le16(b + 0), 3); // two screens and the alarm pseudo-screen
    EXPECT_EQ(Le16(b + 2), 1);
    EXPECT_EQ(b[4], 6);
    EXPECT_EQ(b[5], 4 + 8 + 16);
    EXPECT_EQ(b[6], 2);
    EXPECT_EQ(b[7], 2 + 32);
    EXPECT_EQ(b[8], 0xD0);
    // The descriptor starts at byte 8, so its byte 7, the extra length, is at 15.
    EXPECT_EQ(b[15], 6);
    EXPECT_EQ(Le32(b + 20), 0x0800C200u);
    EXPECT_EQ(b[0x200], 0xEE);
    EXPECT_EQ(b[24], 2);
    const std::vector<int>& offsets = compiler.AlarmRequestOffsets();
    ASSERT_EQ(offsets.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b[26 + 6 * i], 1);
        EXPECT_EQ(b[27 + 6 * i], i); // ceil(16 / 16) words before the second
        EXPECT_EQ(Le32(b + 28 + 6 * i), 0x0800C800u + 2 + 32 * g.Count() + offsets[size_t(i)]);
    }
    EXPECT_EQ(b[74], 7);
    EXPECT_EQ(b[76], 1);
    // Switch read area at 0x200 + 6: [request][format][1][data offset][0x20][0][group 2].
    EXPECT_EQ(Le32(b + 78), 0x0800C000u + 0x206);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b + 0x206), 12), Hex("05 B3 01 00 07 01 11 01 03 20 00 02"));
    // The areas lie end to end: 12 bytes of switch read, then 8 for the next, so the third starts
    // at 0x206 + 20.
    EXPECT_EQ(Le32(b + 82), 0x0800C000u + 0x206 + 12);
    EXPECT_EQ(Le32(b + 86), 0x0800C000u + 0x206 + 12 + 8);
    // The report register is the element after the control register.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b + 0x206 + 20), 10), Hex("07 B6 01 00 08 01 00 00 11 04"));
    EXPECT_EQ(Le16(b + 90), 300);
    EXPECT_EQ(Le16(b + 92), 1);
    EXPECT_EQ(Le16(b + 94), 0x1234);
    EXPECT_EQ(b[96], 0);
}

TEST(ImageBlocks, HeaderChecks)
{
    struct Case { const char* name; std::function<void(CZR24TextDoc&)> setup; int id; };
    const Case cases[] = {
        {"control register missing", [](CZR24TextDoc& d) { d.m_bAutoSwitchScreen = 1; d.m_strControlGroup = "R"; d.m_strControlElement = "x"; }, 61265},
        {"report after the last element", [](CZR24TextDoc& d) { d.m_bReportScreen = 1; d.m_strControlGroup = "R"; d.m_strControlElement = "R255"; }, 61265},
        {"saver screen missing", [](CZR24TextDoc& d) { d.m_nSaverMode = 0; d.m_nSaverScreen = 4; }, 61264},
        {"nine alarm records", [](CZR24TextDoc& d) {
             AlarmSegment s; s.group = "C"; s.entries = {{"C0", "a"}, {}};
             d.m_alarmSegments.assign(9, s); RebuildAlarmRecords(d); }, 61262},
        {"257 screen entries", [](CZR24TextDoc& d) {
             // Numbers 2 to 256 with screen 1 make 256 screens, and the alarm pseudo-screen is the
             // 257th entry.
             for (int n = 2; n <= 256; ++n) { ScreenRecord s; s.number = s.upScreen = s.downScreen = n; d.GetScreenList().push_back(s); }
             AlarmSegment s; s.group = "C"; s.entries = {{"C0", "a"}, {}};
             d.m_alarmSegments = {s}; RebuildAlarmRecords(d); }, 61262},
        {"read request fails", [](CZR24TextDoc& d) { d.m_bAutoSwitchScreen = 1; d.m_strControlGroup = "R"; d.m_strControlElement = "R1"; StubPlugin::Failing() = "ReadRegister"; }, 61256},
        {"write request fails", [](CZR24TextDoc& d) { d.m_bReportScreen = 1; d.m_strControlGroup = "R"; d.m_strControlElement = "R1"; StubPlugin::Failing() = "WriteRegister"; }, 61245},
    };
    for (const Case& c : cases) {
        TestProject p;
        p.AddScreen(1);
        // Before setup, as two of the cases set Failing there.
        StubPlugin::Reset();
        c.setup(p.doc);
        GlyphTable g;
        const ProtocolPlugin plugin = StubPlugin::Make();
        PanelImageCompiler compiler(p.doc, &plugin, g);
        EXPECT_FALSE(compiler.Compile(StubRasteriser())) << c.name;
        EXPECT_EQ(compiler.Error().messageId, c.id) << c.name;
    }
}

TEST(ImageBlocks, NumericModeLeavesTheDescriptorZero)
{
    TestProject p;
    p.AddScreen(1);
    p.StaticText(0, Hanzi(0) + Hanzi(1) + Hanzi(0));
    GlyphTable g;
    PanelImageCompiler compiler(p.doc, nullptr, g, false);
    ASSERT_TRUE(compiler.Compile(StubRasteriser(1)));
    EXPECT_EQ(g.Count(), 2);
    const QByteArray& data = compiler.DataStream();
    EXPECT_EQ(data.left(2), Hex("0002"));
    // The stub's one row (A1A1: columns 0, 2, 7, 8, 10, 15) lands on cell row 7.
    EXPECT_EQ(uchar(data[2 + 0]), 0x80);
    // A cell byte is one column of eight rows, row 0 in the lowest bit, so row 7 is 0x80 in set
    // columns; column 1 is blank.
    EXPECT_EQ(uchar(data[2 + 1]), 0x00);
    EXPECT_EQ(uchar(data[2 + 15]), 0x80);
    // Bytes 8 to 23 are the 12 descriptor bytes and the 4-byte address of the extra area, neither
    // of which is filled without a plug-in.
    const uint8_t* b = compiler.Blocks().back().data.data();
    for (int i = 8; i < 24; ++i)
        EXPECT_EQ(b[i], 0) << i;
    // Address-table mode without a plug-in refuses to start.
    PanelImageCompiler unloaded(p.doc, nullptr, g, true);
    EXPECT_FALSE(unloaded.CompileScreens());
    EXPECT_EQ(unloaded.Error().messageId, 61243);
}
