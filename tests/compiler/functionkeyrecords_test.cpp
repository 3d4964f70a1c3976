/*
 * Checks the bytes the function key compiler writes for a key, what it asks of the plug-in and
 * which error it gives. The usual path is to build a project, add a key and pass it to CompileKey,
 * which compiles against the recording stub and returns record, error and calls together. Byte 7
 * of a record holds the operation code, and what follows depends on it, so many checks look from
 * there on. The last test compiles a whole screen instead.
 */
#include "compilertestutil.h"
#include "download/functionkeyrecords.h"
#include "download/screenstream.h"

#include <gtest/gtest.h>

namespace {
struct KeyResult {
    bool ok = false;
    QByteArray record;
    CompileError error;
    std::vector<StubCall> calls;
};
// Compiles key `index` of screen 0 with the stub plug-in.
KeyResult CompileKey(TestProject& p, const CFunctionKeyElement& key, int index = 0, bool tableMode = true)
{
    // Drops the calls of an earlier compile and also clears Failing, so a test of a failing
    // plug-in cannot go through this helper.
    StubPlugin::Reset();
    KeyResult r;
    GlyphTable g;
    const ProtocolPlugin plugin = StubPlugin::Make();
    // Numeric mode gets a null plug-in, so no request can come from the stub there.
    CompileContext c(p.doc, tableMode ? &plugin : nullptr, g, tableMode);
    r.ok = WriteFunctionKeyRecord(c, 0, index, key, r.record, r.error);
    r.calls = StubPlugin::Calls();
    return r;
}
bool Called(const StubCall& c, const std::string& fn, int high, int low, int n)
{
    return c.fn == fn && c.high == high && c.low == low && c.countOrValue == n;
}
} // namespace

TEST(FunctionKeyRecords, OperationCodes)
{
    struct Case { int function; int action; QByteArray group; int code; };
    // Actions 0 and 1 share a code, and so do the momentary ones, 3 and 4. On a coil group the
    // codes are 0, 1 and 3, on a word.bit group 4, 5 and 6. A group the table lacks counts as not
    // a coil group, hence 4 for "missing".
    const Case cases[] = {
        {CFunctionKeyElement::kSetCoil, 0, "C", 0}, {CFunctionKeyElement::kSetCoil, 1, "C", 0},
        {CFunctionKeyElement::kSetCoil, 2, "C", 1}, {CFunctionKeyElement::kSetCoil, 3, "C", 3},
        {CFunctionKeyElement::kSetCoil, 4, "C", 3}, {CFunctionKeyElement::kSetCoil, 0, "B", 4},
        {CFunctionKeyElement::kSetCoil, 2, "B", 5}, {CFunctionKeyElement::kSetCoil, 4, "B", 6},
        {CFunctionKeyElement::kSetCoil, 0, "missing", 4}, {CFunctionKeyElement::kSetRegister, 0, "R", 0},
        {CFunctionKeyElement::kJump, 0, "", 2}, {CFunctionKeyElement::kIncrement, 0, "R", 8},
        {CFunctionKeyElement::kDecrement, 0, "R", 8},
    };
    for (const Case& c : cases) {
        TestProject p;
        GlyphTable g;
        CompileContext ctx(p.doc, nullptr, g, true);
        CFunctionKeyElement key;
        key.SetFunction(c.function);
        key.SetCoilAction(c.action);
        key.m_strGroup = c.group;
        EXPECT_EQ(FunctionKeyOperation(ctx, key), c.code) << c.function << " " << c.action << " " << c.group.constData();
        // Without the address table the same key gives 7, whatever its function.
        CompileContext numeric(p.doc, nullptr, g, false);
        EXPECT_EQ(FunctionKeyOperation(numeric, key), 7);
    }
}

