/*
 * Tests the serial link from port names up to the closing step of a download. A panel fixture
 * plays the other end where scripted replies are enough, while a bare pseudo-terminal pair lets a
 * test place bytes on the line at chosen moments. CommandSend reports how the exchange went, such
 * as no reply, a bad CRC, an interrupt or the wrong thread. Whether the reply's code means yes or
 * no is left to the caller, so kOk alone does not mean the panel agreed.
 */
#include "common/messagerecorder.h"
#include "download/cseriallink.h"
#include "download/linkframes.h"
#include "fixtures/panelfixture.h"
#include "fixtures/ptypair.h"
#include "res/stringtable.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {
// Short time-outs: a silent panel costs 150 ms a try.
void OpenOn(CSerialLink& link, const QString& path, int replyTimeoutMs = 150)
{
    // ASSERT leaves just this helper, not the calling test, which then goes on with a closed link
    // and fails at its first exchange.
    ASSERT_NE(link.InitComm(path, 19200, 8, 0, 1.0f, 2048, 2048), 0) << path.toStdString();
    link.SetupHandshaking(2);
    link.SetupReadTimeouts(replyTimeoutMs, 20);
}

int SendBlock(CSerialLink& link, int number, unsigned char fill, unsigned char* reply)
{
    // The whole block holds one fill value, so a test can tell from its contents which block
    // arrived. The reply buffer must have room for kDataReplyLength bytes.
    std::vector<unsigned char> data(kBlockSize, fill);
    std::vector<unsigned char> frame(kDataFrameSize);
    BuildBlockFrame(data.data(), frame.data(), number);
    return link.CommandSend(frame.data(), kDataFrameSize, reply, kDataReplyLength);
}
} // namespace

TEST(CSerial, ResolvesPortNames)
{
    QTemporaryDir settingsDir;
    // Sends the user's settings to a temporary folder, so the test neither reads nor changes the
    // real ones. It must come before the QSettings object below is made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings("Local AppWizard-Generated Applications", "vx4600").setValue("Ports/COM5", "/dev/ttyUSB7");
    qputenv("VX4600_COM6", "/dev/pts/42");
    // An empty variable counts as not set, so COM5 falls through to the setting.
    qputenv("VX4600_COM5", "");

    struct Case { const char* name; const char* path; };
    // Without a setting or variable, COMn maps to ttyS(n-1), so COM12 becomes /dev/ttyS11. Numbers
    // start at 1, and anything after the digits spoils the name; such names resolve to an empty
    // path.
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM3", "/dev/ttyS2"},
        {"COM5", "/dev/ttyUSB7"},     // the setting
        {"COM6", "/dev/pts/42"},      // the environment
        {"\\\\.\\COM12", "/dev/ttyS11"},
        {"/dev/pts/9", "/dev/pts/9"}, // a path as it is
        {"COM0", ""},
        {"COM", ""},
        {"LPT1", ""},
        {"COM1x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSerial::ResolvePortName(c.name), QString(c.path)) << c.name;

    qputenv("VX4600_COM5", "/dev/ttyACM0"); // the environment wins over the setting
    EXPECT_EQ(CSerial::ResolvePortName("COM5"), QString("/dev/ttyACM0"));
    // The environment belongs to the whole process, so a variable left behind would redirect ports
    // in later tests.
    qunsetenv("VX4600_COM5");
    qunsetenv("VX4600_COM6");
}

TEST(CSerial, FailsWithoutAPort)
{
    CSerialLink link;
    EXPECT_EQ(link.InitComm("/nonexistent/tty", 19200, 8, 0, 1.0f, 2048, 2048), 0);
    EXPECT_EQ(link.InitComm("LPT1", 19200, 8, 0, 1.0f, 2048, 2048), 0);
    EXPECT_FALSE(link.IsOpen());
    unsigned char reply[4];
    EXPECT_NE(link.CommandSend(kStartFrame, 4, reply, 4), CSerial::kOk);

    PtyPair pty;
    // The port is real here, so the refusal can come only from the data bits or the parity.
    EXPECT_EQ(link.InitComm(pty.SlavePath(), 19200, 9, 0, 1.0f, 2048, 2048), 0) << "9 data bits";
    EXPECT_EQ(link.InitComm(pty.SlavePath(), 19200, 8, 5, 1.0f, 2048, 2048), 0) << "parity 5";
    EXPECT_FALSE(link.IsOpen());
}

TEST(CSerial, OpensACommNameThroughTheEnvironment)
{
    PanelFixture panel;
    // The variable must be set before OpenOn, which passes the bare name to InitComm.
    qputenv("VX4600_COM4", panel.PortPath().toLocal8Bit());
    CSerialLink link;
    OpenOn(link, "COM4");
    unsigned char reply[4] = {};
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kOk);
    EXPECT_EQ(reply[1], kStartCode);
    qunsetenv("VX4600_COM4");
}

