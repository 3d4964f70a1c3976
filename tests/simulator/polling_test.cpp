// The polling cycle against the libmodbus controller: real reads, the element
// updates on this thread, the alarm watch, and controllers that misbehave.
#include "common/messagerecorder.h"
#include "download/screenstream.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "recordingdevice.h"
#include "simtestutil.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SimulatorPolling, ElementsShowTheControllerAndFollowIt)
{
    SimHarness h;
    TestProject& p = h.project;
    const int s = p.AddScreen(1);
    CRegisterElement& r5 = p.Register(s, "R", "R5");
    CIndicatorLampElement& coilLamp = p.Lamp(s, "C", "C3");
    CIndicatorLampElement& bitLamp = p.Lamp(s, "B", "B2.4");
    CTextElement& text = p.DynamicText(s, "R", "R6", 16);
    text.AddEntry("off", "0");
    text.AddEntry("on", "7");
    CRegisterElement& wide = p.Register(s, "L", "L10", 32);
    wide.m_nDigits = 10;
    CChartElement& bar = p.Chart(s, false, "R", "R8");

    h.controller.SetRegister(5, 1234);
    h.controller.SetCoil(3, 1);
    h.controller.SetRegister(2, 0x0010);
    h.controller.SetRegister(6, 7);
    h.controller.SetRegister(10, 0x0102);
    h.controller.SetRegister(11, 0x0304);
    h.controller.SetRegister(8, 300);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(r5.GetText(), "01234");
    EXPECT_EQ(coilLamp.m_nState, 0) << "a lamp on a coil that reads 1";
    EXPECT_EQ(bitLamp.m_nState, 1) << "a lamp on a register bit that reads 1";
    EXPECT_EQ(text.m_nCurrentEntry, 1);
    EXPECT_EQ(wide.GetText(), "0050594050") << "03 04 01 02: the low word first";
    EXPECT_EQ(bar.m_nCurrentValue, 300);
    EXPECT_GT(h.repaints, 0);

    h.controller.SetRegister(5, 4321);
    h.controller.SetRegister(6, 0);
    p.doc.m_bHighWordFirst = 1;
    ASSERT_TRUE(h.Cycles(2));
    EXPECT_EQ(r5.GetText(), "04321");
    EXPECT_EQ(text.m_nCurrentEntry, 0);
    EXPECT_EQ(wide.GetText(), "0016909060") << "01 02 03 04: the high word first";

    // A register being set keeps the digits typed.
    r5.m_bEditing = 1;
    r5.SetText("00077");
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(r5.GetText(), "00077");
}

namespace {
// The rectangles a chart draws on the panel at scale 1, live or as the editor
// draws it: a bar's body, then its filled part when it has one.
std::vector<QRectF> Rects(CChartElement& chart, bool live)
{
    RecordingDevice device(192, 64);
    QPainter painter(&device);
    if (live)
        chart.DrawLive(0, 0, 192, 64, &painter);
    else
        chart.Draw(0, 0, 192, 64, &painter);
    painter.end();
    std::vector<QRectF> rects;
    for (const PaintOp& op : device.Ops())
        if (op.kind == PaintOp::Rect)
            rects.push_back(op.rect);
    return rects;
}
} // namespace

