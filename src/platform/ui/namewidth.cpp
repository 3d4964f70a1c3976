#include "platform/ui/namewidth.h"

#include "platform/ui/layoutcoverage.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

qint64 g_measured = 0;

// What a character is to the bound of a text's width.
enum class Kind : quint8 {
    Unknown, // not measured yet
    Plain,   // drawn as alone, whatever stands beside it
    Paired,  // as alone, but the font may space it from the next character
    Complex, // its text has no bound: measured whole
};

// What a character takes on its own: its advance, how far its ink reaches
// out before its origin and how far from it after, and the face it is drawn
// in.
struct CharWidth {
    float advance = 0;
    float before = 0;
    float reach = 0;
    quint16 face = 0;
    Kind kind = Kind::Unknown;
};

// What a face's tables are kept by: its family and style.
QString FaceKey(const QRawFont& face)
{
    return face.familyName() + QLatin1Char('\n') + face.styleName();
}

// The faces' layout tables, read once in a run.
std::shared_ptr<const LayoutCoverage> CoverageOf(const QRawFont& face)
{
    static auto* read = new QHash<QString, std::shared_ptr<const LayoutCoverage>>;
    std::shared_ptr<const LayoutCoverage>& coverage = (*read)[FaceKey(face)];
    if (!coverage)
        coverage = std::make_shared<LayoutCoverage>(ReadLayoutCoverage(face));
    return coverage;
}

// What one font has measured in this run.
struct FontWidths {
    // By UTF-16 code unit, in pages of 256 made as a character of theirs is
    // first asked: names use a few of the 256.
    std::vector<std::unique_ptr<CharWidth[]>> chars = std::vector<std::unique_ptr<CharWidth[]>>(256);
    CharWidth& Char(QChar c)
    {
        std::unique_ptr<CharWidth[]>& page = chars[c.unicode() >> 8];
        if (!page)
            page = std::make_unique<CharWidth[]>(256);
        return page[c.unicode() & 0xFF];
    }
    QHash<QString, int> names;                                      // by the text as drawn
    QHash<quint32, float> pairs; // what a pair adds to its characters' advances
    std::vector<std::shared_ptr<const LayoutCoverage>> faces;
    std::vector<QRawFont> faceFonts;
    int primary = -1; // the face of the font itself, -1 until asked
};

FontWidths& WidthsIn(const QFont& font)
{
    // One font's widths are kept for the run: the few fonts of the windows.
    // A font's key is costly to compose, so the font asked last is known as
    // it is. Both outlive the application: nothing of a font is released
    // once its database is gone.
    static auto* fonts = new QHash<QString, std::shared_ptr<FontWidths>>;
    static auto* last = new QFont;
    static FontWidths* lastWidths = nullptr;
    if (lastWidths && font == *last)
        return *lastWidths;
    std::shared_ptr<FontWidths>& widths = (*fonts)[font.key()];
    if (!widths)
        widths = std::make_shared<FontWidths>();
    *last = font;
    lastWidths = widths.get();
    return *widths;
}

bool HasNoScriptOfItsOwn(QChar::Script script)
{
    return script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
}

