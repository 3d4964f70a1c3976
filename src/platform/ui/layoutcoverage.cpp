#include "platform/ui/layoutcoverage.h"

#include <QByteArray>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>

namespace platform {

namespace {

// The steps a face's tables may cost (the real faces take 10,000-130,000,
// each coverage and class table read once however many subtables share
// it; 4 M steps take 10-25 ms), and the thread's CPU time as a backstop:
// 50 ms, or as many times more as a build without optimisation or with
// sanitizers is slower (30-60 times), where the clock alone would give up
// real faces.
constexpr qint64 kMaxSteps = qint64(1) << 22;
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr double kMaxMilliseconds = 50 * 60;
#else
constexpr double kMaxMilliseconds = 50;
#endif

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

// Features the shaper applies to a glyph by its place in a word, syllable or
// run (joining forms, jamo, Indic forms, random alternates, the direction a
// neutral character takes): what they substitute differs beside others.
bool ByPlace(const char* tag)
{
    static const char* const byPlace[] = {"isol", "init", "medi", "med2", "fina", "fin2", "fin3", "stch",
                                          "ljmo", "vjmo", "tjmo", "rphf", "pref", "blwf", "abvf", "half",
                                          "pstf", "cfar", "rand", "ltra", "ltrm", "rtla", "rtlm"};
    return std::any_of(std::begin(byPlace), std::end(byPlace),
                       [tag](const char* t) { return std::memcmp(t, tag, 4) == 0; });
}

// The steps and time spent on a face, shared by its tables.
class Budget {
public:
    Budget() : m_start(ThreadMilliseconds()) {}

    // Spends `steps`; false once the budget is spent.
    bool Spend(qint64 steps)
    {
        if (m_over)
            return false;
        const qint64 before = m_steps;
        m_steps += steps;
        if (m_steps > kMaxSteps || ((before ^ m_steps) >> 12 && ThreadMilliseconds() - m_start > kMaxMilliseconds))
            m_over = true;
        return !m_over;
    }

private:
    const double m_start;
    qint64 m_steps = 0;
    bool m_over = false;
};

// Reads a table of big-endian fields; a read past its end, or past the
// budget, marks it bad.
class Table {
public:
    Table(QByteArray bytes, Budget& budget) : m_bytes(std::move(bytes)), m_budget(budget) {}

    bool IsEmpty() const { return m_bytes.isEmpty(); }
    bool Bad() const { return m_bad; }
    void MarkBad() { m_bad = true; }
    // Spends `steps` of the budget; false, and the table bad, once it is spent.
    bool Spend(qint64 steps)
    {
        if (!m_budget.Spend(steps))
            m_bad = true;
        return !m_bad;
    }
    quint16 U16(qint64 at) { return quint16(Read(at, 2)); }
    quint32 U32(qint64 at) { return quint32(Read(at, 4)); }
    bool TagIs(qint64 at, const char* tag) { return Read(at, 4) == quint32(Tag(tag)); }
    // The tag at `at`, four spaces where it cannot be read.
    std::array<char, 5> TagAt(qint64 at)
    {
        const quint32 value = Read(at, 4);
        if (m_bad)
            return {' ', ' ', ' ', ' ', 0};
        return {char(value >> 24), char(value >> 16), char(value >> 8), char(value), 0};
    }

private:
    static quint32 Tag(const char* tag)
    {
        return quint32(quint8(tag[0])) << 24 | quint32(quint8(tag[1])) << 16 | quint32(quint8(tag[2])) << 8 |
               quint8(tag[3]);
    }

    quint32 Read(qint64 at, int size)
    {
        if (!Spend(1) || at < 0 || at + size > m_bytes.size()) {
            m_bad = true;
            return 0;
        }
        const char* bytes = m_bytes.constData() + at;
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(bytes[i]);
        return value;
    }

    QByteArray m_bytes;
    Budget& m_budget;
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

// The glyphs that a single, alternate or one-for-one multiple substitution
// turns one into another, in groups: a character alone shows the last glyph
// of its group, and the lookups before it see the others.
class Substitutes {
public:
    void Join(quint16 a, quint16 b)
    {
        if (m_parent.empty())
            m_parent.resize(0x10000);
        for (const quint16 g : {a, b})
            if (!In(m_joined, g)) {
                Mark(m_joined, g);
                m_glyphs.push_back(g);
            }
        const quint16 root = Root(a), other = Root(b);
        if (root != other)
            m_parent[root] = other + 1;
    }

    // The groups of `glyphs`, for `InGroups`: the root of each one joined,
    // and each other itself (none is a root).
    std::vector<bool> Groups(const std::vector<bool>& glyphs)
    {
        std::vector<bool> groups;
        for (unsigned g = 0; g < glyphs.size(); ++g)
            if (glyphs[g])
                Mark(groups, In(m_joined, g) ? Root(quint16(g)) : g);
        return groups;
    }
    // Whether `glyph` is of a group of `groups`.
    bool InGroups(const std::vector<bool>& groups, quint16 glyph)
    {
        return In(groups, In(m_joined, glyph) ? Root(glyph) : glyph);
    }

