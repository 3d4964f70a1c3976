// The simulator's decisions that need no controller: reply decoding, alarm
// reads, register write data, key bindings and the panel picture's keys.
#include "compilertestutil.h"
#include "download/simdecode.h"
#include "download/simkeyprocessor.h"
#include "download/simkeys.h"
#include "download/simpoller.h"

#include <gtest/gtest.h>

namespace {
// An empty text gives an empty reply, the form in which an exchange without an answer appears in
// these tests.
SimReply Bytes(const char* hex)
{
    const QByteArray b = Hex(hex);
    return SimReply(b.begin(), b.end());
}

// A binary register read of the Modbus plug-in: data from byte 3.
SimRequest RegisterRead(int count)
{
    // Station 1, start address 0. The plug-in is built once and shared by later calls, while the
    // context is fresh and zeroed each time, so no call depends on the one before.
    static const ProtocolPlugin plugin = ModbusPlugin();
    unsigned char ctx[255] = {};
    SimRequest r;
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a request.
    EXPECT_TRUE(BuildReadRegisterRequest(plugin, ctx, 1, 0, count, r));
    return r;
}
} // namespace

TEST(SimulatorDecoding, TextValuesAndWordOrder)
{
    struct Case {
        const char* text;
        int format;
        int value;
    };
    // The low bits of the format give the number of characters to look at, and 0x80 selects
    // decimal. With 0x05, "1 2-3" skips the blank and the hyphen and gives hex 123; with 0x84 the
    // leading minus counts, so "-042" gives -42. A length of 0 gives 0.
    const Case cases[] = {
        {"00FF", 0x04, 255},
        {"a1b2", 0x04, 0xA1B2},
        {"1 2-3", 0x05, 0x123},
        {"0123", 0x84, 123},
        {"-042", 0x84, -42},
        {"1234", 0x00, 0},
        {"12", 0x08, 0x12} /* no characters beyond the reply */,
    };
    for (const Case& c : cases) {
        const QByteArray t(c.text);
        EXPECT_EQ(ParseAsciiNumber(reinterpret_cast<const unsigned char*>(t.data()), int(t.size()), c.format), c.value)
            << c.text;
    }

    // 01 02 03 04 from the data offset: high 16 bits first, or the words swapped.
    const SimRequest read = RegisterRead(2);
    // The data offset is 3, so the four data bytes are at 3 to 6 and the check bytes at 7 and 8.
    const SimReply reply = Bytes("01 03 04 01 02 03 04 00 00");
    int value = 0;
    ASSERT_TRUE(DecodeDoubleWord(read, reply, read.dataOffset, true, value));
    EXPECT_EQ(uint32_t(value), 0x01020304u);
    ASSERT_TRUE(DecodeDoubleWord(read, reply, read.dataOffset, false, value));
    EXPECT_EQ(uint32_t(value), 0x03040102u);
    // Nothing is read from the check bytes or beyond.
    EXPECT_FALSE(DecodeDoubleWord(read, reply, read.dataOffset + 1, true, value));
    // The word would take bytes 6 and 7, and byte 7 is already a check byte. The double word one
    // line up fails likewise, as it needs bytes 4 to 7.
    EXPECT_FALSE(DecodeWord(read, reply, read.dataOffset + 3, value));
}

TEST(SimulatorDecoding, RepliesThatDoNotAnswerTheRequestAreRefused)
{
    const SimRequest read = RegisterRead(1); // expects 01 03 02 hi lo crc crc
    struct Case {
        const char* reply;
        bool ok;
    };
    // One register means 3 head bytes, 2 data bytes and 2 check bytes, 7 in all. The check bytes
    // are zero even in the accepted row, so ReplyMatches goes by station, function and length and
    // leaves the check value unjudged. An exception reply carries the function with its top bit
    // set: 03 becomes 83.
    const Case cases[] = {
        {"01 03 02 12 34 00 00", true},
        {"01 03 02 12 00 00", false},       // a byte short
        {"01 03 02 12 34 56 00 00", false}, // a byte long
        {"01 04 02 12 34 00 00", false},    // another function
        {"02 03 02 12 34 00 00", false},    // another station
        {"01 83 02 00 00", false},          // an exception reply
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyMatches(read, Bytes(c.reply)), c.ok) << c.reply;
}

