/*
 * Compiles single screens to bytes and compares them with hex written out by hand. CompileOne
 * resets the stub plug-in, builds a context and runs CompileScreen; the resulting stream is an
 * 8-byte header, then the read entries, then one record per element in list order. Several cases
 * change the same project and compile it again to reach the next error, checking the message id
 * and the index of the element it points at. The alarm cases at the end use CompileAlarmScreen,
 * which adds its screen to an existing buffer and reports where each read entry starts.
 */
#include "compilertestutil.h"
#include "download/screenstream.h"

#include <gtest/gtest.h>

namespace {
// Compiles screen `screen` of `p` with the stub plug-in.
struct Compiled {
    bool ok = false;
    QByteArray bytes;
    CompileError error;
    GlyphTable glyphs;
};
Compiled CompileOne(TestProject& p, int screen = 0, bool tableMode = true)
{
    // Each call starts from a reset stub and an empty GlyphTable, so compiling a project again
    // gives glyph codes from the first one on.
    StubPlugin::Reset();
    Compiled out;
    const ProtocolPlugin plugin = StubPlugin::Make();
    // Numeric mode gets no plug-in at all. The plug-in is passed by address, so it is declared
    // before the context and outlives it.
    CompileContext c(p.doc, tableMode ? &plugin : nullptr, out.glyphs, tableMode);
    out.ok = CompileScreen(c, screen, out.bytes, out.error);
    return out;
}
// The records after the header and read entries of a screen without reads.
QByteArray Records(const Compiled& c) { return c.bytes.mid(8); }
} // namespace

TEST(ScreenStream, EmptyScreenIsItsHeader)
{
    TestProject p;
    p.AddScreen(7);
    p.AddScreen(3);
    p.Screen(0).upScreen = 3;
    p.Screen(0).port = 1;
    const Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok);
    // Screen indexes follow the screen numbers, not the order of adding: 3 was added last but has
    // index 0, and 7 has index 1. Indexes are two bytes, low byte first. Byte 6 is the port and
    // byte 7 the number of read entries.
    EXPECT_EQ(c.bytes, Hex("00 00 0000 0100 01 00")); // up: index of 3; down: own index 1
    // Numeric mode writes 0 for the port although the screen has port 1.
    EXPECT_EQ(CompileOne(p, 0, false).bytes, Hex("00 00 0000 0100 00 00"));
}

TEST(ScreenStream, MissingTargetScreensNameTheScreen)
{
    TestProject p;
    p.AddScreen(3);
    p.Screen(0).upScreen = 4;
    Compiled c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61253);
    // The screen was added without a title, so the message falls back to its number.
    EXPECT_EQ(c.error.text, QStringLiteral("画面3上的上键至画面号不存在!"));
    EXPECT_FALSE(c.error.ShowsElement());
    p.Screen(0).upScreen = 3;
    p.Screen(0).downScreen = 9;
    c = CompileOne(p);
    EXPECT_EQ(c.error.text, QStringLiteral("画面3上的下键至画面号不存在!"));
}

TEST(ScreenStream, ReadEntriesCarryRequestAndMemberTable)
{
    TestProject p;
    const int s = p.AddScreen(1);
    p.Lamp(s, "C", "C20");
    p.Register(s, "R", "R10");
    p.Register(s, "R", "R11");
    const Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok) << c.error.text.toStdString();
    // The coil and the two neighbouring registers give two entries, since coils and words are read
    // by different requests.
    EXPECT_EQ(uchar(c.bytes[7]), 2);
    // Coil block from 16: [5][B1 01 00 10 10][format][1 member][offset 3 + 4/8, slot 1, bit 4, group 0]
    EXPECT_EQ(c.bytes.mid(8, 12), Hex("05 B1 01 00 10 10 11 01 03 01 04 00"));
    // Word block {10, 2}: offsets 0 and 2 plus the data offset 3; slots 2 and 3.
    EXPECT_EQ(c.bytes.mid(20, 16), Hex("05 B3 01 00 0A 02 11 02 03 20 02 02 05 20 03 02"));
    // Compiling also leaves the merged blocks and their members in the document: one member for
    // the coil and two for the registers.
    EXPECT_EQ(p.doc.m_readBlocks.size(), 2u);
    EXPECT_EQ(p.doc.m_readBlockMembers.size(), 3u);
}

