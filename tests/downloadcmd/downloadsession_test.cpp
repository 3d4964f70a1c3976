/*
 * Runs whole downloads of sample projects against a panel fixture and checks the messages, frames,
 * blocks and progress positions that result. DownloadRun joins the pieces: its constructor points
 * the COM1 environment variable at the fixture's port and clears the message recorder, Run builds
 * a session over the object's members, and the tests then read what the session left in them. The
 * variable and the recorder belong to the whole process, so two DownloadRun objects must not be
 * alive at once.
 */
#include "common/messagerecorder.h"
#include "download/cdownloadsession.h"
#include "download/cseriallink.h"
#include "downloadcmd/sampleproject.h"
#include "fixtures/panelfixture.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "res/stringtable.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
const QString kProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
const QString kFaultyProgramFolder = QStringLiteral(VX_FAULTY_PROGRAM_DIR "/");

// Screen and element count from 0, as indices into the screen list and its element list: {1, 2,
// kRegister} is the third element of the second screen. The comparison operator lets whole vectors
// be checked with EXPECT_EQ.
struct GoTo {
    int screen, element, type;
    bool operator==(const GoTo& o) const { return screen == o.screen && element == o.element && type == o.type; }
};

// One download of `doc` to a panel fixture that COM1 names.
class DownloadRun {
public:
    explicit DownloadRun(PanelFixture::Script script = {}) : panel(script)
    {
        // A test that wants a port which cannot be opened must overwrite this variable after
        // constructing the run, not before.
        qputenv("VX4600_COM1", panel.PortPath().toLocal8Bit());
        MessageRecorder::Instance().Reset();
        settings.programFolder = kProgramFolder;
        settings.replyTimeoutMs = 150; // a silent panel costs 150 ms a try
        settings.quietTimeoutMs = 20;
    }
    // Without this the variable would go on naming the port of a fixture that is gone.
    ~DownloadRun() { qunsetenv("VX4600_COM1"); }

    bool Run(CZR24TextDoc& doc)
    {
        // The session ends with this method, while link, glyphs and plugin stay in the object for
        // the test to inspect. Changes to settings and font must be made before this call.
        CDownloadSession session(doc, link, glyphs, plugin, *font, settings);
        session.setProgress = [this](int p) { positions.push_back(p); };
        session.goToElement = [this](int s, int e, int t) { shown.push_back({s, e, t}); };
        const bool ok = session.Run();
        // Compiler() may be null after a run that stopped early; blocks then stays empty. The
        // blocks are copied because the compiler is reached through the session, which does not
        // outlive this method.
        if (session.Compiler())
            blocks = session.Compiler()->Blocks();
        return ok;
    }

    QStringList Messages() const { return MessageRecorder::Instance().texts; }

    PanelFixture panel;
    DownloadSettings settings;
    CSerialLink link;
    GlyphTable glyphs;
    ProtocolPlugin plugin;
    SongGlyphRasteriser rasteriser;
    // A pointer, so that a test can substitute another rasteriser before Run; the substitute must
    // live until Run returns.
    const IGlyphRasteriser* font = &rasteriser;
    std::vector<int> positions;
    std::vector<GoTo> shown;
    std::vector<PanelBlock> blocks;
};

QString Text(int id)
{
    return res::LoadString(id);
}

// A system without a Chinese face.
class NoChineseFace : public IGlyphRasteriser {
public:
    bool Available() const override { return false; }
    std::vector<GlyphBox> Render(const std::vector<uint16_t>&) const override { return {}; }
};
} // namespace

