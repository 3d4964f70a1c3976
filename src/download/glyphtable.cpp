/*
 * Collects the double-byte characters of the project's texts and turns them into the panel's
 * bitmaps. Encoding a text replaces each such character by its table index and enters new ones;
 * rendering later walks the same table in entry order, so the indices already written stay valid
 * only while entries are neither moved nor removed. All texts therefore have to be encoded before
 * the glyph area is rendered. The rasteriser delivers only the inked rows of a character, and
 * packing centres them and turns them into column bytes.
 */
#include "download/glyphtable.h"

#include "platform/fonts.h"
#include "platform/gbk.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace {
// Needs a lead byte of at least 0x80, or the key is negative; callers let only leads above it
// through. The pair 0x81, 0x40 gives 256 + 64 = 320, and the largest key, 32767, is the last slot
// of the lookup array.
int PairKey(uint8_t lead, uint8_t trail) { return (lead - 0x80) * 256 + trail; }
} // namespace

void GlyphTable::Clear()
{
    count = 0;
    std::memset(pairs, 0, sizeof pairs);
    std::memset(m_firstEntry, 0, sizeof m_firstEntry);
}

int GlyphTable::GlyphIndexOf(uint8_t lead, uint8_t trail) const
{
    if (lead <= 0x80)
        return -2;
    // The array stores index + 1, so an unused slot, 0, comes out as -1.
    return m_firstEntry[PairKey(lead, trail)] - 1;
}

int GlyphTable::Append(uint8_t lead, uint8_t trail)
{
    if (count >= kEntries)
        return -1;
    const int k = count++;
    pairs[2 * k] = lead;
    pairs[2 * k + 1] = trail;
    // Only the first entry of a pair is recorded; a repeated pair still takes an entry of its own,
    // but lookups keep returning the earlier one.
    if (lead > 0x80 && m_firstEntry[PairKey(lead, trail)] == 0)
        m_firstEntry[PairKey(lead, trail)] = uint16_t(k + 1);
    return k;
}

bool EncodeText(const QByteArray& text, GlyphTable& table, QByteArray& out, CompileError& error)
{
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const uint8_t c1 = uint8_t(text[i]);
        if (c1 < 0x80) {
            out.append(char(c1));
            continue;
        }
        // The limit is tested before the lookup, so at 1200 entries even a known character fails.
        // Text encoded before the failure stays in the output and its characters stay in the
        // table.
        if (table.Count() >= GlyphTable::kMaxGlyphs || i + 1 >= n || !platform::IsGbkTrail(uint8_t(text[i + 1]))) {
            error = MessageError(61402);
            return false;
        }
        const uint8_t c2 = uint8_t(text[++i]);
        int k = table.GlyphIndexOf(c1, c2);
        // A lead byte of exactly 0x80 is never found and so gets a new entry each time. Append
        // cannot run out of room here, as the test above stops well below its capacity.
        if (k < 0)
            k = table.Append(c1, c2);
        // Index 300 becomes 0x81, 0x2C. The first byte is always 0x80 or more, which sets it apart
        // from single-byte text.
        out.append(char(0x80 + k / 256));
        out.append(char(k % 256));
    }
    return true;
}

bool SongGlyphRasteriser::Available() const
{
    return platform::HasChineseFont();
}

std::vector<GlyphBox> SongGlyphRasteriser::Render(const std::vector<uint16_t>& codes) const
{
    // One tall one-bit image with a 32-row band per character, drawn with one
    // painter; each band is scanned for the rows that carry ink.
    constexpr int kBand = 32;
    constexpr int kBaseline = 22;
    std::vector<GlyphBox> boxes(codes.size());
    if (codes.empty())
        return boxes;
    // Index 0 paper, index 1 ink: the painter needs the colour table to map
    // its pen onto the bits.
    QImage image(16, kBand * int(codes.size()), QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // A new QImage has undefined pixels, and leftover bits would be taken for ink.
    image.fill(0);
    {
        // The inner scope ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setFont(platform::PanelFont(QStringLiteral("SimSun"), 16));
        painter.setPen(QColor(Qt::black));
        char pair[2];
        for (size_t i = 0; i < codes.size(); ++i) {
            pair[0] = char(codes[i] >> 8);
            pair[1] = char(codes[i] & 0xFF);
            painter.drawText(0, int(i) * kBand + kBaseline, platform::FromGbk(QByteArray(pair, 2)));
        }
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        std::vector<uint16_t> rows(kBand);
        int top = kBand, bottom = -1;
        for (int r = 0; r < kBand; ++r) {
            const uchar* line = image.constScanLine(int(i) * kBand + r);
            rows[size_t(r)] = uint16_t((line[0] << 8) | line[1]);
            if (rows[size_t(r)]) {
                top = std::min(top, r);
                bottom = r;
            }
        }
        // Blank rows between inked ones are kept; a character without ink leaves its box empty.
        if (bottom >= 0)
            boxes[i].rows.assign(rows.begin() + top, rows.begin() + bottom + 1);
    }
    return boxes;
}

void PackGlyph(const GlyphBox& box, uint8_t* out32)
{
    uint16_t cell[16] = {};
    const int h = int(box.rows.size());
    // A box of 11 rows starts at row 8 - 6 = 2. One of 20 rows gets shift -2 and loses two rows at
    // the top and two at the bottom.
    const int shift = 8 - (h + 1) / 2;
    for (int r = 0; r < h; ++r) {
        const int row = r + shift;
        if (row >= 0 && row < 16)
            cell[row] = box.rows[size_t(r)];
    }
    std::memset(out32, 0, GlyphTable::kGlyphBytes);
    for (int band = 0; band < 2; ++band) {
        for (int col = 0; col < 16; ++col) {
            uint8_t byte = 0;
            for (int j = 0; j < 8; ++j) {
                // A dot in row 10, column 3 lands in band 1, byte 16 + 3 = 19, bit 2.
                if (cell[8 * band + j] & (0x8000 >> col))
                    byte |= uint8_t(1 << j);
            }
            out32[16 * band + col] = byte;
        }
    }
}

bool RenderGlyphs(const GlyphTable& table, const IGlyphRasteriser& rasteriser, QByteArray& out, CompileError& error)
{
    if (!rasteriser.Available()) {
        error = MessageError(61262);
        return false;
    }
    // An entry whose lead byte is not above 0x80 repeats the previous code.
    const int count = table.Count();
    const uint8_t* pairs = table.Pairs();
    std::vector<uint16_t> codes(static_cast<size_t>(count));
    uint16_t code = 0;
    for (int i = 0; i < count; ++i) {
        if (pairs[2 * i] > 0x80)
            code = uint16_t(pairs[2 * i] * 256 + pairs[2 * i + 1]);
        codes[size_t(i)] = code;
    }
    const std::vector<GlyphBox> boxes = rasteriser.Render(codes);
    out.append(char(count >> 8));
    out.append(char(count & 0xFF));
    const int at = int(out.size());
    out.resize(at + GlyphTable::kGlyphBytes * count);
    for (int i = 0; i < count; ++i) {
        static const GlyphBox kEmpty;
        // A rasteriser may return fewer boxes than codes; the entries left over become blank
        // bitmaps, so the area keeps its announced size.
        const GlyphBox& box = size_t(i) < boxes.size() ? boxes[size_t(i)] : kEmpty;
        PackGlyph(box, reinterpret_cast<uint8_t*>(out.data()) + at + GlyphTable::kGlyphBytes * i);
    }
    return true;
}