    // Gives each glyph of a group what any glyph of its group is.
    void Spread(std::vector<bool>& glyphs)
    {
        std::vector<bool> group;
        for (const quint16 g : m_glyphs)
            if (In(glyphs, g))
                Mark(group, Root(g));
        for (const quint16 g : m_glyphs)
            if (In(group, Root(g)))
                Mark(glyphs, g);
    }

private:
    quint16 Root(quint16 g)
    {
        while (m_parent[g] != 0) {
            const quint32 parent = m_parent[g] - 1;
            if (m_parent[parent] != 0)
                m_parent[g] = m_parent[parent]; // halves the path
            g = quint16(parent);
        }
        return g;
    }

    std::vector<quint32> m_parent; // by glyph, the parent + 1, 0 at a root; empty until the first join
    std::vector<bool> m_joined;
    std::vector<quint16> m_glyphs; // those joined
};

// A class definition: each glyph's class (0 past the end), and the classes
// only marks belong to (class 0, of the glyphs it does not list, never).
struct ClassDef {
    std::vector<quint16> classOf;
    std::set<quint16> markClasses;
};

// What the readers of a face's GSUB and GPOS share: its mark glyphs, the
// glyphs of printable ASCII, the groups substitutions as alone join, and
// the ligatures whose first glyph begins a pair (first glyph, ligature).
struct FaceGlyphs {
    std::vector<bool> marks;
    std::vector<bool> common;
    Substitutes substitutes;
    std::vector<std::pair<quint16, quint16>> pairLigatures;
};

// The glyphs of the coverage table at `at`, in the order of its index; bad
// where its ranges are not in order, as their indexes then tell otherwise.
std::vector<quint16> ReadCoverage(Table& t, qint64 at)
{
    std::vector<quint16> glyphs;
    const quint16 format = t.U16(at), count = t.U16(at + 2);
    if (format == 1) {
        for (int i = 0; i < count && !t.Bad(); ++i)
            glyphs.push_back(t.U16(at + 4 + 2 * i));
    } else if (format == 2) {
        for (int i = 0; i < count && !t.Bad(); ++i) {
            const qint64 range = at + 4 + 6 * qint64(i);
            const quint16 first = t.U16(range), last = t.U16(range + 2), index = t.U16(range + 4);
            if (first > last || index != glyphs.size() || (!glyphs.empty() && first <= glyphs.back()) ||
                !t.Spend(last - first + 1)) {
                t.MarkBad();
                break;
            }
            for (unsigned g = first; g <= last; ++g)
                glyphs.push_back(quint16(g));
        }
    } else {
        t.MarkBad();
    }
    return glyphs;
}

// The class definition at `at`, knowing the face's mark glyphs; bad where
// its ranges are not in order.
ClassDef ReadClassDef(Table& t, qint64 at, const std::vector<bool>& marks)
{
    ClassDef def;
    enum : quint8 { HasMark = 1, HasOther = 2 };
    std::vector<quint8> members; // by class
    const auto add = [&](unsigned glyph, quint16 c) {
        if (glyph >= def.classOf.size())
            def.classOf.resize(glyph + 1);
        def.classOf[glyph] = c;
        if (c >= members.size())
            members.resize(c + 1);
        members[c] |= In(marks, glyph) ? HasMark : HasOther;
    };
    const quint16 format = t.U16(at);
    if (format == 1) {
        const quint16 first = t.U16(at + 2);
        const int count = std::min(int(t.U16(at + 4)), 0x10000 - first);
        for (int i = 0; i < count && !t.Bad(); ++i)
            add(first + unsigned(i), t.U16(at + 6 + 2 * i));
    } else if (format == 2) {
        int next = 0; // the least glyph the next range may begin with
        for (int i = 0, count = t.U16(at + 2); i < count && !t.Bad(); ++i) {
            const qint64 range = at + 4 + 6 * qint64(i);
            const quint16 first = t.U16(range), last = t.U16(range + 2), c = t.U16(range + 4);
            if (first > last || first < next || !t.Spend(last - first + 1)) {
                t.MarkBad();
                break;
            }
            for (unsigned g = first; g <= last; ++g)
                add(g, c);
            next = last + 1;
        }
    } else {
        t.MarkBad();
    }
    for (unsigned c = 1; c < members.size(); ++c)
        if (members[c] == HasMark)
            def.markClasses.insert(quint16(c));
    return def;
}

// Reads the lookups of a GSUB or GPOS table that the features on by default
// name, knowing the face's mark glyphs: a rule that asks for a mark cannot
// apply in a text of no marks (whose characters are measured whole anyway).
// Each coverage, class definition, lookup, subtable and rule set is read
// once, however many point at it.
class LayoutReader {
public:
    // `lookups`: the lookup list.
    LayoutReader(Table& t, FaceGlyphs& face, bool positions, qint64 lookups, LayoutCoverage& out)
        : t(t), m_face(face), m_marks(face.marks), m_positions(positions), m_lookups(lookups),
          m_lookupCount(t.U16(lookups)), m_out(out), m_substitutes(face.substitutes)
    {
    }