TEST(SimulatorPolling, ABarIsFilledToItsValueInEachDirection)
{
    // Every bar at (20, 2): 10 x 40 when it fills up or down, 40 x 10 when it
    // fills to the left or right.
    const struct {
        int direction;
        QRectF body, half, full;
    } directions[] = {
        {CChartElement::kUp, GdiRect(26, 2, 30, 42), GdiRect(26, 22, 30, 42), GdiRect(26, 2, 30, 42)},
        {CChartElement::kDown, GdiRect(26, 2, 30, 42), GdiRect(26, 2, 30, 22), GdiRect(26, 2, 30, 42)},
        {CChartElement::kLeft, GdiRect(20, 2, 60, 6), GdiRect(40, 2, 60, 6), GdiRect(20, 2, 60, 6)},
        {CChartElement::kRight, GdiRect(20, 2, 60, 6), GdiRect(20, 2, 40, 6), GdiRect(20, 2, 60, 6)},
    };
    // The controller's values below zero, at zero, just above it (too little
    // to fill a pixel), at half, at full and above full scale.
    const struct {
        const char* name;
        int isSigned, isHex, zero, full;
        int values[6];
    } kinds[] = {
        {"unsigned", 0, 0, 200, 1000, {100, 200, 201, 600, 1000, 1200}},
        {"signed", 1, 0, -100, 100, {-300, -100, -99, 0, 100, 300}},
        {"signed, reopened", 1, 0, 0xFF9C, 100, {-300, -100, -99, 0, 100, 300}}, // the zero as the project file gives it
        // HEX reads unsigned whatever the sign flag: 0x9000 is above 0x4880.
        {"HEX", 1, 1, 0x100, 0x9000, {0x80, 0x100, 0x101, 0x4880, 0x9000, 0xA000}},
    };
    enum Level { kBelow, kZero, kJustAbove, kHalf, kFull, kAbove };

    SimHarness h;
    const int s = h.project.AddScreen(1);
    struct Bar {
        CChartElement* chart;
        int kind, direction, address;
        std::vector<QRectF> editor;
    };
    std::vector<Bar> bars;
    for (int k = 0; k < int(std::size(kinds)); ++k)
        for (int d = 0; d < int(std::size(directions)); ++d) {
            const int address = 20 + int(bars.size());
            CChartElement& chart = h.project.Chart(s, false, "R", "R" + QByteArray::number(address));
            const bool vertical = d < 2;
            chart.SetPos(20, 2);
            chart.SetSize(vertical ? 10 : 40, vertical ? 40 : 10);
            chart.SetBarDirection(directions[d].direction);
            chart.SetSigned(kinds[k].isSigned);
            chart.SetHex(kinds[k].isHex);
            chart.m_nZeroScale = kinds[k].zero;
            chart.m_nFullScale = kinds[k].full;
            bars.push_back({&chart, k, d, address, Rects(chart, false)});
        }
    ASSERT_TRUE(h.Start());
    for (Level level : {kBelow, kZero, kJustAbove, kHalf, kFull, kAbove}) {
        for (const Bar& b : bars)
            h.controller.SetRegister(b.address, uint16_t(kinds[b.kind].values[level]));
        ASSERT_TRUE(h.Cycles());
        for (const Bar& b : bars) {
            const auto& d = directions[b.direction];
            std::vector<QRectF> expected = {d.body};
            if (level == kHalf)
                expected.push_back(d.half);
            else if (level >= kFull)
                expected.push_back(d.full);
            const std::string what = std::string(kinds[b.kind].name) + ", direction " + std::to_string(d.direction) +
                                     ", value " + std::to_string(kinds[b.kind].values[level]);
            EXPECT_EQ(Rects(*b.chart, true), expected) << what;
            EXPECT_EQ(Rects(*b.chart, false), b.editor) << "the editor's bar: " << what;
        }
    }

    // Equal scales leave a bar empty.
    CChartElement& flat = *bars.front().chart;
    flat.m_nFullScale = flat.m_nZeroScale;
    EXPECT_EQ(Rects(flat, true), std::vector<QRectF>{directions[0].body});
}

TEST(SimulatorPolling, TrendsTakeTheirSamplesFromTheTickCounter)
{
    SimHarness h;
    const int s = h.project.AddScreen(1);
    CChartElement& trend = h.project.Chart(s, true, "R", "R7");
    trend.m_nSampleInterval = 2;
    trend.m_nDataPoints = 10;
    h.controller.SetRegister(7, 5);
    ASSERT_TRUE(h.Start());
    // Samples after each tick: the first sample on the fourth, then every fourth.
    const size_t expected[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_TRUE(h.Cycles());
        EXPECT_EQ(trend.m_samples.size(), expected[i]) << "tick " << i + 1;
    }
}

