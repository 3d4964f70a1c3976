#pragma once
#include <vector>

class QByteArray;
class QRawFont;

namespace platform {

// Which glyphs of a face its layout tables may draw in a text otherwise than
// alone, as read from its GSUB, GPOS, kern and GDEF tables: those that the
// features a text is shaped with by default may join to a ligature,
// substitute or move by their neighbours other than marks, and those that
// begin a pair whose spacing the font adjusts. A table the reader does not know, or cannot
// read whole, leaves every glyph in doubt.
struct LayoutCoverage {
    // A glyph that may change with its neighbours.
    bool Contextual(unsigned glyph) const { return unknown || (glyph < contextual.size() && contextual[glyph]); }
    // A glyph whose advance a pair beginning with it may adjust.
    bool Paired(unsigned glyph) const { return glyph < paired.size() && paired[glyph]; }
    // A glyph the face classes as a mark.
    bool Mark(unsigned glyph) const { return glyph < marks.size() && marks[glyph]; }

    std::vector<bool> contextual;
    std::vector<bool> paired;
    std::vector<bool> marks;
    // Every pair is adjusted on its own: no pair adjustment moves its second
    // glyph, so that the next pair is adjusted too.
    bool independentPairs = true;
    bool unknown = false;
};

LayoutCoverage ReadLayoutCoverage(const QRawFont& face);
// The same of a face's tables GSUB, GPOS, kern and GDEF (empty where it has
// none).
LayoutCoverage ReadLayoutCoverage(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                  const QByteArray& gdef);

} // namespace platform