// Compiles the same project twice, once inside the session and once directly, and compares the
// second result with what the panel stored. The direct compilation has its own glyph table and
// plug-in object, so it does not start from the glyphs the session collected.
TEST(DownloadSession, PanelReceivesTheCompiledImage)
{
    CZR24TextDoc doc;
    BuildSampleProject(doc, 3, 120);
    DownloadRun run;
    ASSERT_TRUE(run.Run(doc)) << run.Messages().join('|').toStdString();
    EXPECT_TRUE(run.Messages().isEmpty());
    EXPECT_FALSE(run.link.IsOpen());

    // The same project compiled on its own gives the blocks the panel holds.
    GlyphTable glyphs;
    ProtocolPlugin plugin;
    ASSERT_TRUE(LoadProtocolPlugin(kProgramFolder, doc.m_strDllName, plugin));
    PanelImageCompiler compiler(doc, &plugin, glyphs);
    ASSERT_TRUE(compiler.Compile(run.rasteriser));
    std::vector<int> order;
    for (const PanelBlock& b : compiler.Blocks()) {
        order.push_back(b.number);
        EXPECT_EQ(run.panel.Block(b.number), std::vector<unsigned char>(b.data.begin(), b.data.end())) << b.number;
    }
    // Guards the index order.size() - 2 below. Block 2 goes first and blocks 1 and 0 last, so the
    // order is not simply ascending.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(order.front(), 2);
    EXPECT_EQ(order[order.size() - 2], 1);
    EXPECT_EQ(order.back(), 0);
    EXPECT_EQ(run.panel.BlockOrder(), order);
    EXPECT_EQ(run.panel.StartFrames(), 1);
    EXPECT_EQ(run.panel.EndFrames(), 1);
    EXPECT_EQ(run.panel.BadFrames(), 0);
    // 3 screens of 120 distinct characters.
    EXPECT_EQ(run.glyphs.Count(), 360);

    // The bar moves forward only and stays inside its range.
    ASSERT_FALSE(run.positions.empty());
    EXPECT_EQ(run.positions.front(), 1);
    // is_sorted accepts equal neighbours: a position may be reported twice but may not go back.
    EXPECT_TRUE(std::is_sorted(run.positions.begin(), run.positions.end()));
    EXPECT_LE(run.positions.back(), CDownloadSession::ProgressMaximum(doc));
}

// Faults of the panel: what is shown, how many end frames it got, which blocks.
TEST(DownloadSession, PanelFaultsEndTheRunWithTheirMessages)
{
    // An empty blocks list means that the order is not compared for that case, not that no block
    // arrived: with a wrong end code the image has already been sent.
    struct Case {
        const char* name;
        PanelFixture::Script script;
        QStringList messages;
        int endFrames;
        std::vector<int> blocks;
    };
    PanelFixture::Script wrongStart, silentStart, block5, block5Silent, wrongEnd;
    wrongStart.wrongCodeFor = 0x02;
    silentStart.silent = true;
    block5.refuseBlock = 5;
    block5Silent.refuseBlock = 5;
    // Three end frames are sent, so acceptance on the fourth try is not reached. The message about
    // the end frames comes before the one about block 5.
    block5Silent.acceptEndOnTry = 4;
    block5Silent.refuseBySilence = true;
    // Unlike silence, a wrong code is not followed by another try: the panel counts a single end
    // frame.
    wrongEnd.acceptEndOnTry = 2;
    const Case cases[] = {
        {"start answered with a wrong code", wrongStart, {Text(61209)}, 0, {}},
        {"start not answered", silentStart, {Text(61213)}, 0, {}},
        {"block 5 refused", block5, {Text(61210)}, 1, {2, 3, 4}},
        {"block 5 refused, end frames unanswered", block5Silent, {Text(61214), Text(61210)}, 3, {2, 3, 4}},
        {"end answered with a wrong code", wrongEnd, {Text(61385)}, 1, {}},
    };
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        BuildSampleProject(doc, 2, 150); // glyphs alone fill blocks 2 to 6
        DownloadRun run(c.script);
        EXPECT_FALSE(run.Run(doc)) << c.name;
        EXPECT_EQ(run.Messages(), c.messages) << c.name;
        EXPECT_EQ(run.panel.EndFrames(), c.endFrames) << c.name;
        EXPECT_FALSE(run.link.IsOpen()) << c.name;
        if (!c.blocks.empty()) {
            EXPECT_EQ(run.panel.BlockOrder(), c.blocks) << c.name;
        }
        if (c.script.acceptEndOnTry == 2) { // everything was sent before the end frame failed
            EXPECT_EQ(run.panel.BlockOrder().size(), run.blocks.size()) << c.name;
        }
    }
}