TEST(SimulatorPolling, ARisingAlarmBitShowsItsLine)
{
    SimHarness h;
    h.project.AddScreen(1);
    AlarmDownloadRecord r;
    r.startAddress = 21;
    r.station = 1;
    r.count = 3;
    r.coilFlag = 1;
    r.texts = {"泵1过载", "泵2过载", "泵3过载"};
    h.project.doc.m_alarmRecords.push_back(r);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.sim.m_bAlarmShown, 0);

    h.controller.SetCoil(22, 1);
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.sim.m_bAlarmShown, 1);
    EXPECT_EQ(h.sim.m_bAlarmRaised, 1);
    EXPECT_EQ(h.sim.AlarmLines(), (std::vector<QByteArray>{"泵2过载"}));

    // A bit rising while the lines show raises nothing, then or later.
    h.controller.SetCoil(23, 1);
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.sim.m_bAlarmRaised, 0);
    h.sim.m_bAlarmShown = 0;
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.sim.m_bAlarmShown, 0);
    EXPECT_EQ(h.sim.AlarmLines().size(), 2u);
}

TEST(SimulatorPolling, AQueuedKeyIsHandedOverAfterTheNextCompleteCycle)
{
    SimHarness h;
    const int s = h.project.AddScreen(1);
    h.project.Register(s, "R", "R1");
    ASSERT_TRUE(h.Start());
    h.sim.m_nQueuedKey = 20; // ENT
    EXPECT_TRUE(h.posted.empty());
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.posted, (std::vector<int>{1003}));
    EXPECT_EQ(h.sim.m_nQueuedKey.load(), -1);
}

TEST(SimulatorPolling, AMisbehavingControllerUpdatesNothingAndStopsAtOnce)
{
    struct Case {
        const char* what;
        ControllerFixture::Fault fault;
    };
    const Case cases[] = {
        {"bad CRC", ControllerFixture::kBadCrc},
        {"short reply", ControllerFixture::kShortReply},
        {"other function", ControllerFixture::kOtherFunction},
        {"silent", ControllerFixture::kSilent},
    };
    for (const Case& c : cases) {
        SimHarness h;
        const int s = h.project.AddScreen(1);
        CRegisterElement& reg = h.project.Register(s, "R", "R5");
        CIndicatorLampElement& lamp = h.project.Lamp(s, "C", "C3");
        h.controller.SetRegister(5, 777);
        h.controller.SetFault(c.fault);
        ASSERT_TRUE(h.Start()) << c.what;
        ASSERT_TRUE(h.Cycles()) << c.what;
        EXPECT_EQ(reg.GetText(), "12345") << c.what;
        EXPECT_EQ(lamp.m_nState, 1) << c.what;

        // The editor keeps running while the link waits for an answer.
        QElapsedTimer t;
        t.start();
        h.sim.OnTimer(CSimulation::kTimerId);
        h.sim.OnTimer(CSimulation::kTimerId);
        EXPECT_LT(t.elapsed(), 50) << c.what;
        EXPECT_TRUE(h.sim.CycleInFlight());
        h.sim.Stop();
        EXPECT_LT(t.elapsed(), h.Link().replyTimeoutMs + 200) << c.what;
        EXPECT_FALSE(h.sim.IsRunning());
    }
}

TEST(SimulatorPolling, AReplyLaterThanTheTimeoutIsNeverTakenForTheNextOne)
{
    // The lamp's coil block and the alarm record both read 16 coils: their
    // replies look alike. Taken for the other's, the alarm read would raise
    // "A1" from coil 0 and the lamp would show coil 19.
    SimHarness h;
    const int s = h.project.AddScreen(1);
    CIndicatorLampElement& lamp = h.project.Lamp(s, "C", "C3");
    AlarmDownloadRecord r;
    r.startAddress = 16;
    r.station = 1;
    r.count = 4;
    r.coilFlag = 1;
    r.texts = {"A1", "A2", "A3", "A4"};
    h.project.doc.m_alarmRecords.push_back(r);
    for (int coil : {0, 3, 19})
        h.controller.SetCoil(coil, 1);
    const int timeout = h.Link().replyTimeoutMs;
    h.controller.SetFault(ControllerFixture::kLateReply, 0, timeout * 3 / 2);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles(2));
    EXPECT_EQ(lamp.m_nState, 1) << "no reply came in time";
    EXPECT_EQ(h.sim.m_bAlarmShown, 0);
    EXPECT_TRUE(h.sim.AlarmLines().empty());

    // Replies in time again: each answers its own request.
    h.controller.SetFault(ControllerFixture::kNoFault);
    ASSERT_TRUE(h.Cycles(2));
    EXPECT_EQ(lamp.m_nState, 0);
    EXPECT_EQ(h.sim.AlarmLines(), (std::vector<QByteArray>{"A4"}));

    // Stopping while the link waits for the line to fall silent ends the wait.
    // The late reply reaches the link a fifth of the time-out after it gave
    // up on it, with four fifths of that wait to go.
    h.controller.SetFault(ControllerFixture::kLateReply, 0, timeout * 6 / 5);
    const int delivered = h.controller.Delivered();
    h.sim.OnTimer(CSimulation::kTimerId);
    ASSERT_TRUE(SimHarness::WaitFor([&] { return h.controller.Delivered() > delivered; }, 10 * timeout));
    QElapsedTimer t;
    t.start();
    h.sim.Stop();
    EXPECT_LT(t.elapsed(), timeout / 2);
}

