#include "platform/ui/namewidth.h"

#include "platform/ui/layoutcoverage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QVarLengthArray>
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

// What a character is to the measure of a text's width.
enum class Kind : quint8 {
    Unknown, // not measured yet
    Pending, // to be measured with others of its run
    Plain,   // drawn as alone in its run, whatever stands beside it
    Paired,  // as alone, but the font may space it from the next character
    Complex, // its text is measured whole
};

// What a character takes in a run of a script: its advance, how far its ink
// reaches out before its origin and how far from it after, and the face it
// is drawn in.
struct CharWidth {
    float advance = 0;
    float before = 0;
    float reach = 0;
    quint16 face = 0;
    Kind kind = Kind::Unknown;
};

// The ratio of device pixels to the pixels a widget lays text out in, on the
// densest screen: glyphs are painted at that scale.
qreal PixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// All that changes what a font draws: its key, and what the key leaves out
// (kerning, hinting), and the screens' pixel ratio.
QString FontKey(const QFont& font)
{
    return font.key() + QLatin1Char('\n') + QString::number(int(font.kerning())) + QLatin1Char(',') +
           QString::number(int(font.hintingPreference())) + QLatin1Char(',') + QString::number(PixelRatio());
}

// What a face's tables are kept by: its names, and its header, which holds
// the face's checksum and dates (a face may have no family name of its own).
QByteArray FaceKey(const QRawFont& face)
{
    return (face.familyName() + QLatin1Char('\n') + face.styleName() + QLatin1Char('\n')).toUtf8() +
           face.fontTable("head");
}

// The faces' layout tables, read once in a run.
std::shared_ptr<const LayoutCoverage> CoverageOf(const QRawFont& face)
{
    static auto* read = new QHash<QByteArray, std::shared_ptr<const LayoutCoverage>>;
    std::shared_ptr<const LayoutCoverage>& coverage = (*read)[FaceKey(face)];
    if (!coverage)
        coverage = std::make_shared<LayoutCoverage>(ReadLayoutCoverage(face));
    return coverage;
}

// The script of `c`, from a table filled as characters are first asked.
QChar::Script ScriptOf(QChar c)
{
    static quint8* const scripts = [] {
        auto* scripts = new quint8[0x10000];
        std::fill_n(scripts, 0x10000, quint8(0xFF));
        return scripts;
    }();
    quint8& script = scripts[c.unicode()];
    if (script == 0xFF)
        script = quint8(c.script());
    return QChar::Script(script);
}

// Characters by UTF-16 code unit, in pages of 256 made as a character of
// theirs is first asked: names use a few of the 256.
struct CharPages {
    std::vector<std::unique_ptr<CharWidth[]>> pages = std::vector<std::unique_ptr<CharWidth[]>>(256);
    CharWidth& operator[](QChar c)
    {
        std::unique_ptr<CharWidth[]>& page = pages[c.unicode() >> 8];
        if (!page)
            page = std::make_unique<CharWidth[]>(256);
        return page[c.unicode() & 0xFF];
    }
};

// A stretch of a text laid out as one, from a place it may be cut at to the
// next: its advance, and each inked glyph's place and ink from its start.
struct StretchGlyph {
    double x;
    float left, right;
};
struct Stretch {
    double advance = 0;
    std::vector<StretchGlyph> glyphs;
};

// What one font has measured in this run.
struct FontWidths {
    // A character of a script of its own as drawn alone; one of none as
    // drawn in the run of each script it stands in (as Qt itemizes a text,
    // it takes the script of the run, and is drawn in that run's face).
    CharPages chars;
    std::vector<std::unique_ptr<CharPages>> inRuns; // by script
    CharWidth& Char(QChar c, QChar::Script run) { return Char(c, run, !HasNoScript(c)); }
    // The same of `c`, of a script of its own where `own` says.
    CharWidth& Char(QChar c, QChar::Script run, bool own)
    {
        if (own || run == QChar::Script_Common)
            return chars[c];
        if (size_t(run) >= inRuns.size())
            inRuns.resize(size_t(run) + 1);
        if (!inRuns[run])
            inRuns[run] = std::make_unique<CharPages>();
        return (*inRuns[run])[c];
    }
    static bool HasNoScript(QChar c) { return ScriptOf(c) <= QChar::Script_Common; }

