#include "compilertestutil.h"
#include "download/glyphtable.h"

#include <gtest/gtest.h>

namespace {
QByteArray Encode(GlyphTable& t, const QByteArray& text, CompileError* failure = nullptr)
{
    QByteArray out;
    CompileError error;
    const bool ok = EncodeText(text, t, out, error);
    if (failure)
        *failure = error;
    else
        EXPECT_TRUE(ok) << error.text.toStdString();
    return ok ? out : QByteArray();
}
} // namespace

TEST(GlyphTable, IndicesAndTheirEncoding)
{
    GlyphTable t;
    EXPECT_EQ(Encode(t, "A" + Hanzi(0) + "b" + Hanzi(1) + Hanzi(0)), Hex("41 8000 62 8001 8000"));
    EXPECT_EQ(t.Count(), 2);
    for (int i = 2; i < 256; ++i)
        Encode(t, Hanzi(i));
    EXPECT_EQ(Encode(t, Hanzi(200)), Hex("80C8")); // the 201st character
    EXPECT_EQ(Encode(t, Hanzi(256)), Hex("8100")); // the 257th
    EXPECT_EQ(t.GlyphIndexOf(uchar(Hanzi(256)[0]), uchar(Hanzi(256)[1])), 256);
    EXPECT_EQ(t.GlyphIndexOf(0x80, 0x41), -2);
    EXPECT_EQ(t.GlyphIndexOf(0xF7, 0xFE), -1);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.GlyphIndexOf(uchar(Hanzi(0)[0]), uchar(Hanzi(0)[1])), -1);
}

// The look-up answers from the entries appended: a pair's first entry, pairs
// sharing a byte kept apart, nothing left over from before a Clear.
TEST(GlyphTable, LookUpFindsTheFirstEntryOfEachPair)
{
    GlyphTable t;
    const std::pair<uint8_t, uint8_t> entries[] = {{0xB0, 0xA1}, {0xA1, 0xB0}, {0xB0, 0xA2}, {0xB0, 0xA1},
                                                   {0x80, 0x41}, {0xFF, 0x00}, {0x81, 0xFF}};
    for (const auto& [lead, trail] : entries)
        t.Append(lead, trail);
    EXPECT_EQ(t.Count(), 7);
    const struct {
        uint8_t lead, trail;
        int index;
    } cases[] = {{0xB0, 0xA1, 0}, {0xA1, 0xB0, 1}, {0xB0, 0xA2, 2}, {0x80, 0x41, -2},
                 {0xFF, 0x00, 5}, {0x81, 0xFF, 6}, {0xA1, 0xA1, -1}, {0x81, 0x00, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(t.GlyphIndexOf(c.lead, c.trail), c.index) << std::hex << int(c.lead) << " " << int(c.trail);

    t.Clear();
    EXPECT_EQ(t.Append(0xA1, 0xB0), 0);
    EXPECT_EQ(t.GlyphIndexOf(0xA1, 0xB0), 0);
    EXPECT_EQ(t.GlyphIndexOf(0xB0, 0xA1), -1);
    // A full table takes nothing more.
    while (t.Count() < GlyphTable::kEntries)
        t.Append(0xB0, 0xA3);
    EXPECT_EQ(t.Append(0xB0, 0xA4), -1);
    EXPECT_EQ(t.GlyphIndexOf(0xB0, 0xA3), 1);
    EXPECT_EQ(t.GlyphIndexOf(0xB0, 0xA4), -1);
}

TEST(GlyphTable, RefusesPastTheLimitAndBrokenCharacters)
{
    GlyphTable t;
    for (int i = 0; i < GlyphTable::kMaxGlyphs; ++i)
        Encode(t, Hanzi(i));
    CompileError e;
    EXPECT_EQ(Encode(t, "ok", &e), QByteArray("ok"));
    for (const QByteArray& text : {Hanzi(1300), Hanzi(5)}) { // new or already in the table
        Encode(t, text, &e);
        EXPECT_EQ(e.messageId, 61402);
        EXPECT_EQ(e.text, QStringLiteral("汉字数太多!"));
    }
    EXPECT_EQ(t.Count(), GlyphTable::kMaxGlyphs);

    GlyphTable fresh;
    for (const QByteArray& text : {QByteArray("ab\xB0"), QByteArray("\xB0\x7F"), QByteArray("\xB0\x20x")}) {
        Encode(fresh, text, &e);
        EXPECT_EQ(e.messageId, 61402);
    }
    EXPECT_EQ(fresh.Count(), 0);
    // A lead byte of 0x80 is never found, so it enters again each time.
    EXPECT_EQ(Encode(fresh, "\x80\x41\x80\x41"), Hex("8000 8001"));
}

TEST(GlyphTable, PacksTheBlackBoxCentredInTheCell)
{
    // A 12-row box fills cell rows 2 to 13; row r's pattern is one pixel at column r.
    GlyphBox box;
    for (int r = 0; r < 12; ++r)
        box.rows.push_back(uint16_t(0x8000 >> r));
    uint8_t cell[32];
    PackGlyph(box, cell);
    uint8_t expected[32] = {};
    for (int r = 0; r < 12; ++r) {
        const int row = r + 2, col = r;
        expected[16 * (row / 8) + col] |= uint8_t(1 << (row % 8));
    }
    EXPECT_EQ(std::vector<uint8_t>(cell, cell + 32), std::vector<uint8_t>(expected, expected + 32));

    // An 18-row box loses the rows outside the cell: row r goes to r - 1.
    GlyphBox tall {std::vector<uint16_t>(18, 0x0001)};
    PackGlyph(tall, cell);
    EXPECT_EQ(cell[15], 0xFF);
    EXPECT_EQ(cell[31], 0xFF);
}

TEST(GlyphTable, GlyphAreaCountsHighByteFirst)
{
    GlyphTable t;
    for (int i = 0; i < 300; ++i)
        Encode(t, Hanzi(i));
    QByteArray out;
    CompileError e;
    ASSERT_TRUE(RenderGlyphs(t, StubRasteriser(), out, e));
    ASSERT_EQ(out.size(), 2 + 32 * 300);
    EXPECT_EQ(out.left(2), Hex("012C"));
    EXPECT_FALSE(RenderGlyphs(t, StubRasteriser(12, false), out, e));
    EXPECT_EQ(e.messageId, 61262);
}

TEST(GlyphTable, SongFaceDrawsInkInsideTheCell)
{
    SongGlyphRasteriser r;
    if (!r.Available())
        GTEST_SKIP() << "no Chinese face installed";
    const std::vector<GlyphBox> boxes = r.Render({uint16_t(0xD6D0), uint16_t(0xA1A1)});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GE(boxes[0].rows.size(), 12u);
    EXPECT_LE(boxes[0].rows.size(), 16u);
    EXPECT_TRUE(boxes[1].rows.empty()); // the full-width blank has no ink
    uint8_t cell[32];
    PackGlyph(boxes[0], cell);
    // 中 has its vertical stroke through the middle columns of both bands.
    EXPECT_NE(cell[7] | cell[8], 0);
    EXPECT_NE(cell[16 + 7] | cell[16 + 8], 0);
}
