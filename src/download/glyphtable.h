#pragma once
#include "download/compileerror.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The double-byte characters the project's texts use, in the order they were
// met; the image refers to a character by its index and carries its bitmap.
// Entries are only appended, so that each pair's first index is kept beside
// them and looked up without a scan.
struct GlyphTable {
    static constexpr int kEntries = 1500;  // room in the table
    static constexpr int kMaxGlyphs = 1200; // characters a download accepts
    static constexpr int kGlyphBytes = 32;  // one 16 x 16 bitmap

    // Empties the table (all bytes zero).
    void Clear();
    // -2 when the lead byte is 0x80 or less; else the index of the first entry
    // holding the pair; -1 when none does.
    int GlyphIndexOf(uint8_t lead, uint8_t trail) const;
    // Puts the pair into entry Count() and returns that index; -1 when all
    // kEntries are taken.
    int Append(uint8_t lead, uint8_t trail);

    // Number of entries filled.
    int Count() const { return count; }
    // The 2 x kEntries bytes: lead byte, trail byte of entry i at 2 i; zero
    // past the filled entries.
    const uint8_t* Pairs() const { return pairs; }

private:
    int count = 0;
    uint8_t pairs[2 * kEntries] = {};
    // Index + 1 of the first entry of each pair whose lead byte is above
    // 0x80, at (lead - 0x80) * 256 + trail; 0 when none.
    uint16_t m_firstEntry[0x80 * 256] = {};
};

// Appends `text` encoded for the panel to `out`: single-byte characters as
// they are, each double-byte character as 0x80 + index / 256, index % 256,
// new characters entering `table`. Fails with 61402 when a double-byte
// character is met while the table holds kMaxGlyphs, or when a lead byte has
// no valid trail byte after it. The encoded text is as long as `text`.
bool EncodeText(const QByteArray& text, GlyphTable& table, QByteArray& out, CompileError& error);

// A character's ink as a rasteriser gives it: the rows of its black box, top
// first, each row's 16 pixels with the leftmost in the most significant bit
// and column 0 at the glyph's horizontal origin.
struct GlyphBox {
    std::vector<uint16_t> rows;
};

// Renders double-byte characters of the Chinese code page (GBK code
// lead * 256 + trail) 16 pixels high.
class IGlyphRasteriser {
public:
    virtual ~IGlyphRasteriser() = default;
    // False when no face that draws Chinese is available.
    virtual bool Available() const = 0;
    virtual std::vector<GlyphBox> Render(const std::vector<uint16_t>& codes) const = 0;
};

// The production rasteriser: the Song face (platform::PanelFont("SimSun",
// 16), no antialiasing) through QPainter into a one-bit image.
class SongGlyphRasteriser : public IGlyphRasteriser {
public:
    bool Available() const override;
    std::vector<GlyphBox> Render(const std::vector<uint16_t>& codes) const override;
};

// Places a black box centred in a 16 x 16 cell (row r at r + 8 - ceil(h / 2),
// rows outside dropped) and packs the cell into the panel's 32-byte layout:
// two bands of 8 rows, 16 column bytes each, bit j = row 8 band + j.
void PackGlyph(const GlyphBox& box, uint8_t* out32);

// The glyph area of the data stream: the count (high byte first) and one
// bitmap per table entry. False (61262) when the rasteriser is not available.
bool RenderGlyphs(const GlyphTable& table, const IGlyphRasteriser& rasteriser, QByteArray& out, CompileError& error);