TEST(SimulatorAlarms, CoilRecordsReadWholeWordsAndWatchTheirBits)
{
    const ProtocolPlugin plugin = ModbusPlugin();
    unsigned char ctx[255] = {};
    struct Case {
        int start, count, coil, firstBit, readStart, readCount;
    };
    // Coil reads start at a multiple of 16 and cover whole words. Coil 21 lies at bit 5 of the
    // word that begins at 16; 3 alarms end within it (5 + 3 = 8, so 16 coils), while 12 run over
    // into the next (5 + 12 = 17, so 32 coils). For registers the start stays 40 and the count is
    // in words.
    const Case cases[] = {
        {21, 3, 1, 5, 16, 16},
        {21, 12, 1, 5, 16, 32},
        {40, 16, 0, 3, 40, 2} /* word.bit: ceil((16 + 3 + 1) / 16) */,
    };
    for (const Case& c : cases) {
        AlarmDownloadRecord r;
        r.startAddress = c.start;
        r.count = c.count;
        r.coilFlag = c.coil;
        r.startBit = c.coil ? 0 : 3;
        r.station = 1;
        const PollCycle cycle = BuildPollCycle({}, {r}, plugin, ctx);
        ASSERT_EQ(cycle.alarmRequests.size(), 1u);
        // A Modbus request holds the function in byte 1, the start address in bytes 2 and 3 and
        // the quantity in bytes 4 and 5, high byte first. The quantity counts coils for function
        // 01 and registers for function 03.
        const auto& q = cycle.alarmRequests[0].bytes;
        EXPECT_EQ(q[1], c.coil ? 0x01 : 0x03);
        EXPECT_EQ(q[2] * 256 + q[3], c.readStart) << c.start;
        EXPECT_EQ(q[4] * 256 + q[5], c.readCount) << c.start;
        EXPECT_EQ(cycle.alarms[0].firstBit, c.firstBit);
    }

    // Bits 5 to 7 of the first byte are watched; a rise elsewhere raises nothing.
    AlarmRead read;
    read.firstBit = 5;
    read.alarms = 3;
    read.bytes = 2;
    // The memory starts empty and is carried from call to call, so the order of the calls below
    // matters: each one is judged against the bits the previous one left behind.
    std::vector<unsigned char> memory;
    // 0x1F sets bits 0 to 4 and 0xFF sets bits 8 to 15, all outside the watched 5 to 7. The next
    // call's 0x3F adds bit 5 and raises.
    EXPECT_FALSE(WatchAlarmBits(read, {0x1F, 0xFF}, false, memory));
    EXPECT_TRUE(WatchAlarmBits(read, {0x3F, 0xFF}, false, memory));
    EXPECT_FALSE(WatchAlarmBits(read, {0x3F, 0xFF}, false, memory)) << "a bit that stays on";
    // A rise while the alarm lines show is taken into the memory without raising.
    EXPECT_FALSE(WatchAlarmBits(read, {0xFF, 0xFF}, true, memory));
    // Bits 6 and 7 rose in the call before, while the lines were showing. Had that call not stored
    // them, they would count as a new rise here and raise late.
    EXPECT_FALSE(WatchAlarmBits(read, {0xFF, 0xFF}, false, memory));
    EXPECT_EQ(memory, (std::vector<unsigned char>{0xFF, 0xFF}));

    // Registers' bytes come low byte first into the string; a short reply gives none.
    AlarmRead words;
    words.bytes = 4;
    words.wordBits = true;
    const SimRequest request = RegisterRead(2);
    std::vector<unsigned char> bits;
    ASSERT_TRUE(AlarmBitString(words, request, Bytes("01 03 04 12 34 56 78 00 00"), bits));
    // Register 0x1234 gives 34 12, so bit n of a word is also bit n of its two bytes when counted
    // from the low end. That lets WatchAlarmBits count bits the same way for coils and registers.
    EXPECT_EQ(bits, (std::vector<unsigned char>{0x34, 0x12, 0x78, 0x56}));
    EXPECT_FALSE(AlarmBitString(words, request, Bytes("01 03 04 12 34 56 00 00"), bits));
}

