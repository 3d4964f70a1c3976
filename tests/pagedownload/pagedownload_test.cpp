/*
 * Runs the page download session against a panel fixture, with two callbacks in place of the file
 * and range dialogs. A good run sends a start frame, the pages of the range and an end frame, then
 * reports success and closes the port. The other cases cut this path short at different points.
 * With no file chosen the panel hears nothing, while a cancelled range or an unreadable file still
 * leads to the end frame, so that the panel leaves its download mode.
 */
#include "common/messagerecorder.h"
#include "download/cpagedownloadsession.h"
#include "download/cseriallink.h"
#include "fixtures/panelfixture.h"
#include "res/stringtable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file of `size` bytes whose every byte tells its offset apart from its neighbours'.
QString WriteBinFile(const QTemporaryDir& dir, int size)
{
    QByteArray bytes(size, 0);
    // 256 * 7 is a multiple of 256, so without i / 256 all pages would be alike. With it a page
    // starts with its own number: byte 10,240 holds 40.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    const QString path = dir.filePath(QStringLiteral("pages.bin"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

std::vector<unsigned char> FileBytes(const QString& path, int from, int count)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    std::vector<unsigned char> out(count, 0);
    // Past the end of the file the zeros stay, as they are expected to in the session's pages.
    for (int i = 0; i < count && from + i < all.size(); ++i)
        out[i] = static_cast<unsigned char>(all[from + i]);
    return out;
}

// One page download to a panel fixture in page mode that COM1 names.
class PageRun {
public:
    explicit PageRun(PanelFixture::Script script = {}) : panel(WithPages(script))
    {
        qputenv("VX4600_COM1", panel.PortPath().toLocal8Bit());
        MessageRecorder::Instance().Reset();
        settings.replyTimeoutMs = 150; // a silent panel costs 150 ms a frame
        file = WriteBinFile(dir, CPageDownloadSession::kBufferSize);
    }
    ~PageRun() { qunsetenv("VX4600_COM1"); }

    bool Run(std::optional<PageRange> range)
    {
        CPageDownloadSession session(link, settings);
        // Reads `file` when the session asks, so a test may change it up to Run(); an empty path
        // means a cancelled dialog.
        session.chooseFile = [this] { return file; };
        // std::nullopt is Cancel in the range dialog.
        session.chooseRange = [range] { return range; };
        return session.Run();
    }

    static PanelFixture::Script WithPages(PanelFixture::Script s)
    {
        s.pageFrames = true;
        return s;
    }

    QStringList Messages() const { return MessageRecorder::Instance().texts; }

    PanelFixture panel;
    QTemporaryDir dir;
    QString file;
    PageLinkSettings settings;
    CSerialLink link;
};

QStringList Texts(std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids)
        out << res::LoadString(id);
    return out;
}
} // namespace

TEST(PageDownload, SendsEachPageOfTheRangeWithTheNextPagesFirstTwoBytes)
{
    struct Case {
        int first, last;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {40, 40, {40}},    // the range of the first use in a run: bytes 10,240 to 10,497
        {0, 2, {0, 1, 2}}, // bytes 0 to 257, 256 to 513, 512 to 769
        {5, 3, {}},        // start above end: only the end frame
        {254, 255, {254, 255}},
    };
    for (const Case& c : cases) {
        // A fresh panel for each case, as its frame counts are compared with 1.
        PageRun run;
        EXPECT_TRUE(run.Run(PageRange{c.first, c.last})) << c.first;
        EXPECT_EQ(run.Messages(), Texts({61216})) << c.first;
        EXPECT_EQ(run.panel.StartFrames(), 1);
        EXPECT_EQ(run.panel.EndFrames(), 1);
        EXPECT_EQ(run.panel.BadFrames(), 0);
        EXPECT_EQ(run.panel.BlockOrder(), c.pages) << c.first;
        for (int page : c.pages) {
            // Page 255's last two bytes lie past the file's share: zeros.
            std::vector<unsigned char> expected = FileBytes(run.file, 256 * page, 258);
            if (page == 255)
                expected[256] = expected[257] = 0;
            EXPECT_EQ(run.panel.Block(page), expected) << "page " << page;
        }
        EXPECT_FALSE(run.link.IsOpen());
    }
}

TEST(PageDownload, ShortFileLeavesTheRestOfThePageZero)
{
    PageRun run;
    run.file = WriteBinFile(run.dir, 300);
    ASSERT_TRUE(run.Run(PageRange{1, 2}));
    // Page 1 begins at byte 256, so a file of 300 bytes leaves it 44; page 2 begins at 512, past
    // the end, and is sent all zero.
    std::vector<unsigned char> page1 = FileBytes(run.file, 256, 44);
    page1.resize(258, 0);
    EXPECT_EQ(run.panel.Block(1), page1);
    EXPECT_EQ(run.panel.Block(2), std::vector<unsigned char>(258, 0));
}