    // The lookup at `at`; `byPlace` where a feature applied by a glyph's
    // place names it, or a rule applies it (`nested`).
    void Lookup(qint64 at, bool byPlace, bool nested)
    {
        if (!First({0, at, byPlace, nested}))
            return;
        const int type = t.U16(at);
        const quint16 flag = t.U16(at + 2);
        // Its ligatures join only what a pair of their first components laid
        // out alone shows them joining: not where the lookup skips glyphs
        // other than marks, which may stand between the components, nor by
        // a glyph's place in a word. One a rule applies stands beside the
        // rule's first glyph, which is in doubt itself.
        const bool sideBySide = (flag & (kIgnoreBaseGlyphs | kIgnoreLigatures)) == 0;
        const bool pairsShow = sideBySide && (!byPlace || nested);
        // A rule of its own, not one another applies, may be marked by the
        // place before the one its lookups apply at: no glyph but a mark
        // stands between the two.
        const bool choose = sideBySide && !nested;
        const quint16 subtables = t.U16(at + 4);
        for (int s = 0; s < subtables && !t.Bad(); ++s)
            Subtable(at + t.U16(at + 6 + 2 * s), type, byPlace, pairsShow, choose);
    }

    // The lookups that the rules read so far apply.
    const std::set<quint16>& Nested() const { return m_nested; }

    // Marks the rules whose lookups apply at one place (`Context`), once the
    // lookups the features name are read. A rule changes only a text that
    // holds a glyph of each of its places, so one place marked is enough:
    // such a text is measured whole. Where that is the place before the one
    // its lookups apply at, they need mark nothing of their own: the glyph
    // they change stands right after the one marked, which a text laid out
    // side by side measures again alone, and a glyph they make of several,
    // or several of one, changes how many glyphs the text has. A rule is so
    // marked where that place holds fewer glyphs of printable ASCII (or of
    // what those become as alone) than its input's first, or is its input's
    // first; else as any other, by its input's first place and what its
    // lookups change. Not by a place holding a ligature whose first glyph
    // begins a pair (a text holds its components, and is composed of them),
    // nor where the rule changes a glyph another is so marked by: laid out
    // side by side, that one would show changed beside the glyph it changed.
    void MarkRules()
    {
        if (m_rules.empty() || t.Bad() || !t.Spend(qint64(m_face.pairLigatures.size())))
            return;
        std::vector<bool> made;
        for (const auto& [first, ligature] : m_face.pairLigatures)
            if (!In(m_out.contextual, first))
                Mark(made, ligature);
        const std::vector<bool> common = m_substitutes.Groups(m_face.common);
        made = m_substitutes.Groups(made);
        struct Place {
            qint64 common;
            bool made;
        };
        std::unordered_map<qint64, Place> places; // by coverage
        const auto place = [&](qint64 coverage) {
            const auto known = places.find(coverage);
            if (known != places.end())
                return known->second;
            Place p{0, false};
            const std::vector<quint16>& glyphs = Coverage(coverage);
            if (t.Spend(qint64(glyphs.size())))
                for (const quint16 g : glyphs) {
                    p.common += m_substitutes.InGroups(common, g);
                    p.made = p.made || m_substitutes.InGroups(made, g);
                }
            return places[coverage] = p;
        };
        std::vector<bool> byBefore(m_rules.size()), before; // the rules marked so, the glyphs they mark
        for (size_t i = 0; i < m_rules.size() && !t.Bad(); ++i) {
            const Rule& r = m_rules[i];
            const Place p = place(r.before);
            byBefore[i] = !p.made && (r.beforeIsFirst || p.common < place(r.first).common);
            if (byBefore[i] && First({4, r.before, 0, 0}) && t.Spend(qint64(Coverage(r.before).size())))
                for (const quint16 g : Coverage(r.before))
                    Mark(before, g);
        }
        std::unordered_map<qint64, bool> apart; // by coverage: whether it holds no glyph of `before`
        for (size_t i = 0; i < m_rules.size() && !m_positions && !t.Bad(); ++i) {
            if (!byBefore[i])
                continue;
            const auto known = apart.find(m_rules[i].changed);
            if (known != apart.end()) {
                byBefore[i] = known->second;
                continue;
            }
            const std::vector<quint16>& changed = Coverage(m_rules[i].changed);
            if (t.Spend(qint64(changed.size())))
                byBefore[i] = apart[m_rules[i].changed] =
                    std::none_of(changed.begin(), changed.end(), [&](quint16 g) { return In(before, g); });
        }
        for (size_t i = 0; i < m_rules.size() && !t.Bad(); ++i) {
            const Rule& r = m_rules[i];
            if (byBefore[i]) {
                MarkAll(r.before, m_out.contextual);
            } else {
                MarkAll(r.first, m_out.contextual);
                Nested(r.countAt, r.records);
            }
        }
    }

private:
    // A rule of coverages whose lookups apply at one place: the coverages
    // of the place before that one, of its input's first place (`before`
    // that one where `beforeIsFirst`) and of that one, and its lookups.
    struct Rule {
        qint64 before, first, changed;
        bool beforeIsFirst;
        qint64 countAt, records;
    };

