/*
 * Tests the loading of protocol plug-ins and the Modbus RTU plug-in itself. Requests are first
 * compared byte for byte with expected frames, then sent through a CSerialLink to a controller
 * fixture, whose coils and registers show whether they took effect. Builders return 0 on success
 * and a negative value on refusal, and they hand back the request, its length and the facts needed
 * to read the reply through pointers. The message recorder is shared by the whole process, so
 * tests that count messages reset it first.
 */
#include "common/messagerecorder.h"
#include "download/cseriallink.h"
#include "download/protocolplugin.h"
#include "fixtures/controllerfixture.h"
#include "res/stringtable.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
const QString kProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
const QString kFaultyProgramFolder = QStringLiteral(VX_FAULTY_PROGRAM_DIR "/");

ProtocolPlugin LoadModbus()
{
    // EXPECT_TRUE is used because an ASSERT macro cannot leave a function that returns a value. A
    // failed load is therefore reported, but the calling test carries on with whatever plug-in it
    // gets.
    ProtocolPlugin plugin;
    EXPECT_TRUE(LoadProtocolPlugin(kProgramFolder, "ModBus Slave.dll", plugin));
    return plugin;
}

// The outputs of one request builder.
struct Request {
    int result = 0;
    unsigned char bytes[255] = {};
    // The outputs start at -1, a value no successful case expects from a builder that sets them.
    // WriteSigleBit has no data offset argument, so its cases expect dataOffset to be still -1.
    int valueFormat = -1;
    int length = -1;
    // In the requests below this equals the length of the whole reply: 9 for two registers
    // (station, function, byte count, 4 data bytes, 2 CRC bytes), and 0 for a broadcast, which
    // gets no reply.
    int third = -1;
    int dataOffset = -1;
    // Call this after a builder has returned 0: with length still at -1 the end would lie before
    // the start, which is no valid range.
    std::vector<unsigned char> Bytes() const { return std::vector<unsigned char>(bytes, bytes + length); }
};
} // namespace

TEST(ProtocolPlugin, LoadsOurModbusPlugin)
{
    const ProtocolPlugin plugin = LoadModbus();
    EXPECT_TRUE(plugin.IsLoaded());
    // The entry points have different function types, so they are cast to void pointers to fit in
    // one list.
    for (const void* entry : {(void*)plugin.ReadBit, (void*)plugin.ReadRegister, (void*)plugin.WriteRegister,
                              (void*)plugin.WriteSigleBit, (void*)plugin.GetBitStart, (void*)plugin.GetCheckType,
                              (void*)plugin.GetHeadAndTail, (void*)plugin.GetHexCommIns, (void*)plugin.GetReadCoilPos})
        EXPECT_NE(entry, nullptr);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST(ProtocolPlugin, RefusesFaultyLibrariesAndNamesThatAreNotPlain)
{
    struct Case { QString folder; QByteArray name; };
    // The first two libraries exist but are faulty, and the third does not exist. The others are
    // an empty name and names holding a path, with forward or backward slashes, relative or
    // absolute. A name with a path is refused even where it would lead to the real plug-in.
    const Case cases[] = {
        {kFaultyProgramFolder, "missing_export.dll"},
        {kFaultyProgramFolder, "unresolved_symbol.dll"},
        {kProgramFolder, "absent.dll"},
        {kProgramFolder, ""},
        {kProgramFolder, "../Protocol/ModBus Slave.dll"},
        {kProgramFolder + "Protocol/", "../Protocol/ModBus Slave.dll"},
        {kProgramFolder, "Protocol/ModBus Slave.dll"},
        {kProgramFolder, "..\\ModBus Slave.dll"},
        {QString(), QByteArray(VX_TEST_BIN_DIR "/Protocol/ModBus Slave.dll")},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        ProtocolPlugin plugin = LoadModbus(); // a load that fails forgets the old entry points
        // The load just above must not count: the check below expects exactly one message, the one
        // from the refused load.
        MessageRecorder::Instance().Reset();
        EXPECT_FALSE(LoadProtocolPlugin(c.folder, c.name, plugin)) << c.name.constData();
        EXPECT_FALSE(plugin.IsLoaded()) << c.name.constData();
        EXPECT_EQ(plugin.GetReadCoilPos, nullptr);
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList {res::LoadString(61243)}) << c.name.constData();
    }
    EXPECT_EQ(res::LoadString(61243), QString("DLL文件出错!"));
}