TEST(ScreenStream, FailedReadRequestStopsWithItsMessage)
{
    for (const auto& [fn, id] : {std::pair<const char*, int>{"ReadBit", 61255}, {"ReadRegister", 61256}}) {
        TestProject p;
        const int s = p.AddScreen(1);
        p.Register(s, "R", "R1");
        p.Lamp(s, "C", "C1");
        // CompileOne resets the stub itself, so this case repeats its steps by hand and names the
        // failing function only after the reset.
        StubPlugin::Reset();
        GlyphTable g;
        const ProtocolPlugin plugin = StubPlugin::Make();
        CompileContext c(p.doc, &plugin, g, true);
        StubPlugin::Failing() = fn;
        QByteArray out;
        CompileError e;
        EXPECT_FALSE(CompileScreen(c, 0, out, e));
        EXPECT_EQ(e.messageId, id);
        // The lamp was added after the register, so a failed coil read reports index 1 and a
        // failed register read index 0. The index is the place in the element list, not that of
        // the block.
        EXPECT_EQ(e.elementIndex, id == 61255 ? 1 : 0);
    }
}

TEST(ScreenStream, LampAndSlotFailures)
{
    TestProject p;
    const int s = p.AddScreen(1);
    auto& lamp = p.Lamp(s, "B", "B2.7");
    lamp.SetShape(1);
    lamp.SetLogic(0);
    lamp.SetDoubleSize(1);
    Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok);
    // The closing 07 is bit 7 of the first bit slot: 0 * 16 + 7.
    EXPECT_EQ(c.bytes.right(6), Hex("06 00 00 01 00 07"));
    // The panel's own bit group gets no slot, so its record cannot be written.
    p.Lamp(s, "ZR-M", "M1");
    c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61294);
    EXPECT_EQ(c.error.elementIndex, 1);
    // Numeric mode looks for a lamp's slot as well.
    TestProject q;
    q.Lamp(q.AddScreen(1), "C", "C1");
    EXPECT_EQ(CompileOne(q, 0, false).error.messageId, 61294);
}

TEST(ScreenStream, RegisterRecords)
{
    TestProject p;
    const int s = p.AddScreen(1);
    auto& first = p.Register(s, "R", "R1");
    first.SetPos(10, 20);
    first.SetSigned(true);
    first.m_nRawUpper = first.m_nEngUpper = 0x7FFF;
    first.m_nRawLower = first.m_nEngLower = -0x8000;
    first.m_nDigits = 5;
    first.m_nDecimals = 1;
    auto& second = p.Register(s, "L", "L2", 32);
    second.SetSettable(true);
    second.SetScaling(true);
    second.SetHex(true);
    second.m_nRawUpper = 0x12345678;
    second.m_nRawLower = 1;
    second.m_nEngUpper = 0x100;
    second.m_nEngLower = 2;
    Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok) << c.error.messageId;
    EXPECT_EQ(uchar(c.bytes[1]), 2); // two registers, one settable
    // The end of the stream, by length: the first register's record, the second's fixed part, its
    // four 32-bit limits and its write request.
    const QByteArray tail = c.bytes.right(15 + 11 + 16 + 12);
    // The position (10, 20) shows up as 0A 14, and the upper limit 0x7FFF is stored low byte first
    // in the two bytes a 16-bit value needs.
    EXPECT_EQ(tail.left(15), Hex("09 0A 14 00 00 02 00 01 0C 15 00 FF7F 0000"));
    EXPECT_EQ(tail.mid(15, 11), Hex("09 00 00 00 00 03 01 02 50 05 01"));
    // A scaled 32-bit register carries four limits, low byte first, in the order raw upper, raw
    // lower, engineering upper, engineering lower.
    EXPECT_EQ(tail.mid(26, 16), Hex("78563412 01000000 00010000 02000000"));
    // The write request the panel sends when the value is set: [length][request][format][data offset].
    EXPECT_EQ(tail.mid(42), Hex("09 B6 01 00 02 02 00 00 00 00 11 04"));

    // Header byte 1 after the first register alone: one register, none settable.
    TestProject q;
    q.Register(q.AddScreen(1), "R", "R1");
    // The low seven bits hold the register count and the top bit is set when no register is
    // settable: 0x80 + 1 = 0x81. With one settable register among two, the byte above is plain 2.
    EXPECT_EQ(uchar(CompileOne(q).bytes[1]), 0x81);
}

