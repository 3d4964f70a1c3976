/*
 * Renders the table's characters from a 16 by 16 dot font file into the panel's byte layout.
 * BuildGlyphBuffer finds each character with GlyphOffset, reads its 32 bytes and has ConvertGlyph
 * rearrange them.
 */
#include "download/fontfileglyphs.h"

#include "download/glyphtable.h"

#include <QIODevice>
#include <cstring>

namespace fontfile {

QString FileName()
{
    return QStringLiteral("Hzk16宋.dat");
}

// Cells lie row by row, with hi choosing the row and lo the cell: A1 A1 is at offset 0, A1 A2 at
// 32. Bytes outside A1 to FE give -1.
qint64 GlyphOffset(uint8_t hi, uint8_t lo)
{
    if (hi < 0xA1 || hi > 0xFE || lo < 0xA1 || lo > 0xFE)
        return -1;
    return (qint64(hi - 0xA1) * kRowCells + (lo - 0xA1)) * kGlyphBytes;
}

// The font stores two bytes per row, leftmost dot in the top bit; the panel takes 16 column bytes
// for the upper eight rows, then 16 for the lower, topmost dot in bit 0. The dot at row 9, column
// 3 moves from bit 4 of byte 18 to bit 1 of byte 19.
void ConvertGlyph(const uint8_t* font32, uint8_t* panel32)
{
    std::memset(panel32, 0, kGlyphBytes);
    for (int row = 0; row < 16; ++row) {
        const unsigned bits = unsigned(font32[2 * row]) << 8 | font32[2 * row + 1];
        for (int column = 0; column < 16; ++column)
            if (bits & (0x8000u >> column))
                panel32[16 * (row / 8) + column] |= uint8_t(1u << (row % 8));
    }
}

std::vector<uint8_t> BuildGlyphBuffer(const GlyphTable& table, QIODevice& font)
{
    std::vector<uint8_t> buffer(size_t(GlyphTable::kEntries) * kGlyphBytes, 0);
    const uint8_t* pairs = table.Pairs();
    // The list ends at the first zero byte or at the table's full size; an odd byte left over is
    // dropped by the division.
    const size_t length = strnlen(reinterpret_cast<const char*>(pairs), 2 * GlyphTable::kEntries);
    for (size_t i = 0; i < length / 2; ++i) {
        const qint64 offset = GlyphOffset(pairs[2 * i], pairs[2 * i + 1]);
        // A character that cannot be read keeps its zeroed slot, so those after it stay at their
        // table positions.
        if (offset < 0 || offset + kGlyphBytes > font.size() || !font.seek(offset))
            continue;
        uint8_t glyph[kGlyphBytes];
        if (font.read(reinterpret_cast<char*>(glyph), kGlyphBytes) != kGlyphBytes)
            continue;
        ConvertGlyph(glyph, buffer.data() + i * kGlyphBytes);
    }
    return buffer;
}

} // namespace fontfile