TEST(SimulatorAlarms, ABitOutsideItsWordReadsNothing)
{
    const ProtocolPlugin plugin = ModbusPlugin();
    unsigned char ctx[255] = {};
    // A device file may give a word.bit element any bit: such a record is
    // skipped, the others are read.
    std::vector<AlarmDownloadRecord> records(4);
    // Only 4 lies within 0 to 15. The values -1 and 16 are the nearest ones outside, and
    // 0x7FFFFFF0 plus the count of 16 would pass the largest int, so the range has to be checked
    // before any sum is formed with the bit.
    const int bits[] = {0x7FFFFFF0, 4, -1, 16};
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].startAddress = 40;
        records[i].count = 16;
        records[i].coilFlag = 0;
        records[i].startBit = bits[i];
        records[i].station = 1;
    }
    const PollCycle cycle = BuildPollCycle({}, records, plugin, ctx);
    // Skipped records do not make the cycle incomplete; the flag stays true with three of the four
    // left out.
    EXPECT_TRUE(cycle.complete);
    ASSERT_EQ(cycle.alarms.size(), 1u);
    // The index refers to the caller's list and not to the alarms that were kept, so an alarm
    // still leads back to its own record after others are skipped.
    EXPECT_EQ(cycle.alarms[0].record, 1);
    EXPECT_EQ(cycle.alarms[0].firstBit, 4);

    // A byte count below zero gives no bit string.
    AlarmRead read;
    read.bytes = -2;
    std::vector<unsigned char> out;
    EXPECT_FALSE(AlarmBitString(read, RegisterRead(1), Bytes("01 03 02 12 34 00 00"), out));
    EXPECT_TRUE(out.empty());
}

TEST(SimulatorRegisterWrite, DisplayTextsBecomeWriteData)
{
    struct Case {
        const char* what;
        int width, count;
        bool hex, isSigned, highFirst;
        int decimals;
        const char* text;
        RegisterWrite result;
        const char* data;
    };
    // Decimals only shift the point: "012.34" with 2 decimals is 1234, or 04 D2. 16909060 is
    // 0x01020304; low word first swaps the two registers but not the bytes inside them, giving 03
    // 04 01 02. Two registers of width 16 act as one 32-bit value, whereas width 32 with count 2
    // gives nothing to write.
    const Case cases[] = {
        {"signed minimum", 16, 1, false, true, false, 0, "-32768", RegisterWrite::kWrite, "80 00"},
        {"signed beyond", 16, 1, false, true, false, 0, "+32768", RegisterWrite::kOutOfRange, ""},
        {"unsigned maximum", 16, 1, false, false, false, 0, "65535", RegisterWrite::kWrite, "FF FF"},
        {"unsigned beyond", 16, 1, false, false, false, 0, "65536", RegisterWrite::kOutOfRange, ""},
        {"decimals", 16, 1, false, false, false, 2, "012.34", RegisterWrite::kWrite, "04 D2"},
        {"hex 16", 16, 1, true, false, false, 0, "12AB", RegisterWrite::kWrite, "12 AB"},
        {"hex 32 low first", 32, 1, true, false, false, 0, "FFFFFFFF", RegisterWrite::kWrite, "FF FF FF FF"},
        {"hex 32 high first", 32, 1, true, false, true, 0, "FFFFFFFF", RegisterWrite::kWrite, "FF FF FF FF"},
        {"32 high first", 32, 1, false, false, true, 0, "0016909060", RegisterWrite::kWrite, "01 02 03 04"},
        {"32 low first", 32, 1, false, false, false, 0, "0016909060", RegisterWrite::kWrite, "03 04 01 02"},
        {"two 16-bit registers", 16, 2, false, true, true, 0, "-0000000001", RegisterWrite::kWrite, "FF FF FF FF"},
        {"signed 32 minimum", 32, 1, false, true, true, 0, "-2147483648", RegisterWrite::kWrite, "80 00 00 00"},
        {"signed 32 beyond", 32, 1, false, true, true, 0, "+2147483648", RegisterWrite::kOutOfRange, ""},
        {"unsigned 32 beyond", 32, 1, false, false, true, 0, "4294967296", RegisterWrite::kOutOfRange, ""},
        {"other width", 32, 2, false, false, true, 0, "1", RegisterWrite::kNothing, ""},
    };
    for (const Case& c : cases) {
        CRegisterElement reg;
        reg.m_nDataWidth = c.width;
        reg.m_nRegisterCount = c.count;
        reg.SetHex(c.hex);
        reg.SetSigned(c.isSigned);
        reg.m_nDecimals = c.decimals;
        reg.SetText(c.text);
        unsigned char data[4] = {};
        int count = 0;
        EXPECT_EQ(RegisterWriteData(reg, c.highFirst, data, count), c.result) << c.what;
        // Data and count are compared only for a write. The count is in registers of two bytes, so
        // a wrong count also shows up here as a different length.
        if (c.result == RegisterWrite::kWrite) {
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 2 * count), Hex(c.data)) << c.what;
        }
    }

    // The clamp flag limits to the raw range.
    CRegisterElement reg;
    reg.SetClampToRange(true);
    reg.m_nRawLower = 10;
    reg.m_nRawUpper = 100;
    unsigned char data[4];
    int count = 0;
    // Values outside 10 to 100 are refused, not pulled to the nearer bound, and the bound 100
    // itself is accepted. The first row spells out std::pair to fix the element type for the two
    // that follow.
    for (auto [text, result] : {std::pair{"00101", RegisterWrite::kOutOfRange},
                                {"00009", RegisterWrite::kOutOfRange},
                                {"00100", RegisterWrite::kWrite}}) {
        reg.SetText(text);
        EXPECT_EQ(RegisterWriteData(reg, false, data, count), result) << text;
    }
}