    QHash<QString, int> names;   // by the text as drawn: measured whole, or composed for a widget
    QHash<quint64, float> pairs; // what a pair in a run adds to its characters' advances, NaN for none
    QHash<QString, Stretch> stretches; // by the run's script and the text
    QHash<int, char16_t> anchors; // by script, a plain character of it
    std::vector<std::shared_ptr<const LayoutCoverage>> faces;
    std::vector<QRawFont> faceFonts;
};

FontWidths& WidthsIn(const QFont& font)
{
    // One font's widths are kept for the run: the few fonts of the windows.
    // A font's key is costly to compose, so the font asked last is known as
    // it is. Both outlive the application: nothing of a font is released
    // once its database is gone.
    static auto* fonts = new QHash<QString, std::shared_ptr<FontWidths>>;
    static auto* last = new QFont;
    static qreal lastRatio = 0;
    static FontWidths* lastWidths = nullptr;
    const qreal ratio = PixelRatio();
    if (lastWidths && font == *last && ratio == lastRatio)
        return *lastWidths;
    std::shared_ptr<FontWidths>& widths = (*fonts)[FontKey(font)];
    if (!widths)
        widths = std::make_shared<FontWidths>();
    *last = font;
    lastRatio = ratio;
    lastWidths = widths.get();
    return *widths;
}

// A text as a widget draws it: `prefix` and `name`, a tab as `tabs` says.
QString Drawn(const QString& prefix, const QString& name, Tabs tabs)
{
    QString text = prefix.isEmpty() ? name : prefix + name;
    if (tabs == Tabs::AsSpace && text.contains(QLatin1Char('\t')))
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// Whether `text` holds a tab laid out to the next stop: such a text is
// measured whole.
bool LaidToStops(const QString& text, Tabs tabs)
{
    return tabs == Tabs::ToStop && text.contains(QLatin1Char('\t'));
}

// How far the ink of a face's glyphs leans out of their boxes: an italic the
// font database makes by slanting an upright face (as FreeType obliques it)
// leans right by its shear of the ascent, and left of the descent.
QMarginsF Lean(const QRawFont& face)
{
    if (face.style() == QFont::StyleNormal)
        return {};
    static auto* upright = new QHash<QByteArray, bool>;
    const QByteArray key = FaceKey(face);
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

// The ink of `glyph` of `face` from its origin, as painted: its box, leaned
// where the face is slanted, and on a denser screen the box of the glyph as
// drawn at that scale where it reaches further.
QRectF Ink(QRawFont face, quint32 glyph)
{
    QRectF box = face.boundingRect(glyph);
    if (const qreal ratio = PixelRatio(); ratio != 1 && !box.isEmpty()) {
        face.setPixelSize(face.pixelSize() * ratio);
        const QRectF scaled = face.boundingRect(glyph);
        box |= QRectF(scaled.topLeft() / ratio, scaled.size() / ratio);
    }
    return box.isEmpty() ? box : box + Lean(face);
}

// A glyph of a text laid out on a line: where it stands, and its ink there.
struct LaidGlyph {
    double x;
    quint32 glyph;
    QRawFont face;
    QRectF ink;
};

// A text laid out on a line as a widget draws it: its advance, its glyphs
// from left to right, and their ink as Qt paints them. A glyph is painted at
// its place, or at a fraction of a pixel before it where the face is drawn at
// whole and partial pixels: its ink reaches no further right than its box at
// its place, and no further left than its box at the whole pixel before.
struct Laid {
    Laid(const QString& text, const QFont& font)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        advance = line.horizontalAdvance();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        for (const QGlyphRun& run : runs) {
            const QRawFont face = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < at.size(); ++i) {
                const QRectF ink = Ink(face, indexes[i]);
                glyphs.push_back({at[i].x(), indexes[i], face, ink});
                if (!ink.isEmpty()) {
                    left = std::min(left, std::floor(at[i].x()) + ink.left());
                    right = std::max(right, at[i].x() + ink.right());
                }
            }
        }
        std::stable_sort(glyphs.begin(), glyphs.end(), [](const LaidGlyph& a, const LaidGlyph& b) { return a.x < b.x; });
    }

    double advance = 0;
    double left = 0, right = 0;
    std::vector<LaidGlyph> glyphs;
};