TEST(SimulatorPolling, AControllerThatVanishesMidCycleKeepsWhatCameBefore)
{
    SimHarness h;
    const int s = h.project.AddScreen(1);
    CRegisterElement& reg = h.project.Register(s, "R", "R5");
    CIndicatorLampElement& lamp = h.project.Lamp(s, "C", "C3"); // its coil block is read first
    h.controller.SetRegister(5, 777);
    h.controller.SetCoil(3, 1);
    h.controller.SetFault(ControllerFixture::kSilent, 1);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(lamp.m_nState, 0);
    EXPECT_EQ(reg.GetText(), "12345");
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty()) << "the poller shows no message";
}

TEST(SimulatorPolling, StartFailsWithoutAPortAndWithAFaultyScreen)
{
    SimHarness h;
    const int s = h.project.AddScreen(1, "Main");
    SimLinkSettings nowhere;
    nowhere.port = "/nonexistent/tty";
    EXPECT_FALSE(h.sim.Start(ModbusPlugin(), nowhere));
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"通信口打开失败!"});

    MessageRecorder::Instance().Reset();
    h.project.Lamp(s, "C", "absent");
    EXPECT_FALSE(h.Start());
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"Main上的灯地址有错!"});
    EXPECT_FALSE(h.sim.IsRunning());
}

TEST(SimulatorPolling, AWordBitOutsideItsWordFromTheDeviceFileStopsTheCompileAndIsSkipped)
{
    // The device file's W1 has bit 0x7FFFFFF0; the reader keeps it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("WCommunication.add"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::ToGbk(QStringLiteral("版本号:1;\r\nDLLNAME:ModBus Slave.dll;\r\n[ADDRESS]\r\n"
                                              "LIST:W;0;0;0;\r\nW0=3.0;W1=3.7FFFFFF0;\r\nEND:\r\n")));
    file.close();
    AddressTable read;
    ASSERT_EQ(ReadAddressTable(path, read), 0);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].elements.at(1).bit, 0x7FFFFFF0);

    SimHarness h;
    CZR24TextDoc& doc = h.project.doc;
    h.project.AddScreen(1);
    doc.m_addressTable.push_back(read[0]);
    AlarmSegment bad;
    bad.group = "W";
    bad.startIndex = "1";
    bad.entries = {{"W1", "W"}, {}};
    AlarmSegment coils;
    coils.group = "C";
    coils.startIndex = "21";
    coils.station = "1";
    coils.entries = {{"C21", "A1"}, {}};
    doc.m_alarmSegments = {bad, coils};
    RebuildAlarmRecords(doc);
    ASSERT_EQ(doc.m_alarmRecords.size(), 2u);

    GlyphTable glyphs;
    const ProtocolPlugin plugin = ModbusPlugin();
    CompileContext c(doc, &plugin, glyphs, true);
    QByteArray stream;
    std::vector<int> offsets;
    CompileError error;
    EXPECT_FALSE(CompileAlarmScreen(c, stream, offsets, error));
    EXPECT_EQ(error.messageId, 61230);

    // The simulation polls the other record and shows no message.
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles());
    h.controller.SetCoil(21, 1);
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(h.sim.AlarmLines(), std::vector<QByteArray>{"A1"});
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}