// Checks of the project stop the run before any frame; a failing element is shown.
TEST(DownloadSession, ProjectChecksStopBeforeAnyFrame)
{
    struct Case {
        const char* name;
        std::function<void(CZR24TextDoc&)> spoil;
        QString message;
        std::vector<GoTo> shown;
    };
    const Case cases[] = {
        {"register lower limit above upper",
         [](CZR24TextDoc& doc) {
             // 20 characters make two texts, so index 2 is the register. The cast relies on the
             // element order that BuildSampleProject produces.
             auto& reg = static_cast<CRegisterElement&>(*doc.GetScreenList()[1].elements[2].element);
             reg.m_nEngLower = 500;
             reg.m_nEngUpper = 400;
         },
         Text(61370),
         {{1, 2, kRegister}}},
        {"up key of screen 3 names no screen",
         [](CZR24TextDoc& doc) { doc.GetScreenList()[2].upScreen = 77; },
         QStringLiteral("画面3上的上键至画面号不存在!"),
         {}},
        {"home screen names no screen", [](CZR24TextDoc& doc) { doc.m_nHomeScreen = 42; }, Text(61264), {}},
    };
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        BuildSampleProject(doc, 3, 20);
        c.spoil(doc);
        DownloadRun run;
        EXPECT_FALSE(run.Run(doc)) << c.name;
        EXPECT_EQ(run.Messages(), QStringList{c.message}) << c.name;
        EXPECT_EQ(run.shown, c.shown) << c.name;
        EXPECT_EQ(run.panel.StartFrames(), 0) << c.name;
        EXPECT_EQ(run.panel.EndFrames(), 0) << c.name;
        EXPECT_FALSE(run.link.IsOpen()) << c.name;
    }
}

// Faults found once the panel accepted the start end its download mode first.
TEST(DownloadSession, ImageFaultsAfterTheStartSendTheEndFrame)
{
    struct Case {
        const char* name;
        bool chineseFace;
        int saverScreen;
        int message;
    };
    const Case cases[] = {
        {"no Chinese face", false, 1, 61262},
        {"saver screen names no screen", true, 9, 61264},
    };
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        BuildSampleProject(doc, 2, 10);
        doc.m_nSaverMode = 0;
        // The project has screens 1 and 2, so saver screen 1 exists and 9 does not. A bad home
        // screen gives the same message in the test above, but there before the start frame; here
        // a start and an end frame have gone out.
        doc.m_nSaverScreen = c.saverScreen;
        DownloadRun run;
        NoChineseFace none;
        if (!c.chineseFace)
            run.font = &none;
        EXPECT_FALSE(run.Run(doc)) << c.name;
        EXPECT_EQ(run.Messages(), QStringList{Text(c.message)}) << c.name;
        EXPECT_EQ(run.panel.StartFrames(), 1) << c.name;
        EXPECT_EQ(run.panel.EndFrames(), 1) << c.name;
        EXPECT_TRUE(run.panel.BlockOrder().empty()) << c.name;
        EXPECT_FALSE(run.link.IsOpen()) << c.name;
    }
}

// The plug-in fails first, then the port. The bad port is set in both runs, so the lack of 61208
// in the first one shows that the plug-in is loaded before the port is opened.
TEST(DownloadSession, PluginAndPortFailuresOpenNothing)
{
    CZR24TextDoc doc;
    BuildSampleProject(doc, 1, 10);
    {
        DownloadRun run;
        qputenv("VX4600_COM1", "/nonexistent/tty"); // an attempt to open would add 61208
        run.settings.programFolder = kFaultyProgramFolder;
        doc.m_strDllName = "missing_export.dll";
        EXPECT_FALSE(run.Run(doc));
        EXPECT_EQ(run.Messages(), QStringList{Text(61243)});
        EXPECT_TRUE(run.positions.empty());
    }
    {
        DownloadRun run;
        qputenv("VX4600_COM1", "/nonexistent/tty");
        // Puts a usable name back into the shared document. The new run also has the normal
        // program folder, so now the port is what fails.
        doc.m_strDllName = "ModBus Slave.dll";
        EXPECT_FALSE(run.Run(doc));
        EXPECT_EQ(run.Messages(), QStringList{Text(61208)});
        EXPECT_FALSE(run.link.IsOpen());
    }
}