    using Key = std::array<qint64, 4>;

    // Whether `key` is seen for the first time.
    bool First(const Key& key) { return m_done.insert(key).second; }

    static constexpr quint16 kIgnoreBaseGlyphs = 0x0002, kIgnoreLigatures = 0x0004;

    void Subtable(qint64 at, int type, bool byPlace, bool pairsShow, bool choose)
    {
        const int extension = m_positions ? 9 : 7;
        if (type == extension) {
            type = t.U16(at + 2);
            if (t.U16(at) != 1 || type == extension) {
                t.MarkBad();
                return;
            }
            at += t.U32(at + 4);
        }
        if (!First({1, at, type, qint64(byPlace) | qint64(pairsShow) << 1 | qint64(choose) << 2}))
            return;
        if (m_positions)
            Positioning(at, type, choose);
        else
            Substitution(at, type, byPlace, pairsShow, choose);
    }

    void Substitution(qint64 at, int type, bool byPlace, bool pairsShow, bool choose)
    {
        switch (type) {
        case 1:
            Singles(at, byPlace);
            return;
        case 2:
        case 3:
            Sequences(at, type == 2, byPlace);
            return;
        case 4:
            Ligatures(at, byPlace, pairsShow);
            return;
        case 5:
        case 6:
            Context(at, type == 6, choose);
            return;
        case 8: // reverse chained
            MarkAll(at + t.U16(at + 2), m_out.contextual);
            return;
        default:
            t.MarkBad();
        }
    }

    void Positioning(qint64 at, int type, bool choose)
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
            Context(at, type == 8, choose);
            return;
        default:
            t.MarkBad();
        }
    }

    // `glyph` becomes `by`: in a feature applied by place, both may show
    // beside others otherwise than alone. A join costs about four reads.
    void Substitute(quint16 glyph, quint16 by, bool byPlace)
    {
        if (!t.Spend(4))
            return;
        if (byPlace) {
            Mark(m_out.contextual, glyph);
            Mark(m_out.contextual, by);
        } else {
            m_substitutes.Join(glyph, by);
        }
    }

    void Singles(qint64 at, bool byPlace)
    {
        const std::vector<quint16>& from = Coverage(at + t.U16(at + 2));
        const quint16 format = t.U16(at);
        if (format == 1) {
            const quint16 delta = t.U16(at + 4);
            for (size_t i = 0; i < from.size() && !t.Bad(); ++i)
                Substitute(from[i], quint16(from[i] + delta), byPlace);
        } else if (format == 2) {
            const size_t count = std::min<size_t>(t.U16(at + 4), from.size());
            for (size_t i = 0; i < count && !t.Bad(); ++i)
                Substitute(from[i], t.U16(at + 6 + 2 * qint64(i)), byPlace);
        } else {
            t.MarkBad();
        }
    }

    // The sets of a subtable of format 1, a coverage and a set for each
    // glyph it covers: `visit` is given each glyph and where its set is.
    template <typename Visit>
    void EachSet(qint64 at, Visit visit)
    {
        if (t.U16(at) != 1) {
            t.MarkBad();
            return;
        }
        const std::vector<quint16>& covered = Coverage(at + t.U16(at + 2));
        const size_t count = std::min<size_t>(t.U16(at + 4), covered.size());
        for (size_t i = 0; i < count && !t.Bad(); ++i)
            visit(covered[i], at + t.U16(at + 6 + 2 * qint64(i)));
    }

    // A multiple (`multiple`) or alternate substitution: a glyph made into
    // several, or none, may be read by the lookups after it beside others.
    void Sequences(qint64 at, bool multiple, bool byPlace)
    {
        EachSet(at, [&](quint16 from, qint64 set) {
            const quint16 glyphs = t.U16(set);
            if (multiple && glyphs != 1)
                Mark(m_out.contextual, from);
            for (int g = 0; g < glyphs && !t.Bad() && (!multiple || glyphs == 1); ++g)
                Substitute(from, t.U16(set + 2 + 2 * g), byPlace);
        });
    }

    const std::vector<quint16>& Coverage(qint64 at)
    {
        const auto known = m_coverages.find(at);
        if (known != m_coverages.end())
            return known->second;
        return m_coverages[at] = ReadCoverage(t, at);
    }

    const ClassDef& Classes(qint64 at)
    {
        const auto known = m_classes.find(at);
        if (known != m_classes.end())
            return known->second;
        return m_classes[at] = ReadClassDef(t, at, m_marks);
    }