TEST(SimulatorKeyProcessor, BindingsOfKeysAndGlobalButtons)
{
    TestProject p;
    const int s = p.AddScreen(1);
    p.doc.m_nCurrentScreen = 1;
    auto& key5 = p.Key(s, CFunctionKeyElement::kSetCoil, "C", "C1");
    key5.SetKey(13); // '5'
    // The function number sits above the two low bits of the flags, hence the shift by 2.
    auto button = [&](int code, int function, const QByteArray& element) {
        GlobalButton b;
        b.keyCode = code;
        b.flags = function << 2;
        b.group = "C";
        b.element = element;
        p.doc.m_globalButtons.push_back(b);
    };
    KeyBinding b;
    ASSERT_EQ(FindKeyBinding(p.doc, 13, b), KeyLookup::kBound);
    EXPECT_EQ(b.element, "C1") << "the function key while no button binds '5'";

    // A button's key code and the key passed to FindKeyBinding are different numberings. Code 20
    // here means '5', which is key 13, while key 20 is F1, whose button code is 22. From here on
    // the button takes '5' away from the screen's function key.
    button(20, 1, "C2"); // '5': set coil
    button(3, 0, "C3");  // ENT: jump
    button(22, 2, "C4"); // F1: set register
    button(0, 3, "C5");  // '3'
    button(19, 4, "C6"); // '4'
    button(3, 1, "C7");  // ENT again: the later button wins
    struct Case {
        int key;
        const char* element;
        int function;
    };
    const Case cases[] = {
        {13, "C2", CFunctionKeyElement::kSetCoil},     {6, "C7", CFunctionKeyElement::kSetCoil},
        {20, "C4", CFunctionKeyElement::kSetRegister}, {11, "C5", CFunctionKeyElement::kIncrement},
        {12, "C6", CFunctionKeyElement::kDecrement},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(FindKeyBinding(p.doc, c.key, b), KeyLookup::kBound) << c.key;
        EXPECT_EQ(b.element, c.element) << c.key;
        EXPECT_EQ(b.function, c.function) << c.key;
    }
    GlobalButton jump;
    jump.flags = 0 << 2;
    EXPECT_EQ(BindingOfGlobalButton(jump).function, CFunctionKeyElement::kJump) << "a global jump jumps";
    jump.flags = 7 << 2;
    // A function number without a meaning gives -1 and does not fall back to a jump.
    EXPECT_EQ(BindingOfGlobalButton(jump).function, -1);
    EXPECT_EQ(FindKeyBinding(p.doc, 7, b), KeyLookup::kUnbound);
    p.doc.m_nCurrentScreen = 9;
    // Key 13 still has a global button, but a current screen that does not exist is reported
    // before the button counts.
    EXPECT_EQ(FindKeyBinding(p.doc, 13, b), KeyLookup::kNoScreen);

    unsigned char data[4];
    EXPECT_EQ(RegisterParameterData(0x01020304, 2, true, data), 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 4), Hex("01 02 03 04"));
    RegisterParameterData(0x01020304, 2, false, data);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 4), Hex("03 04 01 02"));
    // With one register only the low 16 bits are sent, so 0x01020304 becomes 03 04. The return
    // value is the number of registers.
    EXPECT_EQ(RegisterParameterData(0x01020304, 1, true, data), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data), 2), Hex("03 04"));
}