TEST(FunctionKeyRecords, CoilKeys)
{
    TestProject p;
    // C291 is at 0x0123, so the two address bytes differ and a swap would show in the request.
    p.doc.m_addressTable[0].elements.push_back({"C291", 0x0123, 0});
    p.AddScreen(1);
    auto& on = p.Key(0, CFunctionKeyElement::kSetCoil, "C", "C291");
    on.SetKey(6); // ENT
    on.SetPos(30, 40);
    on.SetPasswordProtected(true);
    KeyResult r = CompileKey(p, on);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_TRUE(Called(r.calls[0], "WriteSigleBit", 0x01, 0x23, 1));
    // Bytes 1 and 2 are the position, 30 = 0x1E and 40 = 0x28; byte 7 is operation 0, followed by
    // the request's length and its five bytes.
    EXPECT_EQ(r.record, Hex("07 1E 28 01 12 10 00 00 05 B5 01 01 23 01"));

    auto& toggle = p.Key(0, CFunctionKeyElement::kSetCoil, "C", "C37");
    toggle.SetCoilAction(2);
    r = CompileKey(p, toggle, 1);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.calls.size(), 4u);
    // The read covers the 16 coils from 37 rounded down to 32, which puts C37 at bit 37 - 32 = 5
    // of the first data byte, byte 3 of the reply.
    EXPECT_TRUE(Called(r.calls[0], "ReadBit", 0, 32, 16));
    EXPECT_EQ(r.calls[1].fn, "GetReadCoilPos");
    EXPECT_TRUE(Called(r.calls[2], "WriteSigleBit", 0, 37, 0));
    EXPECT_TRUE(Called(r.calls[3], "WriteSigleBit", 0, 37, 1));
    // [read][bit 5][byte 3][write 0][write 1]
    EXPECT_EQ(r.record.mid(8), Hex("05 B1 01 00 20 10 05 03 05 B5 01 00 25 00 05 B5 01 00 25 01"));

    auto& momentary = p.Key(0, CFunctionKeyElement::kSetCoil, "C", "C1");
    momentary.SetCoilAction(4); // momentary OFF: 0 then 1
    r = CompileKey(p, momentary, 2);
    EXPECT_EQ(r.record.mid(7), Hex("03 05 B5 01 00 01 00 05 B5 01 00 01 01"));
}

TEST(FunctionKeyRecords, RegisterValues)
{
    struct Case { int width, count, highFirst; std::vector<unsigned char> values; };
    const Case cases[] = {
        {16, 1, 0, {0x56, 0x78}},
        {32, 1, 1, {0x12, 0x34, 0x56, 0x78}},
        {32, 1, 0, {0x56, 0x78, 0x12, 0x34}},
        {16, 2, 1, {0x12, 0x34, 0x56, 0x78}},
    };
    for (const Case& c : cases) {
        TestProject p;
        p.doc.m_bHighWordFirst = c.highFirst;
        p.AddScreen(1);
        auto& key = p.Key(0, CFunctionKeyElement::kSetRegister, "R", "R4");
        key.m_nDataWidth = c.width;
        key.m_nRegisterCount = c.count;
        // Four different bytes, so any swap of words or bytes shows. A single 16-bit register
        // takes the low word, 56 78; m_bHighWordFirst swaps the words of a 32-bit value, not the
        // bytes in them.
        key.m_nParameter = 0x12345678;
        const KeyResult r = CompileKey(p, key);
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].countOrValue, int(c.values.size()) / 2);
        EXPECT_EQ(r.calls[0].values, c.values) << c.width << " " << c.count << " " << c.highFirst;
        // Flag 0x10 in byte 5 is expected as soon as more than one word is written.
        EXPECT_EQ(uchar(r.record[5]) & 0x10, c.width == 16 && c.count == 1 ? 0 : 0x10);
    }
}

TEST(FunctionKeyRecords, BitsOfRegisters)
{
    TestProject p;
    p.AddScreen(1);
    auto& on = p.Key(0, CFunctionKeyElement::kSetCoil, "B", "B3.5");
    KeyResult r = CompileKey(p, on);
    ASSERT_TRUE(r.ok);
    // Call 0 is the read, call 1 the write. Bit 5 gives the mask 1 << 5 = 0x20, in the first value
    // byte.
    EXPECT_EQ(r.calls[1].values, (std::vector<unsigned char> {0x20, 0x00}));
    // [read][format][data offset][bit][write m][data offset][1]
    EXPECT_EQ(r.record.mid(7), Hex("04 05 B3 01 00 03 01 11 03 05 07 B6 01 00 03 01 20 00 04 01"));

    on.SetCoilAction(3); // momentary ON: m then zero
    r = CompileKey(p, on);
    EXPECT_EQ(r.record[7], char(6));
    EXPECT_EQ(r.calls[1].values, (std::vector<unsigned char> {0x20, 0x00}));
    EXPECT_EQ(r.calls[2].values, (std::vector<unsigned char> {0x00, 0x00}));
}