    void MarkAll(qint64 coverage, std::vector<bool>& glyphs)
    {
        if (!First({2, coverage, &glyphs == &m_out.contextual, 0}))
            return;
        const std::vector<quint16>& covered = Coverage(coverage);
        if (t.Spend(qint64(covered.size())))
            for (const quint16 g : covered)
                Mark(glyphs, g);
    }

    bool AllMarks(qint64 coverage)
    {
        const auto known = m_allMarks.find(coverage);
        if (known != m_allMarks.end())
            return known->second;
        const std::vector<quint16>& glyphs = Coverage(coverage);
        t.Spend(qint64(glyphs.size()));
        return m_allMarks[coverage] = !glyphs.empty() && std::all_of(glyphs.begin(), glyphs.end(),
                                                                      [this](quint16 g) { return In(m_marks, g); });
    }

    // Whether any of `count` glyphs or classes at `at` is a mark (`marks`:
    // the mark classes, none for glyphs).
    bool AsksForAMark(qint64 at, int count, const std::set<quint16>* marks)
    {
        for (int i = 0; i < count && !t.Bad(); ++i) {
            const quint16 value = t.U16(at + 2 * i);
            if (marks ? marks->count(value) > 0 : In(m_marks, value))
                return true;
        }
        return false;
    }

