/*
 * Compiles whole projects with the real Modbus plug-in and checks that the requests it builds end
 * up in the panel image. RecordingModbus swaps four plug-in functions for wrappers that call the
 * real ones and store each finished request in g_built. The first test then sends those requests
 * over a serial link to a controller fixture and checks the replies; the second compiles broadcast
 * writes and only inspects the bytes. g_built is shared, so it has to be cleared before each
 * compile.
 */
#include "common/messagerecorder.h"
#include "compilertestutil.h"
#include "download/cseriallink.h"
#include "download/panelimagecompiler.h"
#include "fixtures/controllerfixture.h"

#include <gtest/gtest.h>

namespace {
// Our Modbus plug-in behind recording wrappers: every request it builds is
// kept with the reply length it announces.
struct Built {
    QByteArray request;
    int replyLength;
};
// The wrappers are plain functions with no object of their own, so the real plug-in and the list
// of requests have to be global.
ProtocolPlugin g_modbus;
std::vector<Built> g_built;

void Keep(int result, const unsigned char* request, const int* length, const int* third)
{
    // A negative result means that no request was built, so nothing is stored. The bytes are
    // copied because the request buffer belongs to the caller.
    if (result >= 0)
        g_built.push_back({QByteArray(reinterpret_cast<const char*>(request), *length), *third});
}
int ReadBit(int st, int hi, int lo, int n, unsigned char* req, int* vf, int* len, int* third, int* off, unsigned char* ctx)
{
    // The real call must come first: it fills the request and both lengths that Keep reads.
    const int r = g_modbus.ReadBit(st, hi, lo, n, req, vf, len, third, off, ctx);
    Keep(r, req, len, third);
    return r;
}
int ReadRegister(int st, int hi, int lo, int n, unsigned char* req, int* vf, int* len, int* third, int* off,
                 unsigned char* ctx)
{
    const int r = g_modbus.ReadRegister(st, hi, lo, n, req, vf, len, third, off, ctx);
    Keep(r, req, len, third);
    return r;
}
int WriteSigleBit(int st, int hi, int lo, int v, unsigned char* req, int* vf, int* len, int* third, unsigned char* ctx)
{
    const int r = g_modbus.WriteSigleBit(st, hi, lo, v, req, vf, len, third, ctx);
    Keep(r, req, len, third);
    return r;
}
int WriteRegister(int st, int hi, int lo, const unsigned char* values, int n, unsigned char* req, int* vf, int* len,
                  int* third, int* off, unsigned char* ctx)
{
    const int r = g_modbus.WriteRegister(st, hi, lo, values, n, req, vf, len, third, off, ctx);
    Keep(r, req, len, third);
    return r;
}

ProtocolPlugin RecordingModbus()
{
    g_modbus = ModbusPlugin();
    // Only the copy gets the wrappers. g_modbus must keep the real functions, because the wrappers
    // call through it and would otherwise call themselves without end.
    ProtocolPlugin p = g_modbus;
    p.ReadBit = ReadBit;
    p.ReadRegister = ReadRegister;
    p.WriteSigleBit = WriteSigleBit;
    p.WriteRegister = WriteRegister;
    return p;
}

// A project of every element kind over the shipped Modbus RTU device.
void BuildSampleProject(TestProject& p)
{
    const QString device = QStringLiteral(VX_SOURCE_DIR "/data/Device/ModbusRTUCommunication.add");
    // A failed ASSERT leaves only this function; the calling test goes on with a project that is
    // partly built.
    ASSERT_TRUE(p.doc.ReadDeviceHeader(device));
    ASSERT_EQ(p.doc.ReadAddressTable(device), 0);
    ASSERT_EQ(p.doc.m_addressTable.size(), 3u);
    const QByteArray coils = p.doc.m_addressTable[0].name;
    const QByteArray words = p.doc.m_addressTable[1].name;
    const QByteArray longs = p.doc.m_addressTable[2].name;
    const int s = p.AddScreen(1, "Main");
    const int t = p.AddScreen(2, "Second");
    // The targets are screen numbers, while s and t are positions in the screen list.
    p.Screen(s).downScreen = 2;
    p.Screen(t).upScreen = 1;
    for (const char* q : {"Q3", "Q20", "Q21", "Q90"})
        p.Lamp(s, coils, q);
    p.Register(s, words, "HR10");
    p.Register(s, words, "HR11").SetSettable(true);
    p.Register(s, longs, "DR2", 32).SetSettable(true);
    // This text takes its value from a 16-bit register, so its entries are matched by number. The
    // text on Q8 below has width 0 and follows a single bit.
    auto& word = p.DynamicText(s, words, "HR7", 16);
    word.AddEntry("off", "0");
    word.AddEntry("\xD4\xCB\xD0\xD0", "1"); // 运行
    p.DynamicText(s, coils, "Q8", 0).AddEntry("\xCD\xA3", "0"); // 停
    p.Chart(s, false, words, "HR12");
    auto& trend = p.Chart(s, true, longs, "DR3");
    trend.m_nDataWidth = 32;
    trend.m_nTrendRegisterCount = 2;
    p.StaticText(s, "\xCE\xC2\xB6\xC8 T1"); // 温度
    auto& on = p.Key(s, CFunctionKeyElement::kSetCoil, coils, "Q0");
    on.SetKey(20);
    auto& toggle = p.Key(s, CFunctionKeyElement::kSetCoil, coils, "Q37");
    toggle.SetCoilAction(2);
    toggle.SetKey(21);
    auto& momentary = p.Key(s, CFunctionKeyElement::kSetCoil, coils, "Q1");
    // Coil action 3 is the momentary key, which needs two writes, one for on and one for off, and
    // so adds two requests.
    momentary.SetCoilAction(3);
    momentary.SetKey(22);
    auto& set16 = p.Key(s, CFunctionKeyElement::kSetRegister, words, "HR20");
    set16.m_nDataWidth = 16;
    set16.m_nParameter = 1234;
    set16.SetKey(8);
    auto& set32 = p.Key(s, CFunctionKeyElement::kSetRegister, longs, "DR4");
    set32.m_nDataWidth = 32;
    set32.m_nParameter = 0x12345678;
    set32.SetKey(9);
    auto& inc = p.Key(s, CFunctionKeyElement::kIncrement, words, "HR21");
    inc.m_nDataWidth = 16;
    inc.m_nLimit = 100;
    inc.SetKey(10);
    auto& jump = p.Key(s, CFunctionKeyElement::kJump, "", "");
    jump.m_nJumpScreen = 2;
    jump.SetKey(6);
    p.Register(t, words, "HR40");
    p.Lamp(t, coils, "Q60");

    AlarmSegment alarms;
    alarms.group = coils;
    alarms.startIndex = "40";
    // As in the other alarm tests, the empty last entry ends the segment, so it holds three
    // alarms.
    alarms.entries = {{"Q40", "\xB9\xCA\xD5\xCF"}, {"Q41", "b"}, {"Q42", "c"}, {}}; // 故障
    p.doc.m_alarmSegments = {alarms};
    RebuildAlarmRecords(p.doc);
    p.doc.m_bAutoSwitchScreen = 1;
    p.doc.m_bReportScreen = 1;
    p.doc.m_strControlGroup = words;
    p.doc.m_strControlElement = "HR30";
}
} // namespace