TEST(CSerial, DownloadIsAcknowledgedFrameByFrameWithoutWaiting)
{
    PanelFixture panel;
    CSerialLink link;
    OpenOn(link, panel.PortPath(), 5000); // a reply, not the time-out, ends each wait
    QElapsedTimer clock;
    clock.start();

    unsigned char reply[8] = {};
    ASSERT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kOk);
    EXPECT_EQ(reply[1], kStartCode);
    // The blocks go out in an order that is not ascending, so BlockOrder() below shows the order
    // of sending. Block 3 is filled with 0x40 + 3 = 0x43.
    for (int block : {2, 3, 1, 0}) {
        ASSERT_EQ(SendBlock(link, block, static_cast<unsigned char>(0x40 + block), reply), CSerial::kOk) << block;
        EXPECT_EQ(reply[1], kDataCode);
        EXPECT_EQ(reply[2], block);
    }
    ASSERT_EQ(link.CommandSend(kEndFrame, 4, reply, kEndReplyLength), CSerial::kOk);
    EXPECT_EQ(reply[1], kEndCode);

    // One wait running to its 5000 ms time-out would already break this limit.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(panel.StartFrames(), 1);
    EXPECT_EQ(panel.EndFrames(), 1);
    EXPECT_EQ(panel.BadFrames(), 0);
    EXPECT_EQ(panel.BlockOrder(), (std::vector<int> {2, 3, 1, 0}));
    EXPECT_EQ(panel.Block(3), std::vector<unsigned char>(kBlockSize, 0x43));
}

TEST(CSerial, PanelFaultsReachTheCaller)
{
    struct Case {
        const char* what;
        PanelFixture::Script script;
        int startResult;       // CommandSend of the start frame
        int startCode;         // its reply's second byte, when it returned 0
        int block3Result;
        int block3Code;
    };
    PanelFixture::Script silent; silent.silent = true;
    PanelFixture::Script wrongStart; wrongStart.wrongCodeFor = kStartCode;
    PanelFixture::Script refuse3; refuse3.refuseBlock = 3;
    PanelFixture::Script badCrc; badCrc.corruptReplies = true;
    // A refusal sets the top bit of the code but keeps a good CRC, so CommandSend returns kOk and
    // the code alone tells. A bad CRC gives kBadReply.
    const Case cases[] = {
        {"silent", silent, CSerial::kNoReply, 0, CSerial::kNoReply, 0},
        {"wrong start code", wrongStart, CSerial::kOk, kStartCode | 0x80, CSerial::kOk, kDataCode},
        {"refuses block 3", refuse3, CSerial::kOk, kStartCode, CSerial::kOk, kDataCode | 0x80},
        {"replies with a bad CRC", badCrc, CSerial::kBadReply, 0, CSerial::kBadReply, 0},
    };
    for (const Case& c : cases) {
        PanelFixture panel(c.script);
        CSerialLink link;
        OpenOn(link, panel.PortPath());
        unsigned char reply[8] = {};
        EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), c.startResult) << c.what;
        if (c.startResult == CSerial::kOk) {
            EXPECT_EQ(reply[1], c.startCode) << c.what;
        }
        EXPECT_EQ(SendBlock(link, 3, 0, reply), c.block3Result) << c.what;
        if (c.block3Result == CSerial::kOk) {
            EXPECT_EQ(reply[1], c.block3Code) << c.what;
        }
        // Block 2 is subject to the same general fault as the start frame, if there is one. After
        // the refusal of block 3 it must succeed, which shows that one refusal does not upset the
        // link.
        EXPECT_EQ(SendBlock(link, 2, 0, reply), c.startResult) << c.what << ": block 2 after block 3";
    }
}

TEST(CSerial, EightArgumentFormSetsTheReplyTimeout)
{
    PanelFixture::Script silent;
    silent.silent = true;
    PanelFixture panel(silent);
    CSerialLink link;
    // The extra argument, 120, is the reply time-out in milliseconds. The lower limit of 110 below
    // leaves a little room for timer rounding.
    ASSERT_NE(link.InitComm(panel.PortPath(), 19200, 8, 0, 2.0f, 120, 2048, 2048), 0);
    QElapsedTimer clock;
    clock.start();
    unsigned char reply[4];
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kNoReply);
    EXPECT_GE(clock.elapsed(), 110);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(CSerial, BelongsToTheThreadThatOpenedIt)
{
    PanelFixture panel;
    CSerialLink link;
    OpenOn(link, panel.PortPath());
    int result = -1;
    std::thread other([&] {
        unsigned char reply[4];
        result = link.CommandSend(kStartFrame, 4, reply, kStartReplyLength);
    });
    // Joining first makes it valid to read result, which the other thread writes.
    other.join();
    EXPECT_EQ(result, CSerial::kWrongThread);
    // The call was turned down before anything reached the line, and the owning thread can still
    // use the link afterwards.
    EXPECT_EQ(panel.StartFrames(), 0);
    unsigned char reply[4] = {};
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kOk);
}