TEST(PageDownload, CancelledDialogs)
{
    {
        // No file chosen: the panel is never touched.
        PageRun run;
        run.file.clear();
        EXPECT_FALSE(run.Run(PageRange{40, 40}));
        EXPECT_TRUE(run.Messages().isEmpty());
        EXPECT_EQ(run.panel.StartFrames(), 0);
        EXPECT_FALSE(run.link.IsOpen());
    }
    {
        // Cancel in "PAGE SET" still ends the download mode and reports it.
        PageRun run;
        EXPECT_TRUE(run.Run(std::nullopt));
        EXPECT_EQ(run.Messages(), Texts({61216}));
        EXPECT_EQ(run.panel.StartFrames(), 1);
        EXPECT_EQ(run.panel.DataFrames(), 0);
        EXPECT_EQ(run.panel.EndFrames(), 1);
    }
}

TEST(PageDownload, FailuresShowTheirMessageAndClosePort)
{
    struct Case {
        const char* what;
        PanelFixture::Script script;
        int message;
        int endFrames;
    };
    PanelFixture::Script silent, startRefused, endRefused, badCrc;
    silent.silent = true;
    startRefused.wrongCodeFor = kStartCode;
    endRefused.wrongCodeFor = kEndCode;
    badCrc.corruptReplies = true;
    // A reply with a bad CRC counts as no reply, hence the silent panel's message. No end frame
    // follows a start that failed.
    const Case cases[] = {
        {"silent panel", silent, 61213, 0},
        {"start refused", startRefused, 61209, 0},
        {"end refused", endRefused, 61209, 1},
        {"replies with a bad CRC", badCrc, 61213, 0},
    };
    for (const Case& c : cases) {
        PageRun run(c.script);
        EXPECT_FALSE(run.Run(PageRange{40, 40})) << c.what;
        EXPECT_EQ(run.Messages(), Texts({c.message})) << c.what;
        EXPECT_EQ(run.panel.EndFrames(), c.endFrames) << c.what;
        EXPECT_FALSE(run.link.IsOpen()) << c.what;
    }
}

TEST(PageDownload, PortThatDoesNotOpen)
{
    PageRun run;
    // Replaces the path the constructor set; the run's destructor clears the variable in any case.
    qputenv("VX4600_COM1", "/nonexistent/tty");
    EXPECT_FALSE(run.Run(PageRange{40, 40}));
    EXPECT_EQ(run.Messages(), Texts({61208}));
    EXPECT_EQ(run.panel.StartFrames(), 0);
}

TEST(PageDownload, UnreadableFileEndsTheDownloadMode)
{
    PageRun run;
    // Never created, so reading it fails. The panel is in its download mode by then, and the end
    // frame has to take it out again.
    run.file = run.dir.filePath(QStringLiteral("gone.bin"));
    EXPECT_FALSE(run.Run(PageRange{40, 40}));
    EXPECT_EQ(run.Messages(), Texts({61226}));
    EXPECT_EQ(run.panel.DataFrames(), 0);
    EXPECT_EQ(run.panel.EndFrames(), 1);
}

TEST(PageDownload, RefusedPageIsSentAgainAFewTimesOnly)
{
    {
        PanelFixture::Script once;
        once.refuseBlock = 41;
        once.refuseTimes = 1;
        PageRun run(once);
        EXPECT_TRUE(run.Run(PageRange{40, 42}));
        EXPECT_EQ(run.panel.BlockOrder(), (std::vector<int>{40, 41, 42}));
        // 40, 41 refused, 41 again and 42 make four data frames; BlockOrder() lists a page once,
        // when it is taken.
        EXPECT_EQ(run.panel.DataFrames(), 4);
        EXPECT_EQ(run.Messages(), Texts({61216}));
    }
    {
        PanelFixture::Script always;
        // With no refuseTimes given, each try is refused.
        always.refuseBlock = 41;
        PageRun run(always);
        EXPECT_FALSE(run.Run(PageRange{40, 42}));
        EXPECT_EQ(run.panel.BlockOrder(), std::vector<int>{40});
        // One frame for page 40 and pageTries for page 41; page 42 is never sent.
        EXPECT_EQ(run.panel.DataFrames(), 1 + run.settings.pageTries);
        EXPECT_EQ(run.panel.EndFrames(), 1); // the panel leaves its download mode
        EXPECT_EQ(run.Messages(), Texts({61210}));
        EXPECT_FALSE(run.link.IsOpen());
    }
}

TEST(PageDownload, PanelFallingSilentEndsWithinOneReplyTimeout)
{
    PanelFixture::Script script;
    script.silentAfterBlocks = 2;
    PageRun run(script);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(run.Run(PageRange{0, 200}));
    // Four timeouts are 600 ms. Waiting 150 ms for each of the 199 pages left would take about 30
    // seconds, so the limit shows that the session gives up at the first missing reply.
    EXPECT_LT(clock.elapsed(), 4 * run.settings.replyTimeoutMs);
    EXPECT_EQ(run.panel.BlockOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(run.panel.DataFrames(), 3);
    EXPECT_EQ(run.Messages(), Texts({61213}));
    // Unlike a page refused to the last try, silence brings no end frame.
    EXPECT_EQ(run.panel.EndFrames(), 0);
    EXPECT_FALSE(run.link.IsOpen());
    // The port is free again.
    CSerialLink again;
    // Opened while `run` still lives, as its destructor removes the variable that names the port;
    // InitComm() returns nonzero on success.
    EXPECT_NE(again.InitComm(QStringLiteral("COM1"), 19200, 8, 0, 2.0f, 2048, 2048), 0);
}