TEST(ScreenStream, LimitChecks)
{
    // Both limits are first cut to the data width and then compared, signed or unsigned. The hex
    // flag wins over the signed flag: in the last row -1 becomes 0xFFFFFFFF, and 3 lies below it.
    struct Case { bool hex, isSigned; int width, upper, lower; bool ok; };
    const Case cases[] = {
        {true, false, 16, 0xFFFF, 0, true},
        {false, true, 16, 0x7FFF, 0xFFFF, true},  // -1 below 32767 in 16 bits
        {false, true, 16, 0xFFFF, 0x0001, false}, // -1 below 1
        {false, true, 32, 0xFFFF, -5, true},
        {false, false, 32, -1, 5, true},          // unsigned 0xFFFFFFFF
        {true, true, 32, 3, -1, false},           // HEX compares unsigned
    };
    for (const Case& k : cases) {
        TestProject p;
        auto& r = p.Register(p.AddScreen(1), "L", "L1", k.width);
        if (k.width == 16) {
            r.m_strGroup = "R";
            r.m_strElement = "R1";
        }
        r.SetHex(k.hex);
        r.SetSigned(k.isSigned);
        // Raw and engineering limits get the same pair, so a bad row is wrong in both.
        r.m_nRawUpper = r.m_nEngUpper = k.upper;
        r.m_nRawLower = r.m_nEngLower = k.lower;
        const Compiled c = CompileOne(p);
        EXPECT_EQ(c.ok, k.ok) << k.upper << " " << k.lower;
        if (!k.ok) {
            EXPECT_EQ(c.error.messageId, 61370);
        }

        // A chart's full and zero scale follow the same comparison as the register limits but
        // report their own message id.
        TestProject q;
        auto& chart = q.Chart(q.AddScreen(1), false, k.width == 16 ? "R" : "L", "L1");
        if (k.width == 16)
            chart.m_strElement = "R1";
        chart.m_nDataWidth = k.width;
        chart.SetHex(k.hex);
        chart.SetSigned(k.isSigned);
        chart.m_nFullScale = k.upper;
        chart.m_nZeroScale = k.lower;
        const Compiled d = CompileOne(q);
        EXPECT_EQ(d.ok, k.ok);
        if (!k.ok) {
            EXPECT_EQ(d.error.messageId, 61369);
        }
    }
}

TEST(ScreenStream, ChartRecords)
{
    TestProject p;
    const int s = p.AddScreen(1);
    auto& a = p.Chart(s, true, "R", "R1");
    a.m_nDataPoints = 20;
    auto& b = p.Chart(s, true, "R", "R5");
    b.SetPos(1, 2);
    b.SetSize(50, 30);
    b.m_nDataPoints = 10;
    b.m_nSampleInterval = 300;
    auto& bar = p.Chart(s, false, "M", "M0");
    bar.m_nBarRegisterCount = 2;
    bar.m_nDataWidth = 32;
    bar.SetBarDirection(CChartElement::kRight);
    Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok) << c.error.text.toStdString();
    const QByteArray bars = c.bytes.right(16);
    // The bar chart was added last, so its 16 bytes end the stream and the second trend's 18 bytes
    // stand right before them.
    const QByteArray trend2 = c.bytes.right(16 + 18);
    // The second byte of the position is the bottom row, not the top: 2 + 30 - 1 = 31 = 0x1F. The
    // interval 300 is 2C01, and 1400 is 20, the number of points taken by the trend before it, so
    // trends share one pool of points.
    EXPECT_EQ(trend2.left(18), Hex("0B 01 1F 00 32 1E 02 04 0A 2C01 01 1400 FFFF 0000"));
    EXPECT_EQ(bars.left(6), Hex("0A 00 00 01 03 17"));
    // Scales take four bytes each here because the bar's data width is 32.
    EXPECT_EQ(bars.mid(8), Hex("FFFF0000 00000000"));

    // More trend points on a screen than the panel keeps.
    b.m_nDataPoints = kMaxTrendPoints - 20 + 1;
    // The two trends now need one point more than kMaxTrendPoints. The error points at the second
    // one, where the running total passes the limit.
    c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61387);
    EXPECT_EQ(c.error.text, QStringLiteral("同一画面曲线图点数和不能超过384!"));
    EXPECT_EQ(c.error.elementIndex, 1);
}