    // A ligature of one glyph is a substitution as alone. A longer one
    // begins a pair, whose two glyphs laid out alone show what the face
    // draws of them: a set tries its ligatures in order, and the first that
    // matches applies. One of three or more is shown so where its first two
    // components are a ligature of the set tried before any of one glyph.
    // The first glyph is paired where the lookup's pairs show its ligatures
    // (`pairsShow`) and each of the set that asks for no mark is shown, else
    // in doubt.
    void Ligatures(qint64 at, bool byPlace, bool pairsShow)
    {
        std::vector<quint16> pairs, longer; // second components: of the pairs joined, of the longer ligatures
        std::vector<quint16> made;          // the ligatures joined
        EachSet(at, [&](quint16 first, qint64 set) {
            pairs.clear();
            longer.clear();
            made.clear();
            bool alone = false, joins = false;
            for (int l = 0, count = t.U16(set); l < count && !t.Bad(); ++l) {
                const qint64 ligature = set + t.U16(set + 2 + 2 * l);
                const int components = t.U16(ligature + 2);
                if (components == 1) {
                    Substitute(first, t.U16(ligature), byPlace);
                    alone = true;
                } else if (components > 1 && !AsksForAMark(ligature + 4, components - 1, nullptr)) {
                    joins = true;
                    made.push_back(t.U16(ligature));
                    if (components > 2)
                        longer.push_back(t.U16(ligature + 4));
                    else if (!alone)
                        pairs.push_back(t.U16(ligature + 4));
                }
            }
            if (!joins)
                return;
            std::sort(pairs.begin(), pairs.end());
            const bool shown = pairsShow && std::all_of(longer.begin(), longer.end(), [&pairs](quint16 second) {
                return std::binary_search(pairs.begin(), pairs.end(), second);
            });
            Mark(shown ? m_out.paired : m_out.contextual, first);
            if (shown)
                for (const quint16 ligature : made)
                    m_face.pairLigatures.emplace_back(first, ligature);
        });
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

    // Whether a rule of the set at `set` asks for no mark; `defs` the
    // subtable's class definitions (backtrack, input, lookahead), -1 for
    // glyphs.
    bool AnyRuleOfNoMark(qint64 set, bool chained, const std::array<qint64, 3>& defs)
    {
        const std::array<qint64, 5> key = {set, chained, defs[0], defs[1], defs[2]};
        const auto known = m_ruleSets.find(key);
        if (known != m_ruleSets.end())
            return known->second;
        const auto marks = [this, &defs](int i) { return defs[i] < 0 ? nullptr : &Classes(defs[i]).markClasses; };
        bool any = false;
        for (int r = t.U16(set) - 1; r >= 0 && !t.Bad(); --r) {
            const qint64 rule = set + t.U16(set + 2 + 2 * r);
            if (!RuleAsksForAMark(rule, chained, marks(0), marks(1), marks(2))) {
                any = true;
                if (chained) {
                    const qint64 inputAt = rule + 2 + 2 * qint64(t.U16(rule));
                    const qint64 aheadAt = inputAt + 2 * qint64(t.U16(inputAt));
                    const qint64 countAt = aheadAt + 2 + 2 * qint64(t.U16(aheadAt));
                    Nested(countAt, countAt + 2);
                } else {
                    Nested(rule + 2, rule + 4 + 2 * (qint64(t.U16(rule)) - 1));
                }
            }
        }
        return m_ruleSets[key] = any;
    }

    // The lookups of `count` records at `records` (the count at `countAt`)
    // that a rule applies: in a text of no marks where they substitute, a
    // glyph may show otherwise than alone.
    void Nested(qint64 countAt, qint64 records)
    {
        if (m_positions)
            return;
        for (int i = 0, count = t.U16(countAt); i < count && !t.Bad(); ++i)
            m_nested.insert(t.U16(records + 4 * qint64(i) + 2));
    }

    // The place of a rule's input of `inputs` at which each of its lookups
    // (the count at `countAt`, the records at `records`) applies, where they
    // apply at one place and each changes no glyph but the one there, or
    // changes how many glyphs there are (`OfOnePlace`); -1 where not.
    int OnePlace(qint64 countAt, qint64 records, int inputs)
    {
        int place = -1;
        for (int i = 0, count = t.U16(countAt); i < count && !t.Bad(); ++i) {
            const int at = t.U16(records + 4 * qint64(i));
            if ((place >= 0 && at != place) || at >= inputs || !OfOnePlace(t.U16(records + 4 * qint64(i) + 2)))
                return -1;
            place = at;
        }
        return t.Bad() ? -1 : place;
    }

    // Whether the lookup `index` changes no glyph but the one it applies to
    // (or how many there are): a substitution of one glyph, by one or more
    // or none, or a ligature; a positioning of one glyph.
    bool OfOnePlace(quint16 index)
    {
        const auto known = m_ofOnePlace.find(index);
        if (known != m_ofOnePlace.end())
            return known->second;
        const auto kind = [this](int type) { return m_positions ? type == 1 : type >= 1 && type <= 4; };
        bool one = index < m_lookupCount;
        if (one) {
            const qint64 at = m_lookups + t.U16(m_lookups + 2 + 2 * qint64(index));
            const int type = t.U16(at);
            if (type == (m_positions ? 9 : 7)) { // extensions, each of its own type
                for (int s = 0, subtables = t.U16(at + 4); s < subtables && one && !t.Bad(); ++s)
                    one = kind(t.U16(at + t.U16(at + 6 + 2 * s) + 2));
            } else {
                one = kind(type);
            }
        }
        return m_ofOnePlace[index] = one && !t.Bad();
    }

    // A contextual subtable (GSUB 5 and 6, GPOS 7 and 8): the first glyph of
    // the input of each rule that asks for no mark may change, and whatever
    // the lookups it applies substitute. A rule of coverages (format 3) whose
    // lookups apply at one place and change no other glyph (`OnePlace`) is
    // marked once the table is read (`MarkRules`), where `choose` lets it.
    void Context(qint64 at, bool chained, bool choose)
    {
        const quint16 format = t.U16(at);
        if (format == 3) {
            const int backtracks = chained ? t.U16(at + 2) : 0;
            const qint64 inputAt = chained ? at + 4 + 2 * qint64(backtracks) : at + 2;
            const int inputs = t.U16(inputAt);
            const qint64 covered = inputAt + 2 + (chained ? 0 : 2); // the input's coverages
            const qint64 aheadAt = covered + 2 * qint64(inputs);    // chained: the lookahead, else the records
            bool mark = false;
            for (int i = 1; i < inputs && !mark && !t.Bad(); ++i)
                mark = AllMarks(at + t.U16(covered + 2 * i));
            if (chained) {
                for (int i = 0; i < backtracks && !mark && !t.Bad(); ++i)
                    mark = AllMarks(at + t.U16(at + 4 + 2 * i));
                for (int i = 0; i < t.U16(aheadAt) && !mark && !t.Bad(); ++i)
                    mark = AllMarks(at + t.U16(aheadAt + 2 + 2 * i));
            }
            const qint64 countAt = chained ? aheadAt + 2 + 2 * qint64(t.U16(aheadAt)) : at + 4;
            const qint64 records = chained ? countAt + 2 : aheadAt;
            // A rule that applies no lookup changes nothing.
            if (inputs == 0 || mark || t.U16(countAt) == 0)
                return;
            const qint64 first = at + t.U16(covered);
            const int place = choose ? OnePlace(countAt, records, inputs) : -1;
            if (place > 0 || (place == 0 && backtracks > 0)) {
                const qint64 before = at + t.U16(place > 0 ? covered + 2 * qint64(place - 1) : at + 4);
                m_rules.push_back(
                    {before, first, at + t.U16(covered + 2 * qint64(place)), place == 1, countAt, records});
                return;
            }
            MarkAll(first, m_out.contextual);
            Nested(countAt, records);
            return;
        }
        const qint64 coverage = at + t.U16(at + 2);
        if (format == 1) {
            const std::vector<quint16>& first = Coverage(coverage);
            const size_t sets = std::min<size_t>(t.U16(at + 4), first.size());
            for (size_t i = 0; i < sets && !t.Bad(); ++i)
                if (AnyRuleOfNoMark(at + t.U16(at + 6 + 2 * qint64(i)), chained, {-1, -1, -1}))
                    Mark(m_out.contextual, first[i]);
            return;
        }
        if (format != 2) {
            t.MarkBad();
            return;
        }
        const qint64 inputDef = at + t.U16(at + (chained ? 6 : 4));
        const std::array<qint64, 3> defs = {chained ? at + t.U16(at + 4) : -1, inputDef,
                                            chained ? at + t.U16(at + 8) : -1};
        const qint64 sets = at + (chained ? 10 : 6);
        const quint16 setCount = t.U16(sets);
        for (const auto& [c, glyphs] : ByClass(coverage, inputDef)) {
            if (c >= setCount || t.Bad())
                break;
            const quint16 set = t.U16(sets + 2 + 2 * c);
            if (set != 0 && AnyRuleOfNoMark(at + set, chained, defs) && First({3, coverage, inputDef, c}) &&
                t.Spend(qint64(glyphs.size())))
                for (const quint16 g : glyphs)
                    Mark(m_out.contextual, g);
        }
    }

    // The glyphs of the coverage at `coverage` by their class in the class
    // definition at `classDef`.
    const std::map<quint16, std::vector<quint16>>& ByClass(qint64 coverage, qint64 classDef)
    {
        const auto known = m_byClass.find({coverage, classDef});
        if (known != m_byClass.end())
            return known->second;
        const std::vector<quint16>& glyphs = Coverage(coverage);
        const std::vector<quint16>& classOf = Classes(classDef).classOf;
        std::map<quint16, std::vector<quint16>> byClass;
        if (t.Spend(qint64(glyphs.size())))
            for (const quint16 g : glyphs)
                byClass[g < classOf.size() ? classOf[g] : 0].push_back(g);
        return m_byClass[{coverage, classDef}] = std::move(byClass);
    }

    Table& t;
    FaceGlyphs& m_face;
    const std::vector<bool>& m_marks;
    const bool m_positions;
    const qint64 m_lookups;
    const quint16 m_lookupCount;
    LayoutCoverage& m_out;
    Substitutes& m_substitutes;
    std::set<Key> m_done; // lookups, subtables and markings made
    std::unordered_map<qint64, std::vector<quint16>> m_coverages;
    std::unordered_map<qint64, ClassDef> m_classes;
    std::unordered_map<qint64, bool> m_allMarks;
    std::map<std::array<qint64, 5>, bool> m_ruleSets;
    std::map<std::pair<qint64, qint64>, std::map<quint16, std::vector<quint16>>> m_byClass;
    std::set<quint16> m_nested;
    std::vector<Rule> m_rules;
    std::unordered_map<quint16, bool> m_ofOnePlace;
};

// Reads the lookups that the features on by default name.
void ReadLayoutTable(Table t, FaceGlyphs& face, bool positions, LayoutCoverage& out)
{
    if (t.IsEmpty())
        return;
    const quint16 major = t.U16(0), minor = t.U16(2);
    const qint64 features = t.U16(6), lookups = t.U16(8);
    // Variations may swap a feature's lookups for others.
    if (major != 1 || (minor >= 1 && t.U32(10) != 0)) {
        out.unknown = true;
        return;
    }
    std::map<quint16, bool> named; // lookup, whether a feature by place names it
    const quint16 featureCount = t.U16(features);
    for (int i = 0; i < featureCount && !t.Bad(); ++i) {
        const qint64 record = features + 2 + 6 * i;
        const std::array<char, 5> tag = t.TagAt(record);
        if (OffByDefault(tag.data()))
            continue;
        const qint64 feature = features + t.U16(record + 4);
        const quint16 count = t.U16(feature + 2);
        for (int j = 0; j < count && !t.Bad(); ++j)
            named[t.U16(feature + 4 + 2 * j)] |= ByPlace(tag.data());
    }
    LayoutReader reader(t, face, positions, lookups, out);
    const quint16 lookupCount = t.U16(lookups);
    const auto read = [&](quint16 index, bool byPlace, bool nested) {
        if (index >= lookupCount)
            t.MarkBad();
        else
            reader.Lookup(lookups + t.U16(lookups + 2 + 2 * index), byPlace, nested);
    };
    for (const auto& [index, byPlace] : named)
        if (!t.Bad())
            read(index, byPlace, false);
    reader.MarkRules();
    // What a rule marked by its input's first place substitutes depends on
    // what stands beside, and may stand anywhere after it: a lookup it
    // applies may be a context itself, whose rules are read so in turn. The
    // lookups of a rule marked by the place before change nothing a text
    // measured shows otherwise, and are not read.
    for (size_t seen = 0; !t.Bad() && reader.Nested().size() != seen;) {
        seen = reader.Nested().size();
        for (const quint16 index : std::set<quint16>(reader.Nested()))
            if (!t.Bad())
                read(index, true, true);
    }
    if (t.Bad())
        out.unknown = true;
}

// Whether the shaper leaves the old kerning table unused in every run: each
// language system of every script in GPOS names a feature "kern", and a
// script GPOS does not list falls back to one of them.
bool KernedByGposAlone(Table t)
{
    if (t.IsEmpty())
        return false;
    const qint64 scripts = t.U16(4), features = t.U16(6);
    const quint16 featureCount = t.U16(features);
    const auto kerns = [&](qint64 langSys) {
        const quint16 required = t.U16(langSys + 2), count = t.U16(langSys + 4);
        if (required < featureCount && t.TagIs(features + 2 + 6 * qint64(required), "kern"))
            return true;
        for (int i = 0; i < count && !t.Bad(); ++i) {
            const quint16 index = t.U16(langSys + 6 + 2 * i);
            if (index < featureCount && t.TagIs(features + 2 + 6 * qint64(index), "kern"))
                return true;
        }
        return false;
    };
    bool fallback = false;
    for (int s = 0, count = t.U16(scripts); s < count && !t.Bad(); ++s) {
        const qint64 record = scripts + 2 + 6 * qint64(s);
        fallback = fallback || t.TagIs(record, "DFLT") || t.TagIs(record, "dflt") || t.TagIs(record, "latn");
        const qint64 script = scripts + t.U16(record + 4);
        const quint16 defaultLangSys = t.U16(script);
        if (defaultLangSys == 0 || !kerns(script + defaultLangSys))
            return false;
        for (int l = 0, langSyses = t.U16(script + 2); l < langSyses && !t.Bad(); ++l)
            if (!kerns(script + t.U16(script + 4 + 6 * qint64(l) + 4)))
                return false;
    }
    return fallback && !t.Bad();
}

// The old kerning table, which spaces the pairs it lists in a run whose
// script GPOS gives no kerning.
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

// The mark glyphs of a face, as its GDEF table classes them, and `marks`.
std::vector<bool> ReadMarks(Table t, std::vector<bool> marks, LayoutCoverage& out)
{
    const quint16 classDef = t.IsEmpty() ? 0 : t.U16(4);
    if (t.Bad())
        out.unknown = true;
    if (classDef == 0)
        return marks;
    const ClassDef classes = ReadClassDef(t, classDef, {});
    for (unsigned g = 0; g < classes.classOf.size(); ++g)
        if (classes.classOf[g] == 3)
            Mark(marks, g);
    if (t.Bad())
        out.unknown = true;
    return marks;
}

// The tables of a face whose glyphs `characterMarks` are those of mark
// characters, and `common` those of printable ASCII.
LayoutCoverage ReadTables(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                          const QByteArray& gdef, std::vector<bool> characterMarks, std::vector<bool> common)
{
    Budget budget;
    LayoutCoverage out;
    FaceGlyphs face;
    face.marks = ReadMarks(Table(gdef, budget), std::move(characterMarks), out);
    face.common = std::move(common);
    if (!out.unknown)
        ReadLayoutTable(Table(gsub, budget), face, false, out);
    if (!out.unknown)
        ReadLayoutTable(Table(gpos, budget), face, true, out);
    if (!out.unknown && !KernedByGposAlone(Table(gpos, budget)))
        ReadKernTable(Table(kern, budget), out);
    if (out.unknown)
        return out;
    // A glyph a character's glyph becomes, or was before, is what it is.
    out.marks = face.marks;
    for (std::vector<bool>* glyphs : {&out.contextual, &out.paired, &out.marks})
        face.substitutes.Spread(*glyphs);
    return out;
}

// The glyphs `face` gives the characters `chars`.
std::vector<bool> GlyphsOf(const QRawFont& face, const QString& chars)
{
    std::vector<bool> glyphs;
    for (const quint32 g : face.glyphIndexesForString(chars))
        if (g != 0 && g < 0x10000)
            Mark(glyphs, g);
    return glyphs;
}

// The glyphs `face` gives the mark characters of the Basic Multilingual
// Plane (those of others are surrogates, which the measure takes whole).
std::vector<bool> MarkCharacters(const QRawFont& face)
{
    static const QString marks = [] {
        QString marks;
        for (char32_t c = 0; c < 0x10000; ++c)
            if (QChar::isMark(c) && !QChar::isSurrogate(c))
                marks += QChar(c);
        return marks;
    }();
    return GlyphsOf(face, marks);
}

// The glyphs `face` gives printable ASCII, of which most names are made.
std::vector<bool> CommonCharacters(const QRawFont& face)
{
    static const QString ascii = [] {
        QString ascii;
        for (char c = ' '; c <= '~'; ++c)
            ascii += QLatin1Char(c);
        return ascii;
    }();
    return GlyphsOf(face, ascii);
}

} // namespace

double ThreadMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

LayoutCoverage ReadLayoutCoverage(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                  const QByteArray& gdef, const std::vector<unsigned>& common)
{
    std::vector<bool> glyphs;
    for (const unsigned g : common)
        if (g < 0x10000)
            Mark(glyphs, g);
    return ReadTables(gsub, gpos, kern, gdef, {}, std::move(glyphs));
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
    return ReadTables(face.fontTable("GSUB"), face.fontTable("GPOS"), face.fontTable("kern"),
                      face.fontTable("GDEF"), MarkCharacters(face), CommonCharacters(face));
}

} // namespace platform