TEST(FunctionKeyRecords, BitOutsideItsWordStopsTheCompile)
{
    // A device file may give a word.bit element any bit; the panel could
    // only write a bit the element does not name.
    for (int bit : {16, -1, 0x7FFFFFF0}) {
        // One action for each word.bit operation: codes 4, 5 and 6. The low four bits of the bad
        // values are 0, 15 and 0, so a compiler that merely masked them would write a wrong bit
        // unnoticed.
        for (int action : {0, 2, 3}) { // ON, toggle, momentary ON
            TestProject p;
            p.AddScreen(1);
            p.doc.m_addressTable[1].elements[35].bit = bit; // B2.3
            auto& key = p.Key(0, CFunctionKeyElement::kSetCoil, "B", "B2.3");
            key.SetCoilAction(action);
            const KeyResult r = CompileKey(p, key);
            EXPECT_FALSE(r.ok) << bit << " " << action;
            EXPECT_EQ(r.error.messageId, 61230) << bit << " " << action;
            EXPECT_EQ(r.error.text, QStringLiteral("地址表的地址格式有错!"));
            EXPECT_EQ(r.error.elementIndex, 0) << "the key is shown";
            EXPECT_TRUE(r.calls.empty()) << "no request is built";
        }
    }
}

TEST(FunctionKeyRecords, StepKeys)
{
    TestProject p;
    p.AddScreen(1);
    auto& inc = p.Key(0, CFunctionKeyElement::kIncrement, "R", "R2");
    inc.m_nDataWidth = 16;
    inc.m_nLimit = 100;
    inc.m_nStep = 200;
    inc.SetDataFormat(0);
    KeyResult r = CompileKey(p, inc);
    // Step 200 exceeds limit 100, which stops an increment in format 0; the same numbers pass for
    // a decrement below.
    EXPECT_EQ(r.error.messageId, 61390);
    EXPECT_FALSE(r.error.ShowsElement());
    inc.SetDataFormat(2); // signed: no check
    EXPECT_TRUE(CompileKey(p, inc).ok);
    inc.SetDataFormat(0);
    inc.SetFunction(CFunctionKeyElement::kDecrement);
    r = CompileKey(p, inc);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(uchar(r.record[5]), 0x80);
    // After code 8 come the value size in bytes, then limit and step with the low byte first: 100
    // = 64 00, 200 = C8 00. The write request holds zero value bytes.
    EXPECT_EQ(r.record.mid(7), Hex("08 02 6400 C800 05 B3 01 00 02 01 11 03 07 B6 01 00 02 01 00 00 11 04"));

    auto& wide = p.Key(0, CFunctionKeyElement::kIncrement, "L", "L2");
    wide.m_nDataWidth = 32;
    wide.m_nLimit = 0x10000;
    wide.m_nStep = 3;
    r = CompileKey(p, wide, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.record.mid(7, 10), Hex("08 04 00000100 03000000"));
    EXPECT_EQ(r.calls[0].countOrValue, 2);
}

