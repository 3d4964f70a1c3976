#pragma once
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;
struct GlyphTable;

// The 16 x 16 dot font file in the 94 x 94 double-byte layout: the character
// hi, lo (each 0xA1 to 0xFE) has its 32-byte glyph at ((hi - 0xA1) * 94 + lo -
// 0xA1) * 32: 16 rows from the top, two bytes a row, columns 0 to 7 in the
// first, the most significant bit leftmost, a set bit a dot.
namespace fontfile {

inline constexpr int kRowCells = 94;
inline constexpr int kGlyphBytes = 32;

// The file's name; it is looked up in the current folder.
QString FileName();

// The offset of a character's glyph; -1 when a byte lies outside 0xA1 to 0xFE.
qint64 GlyphOffset(uint8_t hi, uint8_t lo);

// Converts a glyph of the font file into the panel's layout: output byte
// 16 k + c has bit b set when the dot of row 8 k + b, column c is set.
void ConvertGlyph(const uint8_t* font32, uint8_t* panel32);

// The glyph buffer of `table`: 32 zero-filled bytes for every entry the table
// can hold, the panel glyph of entry i at 32 i. The table is read as a text up
// to its first zero byte; characters without a place in the font, and those
// whose glyph lies past the end of `font`, stay blank.
std::vector<uint8_t> BuildGlyphBuffer(const GlyphTable& table, QIODevice& font);

} // namespace fontfile