TEST(SimulatorKeyProcessor, CoilActionsSendTheirCommandsAndStopAtAFailure)
{
    const ProtocolPlugin plugin = ModbusPlugin();
    unsigned char ctx[255] = {};
    // A controller that echoes writes, answers reads with `word`, and fails
    // the exchange numbered `failAt`.
    struct Fake {
        int word = 0;
        int failAt = -1;
        std::vector<QByteArray> sent;
        SimReply operator()(const SimRequest& r)
        {
            // The request is recorded before the failure test, so a failed exchange still appears
            // in the list. Exchanges are numbered from 0, and a failAt of -1 matches none of them.
            sent.push_back(QByteArray(reinterpret_cast<const char*>(r.bytes.data()), r.length).toHex(' ').toUpper());
            if (int(sent.size()) - 1 == failAt)
                return {};
            if (r.bytes[1] == 0x01)
                return {0x01, 0x01, 0x01, uint8_t(word), 0, 0};
            if (r.bytes[1] == 0x03)
                return {0x01, 0x03, 0x02, uint8_t(word >> 8), uint8_t(word), 0, 0};
            return SimReply(r.bytes.begin(), r.bytes.begin() + r.length);
        }
    };
    // The command part of each request (station, function, address, value).
    auto heads = [](const Fake& f) {
        std::vector<QByteArray> h;
        // Six bytes printed as hex with blanks between take 6 * 2 + 5 = 17 characters; the check
        // bytes after them are cut off.
        for (const QByteArray& s : f.sent)
            h.push_back(s.left(17));
        return h;
    };
    struct Case {
        const char* what;
        bool coil;
        int action, word, failAt;
        std::vector<QByteArray> sent;
    };
    // A bit of a register is changed by reading the word and writing it back whole. With bit 3,
    // 0x10 becomes 0x18 and then 0x10 again, so bit 4 survives, and the second write needs no
    // second read. After a failed exchange nothing more is sent, not even the second half of a
    // momentary action.
    const Case cases[] = {
        {"ON", true, 0, 0, -1, {"01 05 00 07 FF 00"}},
        {"momentary ON", true, 3, 0, -1, {"01 05 00 07 FF 00", "01 05 00 07 00 00"}},
        {"momentary OFF", true, 4, 0, -1, {"01 05 00 07 00 00", "01 05 00 07 FF 00"}},
        {"momentary ON, first fails", true, 3, 0, 0, {"01 05 00 07 FF 00"}},
        {"toggle of a coil that is on", true, 2, 1, -1, {"01 01 00 07 00 01", "01 05 00 07 00 00"}},
        {"toggle bit 3 of 8", false, 2, 8, -1, {"01 03 00 07 00 01", "01 06 00 07 00 00"}},
        {"toggle bit 3 of 0", false, 2, 0, -1, {"01 03 00 07 00 01", "01 06 00 07 00 08"}},
        {"momentary ON of a bit", false, 3, 0x10, -1, {"01 03 00 07 00 01", "01 06 00 07 00 18", "01 06 00 07 00 10"}},
        {"read fails", false, 0, 0, 0, {"01 03 00 07 00 01"}},
        {"unknown action", true, 5, 0, -1, {}},
    };
    for (const Case& c : cases) {
        Fake fake{c.word, c.failAt, {}};
        // std::ref keeps the recording in this fake even where the callable is copied. The
        // arguments 1, 7, 3 are station, address and bit; the bit plays no part in the coil
        // commands.
        RunCoilAction(plugin, ctx, std::ref(fake), 1, 7, 3, c.coil, c.action);
        EXPECT_EQ(heads(fake), c.sent) << c.what;
    }
}

TEST(SimulatorPanelPicture, ClicksHitTheKeysInsideTheirBounds)
{
    struct Case {
        int x, y, command;
    };
    // The first four rows probe the edges of one key: x from 111 to 143 hits and 110 and 144 miss,
    // so the outermost pixels belong to the key. Command 0 stands for no key.
    const Case cases[] = {
        {110, 257, 0},    {111, 257, 1145}, {143, 283, 1145}, {144, 270, 0},    {300, 300, 1152},
        {513, 275, 1001}, {560, 70, 1269},  {560, 200, 1272}, {600, 290, 1002}, {10, 10, 0},
    };
    for (const Case& c : cases) {
        const PanelKeyArea* a = PanelKeyAt(QPoint(c.x, c.y));
        EXPECT_EQ(a ? a->command : 0, c.command) << c.x << "," << c.y;
    }
    EXPECT_EQ(KeyOfCommand(1145), 8);
    EXPECT_EQ(KeyOfCommand(1003), 6);
    EXPECT_EQ(KeyOfCommand(1153), -1);
    // KeyOfCommand and CommandOfQueuedKey are not inverses: command 1003 gives key 6, yet it is
    // queued key 20 that gives command 1003. Having no match is -1 in the first and 0 in the
    // second.
    EXPECT_EQ(CommandOfQueuedKey(20), 1003);
    EXPECT_EQ(CommandOfQueuedKey(0), 0);
}
