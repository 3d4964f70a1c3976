#pragma once
#include <QFont>
#include <QString>

// The program names its fonts as the panel tools always did ("Courier New",
// "SimSun", "宋体", "Arial"); this layer maps them to the faces installed here.
// Everything drawn on the panel canvas or rendered as a panel glyph is drawn
// without antialiasing: the panel is monochrome.
namespace platform {

// The installed face that stands in for `name`: "Courier New" -> "Liberation Mono",
// "Arial" -> "Liberation Sans", "SimSun"/"宋体"/"simsun" -> "AR PL UMing CN".
// When that face is missing, the face fontconfig offers for the purpose (a
// fixed-pitch face, a sans face, a face that draws Chinese). Other names are
// returned unchanged. The first call also registers the Chinese names as font
// substitutions, so a QFont("宋体") made anywhere gets the Song face.
QString MapFontFamily(const QString& name);

// A panel font: the mapped face of `name` at `pixelSize` pixels, never antialiased.
QFont PanelFont(const QString& name, int pixelSize);

// A panel font asked for by cell size: ascent + descent at most `cellHeight`
// pixels and, when `charWidth` > 0, characters `charWidth` pixels wide on
// average (a fixed-pitch face then advances by about that much).
QFont PanelCellFont(const QString& name, int cellHeight, int charWidth, QFont::Weight weight);

// True when a face that draws Chinese characters is available.
bool HasChineseFont();

} // namespace platform
