#include "platform/ui/layoutcoverage.h"

#include <QByteArray>
#include <QRawFont>

#include <algorithm>
#include <cstring>
#include <set>

namespace platform {

namespace {

// Features a text is not shaped with unless asked for: the lookups only they
// name change no text drawn by default.
bool OffByDefault(const char* tag)
{
    static const char* const off[] = {
        "aalt", "afrc", "c2pc", "c2sc", "case", "cpct", "cpsp", "dlig", "dnom", "expt", "falt", "frac", "fwid",
        "halt", "hist", "hkna", "hlig", "hngl", "hojo", "hwid", "ital", "jalt", "jp04", "jp78", "jp83", "jp90",
        "lnum", "mgrk", "nalt", "nlck", "numr", "onum", "ordn", "ornm", "palt", "pcap", "pkna", "pnum", "pwid",
        "qwid", "ruby", "salt", "sinf", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnum", "trad", "twid",
        "unic", "valt", "vert", "vhal", "vjmo", "vkna", "vkrn", "vpal", "vrt2", "vrtr", "zero"};
    if ((tag[0] == 's' && tag[1] == 's') || (tag[0] == 'c' && tag[1] == 'v'))
        return tag[2] >= '0' && tag[2] <= '9' && tag[3] >= '0' && tag[3] <= '9'; // ss01.., cv01..
    return std::any_of(std::begin(off), std::end(off), [tag](const char* t) { return std::memcmp(t, tag, 4) == 0; });
}

// Reads a table of big-endian fields; a read past its end marks it bad.
class Table {
public:
    explicit Table(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool IsEmpty() const { return m_bytes.isEmpty(); }
    bool Bad() const { return m_bad; }
    void MarkBad() { m_bad = true; }
    quint16 U16(qint64 at) { return quint16(Read(at, 2)); }
    quint32 U32(qint64 at) { return quint32(Read(at, 4)); }
    const char* Tag(qint64 at)
    {
        if (at < 0 || at + 4 > m_bytes.size()) {
            m_bad = true;
            return "    ";
        }
        return m_bytes.constData() + at;
    }

private:
    quint32 Read(qint64 at, int size)
    {
        if (at < 0 || at + size > m_bytes.size()) {
            m_bad = true;
            return 0;
        }
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(m_bytes[at + i]);
        return value;
    }

    QByteArray m_bytes;
    bool m_bad = false;
};

void Mark(std::vector<bool>& glyphs, unsigned glyph)
{
    if (glyph >= glyphs.size())
        glyphs.resize(glyph + 1);
    glyphs[glyph] = true;
}

bool In(const std::vector<bool>& glyphs, unsigned glyph)
{
    return glyph < glyphs.size() && glyphs[glyph];
}

// The glyphs of the coverage table at `at`, in the order of its index.
std::vector<quint16> Coverage(Table& t, qint64 at)
{
    std::vector<quint16> glyphs;
    const quint16 format = t.U16(at), count = t.U16(at + 2);
    if (format == 1) {
        for (int i = 0; i < count && !t.Bad(); ++i)
            glyphs.push_back(t.U16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (int i = 0; i < count && !t.Bad(); ++i) {
            const quint16 first = t.U16(at + 4 + 6 * i), last = t.U16(at + 6 + 6 * i);
            for (unsigned g = first; g <= last && glyphs.size() <= 0xFFFF; ++g)
                glyphs.push_back(quint16(g));
            if (glyphs.size() > 0xFFFF) // more than a face holds
                t.MarkBad();
        }
    } else {
        t.MarkBad();
    }
    return glyphs;
}

// The class of each glyph the class definition at `at` lists.
std::vector<std::pair<quint16, quint16>> Classes(Table& t, qint64 at)
{
    std::vector<std::pair<quint16, quint16>> classes; // glyph, class
    const quint16 format = t.U16(at);
    if (format == 1) {
        const quint16 first = t.U16(at + 2), count = t.U16(at + 4);
        for (int i = 0; i < count && !t.Bad(); ++i)
            classes.emplace_back(quint16(first + i), t.U16(at + 6 + 2 * i));
    } else if (format == 2) {
        for (int i = t.U16(at + 2) - 1; i >= 0 && !t.Bad(); --i) {
            const qint64 range = at + 4 + 6 * qint64(i);
            for (unsigned g = t.U16(range); g <= t.U16(range + 2) && classes.size() <= 0xFFFF; ++g)
                classes.emplace_back(quint16(g), t.U16(range + 4));
            if (classes.size() > 0xFFFF)
                t.MarkBad();
        }
    } else {
        t.MarkBad();
    }
    return classes;
}

// Reads the lookups of a GSUB or GPOS table that the features on by default
// name, knowing the face's mark glyphs: a rule that asks for a mark cannot
// apply in a text of no marks (whose characters are measured whole anyway).
class LayoutReader {
public:
    LayoutReader(Table& t, const std::vector<bool>& marks, bool positions, LayoutCoverage& out)
        : t(t), m_marks(marks), m_positions(positions), m_out(out)
    {
    }

    void Subtable(qint64 at, int type, int depth = 0)
    {
        if (type == (m_positions ? 9 : 7)) { // an extension
            if (depth > 0 || t.U16(at) != 1) {
                t.MarkBad();
                return;
            }
            Subtable(at + t.U32(at + 4), t.U16(at + 2), depth + 1);
            return;
        }
        if (m_positions)
            Positioning(at, type);
        else
            Substitution(at, type);
    }

private:
    void Substitution(qint64 at, int type)
    {
        switch (type) {
        case 1: // one glyph for another, as alone: its advance is its own
        case 2:
        case 3:
            return;
        case 4:
            Ligatures(at);
            return;
        case 5:
        case 6:
            Context(at, type == 6);
            return;
        case 8: // reverse chained
            MarkAll(at + t.U16(at + 2), m_out.contextual);
            return;
        default:
            t.MarkBad();
        }
    }

    void Positioning(qint64 at, int type)
    {
        switch (type) {
        case 1: // a glyph moved as alone
        case 4: // marks, which have no advance of their own
        case 5:
        case 6:
            return;
        case 2: {
            const quint16 first = t.U16(at + 4), second = t.U16(at + 6);
            // A pair that moves a glyph, not only spaces it, reaches with its
            // ink where its advance does not tell.
            const quint16 moves = 0x0001 | 0x0010;
            MarkAll(at + t.U16(at + 2), (first | second) & moves ? m_out.contextual : m_out.paired);
            if (second)
                m_out.independentPairs = false;
            return;
        }
        case 3: // cursive attachment
            MarkAll(at + t.U16(at + 2), m_out.contextual);
            return;
        case 7:
        case 8:
            Context(at, type == 8);
            return;
        default:
            t.MarkBad();
        }
    }

    void MarkAll(qint64 coverage, std::vector<bool>& glyphs)
    {
        for (const quint16 g : Coverage(t, coverage))
            Mark(glyphs, g);
    }

    bool AllMarks(qint64 coverage)
    {
        const std::vector<quint16> glyphs = Coverage(t, coverage);
        return !glyphs.empty() &&
               std::all_of(glyphs.begin(), glyphs.end(), [this](quint16 g) { return In(m_marks, g); });
    }

    // The classes of `classDef` that only marks belong to (class 0, of the
    // glyphs it does not list, never).
    std::set<quint16> MarkClasses(qint64 classDef)
    {
        std::set<quint16> listed, other;
        for (const auto& [glyph, c] : Classes(t, classDef))
            (In(m_marks, glyph) ? listed : other).insert(c);
        std::set<quint16> marks;
        for (const quint16 c : listed)
            if (c != 0 && !other.count(c))
                marks.insert(c);
        return marks;
    }

    // Whether any of `count` glyphs or classes at `at` is a mark (`marks`:
    // the mark classes, none for glyphs).
    bool AsksForAMark(qint64 at, int count, const std::set<quint16>* marks)
    {
        for (int i = 0; i < count; ++i) {
            const quint16 value = t.U16(at + 2 * i);
            if (marks ? marks->count(value) > 0 : In(m_marks, value))
                return true;
        }
        return false;
    }

    void Ligatures(qint64 at)
    {
        const std::vector<quint16> first = Coverage(t, at + t.U16(at + 2));
        const quint16 sets = std::min<quint16>(t.U16(at + 4), quint16(first.size()));
        for (int s = 0; s < sets && !t.Bad(); ++s) {
            const qint64 set = at + t.U16(at + 6 + 2 * s);
            for (int l = t.U16(set) - 1; l >= 0 && !t.Bad(); --l) {
                const qint64 ligature = set + t.U16(set + 2 + 2 * l);
                const int components = t.U16(ligature + 2);
                if (components > 0 && !AsksForAMark(ligature + 4, components - 1, nullptr)) {
                    Mark(m_out.contextual, first[s]);
                    break;
                }
            }
        }
    }

    // A rule of a contextual subtable: its glyphs or classes after the first
    // of its input, and before and after it where it is chained.
    bool RuleAsksForAMark(qint64 rule, bool chained, const std::set<quint16>* backtrack,
                          const std::set<quint16>* input, const std::set<quint16>* lookahead)
    {
        if (!chained)
            return AsksForAMark(rule + 4, t.U16(rule) - 1, input);
        const int before = t.U16(rule);
        const qint64 inputAt = rule + 2 + 2 * qint64(before);
        const int inputs = t.U16(inputAt);
        const qint64 aheadAt = inputAt + 2 * qint64(inputs);
        return AsksForAMark(rule + 2, before, backtrack) || AsksForAMark(inputAt + 2, inputs - 1, input) ||
               AsksForAMark(aheadAt + 2, t.U16(aheadAt), lookahead);
    }

    // A contextual subtable (GSUB 5 and 6, GPOS 7 and 8): the first glyph of
    // the input of each rule that asks for no mark may change.
    void Context(qint64 at, bool chained)
    {
        const quint16 format = t.U16(at);
        if (format == 3) {
            const qint64 inputAt = chained ? at + 4 + 2 * qint64(t.U16(at + 2)) : at + 2;
            const int inputs = t.U16(inputAt);
            const qint64 aheadAt = inputAt + 2 + 2 * qint64(inputs) + (chained ? 0 : 2);
            bool mark = false;
            for (int i = 1; i < inputs; ++i)
                mark = mark || AllMarks(at + t.U16(inputAt + 2 + (chained ? 0 : 2) + 2 * i));
            if (chained) {
                for (int i = 0; i < t.U16(at + 2); ++i)
                    mark = mark || AllMarks(at + t.U16(at + 4 + 2 * i));
                for (int i = 0; i < t.U16(aheadAt); ++i)
                    mark = mark || AllMarks(at + t.U16(aheadAt + 2 + 2 * i));
            }
            if (inputs > 0 && !mark)
                MarkAll(at + t.U16(inputAt + 2 + (chained ? 0 : 2)), m_out.contextual);
            return;
        }
        if (format != 1 && format != 2) {
            t.MarkBad();
            return;
        }
        const std::vector<quint16> first = Coverage(t, at + t.U16(at + 2));
        std::set<quint16> backtrack, input, lookahead;
        std::vector<quint16> classOf; // by glyph
        qint64 sets = at + 4;
        if (format == 2) {
            const qint64 inputDef = at + t.U16(at + (chained ? 6 : 4));
            input = MarkClasses(inputDef);
            for (const auto& [g, c] : Classes(t, inputDef)) {
                if (g >= classOf.size())
                    classOf.resize(g + 1);
                classOf[g] = c;
            }
            if (chained) {
                backtrack = MarkClasses(at + t.U16(at + 4));
                lookahead = MarkClasses(at + t.U16(at + 8));
            }
            sets = at + (chained ? 10 : 6);
        }
        const quint16 setCount = t.U16(sets);
        for (size_t i = 0; i < first.size() && !t.Bad(); ++i) {
            const quint16 s = format == 1 ? quint16(i) : first[i] < classOf.size() ? classOf[first[i]] : 0;
            if (s >= setCount || t.U16(sets + 2 + 2 * s) == 0)
                continue;
            const qint64 set = at + t.U16(sets + 2 + 2 * s);
            for (int r = t.U16(set) - 1; r >= 0 && !t.Bad(); --r) {
                const qint64 rule = set + t.U16(set + 2 + 2 * r);
                if (format == 1 ? !RuleAsksForAMark(rule, chained, nullptr, nullptr, nullptr)
                                : !RuleAsksForAMark(rule, chained, &backtrack, &input, &lookahead)) {
                    Mark(m_out.contextual, first[i]);
                    break;
                }
            }
        }
    }

    Table& t;
    const std::vector<bool>& m_marks;
    const bool m_positions;
    LayoutCoverage& m_out;
};

// Reads the lookups that the features on by default name; returns whether
// a feature "kern" is among them.
bool ReadLayoutTable(Table t, const std::vector<bool>& marks, bool positions, LayoutCoverage& out)
{
    if (t.IsEmpty())
        return false;
    const quint16 major = t.U16(0), minor = t.U16(2);
    const qint64 features = t.U16(6), lookups = t.U16(8);
    // Variations may swap a feature's lookups for others.
    if (major != 1 || (minor >= 1 && t.U32(10) != 0)) {
        out.unknown = true;
        return false;
    }
    std::set<quint16> named;
    bool kern = false;
    const quint16 featureCount = t.U16(features);
    for (int i = 0; i < featureCount && !t.Bad(); ++i) {
        const qint64 record = features + 2 + 6 * i;
        const char* tag = t.Tag(record);
        if (OffByDefault(tag))
            continue;
        kern = kern || std::memcmp(tag, "kern", 4) == 0;
        const qint64 feature = features + t.U16(record + 4);
        const quint16 count = t.U16(feature + 2);
        for (int j = 0; j < count && !t.Bad(); ++j)
            named.insert(t.U16(feature + 4 + 2 * j));
    }
    LayoutReader reader(t, marks, positions, out);
    const quint16 lookupCount = t.U16(lookups);
    for (const quint16 index : named) {
        if (index >= lookupCount || t.Bad()) {
            t.MarkBad();
            break;
        }
        const qint64 lookup = lookups + t.U16(lookups + 2 + 2 * index);
        const int type = t.U16(lookup);
        const quint16 subtables = t.U16(lookup + 4);
        for (int s = 0; s < subtables && !t.Bad(); ++s)
            reader.Subtable(lookup + t.U16(lookup + 6 + 2 * s), type);
    }
    if (t.Bad())
        out.unknown = true;
    return kern;
}

// The old kerning table, which spaces the pairs it lists where GPOS has no
// kerning of its own.
void ReadKernTable(Table t, LayoutCoverage& out)
{
    if (t.IsEmpty())
        return;
    if (t.U16(0) != 0) { // a table of another kind
        out.unknown = true;
        return;
    }
    qint64 at = 4;
    for (int i = t.U16(2); i > 0 && !t.Bad(); --i) {
        // Format 0 of horizontal kerning, neither minimum nor across the
        // line. Its pairs tell its length: a long one overflows its field.
        if ((t.U16(at + 4) & 0xFF07) != 0x0001) {
            out.unknown = true;
            return;
        }
        const quint16 pairs = t.U16(at + 6);
        for (int p = 0; p < pairs && !t.Bad(); ++p)
            Mark(out.paired, t.U16(at + 14 + 6 * p));
        at += 14 + 6 * qint64(pairs);
    }
    if (t.Bad())
        out.unknown = true;
}

// The mark glyphs of a face, as its GDEF table classes them.
std::vector<bool> ReadMarks(Table t)
{
    std::vector<bool> marks;
    if (t.IsEmpty() || t.U16(4) == 0)
        return marks;
    for (const auto& [glyph, c] : Classes(t, t.U16(4)))
        if (c == 3)
            Mark(marks, glyph);
    return t.Bad() ? std::vector<bool>() : marks;
}

} // namespace

LayoutCoverage ReadLayoutCoverage(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                  const QByteArray& gdef)
{
    LayoutCoverage out;
    out.marks = ReadMarks(Table(gdef));
    ReadLayoutTable(Table(gsub), out.marks, false, out);
    if (!ReadLayoutTable(Table(gpos), out.marks, true, out))
        ReadKernTable(Table(kern), out);
    return out;
}

LayoutCoverage ReadLayoutCoverage(const QRawFont& face)
{
    // Tables of another shaping the reader does not know.
    if (!face.fontTable("morx").isEmpty() || !face.fontTable("mort").isEmpty() ||
        !face.fontTable("kerx").isEmpty()) {
        LayoutCoverage out;
        out.unknown = true;
        return out;
    }
    return ReadLayoutCoverage(face.fontTable("GSUB"), face.fontTable("GPOS"), face.fontTable("kern"),
                              face.fontTable("GDEF"));
}

} // namespace platform