TEST(ModbusPlugin, BuildsRtuRequests)
{
    const ProtocolPlugin p = LoadModbus();
    unsigned char ctx[255] = {};
    const unsigned char one[2] = {0x12, 0x34};
    const unsigned char two[4] = {0x12, 0x34, 0x56, 0x78};
    struct Case {
        const char* what;
        std::function<int(Request&)> build;
        std::vector<unsigned char> bytes;
        int valueFormat, third, dataOffset;
    };
    // The expected bytes end with the CRC, low byte first. For the first case the CRC of 01 03 00
    // 00 00 02 is 0x0BC4, sent as C4 0B. Its data starts at offset 3, after station, function and
    // byte count. For register writes, dataOffset points at the values inside the request instead:
    // 4 for one register, and 7 for two, since register count and byte count come before them.
    const Case cases[] = {
        {"read 2 registers at 0", [&](Request& r) { return p.ReadRegister(1, 0, 0, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B}, 2, 9, 3},
        {"read 16 coils at 0x0110", [&](Request& r) { return p.ReadBit(2, 0x01, 0x10, 16, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x02, 0x01, 0x01, 0x10, 0x00, 0x10, 0x3D, 0xCC}, 1, 7, 3},
        {"coil on", [&](Request& r) { return p.WriteSigleBit(1, 0x00, 0xAC, 1, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         {0x01, 0x05, 0x00, 0xAC, 0xFF, 0x00, 0x4C, 0x1B}, 2, 8, -1},
        {"coil off", [&](Request& r) { return p.WriteSigleBit(1, 0x00, 0xAC, 0, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         {0x01, 0x05, 0x00, 0xAC, 0x00, 0x00, 0x0D, 0xEB}, 2, 8, -1},
        {"one register", [&](Request& r) { return p.WriteRegister(1, 0x00, 0x01, one, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x01, 0x06, 0x00, 0x01, 0x12, 0x34, 0xD5, 0x7D}, 2, 8, 4},
        {"two registers", [&](Request& r) { return p.WriteRegister(1, 0x00, 0x01, two, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x12, 0x34, 0x56, 0x78, 0x49, 0x57}, 4, 8, 7},
        {"last coil", [&](Request& r) { return p.ReadBit(1, 0xFF, 0xFF, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x01, 0x01, 0xFF, 0xFF, 0x00, 0x01, 0xFD, 0xEE}, 1, 6, 3},
        // Station 0 is every station: the same request, and no reply to wait for.
        {"broadcast coil on", [&](Request& r) { return p.WriteSigleBit(0, 0x00, 0xAC, 1, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         {0x00, 0x05, 0x00, 0xAC, 0xFF, 0x00, 0x4D, 0xCA}, 2, 0, -1},
        {"broadcast one register", [&](Request& r) { return p.WriteRegister(0, 0x00, 0x01, one, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x00, 0x06, 0x00, 0x01, 0x12, 0x34, 0xD4, 0xAC}, 2, 0, 4},
        {"broadcast two registers", [&](Request& r) { return p.WriteRegister(0, 0x00, 0x01, two, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         {0x00, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x12, 0x34, 0x56, 0x78, 0x4D, 0xAB}, 4, 0, 7},
    };
    for (const Case& c : cases) {
        Request r;
        // A refused request must stop the test here, because Bytes() below relies on a length the
        // builder has set.
        ASSERT_EQ(c.build(r), 0) << c.what;
        EXPECT_EQ(r.Bytes(), c.bytes) << c.what;
        EXPECT_EQ(r.valueFormat, c.valueFormat) << c.what;
        EXPECT_EQ(r.third, c.third) << c.what;
        EXPECT_EQ(r.dataOffset, c.dataOffset) << c.what;
    }
    // The builders take a context buffer, but building a request must leave it untouched.
    for (const unsigned char c : ctx)
        ASSERT_EQ(c, 0);
}

TEST(ModbusPlugin, RefusesWhatModbusCannotCarry)
{
    const ProtocolPlugin p = LoadModbus();
    unsigned char ctx[255] = {};
    const unsigned char values[4] = {};
    Request r;
    // The calls run while this array is being initialised and share one Request, so just their
    // return values mean anything. Ranges must end at or below 0xFFFF: 16 coils from 0xFFF8 would
    // end at 0x10007. Modbus allows 125 registers or 2000 coils in one read, so 126 and 2001 are
    // the first counts too many. Reads from station 0 are refused because nobody answers a
    // broadcast, and 248 is one above the highest station, 247.
    const std::pair<const char*, int> results[] = {
        {"read registers of station 0", p.ReadRegister(0, 0, 0, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"read coils of station 0", p.ReadBit(0, 0, 0, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"write to station 248", p.WriteSigleBit(248, 0, 0, 1, r.bytes, &r.valueFormat, &r.length, &r.third, ctx)},
        {"32-bit register at 0xFFFF", p.ReadRegister(1, 0xFF, 0xFF, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"16 coils at 0xFFF8", p.ReadBit(1, 0xFF, 0xF8, 16, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"write 2 registers at 0xFFFF", p.WriteRegister(1, 0xFF, 0xFF, values, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"station 248", p.ReadBit(248, 0, 0, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"no registers", p.ReadRegister(1, 0, 0, 0, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"126 registers", p.ReadRegister(1, 0, 0, 126, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"2001 coils", p.ReadBit(1, 0, 0, 2001, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"address byte 256", p.ReadBit(1, 256, 0, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"coil value 2", p.WriteSigleBit(1, 0, 0, 2, r.bytes, &r.valueFormat, &r.length, &r.third, ctx)},
        {"three registers", p.WriteRegister(1, 0, 0, values, 3, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
        {"no request buffer", p.WriteRegister(1, 0, 0, values, 1, nullptr, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx)},
    };
    for (const auto& [what, result] : results)
        EXPECT_LT(result, 0) << what;
}

TEST(ModbusPlugin, DescribesItsReplies)
{
    const ProtocolPlugin p = LoadModbus();
    unsigned char ctx[255] = {};
    EXPECT_NE(p.GetHexCommIns(ctx), 0);

    // Block 0 from byte 8: the descriptor is 12 bytes, its byte 7 the extra area's length.
    std::vector<unsigned char> block(1024, 0xAA);
    // The descriptor takes up block bytes 8 to 19, so its byte 7 is block[15] and block[20] is the
    // first byte behind it. The 0xAA fill makes a stray write visible.
    p.GetCheckType(block.data() + 8, block.data() + 0x200);
    EXPECT_EQ(block[15], 0);
    EXPECT_EQ(block[20], 0xAA) << "wrote past the descriptor";
    EXPECT_EQ(block[0x200], 0xAA) << "wrote an extra area of length 0";

    struct Case { int start, address, byte, bit; };
    // Coils are packed eight to a byte, lowest bit first, and the data starts at reply byte 3.
    // With start 16, address 24 is 8 coils on: byte 3 + 8 / 8 = 4, bit 0. With start 0, address 31
    // gives byte 3 + 3 = 6, bit 7.
    const Case cases[] = {{16, 16, 3, 0}, {16, 21, 3, 5}, {16, 24, 4, 0}, {0, 31, 6, 7}};
    for (const Case& c : cases) {
        int bit = -1;
        EXPECT_EQ(p.GetReadCoilPos(c.start, c.address, &bit), c.byte) << c.address;
        EXPECT_EQ(bit, c.bit) << c.address;
    }
}

// libmodbus's server answers every request our plug-in builds, and our link accepts its replies.
TEST(ModbusPlugin, ControllerAnswersEveryRequest)
{
    const ProtocolPlugin p = LoadModbus();
    ControllerFixture controller(1, 300, 300);
    // These are coils 0, 2 and 9 of the ten read below. The last falls in the second data byte, so
    // the read also proves the step from one byte to the next.
    for (int a : {0x103, 0x105, 0x10C})
        controller.SetCoil(a, 1);
    controller.SetRegister(0x10A, 0x1234);
    controller.SetRegister(0x10B, 0xABCD);
    controller.SetRegister(0x10C, 0x0001);

    CSerialLink link;
    // The test cannot go on without an open port, hence ASSERT. The station number 1 given to the
    // fixture must match the one in the requests.
    ASSERT_NE(link.InitComm(controller.PortPath(), 19200, 8, 0, 1.0f, 2048, 2048), 0);
    link.SetupHandshaking(2);
    link.SetupReadTimeouts(1000, 20);
    unsigned char ctx[255] = {};
    const unsigned char one[2] = {0xBE, 0xEF};
    const unsigned char two[4] = {0x12, 0x34, 0x56, 0x78};

    struct Case {
        const char* what;
        std::function<int(Request&)> build;
        std::function<void(const Request&, const unsigned char* reply)> check;
    };
    // The cases run in this order on one controller and one open link, so a write stays visible to
    // the cases after it. Coil 0x103 is set beforehand: the read expects it on, and the later coil
    // off then makes a real change.
    const Case cases[] = {
        {"read coils", [&](Request& r) { return p.ReadBit(1, 0x01, 0x03, 10, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&](const Request& r, const unsigned char* reply) {
             // Ten coils need two data bytes, which makes the whole reply 5 + 2 = 7 bytes.
             EXPECT_EQ(reply[2], 2) << "byte count";
             EXPECT_EQ(r.third, 7);
             for (int a = 0x103; a < 0x103 + 10; ++a) {
                 int bit = 0;
                 const int byte = p.GetReadCoilPos(0x103, a, &bit);
                 // GetReadCoilPos turns the coil address into a byte and bit of the reply, so this
                 // checks the plug-in's arithmetic against a reply it did not build itself.
                 EXPECT_EQ((reply[byte] >> bit) & 1, controller.Coil(a)) << "coil " << a;
             }
         }},
        {"read registers", [&](Request& r) { return p.ReadRegister(1, 0x01, 0x0A, 3, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&](const Request& r, const unsigned char* reply) {
             // Three registers make six data bytes, with the high byte first: 0x12 * 256 + 0x34
             // gives back 0x1234.
             EXPECT_EQ(reply[2], 6) << "byte count";
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(reply[r.dataOffset + 2 * i] * 256 + reply[r.dataOffset + 2 * i + 1], controller.Register(0x10A + i)) << i;
         }},
        {"coil on", [&](Request& r) { return p.WriteSigleBit(1, 0x01, 0x20, 1, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         [&](const Request& r, const unsigned char* reply) {
             EXPECT_EQ(controller.Coil(0x120), 1);
             // Modbus answers a single write by repeating the request, so the request's own length
             // also bounds the reply.
             EXPECT_EQ(std::vector<unsigned char>(reply, reply + r.length), r.Bytes()) << "echo";
         }},
        {"coil off", [&](Request& r) { return p.WriteSigleBit(1, 0x01, 0x03, 0, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         [&](const Request&, const unsigned char*) { EXPECT_EQ(controller.Coil(0x103), 0); }},
        {"one register", [&](Request& r) { return p.WriteRegister(1, 0x01, 0x14, one, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&](const Request& r, const unsigned char* reply) {
             EXPECT_EQ(controller.Register(0x114), 0xBEEF);
             EXPECT_EQ(std::vector<unsigned char>(reply, reply + r.length), r.Bytes()) << "echo";
         }},
        {"two registers", [&](Request& r) { return p.WriteRegister(1, 0x01, 0x02, two, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&](const Request&, const unsigned char* reply) {
             EXPECT_EQ(controller.Register(0x102), 0x1234);
             EXPECT_EQ(controller.Register(0x103), 0x5678);
             // The reply to a multiple write repeats the address and the register count but not
             // the values: address 0x0102, count 2.
             EXPECT_EQ(std::vector<unsigned char>(reply + 2, reply + 6), (std::vector<unsigned char> {0x01, 0x02, 0x00, 0x02}));
         }},
    };
    for (const Case& c : cases) {
        Request r;
        ASSERT_EQ(c.build(r), 0) << c.what;
        unsigned char reply[CSerial::kReplyBufferSize] = {};
        // The buffer's full size is passed, not the expected length, and replies of 7, 8 and 11
        // bytes must all end in kOk. ASSERT keeps the checks below from reading a reply that never
        // came.
        ASSERT_EQ(link.CommandSend(r.bytes, r.length, reply, CSerial::kReplyBufferSize), CSerial::kOk) << c.what;
        EXPECT_EQ(reply[0], 1) << c.what;
        // An exception reply has the top bit set in its function code, 0x83 for 0x03 for example,
        // and would differ here although its CRC is good.
        EXPECT_EQ(reply[1], r.bytes[1]) << c.what << ": not an exception reply";
        c.check(r, reply);
    }
}

// A write to station 0 reaches the controller, which carries it out and stays silent.
TEST(ModbusPlugin, ControllerTakesBroadcastWritesWithoutAnswering)
{
    const ProtocolPlugin p = LoadModbus();
    ControllerFixture controller(1, 300, 300);
    CSerialLink link;
    ASSERT_NE(link.InitComm(controller.PortPath(), 19200, 8, 0, 1.0f, 2048, 2048), 0);
    link.SetupHandshaking(2);
    // A broadcast gets no answer, so these exchanges wait out the whole time-out. 300 ms keeps the
    // three cases to about a second.
    link.SetupReadTimeouts(300, 20);
    unsigned char ctx[255] = {};
    const unsigned char one[2] = {0xBE, 0xEF};
    const unsigned char two[4] = {0x12, 0x34, 0x56, 0x78};

    struct Case {
        const char* what;
        std::function<int(Request&)> build;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"coil on", [&](Request& r) { return p.WriteSigleBit(0, 0x01, 0x20, 1, r.bytes, &r.valueFormat, &r.length, &r.third, ctx); },
         [&] { EXPECT_EQ(controller.Coil(0x120), 1); }},
        {"one register", [&](Request& r) { return p.WriteRegister(0, 0x01, 0x14, one, 1, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&] { EXPECT_EQ(controller.Register(0x114), 0xBEEF); }},
        {"two registers", [&](Request& r) { return p.WriteRegister(0, 0x01, 0x02, two, 2, r.bytes, &r.valueFormat, &r.length, &r.third, &r.dataOffset, ctx); },
         [&] {
             EXPECT_EQ(controller.Register(0x102), 0x1234);
             EXPECT_EQ(controller.Register(0x103), 0x5678);
         }},
    };
    for (const Case& c : cases) {
        Request r;
        ASSERT_EQ(c.build(r), 0) << c.what;
        // A length of 0 is how the builder tells its caller that no reply will follow.
        EXPECT_EQ(r.third, 0) << c.what;
        unsigned char reply[CSerial::kReplyBufferSize] = {};
        // For a broadcast kNoReply is the right outcome, not a failure. The wait also gives the
        // controller time to carry out the write before check() looks at it, as no reply marks
        // that moment.
        EXPECT_EQ(link.CommandSend(r.bytes, r.length, reply, CSerial::kReplyBufferSize), CSerial::kNoReply) << c.what;
        c.check();
    }
}