// The whole pixels that hold a text of `advance` whose ink reaches from
// `left` to `right`.
int Pixels(double advance, double left, double right)
{
    return int(std::ceil(std::max(advance, right) - std::min(0.0, left)));
}

// Whether Qt lays a text holding `c` out as one run of one direction.
bool LeftToRight(QChar c)
{
    const QChar::Direction d = c.direction();
    return d != QChar::DirR && d != QChar::DirAL && d != QChar::DirAN;
}

// Measures in one font what it has not measured before.
class Measure {
public:
    explicit Measure(const QFont& font) : m_font(font), m_widths(WidthsIn(font)) {}

    // The width of `text` as drawn, measured whole.
    int Text(const QString& text)
    {
        const auto known = m_widths.names.constFind(text);
        return known != m_widths.names.cend() ? *known : Whole(text);
    }

    // The width of `text` as drawn, kept: measured whole where `whole`
    // says, else composed where it may be.
    int Kept(const QString& text, bool whole)
    {
        const auto known = m_widths.names.constFind(text);
        if (known != m_widths.names.cend())
            return *known;
        const int composed = whole ? -1 : Composed(text);
        if (composed < 0)
            return Whole(text);
        m_widths.names.insert(text, composed);
        return composed;
    }

    // Characters not measured yet, by the script of their run.
    using Pending = QHash<int, QString>;