TEST(CSerial, StaleInputIsNotTakenForTheReply)
{
    PtyPair pty;
    CSerialLink link;
    OpenOn(link, pty.SlavePath(), 100);
    // A late acknowledgement lies in the input before the request goes out.
    ASSERT_EQ(write(pty.Master(), kStartFrame, 4), 4);
    // Gives the bytes time to reach the slave side, so they are waiting there before CommandSend
    // starts.
    usleep(20000);
    unsigned char reply[4] = {};
    // The waiting bytes form a valid start reply, so kOk here would mean old input had been taken
    // for an answer.
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kNoReply);
    unsigned char sent[8] = {};
    EXPECT_EQ(read(pty.Master(), sent, sizeof sent), 4) << "the request went out once";
}

TEST(CSerial, AReplyLaterThanTheTimeoutIsNotTakenForTheNextRequest)
{
    PtyPair pty;
    CSerialLink link;
    constexpr int kTimeoutMs = 300;
    OpenOn(link, pty.SlavePath(), kTimeoutMs);
    // The panel acknowledges the start frame 100 ms after the link gave up on
    // it, while the next exchange still waits for the line to fall silent
    // (200 ms to spare), and the end frame at once.
    std::promise<void> gaveUp;
    // The thread blocks until the main thread reports the time-out, so the late reply cannot
    // arrive too early. The 10 second limit lets it end even if that signal fails to come.
    std::thread panel([&, late = gaveUp.get_future()] {
        unsigned char frame[8];
        if (read(pty.Master(), frame, sizeof frame) != 4 ||
            late.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutMs / 3));
        if (write(pty.Master(), kStartFrame, 4) != 4)
            return;
        if (read(pty.Master(), frame, sizeof frame) == 4 && write(pty.Master(), kEndFrame, 4) != 4)
            return;
    });
    unsigned char reply[4] = {};
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kNoReply);
    // Must follow the first exchange and precede the second, because the 100 ms delay of the late
    // reply starts here.
    gaveUp.set_value();
    EXPECT_EQ(link.CommandSend(kEndFrame, 4, reply, kEndReplyLength), CSerial::kOk);
    EXPECT_EQ(reply[1], kEndCode) << "the late start acknowledgement answers nothing";
    panel.join();
}

TEST(CSerial, InterruptEndsTheWaitAndRefusesTheNextExchanges)
{
    PtyPair pty;
    CSerialLink link;
    OpenOn(link, pty.SlavePath(), 5000);
    std::thread stopper([&] {
        usleep(100000);
        // Called from another thread while CommandSend is waiting, unlike CommandSend itself,
        // which belongs to the opening thread.
        link.Interrupt();
    });
    QElapsedTimer clock;
    clock.start();
    unsigned char reply[4] = {};
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kInterrupted);
    // The interrupt comes after 100 ms and the time-out after 5000, so ending within a second
    // shows which of them ended the wait.
    EXPECT_LT(clock.elapsed(), 1000);
    stopper.join();
    EXPECT_EQ(link.CommandSend(kStartFrame, 4, reply, kStartReplyLength), CSerial::kInterrupted);
    unsigned char sent[16] = {};
    // The read has room for 16 bytes. Two requests would have given 8, so 4 means that just the
    // first went out.
    EXPECT_EQ(read(pty.Master(), sent, sizeof sent), 4) << "nothing was sent after the interrupt";
}

TEST(SendEndDownload, TriesThreeTimesThenReports)
{
    struct Case {
        const char* what;
        int acceptOnTry;
        bool refuseBySilence;
        bool silent;
        int endFrames;
        bool message;
    };
    // Three tries are the limit: accepting on the fourth comes too late, so three end frames go
    // out and the message appears. A wrong code and silence both lead to another try.
    const Case cases[] = {
        {"first try", 1, false, false, 1, false},
        {"second try after a wrong code", 2, false, false, 2, false},
        {"second try after silence", 2, true, false, 2, false},
        {"third try", 3, false, false, 3, false},
        {"never", 4, false, false, 3, true},
        {"silent panel", 1, false, true, 3, true},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        PanelFixture::Script script;
        script.acceptEndOnTry = c.acceptOnTry;
        script.refuseBySilence = c.refuseBySilence;
        script.silent = c.silent;
        PanelFixture panel(script);
        CSerialLink link;
        OpenOn(link, panel.PortPath());

        // Returns nothing to check, so the frames counted by the panel and the recorded message
        // are the evidence.
        SendEndDownload(link);

        // The fixture has read every frame once the last reply or time-out is over.
        EXPECT_EQ(panel.EndFrames(), c.endFrames) << c.what;
        const QStringList expected = c.message ? QStringList {res::LoadString(61214)} : QStringList {};
        EXPECT_EQ(MessageRecorder::Instance().texts, expected) << c.what;
        EXPECT_TRUE(link.IsOpen()) << c.what << ": the caller's port stays open";
    }
    EXPECT_EQ(res::LoadString(61214), QString("请检查连接是否正常或COM口是否选对!"));
}