// A text as a widget draws it: `prefix` and `name`, a tab as `tabs` says.
QString Drawn(const QString& prefix, const QString& name, Tabs tabs)
{
    QString text = prefix.isEmpty() ? name : prefix + name;
    if (tabs == Tabs::AsSpace && text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// How far the ink of a face's glyphs leans out of their boxes: an italic the
// font database makes by slanting an upright face (as FreeType obliques it)
// leans right by its shear of the ascent, and left of the descent.
QMarginsF Lean(const QRawFont& face)
{
    if (face.style() == QFont::StyleNormal)
        return {};
    static auto* upright = new QHash<QString, bool>;
    const QString key = FaceKey(face);
    auto known = upright->constFind(key);
    if (known == upright->cend()) {
        const QByteArray head = face.fontTable("head"), os2 = face.fontTable("OS/2");
        const bool italicHead = head.size() >= 46 && (quint8(head[45]) & 0x02);
        const bool italicOs2 = os2.size() >= 64 && ((quint8(os2[63]) & 0x01) || (quint8(os2[62]) & 0x02));
        known = upright->insert(key, !italicHead && !italicOs2);
    }
    constexpr double kShear = 0x0366A / 65536.0;
    return *known ? QMarginsF(kShear * face.descent(), 0, kShear * face.ascent(), 0) : QMarginsF();
}

// Where a glyph drawn at `x` is painted: at the nearest whole pixel.
double Painted(double x)
{
    return std::floor(x + 0.5);
}

// A text laid out on a line as a widget draws it: its advance, and its ink
// as its glyphs are painted.
struct Laid {
    Laid(const QString& text, const QFont& font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        advance = line.horizontalAdvance();
        runs = layout.glyphRuns();
        for (const QGlyphRun& run : std::as_const(runs)) {
            const QRawFont face = run.rawFont();
            const QMarginsF lean = Lean(face);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
                if (const QRectF box = face.boundingRect(glyphs[i]); !box.isEmpty())
                    ink |= box.translated(Painted(at[i].x()), at[i].y()) + lean;
        }
    }

    // The whole pixels that hold it.
    int Width() const
    {
        return int(std::ceil(std::max(advance, ink.right()) - std::min(0.0, ink.left())));
    }

    double advance = 0;
    QRectF ink;
    QList<QGlyphRun> runs;
};

// Measures in one font what it has not measured before.
class Measure {
public:
    Measure(const QFont& font, Tabs tabs) : m_font(font), m_tabs(tabs), m_widths(WidthsIn(font)) {}

    // The width of `text` as drawn, measured whole.
    int Text(const QString& text)
    {
        if (const int* known = Known(text))
            return *known;
        ++g_measured;
        const int width = Laid(text, m_font).Width();
        m_widths.names.insert(text, width);
        return width;
    }

    const int* Known(const QString& text) const
    {
        const auto known = m_widths.names.constFind(text);
        return known != m_widths.names.cend() ? &*known : nullptr;
    }

    // No less than the width of `prefix` followed by `name`: its characters'
    // advances side by side, what the font adds between the pairs it may
    // space apart, and the ink that reaches out of them where they stand. A
    // text of a character the font may draw otherwise in a text than alone
    // has none.
    int Bound(const QString& prefix, const QString& name)
    {
        double pen = 0, right = 0;
        float before = 0;
        QChar previous;
        const CharWidth* last = nullptr;
        for (const QString* part : {&prefix, &name}) {
            for (QChar c : *part) {
                if (c == QLatin1Char('\t') && m_tabs == Tabs::AsSpace)
                    c = QLatin1Char(' ');
                const CharWidth& w = Char(c);
                if (w.kind == Kind::Complex)
                    return std::numeric_limits<int>::max();
                if (last && last->kind == Kind::Paired && last->face == w.face)
                    pen += Spacing(previous, c, *m_widths.faces[w.face]);
                right = std::max(right, Painted(pen) + w.reach);
                before = std::max(before, w.before);
                pen += w.advance;
                previous = c;
                last = &w;
            }
        }
        return int(std::ceil(std::max(right, pen) + before));
    }

private:
    const CharWidth& Char(QChar c)
    {
        CharWidth& w = m_widths.Char(c);
        if (w.kind == Kind::Unknown) {
            ++g_measured;
            Classify(c, w);
        }
        return w;
    }

    // Measures `c` alone: its advance and ink, the face that draws it and
    // its glyph there, and so its kind.
    void Classify(QChar c, CharWidth& w)
    {
        const Laid laid(QString(c), m_font);
        w.advance = float(laid.advance);
        w.before = float(std::max(0.0, -laid.ink.left()));
        w.reach = float(laid.ink.right());
        const bool oneGlyph = laid.runs.size() == 1 && laid.runs.front().glyphIndexes().size() == 1;
        w.kind = Kind::Complex;
        if (!oneGlyph || c.isSurrogate() || c.isMark() || c == QLatin1Char('\t') ||
            c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return;
        w.face = Face(laid.runs.front().rawFont());
        // A character of no script of its own takes the face of the text
        // around it where the font itself does not draw it.
        if (HasNoScriptOfItsOwn(c.script()) && w.face != Primary())
            return;
        const LayoutCoverage& coverage = *m_widths.faces[w.face];
        const quint32 glyph = laid.runs.front().glyphIndexes().front();
        if (!coverage.Contextual(glyph) && !coverage.Mark(glyph))
            w.kind = coverage.Paired(glyph) ? Kind::Paired : Kind::Plain;
    }

    quint16 Face(const QRawFont& face)
    {
        for (size_t i = 0; i < m_widths.faceFonts.size(); ++i)
            if (m_widths.faceFonts[i] == face)
                return quint16(i);
        m_widths.faceFonts.push_back(face);
        m_widths.faces.push_back(CoverageOf(face));
        return quint16(m_widths.faces.size() - 1);
    }

    int Primary()
    {
        if (m_widths.primary < 0)
            m_widths.primary = Face(QRawFont::fromFont(m_font));
        return m_widths.primary;
    }

    // What the font adds to the advances of `a` and `b` side by side, as far
    // as a bound may count it: a pair drawn closer counts only where it is
    // sure to be, beside characters of its own script in a font whose pairs
    // are each spaced on their own.
    double Spacing(QChar a, QChar b, const LayoutCoverage& coverage)
    {
        const quint32 key = quint32(a.unicode()) << 16 | b.unicode();
        auto spacing = m_widths.pairs.constFind(key);
        if (spacing == m_widths.pairs.cend()) {
            ++g_measured;
            const double pair = Laid(QString(a) + b, m_font).advance;
            spacing = m_widths.pairs.insert(key, float(pair - Char(a).advance - Char(b).advance));
        }
        if (*spacing >= 0)
            return *spacing;
        const QChar::Script script = a.script();
        return coverage.independentPairs && script == b.script() && !HasNoScriptOfItsOwn(script) ? *spacing : 0;
    }

    const QFont& m_font;
    const Tabs m_tabs;
    FontWidths& m_widths;
};

} // namespace

int NameTextWidth(const QWidget* w)
{
    return kNameChars * w->fontMetrics().horizontalAdvance(QLatin1Char('X'));
}

int NameWidth(const QFont& font, const QString& name, Tabs tabs)
{
    return Measure(font, tabs).Text(Drawn({}, name, tabs));
}

int WidestName(const QFont& font, const QStringList& names, int atLeast, const QString& prefix, Tabs tabs)
{
    Measure widths(font, tabs);
    int widest = atLeast;
    std::vector<std::pair<int, qsizetype>> unknown; // bound, name
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (const int* known = widths.Known(Drawn(prefix, names[i], tabs)))
            widest = std::max(widest, *known);
        else
            unknown.emplace_back(widths.Bound(prefix, names[i]), i);
    }
    // Widest bound first: a text whose bound is no wider than the widest
    // measured cannot be wider, nor can any after it.
    std::sort(unknown.begin(), unknown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [bound, i] : unknown) {
        if (bound <= widest)
            break;
        widest = std::max(widest, widths.Text(Drawn(prefix, names[i], tabs)));
    }
    return widest;
}

qint64 NamesMeasured()
{
    return g_measured;
}

QStringList NameSet::Names() const
{
    if (m_parts.empty())
        return m_names;
    QStringList names;
    for (const NameSetPtr& part : m_parts)
        names << part->Names();
    return names;
}

bool NameSet::IsEmpty() const
{
    return m_names.isEmpty() &&
           std::all_of(m_parts.begin(), m_parts.end(), [](const NameSetPtr& part) { return part->IsEmpty(); });
}

int NameSet::Widest(const QFont& font, const QString& prefix, Tabs tabs) const
{
    const QString key = font.key() + QChar(tabs == Tabs::AsSpace ? 's' : 't') + prefix;
    const auto known = m_widest.constFind(key);
    if (known != m_widest.cend())
        return *known;
    int widest = WidestName(font, m_names, 0, prefix, tabs);
    for (const NameSetPtr& part : m_parts)
        widest = std::max(widest, part->Widest(font, prefix, tabs));
    m_widest.insert(key, widest);
    return widest;
}

qsizetype NameSet::Count() const
{
    qsizetype count = m_names.size();
    for (const NameSetPtr& part : m_parts)
        count += part->Count();
    return count;
}

void NameSet::IndexParts() const
{
    if (m_parts.empty() || !m_begins.empty())
        return;
    qsizetype count = 0;
    for (const NameSetPtr& part : m_parts) {
        m_begins.push_back(count);
        part->IndexParts();
        count += part->Count();
    }
}

const QString& NameSet::At(qsizetype i) const
{
    if (m_parts.empty())
        return m_names[i];
    const size_t part = size_t(std::upper_bound(m_begins.begin(), m_begins.end(), i) - m_begins.begin()) - 1;
    return m_parts[part]->At(i - m_begins[part]);
}

bool NameSet::Contains(const QString& name) const
{
    if (m_slots.empty()) {
        // An open table of the names' places, the names left where they are.
        IndexParts();
        const qsizetype count = Count();
        size_t size = 16;
        while (size < 2 * size_t(count))
            size *= 2;
        m_slots.assign(size, 0);
        for (qsizetype i = 0; i < count; ++i) {
            size_t at = qHash(At(i)) & (size - 1);
            while (m_slots[at])
                at = (at + 1) & (size - 1);
            m_slots[at] = quint32(i + 1);
        }
    }
    const size_t mask = m_slots.size() - 1;
    for (size_t at = qHash(name) & mask; m_slots[at]; at = (at + 1) & mask)
        if (At(m_slots[at] - 1) == name)
            return true;
    return false;
}

} // namespace platform