TEST(WholeProject, EveryRequestInTheImageIsAnsweredByAModbusController)
{
    TestProject p;
    BuildSampleProject(p);
    g_built.clear();
    const ProtocolPlugin plugin = RecordingModbus();
    // g_modbus is filled by RecordingModbus, so this check makes sense only after that call.
    ASSERT_TRUE(g_modbus.IsLoaded());
    GlyphTable glyphs;
    PanelImageCompiler compiler(p.doc, &plugin, glyphs);
    ASSERT_TRUE(compiler.Compile(StubRasteriser())) << compiler.Error().text.toStdString();
    // The texts hold seven different Chinese characters: two in the register text, one in the coil
    // text, two in the static text and two in the first alarm.
    EXPECT_EQ(glyphs.Count(), 7);
    EXPECT_GE(g_built.size(), 20u);

    // Each request sits in the image as [length][request].
    QByteArray image;
    // Joining all blocks lets the search below ignore which block a request was placed in.
    for (const PanelBlock& b : compiler.Blocks())
        image.append(reinterpret_cast<const char*>(b.data.data()), int(b.data.size()));
    for (const Built& b : g_built)
        EXPECT_GE(image.indexOf(char(b.request.size()) + b.request), 0) << b.request.toHex(' ').toStdString();

    ControllerFixture controller(1, 256, 0x200);
    CSerialLink link;
    // InitComm returns 0 when it fails, and without an open port none of the requests could be
    // sent, so the test stops here.
    ASSERT_NE(link.InitComm(controller.PortPath(), 19200, 8, 0, 1.0f, 2048, 2048), 0);
    link.SetupReadTimeouts(500, 20);
    for (const Built& b : g_built) {
        // The buffer is exactly as long as the reply length the plug-in announced, so the exchange
        // tests that length as well.
        std::vector<unsigned char> reply(size_t(b.replyLength));
        const int result = link.CommandSend(reinterpret_cast<const unsigned char*>(b.request.constData()),
                                            int(b.request.size()), reply.data(), b.replyLength);
        EXPECT_EQ(result, CSerial::kOk) << b.request.toHex(' ').toStdString();
        // A Modbus controller answers an error with the function code plus 0x80, for example 0x83
        // for a refused 0x03. An unchanged code therefore means the request was accepted.
        EXPECT_EQ(reply[1], uchar(b.request[1])) << "exception reply to " << b.request.toHex(' ').toStdString();
    }
    link.Close();
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

// Keys that only set coils and settable registers may write to station 0, the
// broadcast address: the image carries those writes and reads nothing from it.
TEST(WholeProject, WritesToEveryStationCompileIntoTheImage)
{
    TestProject p;
    const QString device = QStringLiteral(VX_SOURCE_DIR "/data/Device/ModbusRTUCommunication.add");
    ASSERT_TRUE(p.doc.ReadDeviceHeader(device));
    ASSERT_EQ(p.doc.ReadAddressTable(device), 0);
    const QByteArray coils = p.doc.m_addressTable[0].name;
    const QByteArray words = p.doc.m_addressTable[1].name;
    const QByteArray longs = p.doc.m_addressTable[2].name;
    const int s = p.AddScreen(1, "Main");
    auto& on = p.Key(s, CFunctionKeyElement::kSetCoil, coils, "Q0");
    on.SetKey(20);
    auto& momentary = p.Key(s, CFunctionKeyElement::kSetCoil, coils, "Q1");
    momentary.SetCoilAction(3);
    momentary.SetKey(21);
    auto& set16 = p.Register(s, words, "HR11");
    set16.SetSettable(true);
    auto& set32 = p.Register(s, longs, "DR2", 32);
    set32.SetSettable(true);
    // The casts give the list a single element type, which the range loop needs because the keys
    // and the registers are of different classes.
    for (CPanelElement* e : {static_cast<CPanelElement*>(&on), static_cast<CPanelElement*>(&momentary),
                             static_cast<CPanelElement*>(&set16), static_cast<CPanelElement*>(&set32)})
        e->SetStation(0);

    // Without this the requests of an earlier test in the same run would be counted here too.
    g_built.clear();
    const ProtocolPlugin plugin = RecordingModbus();
    GlyphTable glyphs;
    PanelImageCompiler compiler(p.doc, &plugin, glyphs);
    ASSERT_TRUE(compiler.Compile(StubRasteriser())) << compiler.Error().text.toStdString();
    // One write for Q0, two for the momentary Q1 and one for each register make five. Reads are
    // recorded as well, so the exact count also shows that none was built.
    ASSERT_EQ(g_built.size(), 5u) << "key on, momentary on and off, two settable registers";

    QByteArray image;
    for (const PanelBlock& b : compiler.Blocks())
        image.append(reinterpret_cast<const char*>(b.data.data()), int(b.data.size()));
    for (const Built& b : g_built) {
        const std::string hex = b.request.toHex(' ').toStdString();
        // The first byte of a Modbus RTU request is the station address.
        EXPECT_EQ(b.request[0], 0) << hex;
        // 05 writes one coil, 06 one register and 10 hex several registers, the form a 32-bit
        // value needs.
        EXPECT_NE(QByteArray("\x05\x06\x10").indexOf(b.request[1]), -1) << "not a write: " << hex;
        // No station answers a broadcast, so the announced reply length must be 0 or the panel
        // would wait for bytes that never arrive.
        EXPECT_EQ(b.replyLength, 0) << hex;
        EXPECT_GE(image.indexOf(char(b.request.size()) + b.request), 0) << hex;
    }
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}