// Numeric mode loads no plug-in; a lamp finds no panel bit slot there.
TEST(DownloadSession, NumericModeLoadsNoPlugin)
{
    CZR24TextDoc doc;
    BuildSampleProject(doc, 2, 10);
    // The same name and folder end the run with 61243 in the test above; success here shows that
    // neither is used.
    doc.m_strDllName = "missing_export.dll";
    {
        DownloadRun run;
        run.settings.programFolder = kFaultyProgramFolder;
        run.settings.addressTableMode = false;
        EXPECT_TRUE(run.Run(doc)) << run.Messages().join('|').toStdString();
        EXPECT_FALSE(run.plugin.IsLoaded());
        EXPECT_EQ(run.panel.EndFrames(), 1);
    }
    // 10 characters make one text, so text, register and key take indices 0 to 2 and the lamp
    // lands at 3, the index reported below.
    doc.GetScreenList()[1].elements.push_back({kIndicatorLamp, std::make_shared<CIndicatorLampElement>()});
    DownloadRun run;
    run.settings.addressTableMode = false;
    EXPECT_FALSE(run.Run(doc));
    EXPECT_EQ(run.Messages(), QStringList{Text(61294)});
    EXPECT_EQ(run.shown, (std::vector<GoTo>{{1, 3, kIndicatorLamp}}));
    EXPECT_EQ(run.panel.StartFrames(), 0);
}

// Windows needs the device prefix to open COM10 and above, which is why 12 gets it and 9 does not.
TEST(DownloadSession, PortNamesAndCommitOfTheCurrentScreen)
{
    EXPECT_EQ(CDownloadSession::PortName(1), QStringLiteral("COM1"));
    EXPECT_EQ(CDownloadSession::PortName(9), QStringLiteral("COM9"));
    EXPECT_EQ(CDownloadSession::PortName(12), QStringLiteral("\\\\.\\COM12"));
    CZR24TextDoc three;
    BuildSampleProject(three, 3, 0);
    EXPECT_EQ(CDownloadSession::ProgressMaximum(three), 67);

    CZR24TextDoc doc;
    BuildSampleProject(doc, 2, 10);
    // Screen numbers count from 1, so screen 2 is entry 1 of the screen list, and that is where
    // the commit must write.
    doc.m_nCurrentScreen = 2;
    doc.SetElementList(doc.GetScreenList()[1].elements);
    ElementList& work = doc.GetElementList();
    work.insert(work.begin(), {kText, std::make_shared<CTextElement>()});
    work.insert(work.begin(), {kText, std::make_shared<CTextElement>()});
    work.push_back({kText, std::make_shared<CTextElement>(true)}); // dynamic: stays
    // The two insertions at the front moved the sample text from index 0 to 2.
    work[2].element->m_bSelected = 1;
    auto otherEmpty = std::make_shared<CTextElement>();
    doc.GetScreenList()[0].elements.push_back({kText, otherEmpty});

    ASSERT_TRUE(doc.CommitWorkingList());
    const ElementList& committed = doc.GetScreenList()[1].elements;
    // The working list held six entries before the commit; its two empty static texts are dropped.
    ASSERT_EQ(committed.size(), 4u); // text, register, key, dynamic text
    EXPECT_EQ(committed[0].element->m_bSelected, 0);
    // Both lists share the element objects. The working list lost its empty texts as well, or its
    // entry 0 would be one of them.
    EXPECT_EQ(committed[0].element, doc.GetElementList()[0].element);
    // Screen 1 is not the current one, so its empty text survives.
    EXPECT_EQ(doc.GetScreenList()[0].elements.back().element, otherEmpty);
}