    // The width of `text` as drawn, from its characters as Qt lays them out:
    // the text split into runs of one script, each character drawn as in a
    // run of its script, spaced from the one before it in the same run and
    // face as the font spaces that pair, and its ink where it stands; a pair
    // the font joins laid out with the stretch around it (`StretchOf`); -1
    // where a character may be drawn otherwise in a text than so. With
    // `pending`, a text of a character not measured yet is not composed
    // (-2): the character is added to `pending`, to be measured with the
    // others of its run.
    int Composed(const QString& text, Pending* pending = nullptr)
    {
        const qsizetype length = text.size();
        if (length == 0)
            return 0;
        bool waits = false;
        // The character in its run, where it is measured.
        const auto known = [&](QChar c, QChar::Script run, bool own) -> const CharWidth* {
            CharWidth& w = m_widths.Char(c, run, own);
            if (w.kind != Kind::Unknown && w.kind != Kind::Pending)
                return &w;
            if (!pending)
                return &Char(c, run);
            if (w.kind == Kind::Unknown) {
                w.kind = Kind::Pending;
                (*pending)[run] += c;
            }
            waits = true;
            return nullptr;
        };
        Runs runs(length);
        // The runs' own characters first: they lay the others out.
        if (!Itemized(text, runs, [&](QChar c, QChar::Script own) {
                const CharWidth* w = known(c, own, true);
                return !w || w->kind != Kind::Complex;
            }))
            return -1;
        double pen = 0, left = 0, right = 0;
        const CharWidth* last = nullptr;
        // The last place the text may be cut at, and the pen and ink there:
        // after a plain character (none spaces or joins it with the next),
        // or where a run begins.
        qsizetype cut = 0;
        double cutPen = 0, cutLeft = 0, cutRight = 0;
        const auto cutAt = [&](qsizetype at) {
            cut = at;
            cutPen = pen;
            cutLeft = left;
            cutRight = right;
        };
        for (qsizetype i = 0; i < length; ++i) {
            const QChar c = text[i];
            const QChar::Script run = runs[i].run;
            const CharWidth* w = known(c, run, runs[i].own);
            if (w && w->kind == Kind::Complex)
                return -1;
            if (waits)
                continue;
            if (i > 0 && runs[i - 1].run != run)
                cutAt(i);
            if (last && last->kind == Kind::Paired && last->face == w->face && runs[i - 1].run == run) {
                const double spacing = Spacing(text[i - 1], c, run);
                if (std::isnan(spacing)) {
                    // The pair is drawn otherwise (joined): the text from
                    // the last cut to the next is laid out as one stretch.
                    qsizetype end = i;
                    while (w->kind != Kind::Plain && end + 1 < length && runs[end + 1].run == run) {
                        w = known(text[end + 1], run, runs[end + 1].own);
                        if (waits)
                            break;
                        if (w->kind == Kind::Complex)
                            return -1;
                        ++end;
                    }
                    if (waits)
                        continue;
                    const Stretch* stretch = StretchOf(run, text.mid(cut, end + 1 - cut));
                    if (!stretch)
                        return -1;
                    pen = cutPen;
                    left = cutLeft;
                    right = cutRight;
                    for (const StretchGlyph& g : stretch->glyphs) {
                        left = std::min(left, std::floor(pen + g.x) + g.left);
                        right = std::max(right, pen + g.x + g.right);
                    }
                    pen += stretch->advance;
                    last = w;
                    i = end;
                    cutAt(end + 1);
                    continue;
                }
                pen += spacing;
            }
            // Ink left of the text's start: a glyph's before its origin, or
            // its origin before the start.
            if (w->before > 0 || pen < 0)
                left = std::min(left, std::floor(pen) - w->before);
            right = std::max(right, pen + w->reach);
            pen += w->advance;
            last = w;
            if (w->kind == Kind::Plain)
                cutAt(i + 1);
        }
        return waits ? -2 : Pixels(pen, left, right);
    }

    // Measures the characters `pending`, those of a run laid out together:
    // far fewer layouts than a character each. Those laid out with a
    // character of their run's own script first: one of them stands before
    // the others to lay them out in their run.
    void MeasureTogether(const Pending& pending)
    {
        std::vector<std::pair<QChar::Script, QString>> anchored;
        for (auto run = pending.cbegin(); run != pending.cend(); ++run)
            for (qsizetype at = 0; at < run->size(); at += kTogether) {
                const QChar::Script script = QChar::Script(run.key());
                const QString chars = run->mid(at, kTogether);
                if (NeedsAnchor(script, chars))
                    anchored.emplace_back(script, chars);
                else
                    Together(script, chars);
            }
        for (const auto& [script, chars] : anchored)
            Together(script, chars);
    }

private:
    // `text` laid out whole, its width kept.
    int Whole(const QString& text)
    {
        ++g_measured;
        const Laid laid(text, m_font);
        const int width = Pixels(laid.advance, laid.left, laid.right);
        m_widths.names.insert(text, width);
        return width;
    }

    // A character in a text: the script of its run, and whether it is of a
    // script of its own.
    struct InRunOf {
        QChar::Script run;
        bool own;
    };
    using Runs = QVarLengthArray<InRunOf, 64>;