TEST(ScreenStream, DynamicTextRecords)
{
    TestProject p;
    const int s = p.AddScreen(1);
    auto& word = p.DynamicText(s, "R", "R3", 16);
    word.AddEntry("one", "1");
    word.AddEntry("none", "");
    word.AddEntry("two" + Hanzi(0), "2");
    auto& bit = p.DynamicText(s, "C", "C2", 0);
    bit.SetInverse(true);
    bit.AddEntry("skip", "");
    bit.AddEntry("on", "1");
    Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok) << c.error.text.toStdString();
    // Entries with an empty value are left out, so the word text counts two entries. Each has its
    // value in two bytes, a length in bytes and the text: "two" plus a two-byte glyph code is 5.
    // The bit text has no entry for its other state, which becomes a zero length.
    const QByteArray expected = Hex("08 00 00 02 00 02 0100 03") + "one" + Hex("0200 05") + "two" + Hex("8000")
        + Hex("08 00 00 01 06 00 02") + "on" + Hex("00");
    EXPECT_EQ(c.bytes.right(expected.size()), expected);
    EXPECT_EQ(c.glyphs.Count(), 1);

    // The third entry now has the value 1, the same as the first, and duplicate values in one text
    // are refused.
    word.SetEntry(2, "dup", "1");
    c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61379);
    EXPECT_EQ(c.error.elementIndex, 0);
}

TEST(ScreenStream, StaticTextAndPictureRecords)
{
    TestProject p;
    const int s = p.AddScreen(1);
    p.StaticText(s, "a" + Hanzi(3)).SetDoubleSize(1);
    auto picture = std::make_shared<CPictureElement>();
    picture->m_bmHeader.bmBitsPixel = 8;
    picture->m_pixels.assign(size_t(CPictureElement::kPixelBytes), 0xFF);
    picture->SetSize(3, 10);
    // Pixels are stored row by row with the picture's width as the row length, so (1, 9) is at 9 *
    // 3 + 1 = 28.
    picture->m_pixels[size_t(9 * 3 + 1)] = 0; // pixel (1, 9) dark
    picture->m_pixels[0] = 0;                 // pixel (0, 0) dark
    // The project holds the same object through the shared pointer, so later changes made through
    // picture reach the next compile.
    p.Add(s, kPicture, picture);
    Compiled c = CompileOne(p);
    ASSERT_TRUE(c.ok);
    // The pixels go out in bands of eight rows, one byte per column with the top row in bit 0 and
    // a dark pixel as 1. Ten rows need two bands of three bytes, hence the size 0600. Pixel (0, 0)
    // gives 01 in the first band; pixel (1, 9) is bit 9 - 8 = 1 of the second band's middle byte,
    // 02.
    EXPECT_EQ(Records(c), Hex("01 00 00 01 02 61 8000") + Hex("02 00 00 03 0A 01 0600 01 00 00 00 02 00"));
    // A depth the panel has no layout for stops instead of leaving a counted record out.
    picture->m_bmHeader.bmBitsPixel = 4;
    c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61262);
    EXPECT_EQ(c.error.elementIndex, 1);
    EXPECT_EQ(c.error.elementType, kPicture);
    // Pixels past those the picture holds are 0: dark.
    picture->m_bmHeader.bmBitsPixel = 8;
    picture->m_pixels.assign(3 * 8, 0xFF);
    c = CompileOne(p);
    ASSERT_TRUE(c.ok);
    // Only eight rows are held, so rows 8 and 9 count as dark in each column: bits 0 and 1 make
    // 03.
    EXPECT_EQ(Records(c).right(14), Hex("02 00 00 03 0A 01 0600 000000 030303"));
}

