/*
 * Checks the way of a glyph from the font file to the panel, one stage at a time. A character's
 * two bytes give an offset in the file, the 32 bytes there are turned from rows into column bands,
 * the table's glyphs are gathered in a buffer of fixed size, and the session sends the first of
 * them as page 96. The session tests go through GlyphRun, which changes the process's current
 * folder, COM1 variable and message recorder, so one run must end before the next begins.
 */
#include "common/messagerecorder.h"
#include "download/cglyphdownloadsession.h"
#include "download/cseriallink.h"
#include "download/fontfileglyphs.h"
#include "download/glyphtable.h"
#include "fixtures/panelfixture.h"
#include "res/stringtable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A font file of its own in the 94 x 94 layout, as long as its last glyph
// needs: every glyph given is stored at its character's offset, the rest is zero.
QByteArray FontBytes(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& glyphs)
{
    QByteArray bytes;
    for (const auto& [code, rows] : glyphs) {
        // Codes passed here must have a place in the font; the offset is used as it comes.
        const qint64 offset = fontfile::GlyphOffset(code >> 8, code & 0xFF);
        // Grows only, so glyphs may come in any order: 0xB0A1 makes 45,152 bytes, and 0xA1A2 then
        // fits inside.
        if (bytes.size() < offset + 32)
            bytes.resize(offset + 32, 0);
        for (size_t i = 0; i < rows.size() && i < 32; ++i)
            bytes[offset + qint64(i)] = char(rows[i]);
    }
    return bytes;
}

std::vector<uint8_t> Glyph(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    std::vector<uint8_t> g(32, 0);
    for (const auto& [i, v] : bytes)
        g[i] = v;
    return g;
}

void AddCharacter(GlyphTable& table, uint16_t code)
{
    table.Append(uint8_t(code >> 8), uint8_t(code & 0xFF));
}

// One glyph download from a font file in a current folder of its own to a
// panel fixture in page mode that COM1 names.
class GlyphRun {
public:
    explicit GlyphRun(PanelFixture::Script script = {}) : panel(WithPages(script)), previous(QDir::currentPath())
    {
        qputenv("VX4600_COM1", panel.PortPath().toLocal8Bit());
        QDir::setCurrent(dir.path());
        MessageRecorder::Instance().Reset();
        settings.replyTimeoutMs = 150;
    }
    ~GlyphRun()
    {
        // Leaves the folder before the members are destroyed, as `dir` deletes it then.
        QDir::setCurrent(previous);
        qunsetenv("VX4600_COM1");
    }

    static PanelFixture::Script WithPages(PanelFixture::Script s)
    {
        s.pageFrames = true;
        return s;
    }