TEST(FunctionKeyRecords, AddressAndJumpChecks)
{
    TestProject p;
    p.AddScreen(1, "Home");
    p.AddScreen(8);
    auto& jump = p.Key(0, CFunctionKeyElement::kJump, "", "");
    jump.m_nJumpScreen = 8;
    KeyResult r = CompileKey(p, jump);
    ASSERT_TRUE(r.ok);
    // The record holds the target's index in number order, low byte first, not its number: screen
    // 8 is index 1.
    EXPECT_EQ(r.record.mid(7), Hex("02 0100"));
    jump.m_nJumpScreen = 9;
    r = CompileKey(p, jump);
    EXPECT_EQ(r.error.messageId, 61261);
    EXPECT_EQ(r.error.elementType, kFunctionKey);

    auto& coil = p.Key(0, CFunctionKeyElement::kSetCoil, "C", "none");
    // The missing element is caught in both modes, so also when no plug-in is there to ask.
    for (bool tableMode : {true, false}) {
        r = CompileKey(p, coil, 1, tableMode);
        EXPECT_EQ(r.error.messageId, 61258);
        EXPECT_EQ(r.error.text, QStringLiteral("Home上的按钮地址有错!"));
        EXPECT_EQ(r.error.elementIndex, 1);
    }

    struct Failing { const char* fn; int function; int action; int id; };
    const Failing failing[] = {
        {"WriteSigleBit", CFunctionKeyElement::kSetCoil, 0, 61259},
        {"ReadBit", CFunctionKeyElement::kSetCoil, 2, 61255},
        {"ReadRegister", CFunctionKeyElement::kIncrement, 0, 61256},
        {"WriteRegister", CFunctionKeyElement::kSetRegister, 0, 61245},
    };
    for (const Failing& f : failing) {
        // The key is on no screen: index 3 is just what the error must hand back.
        CFunctionKeyElement key;
        key.SetFunction(f.function);
        key.SetCoilAction(f.action);
        key.m_strGroup = f.function == CFunctionKeyElement::kSetCoil ? "C" : "R";
        key.m_strElement = f.function == CFunctionKeyElement::kSetCoil ? "C1" : "R1";
        key.m_nDataWidth = 16;
        key.m_nLimit = 10;
        StubPlugin::Reset();
        StubPlugin::Failing() = f.fn;
        GlyphTable g;
        const ProtocolPlugin plugin = StubPlugin::Make();
        CompileContext c(p.doc, &plugin, g, true);
        QByteArray out;
        CompileError e;
        EXPECT_FALSE(WriteFunctionKeyRecord(c, 0, 3, key, out, e));
        EXPECT_EQ(e.messageId, f.id) << f.fn;
        EXPECT_EQ(e.elementIndex, 3);
    }
}

TEST(FunctionKeyRecords, NumericModeRecords)
{
    TestProject p;
    p.AddScreen(1);
    auto& set = p.Key(0, CFunctionKeyElement::kSetRegister, "R", "R1");
    set.m_strAddress = "300"; // low byte 0x2C
    set.m_nRegisterCount = 2;
    set.m_nParameter = 0x01020304;
    EXPECT_EQ(CompileKey(p, set, 0, false).record.mid(7), Hex("07 01 2C 01 04030201"));
    auto& toggle = p.Key(0, CFunctionKeyElement::kSetCoil, "C", "C1");
    toggle.SetCoilAction(2);
    toggle.m_strAddress = "5";
    toggle.m_nAddressByte2 = 9;
    EXPECT_EQ(CompileKey(p, toggle, 1, false).record.mid(7), Hex("07 02 05 09"));
    toggle.SetCoilAction(0);
    // ON carries a value byte, FF, after the two address bytes; toggle has none.
    EXPECT_EQ(CompileKey(p, toggle, 1, false).record.mid(7), Hex("07 00 05 09 FF"));
    EXPECT_TRUE(StubPlugin::Calls().empty());
}

TEST(FunctionKeyRecords, UpAndDownKeysTargetTheirScreen)
{
    TestProject p;
    p.AddScreen(4);
    p.AddScreen(2);
    // Both targets name screen 2, yet the jump on the up key makes the screen's own up target the
    // screen itself. Number order gives screen 2 index 0 and screen 4 index 1.
    p.Screen(0).upScreen = 2;
    p.Screen(0).downScreen = 2;
    auto& up = p.Key(0, CFunctionKeyElement::kJump, "", "");
    up.SetKey(2);
    up.m_nJumpScreen = 2;
    GlyphTable g;
    StubPlugin::Reset();
    const ProtocolPlugin plugin = StubPlugin::Make();
    CompileContext c(p.doc, &plugin, g, true);
    QByteArray out;
    CompileError e;
    ASSERT_TRUE(CompileScreen(c, 0, out, e));
    EXPECT_EQ(out.mid(2, 4), Hex("0100 0000")); // up: screen 4 itself (index 1); down: screen 2
}