    // The script of each character's run in `text`, as Qt itemizes it: one
    // of no script of its own takes the script of the run before it, or at
    // the beginning that of the one after it. `first` is asked of the first
    // character of each run of a script of its own; false where it says so.
    template <typename First>
    static bool Itemized(const QString& text, Runs& runs, First first)
    {
        QChar::Script script = QChar::Script_Common;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const QChar::Script own = ScriptOf(c);
            const bool ofItsOwn = own > QChar::Script_Common;
            if (ofItsOwn && own != script) {
                if (script == QChar::Script_Common)
                    for (qsizetype k = 0; k < i; ++k)
                        runs[k].run = own;
                script = own;
                if (!first(c, own))
                    return false;
            }
            runs[i] = {script, ofItsOwn};
        }
        return true;
    }

    static constexpr qsizetype kTogether = 256;

    // Measures `chars`, pending in a run of `run`, laid out side by side: a
    // glyph each, from left to right, gives each that is spaced from no
    // other its advance (to the next glyph) and ink; the others are
    // measured alone.
    void Together(QChar::Script run, const QString& chars)
    {
        const QString text = InRun(run, chars);
        if (text.isEmpty()) { // a run of no plain character yet: each measured with a text
            for (const QChar c : chars)
                m_widths.Char(c, run).kind = Kind::Unknown;
            return;
        }
        const Laid laid(text, m_font);
        const qsizetype offset = text.size() - chars.size();
        bool inOrder = laid.glyphs.size() == size_t(text.size()) && laid.glyphs.front().x == 0;
        for (size_t k = 1; inOrder && k < laid.glyphs.size(); ++k)
            inOrder = laid.glyphs[k].x > laid.glyphs[k - 1].x;
        // A glyph stands as alone after one whose pairs the font spaces by
        // the first glyph's advance alone; a pair may move its second.
        Kind before = offset == 0 ? Kind::Plain
                      : inOrder   ? KindOf(laid.glyphs[0].glyph, Face(laid.glyphs[0].face))
                                  : Kind::Complex;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            CharWidth& w = m_widths.Char(chars[i], run);
            w.kind = Kind::Unknown;
            const LaidGlyph* g = inOrder && Simple(chars[i]) ? &laid.glyphs[size_t(i + offset)] : nullptr;
            const quint16 face = g ? Face(g->face) : 0;
            const Kind kind = g ? KindOf(g->glyph, face) : Kind::Complex;
            // One spaced from the next, or that the one before may move or
            // change, or not standing as alone, is measured alone.
            const bool alone = kind == Kind::Plain && before != Kind::Complex &&
                               AsAlone(laid, size_t(i + offset), chars[i], face);
            before = kind;
            if (!alone) {
                Char(chars[i], run);
                continue;
            }
            ++g_measured;
            const size_t next = size_t(i + offset + 1);
            Take(w, chars[i], run, (next < laid.glyphs.size() ? laid.glyphs[next].x : laid.advance) - g->x, *g, face,
                 Kind::Plain);
        }
    }

    // What a glyph of `face` is to the measure. A pair that moves its
    // second glyph leaves the next pair unspaced: such pairs do not add up.
    Kind KindOf(quint32 glyph, quint16 face) const
    {
        const LayoutCoverage& coverage = *m_widths.faces[face];
        if (coverage.Contextual(glyph) || coverage.Mark(glyph))
            return Kind::Complex;
        if (!coverage.Paired(glyph))
            return Kind::Plain;
        return coverage.independentPairs ? Kind::Paired : Kind::Complex;
    }

    // Whether glyph `k` of `laid`, of `c` in `face`, stands there as alone:
    // the room to the next glyph is its advance (nothing moved it or changed
    // its width), and where its character's own glyph is another, that one
    // is plain too (no rule changed it beside its neighbours).
    bool AsAlone(const Laid& laid, size_t k, QChar c, quint16 face) const
    {
        const LaidGlyph& g = laid.glyphs[k];
        quint32 own = 0;
        int count = 1;
        if (!g.face.glyphIndexesForChars(&c, 1, &own, &count) || count != 1)
            return false;
        if (own != g.glyph && KindOf(own, face) != Kind::Plain)
            return false;
        QPointF advance;
        if (!g.face.advancesForGlyphIndexes(&g.glyph, &advance, 1))
            return false;
        const double room = (k + 1 < laid.glyphs.size() ? laid.glyphs[k + 1].x : laid.advance) - g.x;
        return std::abs(room - advance.x()) < 1.0 / 128;
    }

    // Keeps what `c` takes in a run of `run`, drawn as `g`: a character of
    // a script of its own lays others out in its run from then on.
    void Take(CharWidth& w, QChar c, QChar::Script run, double advance, const LaidGlyph& g, quint16 face, Kind kind)
    {
        w.advance = float(advance);
        w.before = g.ink.isEmpty() ? 0 : float(std::max(0.0, -g.ink.left()));
        w.reach = g.ink.isEmpty() ? 0 : float(g.ink.right());
        w.face = face;
        w.kind = kind;
        if (!FontWidths::HasNoScript(c))
            m_widths.anchors.insert(run, c.unicode());
    }

    // Whether `c` may be drawn as one glyph of its run: no mark, control,
    // tab, separator or character of a text read right to left, and of a
    // script shaped by its font's tables alone (a script of its own shaping,
    // as Indic scripts or joined Hangul letters, may reorder, join or split
    // its characters).
    static bool Simple(QChar c)
    {
        return !c.isSurrogate() && !c.isMark() && c != QLatin1Char('\t') && LeftToRight(c) &&
               c.category() != QChar::Other_Control && c.category() != QChar::Other_Format &&
               c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph &&
               ShapedPlainly(c);
    }

    static bool ShapedPlainly(QChar c)
    {
        switch (c.script()) {
        case QChar::Script_Unknown:
        case QChar::Script_Inherited:
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Armenian:
        case QChar::Script_Georgian:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
            return true;
        case QChar::Script_Hangul: // whole syllables and the letters that never join
            return (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) || (c.unicode() >= 0x3131 && c.unicode() <= 0x318E);
        default:
            return false;
        }
    }

    // `c` in a run of `run`, measured where not yet.
    const CharWidth& Char(QChar c, QChar::Script run)
    {
        CharWidth& w = m_widths.Char(c, run);
        if (w.kind == Kind::Unknown || w.kind == Kind::Pending) {
            ++g_measured;
            Classify(c, run, w);
        }
        return w;
    }
    // Whether `chars`, of a run of `run`, hold no character of that script
    // to lay the others out in their run.
    static bool NeedsAnchor(QChar::Script run, const QString& chars)
    {
        return run != QChar::Script_Common && std::all_of(chars.begin(), chars.end(), FontWidths::HasNoScript);
    }

    // `chars` laid out as in a run of `run`: where none of them is of that
    // script, after a plain character of it; empty where none is known.
    QString InRun(QChar::Script run, const QString& chars) const
    {
        if (!NeedsAnchor(run, chars))
            return chars;
        const auto anchor = m_widths.anchors.constFind(run);
        return anchor == m_widths.anchors.cend() ? QString() : QChar(*anchor) + chars;
    }

    // Measures `c` in a run of `run`: its advance and ink, the face that
    // draws it and its glyph there, and so its kind.
    void Classify(QChar c, QChar::Script run, CharWidth& w)
    {
        w.kind = Kind::Complex;
        if (!Simple(c))
            return;
        const QString text = InRun(run, QString(c));
        if (text.isEmpty())
            return;
        const Laid laid(text, m_font);
        if (laid.glyphs.size() != size_t(text.size()))
            return;
        const LaidGlyph& g = laid.glyphs.back();
        // Alone, a glyph stands at its origin unless the face moves it.
        if (text.size() == 1 ? g.x != 0 : g.x <= laid.glyphs.front().x)
            return;
        const quint16 face = Face(g.face);
        if (const Kind kind = KindOf(g.glyph, face); kind != Kind::Complex)
            Take(w, c, run, laid.advance - g.x, g, face, kind);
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

    // `chars`, of a run of `run` from a place a text may be cut at to the
    // next, laid out as one; none where it holds no character of that
    // script to lay it out in its run.
    const Stretch* StretchOf(QChar::Script run, const QString& chars)
    {
        if (NeedsAnchor(run, chars))
            return nullptr;
        const QString key = QChar(char16_t(run)) + chars;
        auto known = m_widths.stretches.constFind(key);
        if (known == m_widths.stretches.cend()) {
            ++g_measured;
            const Laid laid(chars, m_font);
            Stretch stretch{laid.advance, {}};
            for (const LaidGlyph& g : laid.glyphs)
                if (!g.ink.isEmpty())
                    stretch.glyphs.push_back({g.x, float(g.ink.left()), float(g.ink.right())});
            known = m_widths.stretches.insert(key, std::move(stretch));
        }
        return &*known;
    }

    // What the font adds to the advances of `a` and `b` side by side in a
    // run of `run`: where the second stands after the first's advance.
    double Spacing(QChar a, QChar b, QChar::Script run)
    {
        const quint64 key = quint64(run) << 32 | quint32(a.unicode()) << 16 | b.unicode();
        auto spacing = m_widths.pairs.constFind(key);
        if (spacing == m_widths.pairs.cend()) {
            ++g_measured;
            const QString text = InRun(run, QString(a) + b);
            // Both are plain characters of one face: a glyph each, else the
            // pair is drawn otherwise.
            double space = std::numeric_limits<double>::quiet_NaN();
            if (!text.isEmpty()) {
                const Laid laid(text, m_font);
                if (laid.glyphs.size() == size_t(text.size())) {
                    const size_t first = laid.glyphs.size() - 2;
                    space = laid.glyphs[first + 1].x - laid.glyphs[first].x - Char(a, run).advance;
                }
            }
            spacing = m_widths.pairs.insert(key, float(space));
        }
        return *spacing;
    }

    const QFont& m_font;
    FontWidths& m_widths;
};

} // namespace