TEST(ScreenStream, OverflowingCountsStopNamingTheScreen)
{
    TestProject p;
    const int s = p.AddScreen(12);
    for (int i = 0; i < 256; ++i)
        p.StaticText(s, "x");
    // The count has to fit one byte, and 256 is the first value that does not.
    Compiled c = CompileOne(p);
    EXPECT_EQ(c.error.messageId, 61296);
    EXPECT_EQ(c.error.text, QStringLiteral("画面12元件数量太多!"));
    EXPECT_EQ(c.error.screenIndex, 0);

    TestProject q;
    const int t = q.AddScreen(5);
    // The register count has only seven bits, so 128 is one too many. Station 0 keeps these
    // registers out of the reads; otherwise the slot limit would be passed first.
    for (int i = 0; i < 128; ++i)
        q.Register(t, "R", "R1").SetStation(0);
    EXPECT_EQ(CompileOne(q).error.text, QStringLiteral("画面5元件数量太多!"));
}

TEST(ScreenStream, AlarmPseudoScreen)
{
    TestProject p;
    p.AddScreen(1);
    p.AddScreen(2);
    AlarmSegment coils;
    coils.group = "C";
    coils.startIndex = "21";
    // The empty entry at the end closes the segment and is not counted, which leaves five alarms.
    coils.entries = {{"C21", "a"}, {"C22", "b"}, {"C23", "c"}, {"C24", "d"}, {"C25", "e"}, {}};
    AlarmSegment bits;
    bits.group = "B";
    bits.startIndex = "35"; // B2.3
    bits.station = "2";
    bits.entries = {{"B2.3", Hanzi(0)}, {}};
    p.doc.m_alarmSegments = {coils, bits};
    RebuildAlarmRecords(p.doc);
    ASSERT_EQ(p.doc.m_alarmRecords.size(), 2u);

    StubPlugin::Reset();
    GlyphTable g;
    const ProtocolPlugin plugin = StubPlugin::Make();
    CompileContext c(p.doc, &plugin, g, true);
    QByteArray out = "xyz";
    std::vector<int> offsets;
    CompileError e;
    ASSERT_TRUE(CompileAlarmScreen(c, out, offsets, e)) << e.text.toStdString();
    // The three bytes already in the buffer stay and are counted in: 3 + 8 header bytes give 11,
    // and the first entry is 12 bytes long.
    EXPECT_EQ(offsets, (std::vector<int> {11, 11 + 12}));
    // The alarm screen takes the index after the two real screens, 2, for itself and for both of
    // its targets.
    EXPECT_EQ(out.mid(3, 8), Hex("01 00 0200 0200 00 02"));
    // Coils 21-25 read 16 coils from 16; the coil's byte 3; start index 21 % 8.
    EXPECT_EQ(out.mid(11, 12), Hex("05 B1 01 00 10 10 00 01 03 05 05 00"));
    // Bits from word 2, bit 3: (1 + 3 + 1) / 16 rounded up = 1 word.
    EXPECT_EQ(out.mid(23, 12), Hex("05 B3 02 00 02 01 11 01 03 13 01 01"));
    // The list: words by ((a % 16) + n) / 16 + 1: record 2 at word 1; start bits 21 % 16 and 3.
    EXPECT_EQ(out.mid(35), Hex("0C 02 05 00 05 01") + "a" + Hex("01") + "b" + Hex("01") + "c" + Hex("01") + "d"
                               + Hex("01") + "e" + Hex("01 01 03 02 8000"));
}

TEST(ScreenStream, AlarmBitOutsideItsWordStopsTheCompile)
{
    // A device file may give a word.bit element any bit.
    for (int bit : {16, -1, 0x7FFFFFF0}) {
        TestProject p;
        p.AddScreen(1);
        p.doc.m_addressTable[1].elements[35].bit = bit; // B2.3
        AlarmSegment bits;
        bits.group = "B";
        bits.startIndex = "35";
        bits.entries = {{"B2.3", "a"}, {}};
        p.doc.m_alarmSegments = {bits};
        RebuildAlarmRecords(p.doc);
        GlyphTable g;
        const ProtocolPlugin plugin = StubPlugin::Make();
        CompileContext c(p.doc, &plugin, g, true);
        QByteArray out;
        std::vector<int> offsets;
        CompileError e;
        EXPECT_FALSE(CompileAlarmScreen(c, out, offsets, e)) << bit;
        // Unlike a bad bit on a screen element, this is reported as a format error in the address
        // table.
        EXPECT_EQ(e.messageId, 61230) << bit;
        EXPECT_EQ(e.text, QStringLiteral("地址表的地址格式有错!")) << bit;
    }
}
