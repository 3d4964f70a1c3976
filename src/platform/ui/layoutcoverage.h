#pragma once
#include <vector>

class QByteArray;
class QRawFont;

namespace platform {

// Which glyphs of a face its layout tables may draw in a text otherwise than
// alone, as read from its GSUB, GPOS, kern and GDEF tables: those that the
// features a text is shaped with by default may substitute, move or join to
// a ligature by their neighbours other than marks, or one place of each
// contextual rule (a text it changes holds a glyph of each of its places),
// and those that begin a pair the font may space or join, where that pair
// laid out alone shows what the font draws of it in any text. Lookups apply
// in turn, each to the glyphs the ones before it left, so a glyph that a
// substitution as alone makes of another, or makes into another, is what
// that one is. A table the reader does not know, cannot read whole, or
// cannot read within its budget (about 50 ms of CPU) leaves every glyph in
// doubt.
struct LayoutCoverage {
    // A glyph that may change with its neighbours, or that stands in every
    // text where a rule changes the glyph after it.
    bool Contextual(unsigned glyph) const { return unknown || (glyph < contextual.size() && contextual[glyph]); }
    // A glyph that a pair beginning with it may space, or join to a
    // ligature (of those two, or of more that those two already show).
    bool Paired(unsigned glyph) const { return glyph < paired.size() && paired[glyph]; }
    // A glyph the face classes as a mark, or gives a mark character.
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
// The CPU time of the calling thread in milliseconds: the clock the reader's
// budget is reckoned by.
double ThreadMilliseconds();
// The same of a face's tables GSUB, GPOS, kern and GDEF (empty where it has
// none), knowing no characters: its marks are those GDEF classes so, and
// `common` stands for the glyphs of printable ASCII (none: a contextual
// rule is marked by its input where another place would do as well).
LayoutCoverage ReadLayoutCoverage(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                  const QByteArray& gdef, const std::vector<unsigned>& common = {});

} // namespace platform