int NameTextWidth(const QWidget* w)
{
    return kNameChars * w->fontMetrics().horizontalAdvance(QLatin1Char('X'));
}

int NameWidth(const QFont& font, const QString& name, Tabs tabs)
{
    // A widget asks for the text it shows again at each layout (a bar of
    // tabs for every caption): each text's width is kept once composed.
    Measure widths(font);
    const QString text = Drawn({}, name, tabs);
    return widths.Kept(text, LaidToStops(text, tabs));
}

int WidestName(const QFont& font, const QStringList& names, int atLeast, const QString& prefix, Tabs tabs)
{
    // A text of a tab laid out to the next stop is measured whole; one of
    // characters each drawn as in their run is composed of them, those not
    // measured before measured together first.
    Measure widths(font);
    Measure::Pending pending;
    std::vector<qsizetype> waiting;
    int widest = atLeast;
    const auto widen = [&](qsizetype i, Measure::Pending* toMeasure) {
        const QString text = Drawn(prefix, names[i], tabs);
        const int composed = LaidToStops(text, tabs) ? -1 : widths.Composed(text, toMeasure);
        if (composed == -2)
            waiting.push_back(i);
        else
            widest = std::max(widest, composed >= 0 ? composed : widths.Text(text));
    };
    for (qsizetype i = 0; i < names.size(); ++i)
        widen(i, &pending);
    if (!waiting.empty()) {
        widths.MeasureTogether(pending);
        for (const qsizetype i : std::vector<qsizetype>(std::move(waiting)))
            widen(i, nullptr);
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
    const QString key = FontKey(font) + QChar(tabs == Tabs::AsSpace ? 's' : 't') + prefix;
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
        // Equal names are one name: each is placed once.
        for (qsizetype i = 0; i < count; ++i) {
            const QString& name = At(i);
            size_t at = qHash(name) & (size - 1);
            while (m_slots[at] && At(m_slots[at] - 1) != name)
                at = (at + 1) & (size - 1);
            if (!m_slots[at])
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