    void WriteFont(const QByteArray& bytes)
    {
        // An ASSERT here ends only this helper, not the test.
        QFile file(dir.filePath(fontfile::FileName()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    bool Run()
    {
        // The session is new for each call, but the link belongs to the run, so a test can still
        // ask afterwards whether the port was closed.
        CGlyphDownloadSession session(link, table, settings);
        return session.Run();
    }

    QStringList Messages() const { return MessageRecorder::Instance().texts; }

    PanelFixture panel;
    QTemporaryDir dir;
    QString previous;
    GlyphTable table;
    PageLinkSettings settings;
    CSerialLink link;
};

} // namespace

TEST(FontFile, GlyphOffsets)
{
    struct Case {
        uint8_t hi, lo;
        qint64 offset;
    };
    // The offset is ((hi - 0xA1) * 94 + lo - 0xA1) * 32, with both bytes from 0xA1 to 0xFE; 0xA2A1
    // is thus 94 * 32 = 3008, and a byte outside gives -1.
    const Case cases[] = {
        {0xA1, 0xA1, 0},
        {0xA1, 0xA2, 32},
        {0xA2, 0xA1, 94 * 32},
        {0xB0, 0xA1, 45120},
        {0xFE, 0xFE, (93 * 94 + 93) * 32},
        {0xA0, 0xA1, -1}, // GBK lead bytes below the font's rows
        {0x81, 0x40, -1},
        {0xB0, 0x7E, -1},
        {0xB0, 0xFF, -1},
        {0xFF, 0xA1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontfile::GlyphOffset(c.hi, c.lo), c.offset) << std::hex << int(c.hi) << ' ' << int(c.lo);
}

TEST(FontFile, ConvertsRowsToColumnBands)
{
    struct Case {
        const char* dot;
        std::vector<uint8_t> font, panel;
    };
    // In the font a row takes two bytes, leftmost dot in bit 7. In the panel form bytes 0 to 15
    // are the columns of rows 0 to 7 and bytes 16 to 31 those of rows 8 to 15, top dot in bit 0.
    // Row 3's first byte, 0xFF at index 6, therefore sets bit 3, 0x08, in columns 0 to 7.
    const Case cases[] = {
        {"row 0, column 0", Glyph({{0, 0x80}}), Glyph({{0, 0x01}})},
        {"row 0, column 8", Glyph({{1, 0x80}}), Glyph({{8, 0x01}})},
        {"row 7, column 15", Glyph({{15, 0x01}}), Glyph({{15, 0x80}})},
        {"row 8, column 0", Glyph({{16, 0x80}}), Glyph({{16, 0x01}})},
        {"row 15, column 15", Glyph({{31, 0x01}}), Glyph({{31, 0x80}})},
        {"row 3, columns 0 to 7", Glyph({{6, 0xFF}}),
         Glyph({{0, 0x08}, {1, 0x08}, {2, 0x08}, {3, 0x08}, {4, 0x08}, {5, 0x08}, {6, 0x08}, {7, 0x08}})},
    };
    for (const Case& c : cases) {
        // A filler other than zero shows that blank bytes are written too.
        std::vector<uint8_t> out(32, 0xEE);
        fontfile::ConvertGlyph(c.font.data(), out.data());
        EXPECT_EQ(out, c.panel) << c.dot;
    }
}

TEST(FontFile, GlyphBufferFollowsTheTable)
{
    const auto a = Glyph({{0, 0x80}}), b = Glyph({{31, 0x01}});
    // The file ends after 0xB0A1 at 45,152 bytes, which puts 0xF7FE out of its reach.
    QByteArray bytes = FontBytes({{0xB0A1, a}, {0xA1A2, b}});
    QBuffer font(&bytes);
    font.open(QIODevice::ReadOnly);

    GlyphTable table;
    AddCharacter(table, 0xB0A1);
    AddCharacter(table, 0x8140); // a GBK character the font has no place for
    AddCharacter(table, 0xA1A2);
    AddCharacter(table, 0xF7FE); // past the end of this short font file
    const std::vector<uint8_t> buffer = fontfile::BuildGlyphBuffer(table, font);

    // The size is fixed whatever the table's count, and a character without a glyph keeps its
    // slot, so later glyphs do not move up.
    ASSERT_EQ(buffer.size(), size_t(GlyphTable::kEntries) * 32);
    std::vector<uint8_t> expected(buffer.size(), 0);
    expected[0] = 0x01;           // entry 0
    expected[2 * 32 + 31] = 0x80; // entry 2; entries 1 and 3 stay blank
    EXPECT_EQ(buffer, expected);

    // The table is a text: a zero pair ends it, whatever the count says.
    GlyphTable cut;
    AddCharacter(cut, 0x0000);
    AddCharacter(cut, 0xB0A1);
    EXPECT_EQ(fontfile::BuildGlyphBuffer(cut, font), std::vector<uint8_t>(buffer.size(), 0));

    // A full table: every entry has its place.
    GlyphTable full;
    while (full.Count() < GlyphTable::kEntries)
        AddCharacter(full, 0xB0A1);
    const std::vector<uint8_t> all = fontfile::BuildGlyphBuffer(full, font);
    EXPECT_EQ(all[32 * (GlyphTable::kEntries - 1)], 0x01);
}

TEST(GlyphDownload, SendsTheFirstGlyphsAsPage96)
{
    GlyphRun run;
    run.WriteFont(FontBytes({{0xB0A1, Glyph({{0, 0x80}, {31, 0x01}})}}));
    AddCharacter(run.table, 0xB0A1);
    EXPECT_TRUE(run.Run());
    EXPECT_TRUE(run.Messages().isEmpty());
    EXPECT_EQ(run.panel.StartFrames(), 1);
    EXPECT_EQ(run.panel.BlockOrder(), std::vector<int>{96});
    // The page has room for eight glyphs of 32 bytes, and two bytes more.
    std::vector<uint8_t> page(258, 0);
    page[0] = 0x01;
    page[31] = 0x80;
    EXPECT_EQ(run.panel.Block(96), page);
    EXPECT_EQ(run.panel.EndFrames(), 1);
    EXPECT_FALSE(run.link.IsOpen());
}

TEST(GlyphDownload, EmptyTableSendsABlankPage)
{
    GlyphRun run;
    run.WriteFont(FontBytes({{0xB0A1, Glyph({{0, 0xFF}})}}));
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.panel.Block(96), std::vector<uint8_t>(258, 0));
}

TEST(GlyphDownload, MissingFontFileSendsNothing)
{
    GlyphRun run;
    AddCharacter(run.table, 0xB0A1);
    EXPECT_FALSE(run.Run());
    ASSERT_EQ(run.Messages().size(), 1);
    EXPECT_TRUE(run.Messages()[0].contains(fontfile::FileName()));
    // The font is needed before the panel is spoken to, so no start frame goes out.
    EXPECT_EQ(run.panel.StartFrames(), 0);
}

TEST(GlyphDownload, FailuresShowTheirMessages)
{
    struct Case {
        const char* what;
        PanelFixture::Script script;
        std::vector<int> messages;
        int dataFrames, endFrames;
    };
    PanelFixture::Script silent, startRefused, pageRefused, endRefused, silentPage;
    silent.silent = true;
    startRefused.wrongCodeFor = kStartCode;
    pageRefused.refuseBlock = 96;
    endRefused.wrongCodeFor = kEndCode;
    // With 0 the panel answers the start frame and falls silent at the first page.
    silentPage.silentAfterBlocks = 0;
    const Case cases[] = {
        {"silent panel", silent, {61213}, 0, 0},        {"start refused", startRefused, {61209}, 0, 0},
        {"page refused", pageRefused, {61210}, 1, 1}, // sent once; the end frame follows
        {"page unanswered", silentPage, {61213}, 1, 1}, {"end refused", endRefused, {61209}, 1, 1},
    };
    for (const Case& c : cases) {
        GlyphRun run(c.script);
        run.WriteFont(FontBytes({{0xB0A1, Glyph({})}}));
        EXPECT_FALSE(run.Run()) << c.what;
        QStringList expected;
        for (int id : c.messages)
            expected << res::LoadString(id);
        // The whole list is compared: an end frame left unanswered after a failed page must add no
        // second message.
        EXPECT_EQ(run.Messages(), expected) << c.what;
        EXPECT_EQ(run.panel.DataFrames(), c.dataFrames) << c.what;
        EXPECT_EQ(run.panel.EndFrames(), c.endFrames) << c.what;
        EXPECT_FALSE(run.link.IsOpen()) << c.what;
    }
}
