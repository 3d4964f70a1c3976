// The reader of a face's layout tables: which glyphs Qt may draw otherwise
// in a text than alone, which begin a pair the face spaces, which are marks,
// and in bounded time whatever the tables' bytes, a face it cannot read in
// that time given up.
#include "platform/ui/layoutcoverage.h"
#include "platform/ui/namewidth.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

using platform::LayoutCoverage;
using platform::ReadLayoutCoverage;

namespace {

// The time a face's tables may take in an optimised build, and how much
// slower the reader runs unoptimised with AddressSanitizer and
// UndefinedBehaviorSanitizer (30-60 times, measured here: 4 M steps in 11
// and 660 ms). Even so the bound fails a reader whose work grows with the
// parts the tables share: the tables below would cost it minutes.
constexpr double kBudgetMs = 50;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowing = 60;
#elif !defined(__OPTIMIZE__)
constexpr double kSlowing = 10;
#else
constexpr double kSlowing = 1;
#endif

// What the reader says of tables, and the CPU time it took.
struct Timed {
    LayoutCoverage coverage;
    double ms;
};
template <typename... Face>
Timed TimedRead(const Face&... face)
{
    const double start = platform::ThreadMilliseconds();
    LayoutCoverage coverage = ReadLayoutCoverage(face...);
    return {std::move(coverage), platform::ThreadMilliseconds() - start};
}

// A table as a list of big-endian fields, some of them offsets (from the
// table's start) to tables laid out after it.
struct Node;
struct Field {
    Field(qint64 value) : value(value) {}
    qint64 value;
    int size = 2;
    std::shared_ptr<const Node> to; // where the field is an offset
    QByteArray raw;                 // bytes laid as they are
};
struct Node {
    Node(std::initializer_list<Field> fields) : fields(fields) {}
    Node(std::vector<Field> fields) : fields(std::move(fields)) {}
    std::vector<Field> fields;
};

Field Off(Node node, int size = 2)
{
    Field f(0);
    f.to = std::make_shared<const Node>(std::move(node));
    f.size = size;
    return f;
}

Field Tag(const char* tag)
{
    Field f(qint64(quint8(tag[0])) << 24 | quint8(tag[1]) << 16 | quint8(tag[2]) << 8 | quint8(tag[3]));
    f.size = 4;
    return f;
}

Field Raw(QByteArray bytes)
{
    Field f(0);
    f.raw = std::move(bytes);
    return f;
}

QByteArray Bytes(const Node& node)
{
    qint64 head = 0;
    for (const Field& f : node.fields)
        head += f.raw.isEmpty() ? f.size : f.raw.size();
    QByteArray out, tail;
    for (const Field& f : node.fields) {
        if (!f.raw.isEmpty()) {
            out += f.raw;
            continue;
        }
        const qint64 value = f.to ? head + tail.size() : f.value;
        if (f.to)
            tail += Bytes(*f.to);
        for (int i = f.size - 1; i >= 0; --i)
            out.append(char(value >> (8 * i)));
    }
    return out + tail;
}

std::vector<Field> Fields(std::vector<Field> head, const std::vector<int>& values)
{
    head.insert(head.end(), values.begin(), values.end());
    return head;
}

Node Coverage(const std::vector<int>& glyphs)
{
    return Fields({1, int(glyphs.size())}, glyphs);
}

// Format 1 of a single substitution: each glyph of `from` + `delta`.
Node Single(const std::vector<int>& from, int delta)
{
    return {1, Off(Coverage(from)), delta};
}

// A multiple or alternate substitution of `from` by `glyphs` (the two share
// their form).
Node Sequence(int from, const std::vector<int>& glyphs)
{
    return {1, Off(Coverage({from})), 1, Off(Fields({int(glyphs.size())}, glyphs))};
}

// Ligatures of one first glyph: each of its components after the first,
// and the ligature.
Node Ligatures(int first, const std::vector<std::pair<std::vector<int>, int>>& ligatures)
{
    std::vector<Field> set{int(ligatures.size())};
    for (const auto& [rest, ligature] : ligatures)
        set.push_back(Off(Fields({ligature, int(rest.size()) + 1}, rest)));
    return {1, Off(Coverage({first})), 1, Off(set)};
}
Node Ligature(int first, std::vector<int> rest, int ligature)
{
    return Ligatures(first, {{std::move(rest), ligature}});
}

// Format 1 of a pair adjustment of `first` before `second`, by value
// records of the formats given, each value 1.
Node Pair(int first, int second, int format1, int format2)
{
    std::vector<Field> set{1, second};
    for (int bits = __builtin_popcount(format1) + __builtin_popcount(format2); bits > 0; --bits)
        set.push_back(1);
    return {1, Off(Coverage({first})), format1, format2, 1, Off(set)};
}

Node Cursive(const std::vector<int>& glyphs)
{
    std::vector<Field> fields{1, Off(Coverage(glyphs)), int(glyphs.size())};
    for (size_t i = 0; i < 2 * glyphs.size(); ++i)
        fields.push_back(0); // no anchors
    return fields;
}

// Format 3 of a chained context: the glyphs of each place before, of the
// input and after, and the lookups applied (place, lookup).
using Places = std::vector<std::vector<int>>;
Node Chained(const Places& backtrack, const Places& input, const Places& lookahead,
             const std::vector<std::pair<int, int>>& lookups)
{
    std::vector<Field> fields{3};
    for (const Places* places : {&backtrack, &input, &lookahead}) {
        fields.push_back(int(places->size()));
        for (const std::vector<int>& glyphs : *places)
            fields.push_back(Off(Coverage(glyphs)));
    }
    fields.push_back(int(lookups.size()));
    for (const auto& [place, lookup] : lookups) {
        fields.push_back(place);
        fields.push_back(lookup);
    }
    return fields;
}

Node Reverse(int from, int by, const Places& lookahead)
{
    std::vector<Field> fields{1, Off(Coverage({from})), 0, int(lookahead.size())};
    for (const std::vector<int>& glyphs : lookahead)
        fields.push_back(Off(Coverage(glyphs)));
    fields.push_back(1);
    fields.push_back(by);
    return fields;
}

Node Extension(int type, Node subtable)
{
    return {1, type, Off(std::move(subtable), 4)};
}

struct Lookup {
    int type;
    std::vector<Node> subtables;
    int flag = 0;
};
Node LookupTable(const Lookup& lookup)
{
    std::vector<Field> fields{lookup.type, lookup.flag, int(lookup.subtables.size())};
    for (const Node& subtable : lookup.subtables)
        fields.push_back(Off(subtable));
    return fields;
}

using Features = std::vector<std::pair<const char*, std::vector<int>>>;
enum class Scripts { OneForAll, AndOneOfNoFeatures };

// A GSUB or GPOS table of `features` (tag, lookups) over a list of lookups
// (or the lookups by their subtables): its script DFLT names every
// feature, and the other script of `scripts` none.
QByteArray Layout(const Features& features, Node lookupList, Scripts scripts = Scripts::OneForAll,
                  bool variations = false)
{
    std::vector<Field> all{0, 0xFFFF, int(features.size())};
    for (size_t i = 0; i < features.size(); ++i)
        all.push_back(int(i));
    std::vector<Field> scriptList{scripts == Scripts::OneForAll ? 1 : 2, Tag("DFLT"), Off(Node{Off(all), 0})};
    if (scripts == Scripts::AndOneOfNoFeatures) {
        scriptList.push_back(Tag("arab"));
        scriptList.push_back(Off(Node{Off(Node{0, 0xFFFF, 0}), 0}));
    }
    std::vector<Field> featureList{int(features.size())};
    for (const auto& [tag, lookups] : features) {
        featureList.push_back(Tag(tag));
        featureList.push_back(Off(Fields({0, int(lookups.size())}, lookups)));
    }
    std::vector<Field> header{1, variations ? 1 : 0, Off(scriptList), Off(featureList), Off(lookupList)};
    if (variations) {
        Field offset(6);
        offset.size = 4;
        header.push_back(offset);
    }
    return Bytes(header);
}
QByteArray Layout(const Features& features, const std::vector<Lookup>& lookups,
                  Scripts scripts = Scripts::OneForAll, bool variations = false)
{
    std::vector<Field> list{int(lookups.size())};
    for (const Lookup& lookup : lookups)
        list.push_back(Off(LookupTable(lookup)));
    return Layout(features, list, scripts, variations);
}

// An old kerning table of one subtable of `coverage` that narrows `pairs`.
QByteArray Kern(const std::vector<std::pair<int, int>>& pairs, int coverage = 0x0001, int version = 0)
{
    std::vector<Field> fields{version, 1, 0, 14 + 6 * int(pairs.size()), coverage, int(pairs.size()), 0, 0, 0};
    for (const auto& [left, right] : pairs) {
        fields.push_back(left);
        fields.push_back(right);
        fields.push_back(-50);
    }
    return Bytes(fields);
}

// A GDEF table that classes `marks` as marks.
QByteArray Gdef(std::vector<int> marks)
{
    std::sort(marks.begin(), marks.end());
    std::vector<Field> classes{2, int(marks.size())};
    for (const int g : marks) {
        classes.push_back(g);
        classes.push_back(g);
        classes.push_back(3);
    }
    return Bytes({1, 0, Off(classes), 0, 0, 0});
}

// Glyphs of the made tables.
enum : int { F = 1, I, L, A, V, B, C, G, Acute, FI, FF, FFI, Last = 40 };

using Glyphs = std::set<unsigned>;
struct Case {
    const char* what;
    QByteArray gsub = {}, gpos = {}, kern = {}, gdef = {};
    Glyphs contextual = {}, paired = {}, marks = {};
    bool independentPairs = true;
};

Glyphs Marked(const LayoutCoverage& coverage, bool (LayoutCoverage::*is)(unsigned) const)
{
    Glyphs glyphs;
    for (unsigned g = 0; g <= Last; ++g)
        if ((coverage.*is)(g))
            glyphs.insert(g);
    return glyphs;
}

std::string Names(const Glyphs& glyphs)
{
    std::string names;
    for (const unsigned g : glyphs)
        names += std::to_string(g) + " ";
    return names;
}

// A GPOS table that spaces `first` from V in every script.
QByteArray KernsEvery(int first)
{
    return Layout({{"kern", {0}}}, std::vector<Lookup>{{2, {Pair(first, V, 0x0004, 0)}}});
}

// Each case's tables are read as it says, `common` standing for the glyphs
// of printable ASCII.
void ExpectRead(const std::vector<Case>& cases, const std::vector<unsigned>& common = {})
{
    for (const Case& c : cases) {
        const LayoutCoverage coverage = ReadLayoutCoverage(c.gsub, c.gpos, c.kern, c.gdef, common);
        EXPECT_FALSE(coverage.unknown) << c.what;
        EXPECT_EQ(Names(Marked(coverage, &LayoutCoverage::Contextual)), Names(c.contextual)) << c.what;
        EXPECT_EQ(Names(Marked(coverage, &LayoutCoverage::Paired)), Names(c.paired)) << c.what;
        EXPECT_EQ(Names(Marked(coverage, &LayoutCoverage::Mark)), Names(c.marks)) << c.what;
        EXPECT_EQ(coverage.independentPairs, c.independentPairs) << c.what;
    }
}

// Each kind of lookup a default feature names, with what it leaves in doubt.
TEST(LayoutCoverage, MarksTheGlyphsEachKindOfLookupMayChange)
{
    const QByteArray acuteIsAMark = Gdef({Acute});
    const std::vector<Case> cases = {
        {"a ligature of a default feature", Layout({{"liga", {0}}}, {{4, {Ligature(F, {I}, FI)}}}), {}, {}, {}, {},
         {F}},
        {"a ligature only a feature off by default names", Layout({{"dlig", {0}}}, {{4, {Ligature(F, {I}, FI)}}}),
         {}, {}, {}, {}},
        {"a ligature that asks for a mark", Layout({{"ccmp", {0}}}, {{4, {Ligature(A, {Acute}, FI)}}}), {}, {},
         acuteIsAMark, {}, {}, {Acute}},
        {"a ligature of one glyph beside a longer one",
         Layout({{"liga", {0}}}, {{4, {Ligatures(A, {{{V}, FI}, {{}, B}})}}}), {}, {}, {}, {}, {A, B}},
        {"a ligature in an extension", Layout({{"liga", {0}}}, {{7, {Extension(4, Ligature(F, {I}, FI))}}}), {},
         {}, {}, {}, {F}},
        {"the kern table alone", {}, {}, Kern({{A, V}}), {}, {}, {A}},
        {"the kern table where GPOS kerns every script", {}, KernsEvery(L), Kern({{A, V}}), {}, {}, {L}},
        {"the kern table where a script of GPOS has no kerning", {},
         Layout({{"kern", {0}}}, {{2, {Pair(L, V, 0x0004, 0)}}}, Scripts::AndOneOfNoFeatures), Kern({{A, V}}), {},
         {}, {L, A}},
        {"a pair that spaces its first glyph", {}, KernsEvery(A), {}, {}, {}, {A}},
        {"a pair in an extension", {}, Layout({{"kern", {0}}}, {{9, {Extension(2, Pair(A, V, 0x0004, 0))}}}), {},
         {}, {}, {A}},
        {"a pair that spaces its second glyph", {}, Layout({{"kern", {0}}}, {{2, {Pair(A, V, 0x0004, 0x0004)}}}),
         {}, {}, {}, {A}, {}, false},
        {"a pair that moves its second glyph", {}, Layout({{"kern", {0}}}, {{2, {Pair(A, V, 0x0004, 0x0001)}}}),
         {}, {}, {A}, {}, {}, false},
        {"a pair that moves its first glyph", {}, Layout({{"kern", {0}}}, {{2, {Pair(A, V, 0x0001, 0)}}}), {}, {},
         {A}},
        {"cursive attachment", {}, Layout({{"curs", {0}}}, {{3, {Cursive({A, V})}}}), {}, {}, {A, V}},
        {"a chained context, and what it substitutes",
         Layout({{"calt", {0}}}, {{6, {Chained({{L}}, {{A}}, {{V}}, {{0, 1}})}}, {1, {Single({A}, B - A)}}}), {}, {},
         {}, {A, B}},
        {"a chained context in GPOS", {},
         Layout({{"kern", {0}}}, {{8, {Chained({}, {{A}}, {{V}}, {{0, 1}})}}, {1, {Node{1, Off(Coverage({A})), 4, 1}}}}),
         {}, {}, {A}},
        {"a chained context that asks for a mark",
         Layout({{"calt", {0}}}, {{6, {Chained({}, {{A}}, {{Acute}}, {{0, 1}})}}, {1, {Single({A}, B - A)}}}), {},
         {}, acuteIsAMark, {}, {}, {Acute}},
        {"a context that also applies alone",
         Layout({{"calt", {0}}}, {{6, {Chained({}, {{A}}, {{V}}, {{0, 1}}), Chained({}, {{A}}, {}, {{0, 2}})}},
                                  {1, {Single({A}, B - A)}},
                                  {1, {Single({A}, C - A)}}}),
         {}, {}, {}, {A, B, C}},
        {"reverse chained", Layout({{"rclt", {0}}}, {{8, {Reverse(A, B, {{V}})}}}), {}, {}, {}, {A}},
        {"a multiple substitution", Layout({{"ccmp", {0}}}, {{2, {Sequence(A, {B, C})}}}), {}, {}, {}, {A}},
        {"a substitution of a glyph by place", Layout({{"init", {0}}}, {{1, {Single({A}, B - A)}}}), {}, {}, {},
         {A, B}},
        {"random alternates", Layout({{"rand", {0}}}, {{3, {Sequence(A, {B, C})}}}), {}, {}, {}, {A, B, C}},
        // Lookups apply in their order, each to what the ones before left.
        {"a ligature before a substitution of its first glyph",
         Layout({{"liga", {0}}, {"ccmp", {1}}}, {{4, {Ligature(F, {I}, FI)}}, {1, {Single({F}, G - F)}}}), {}, {},
         {}, {}, {F, G}},
        {"a substitution before a ligature of what it gives",
         Layout({{"ccmp", {0}}, {"liga", {1}}}, {{1, {Single({F}, G - F)}}, {4, {Ligature(G, {I}, FI)}}}), {}, {},
         {}, {}, {F, G}},
        {"a multiple substitution of one glyph before a ligature",
         Layout({{"ccmp", {0}}, {"liga", {1}}}, {{2, {Sequence(F, {G})}}, {4, {Ligature(G, {I}, FI)}}}), {}, {}, {},
         {}, {F, G}},
        {"an alternate before a ligature",
         Layout({{"locl", {0}}, {"liga", {1}}}, {{3, {Sequence(F, {G})}}, {4, {Ligature(G, {I}, FI)}}}), {}, {}, {},
         {}, {F, G}},
        {"a substitution before a pair", Layout({{"ccmp", {0}}}, {{1, {Single({A}, B - A)}}}), KernsEvery(B), {}, {},
         {}, {A, B}},
        {"a substitution of a mark", Layout({{"ccmp", {0}}}, {{1, {Single({Acute}, B - Acute)}}}), {}, {},
         acuteIsAMark, {}, {}, {Acute, B}},
        {"a context that applies no lookup", Layout({{"calt", {0}}}, {{6, {Chained({{L}}, {{A}}, {{V}}, {})}}}), {},
         {}, {}, {}},
    };
    ExpectRead(cases);
}

// A rule changes only a text holding a glyph of each of its places, so it is
// marked by one: by the place just before the one its lookups apply at where
// that holds fewer common glyphs (A, V, F and I here) than its input's first,
// and its lookups then mark nothing (what they change stands beside the
// glyph marked). Else, or where a glyph of that place may be drawn in a text
// composed of others, or may change after the rule applied, by its input's
// first place and what its lookups change.
TEST(LayoutCoverage, ARuleIsMarkedByItsRarerPlaceBeforeWhereItApplies)
{
    const std::vector<unsigned> common = {A, V, F, I};
    const Node aToB = Single({A}, B - A);
    // A rule of the places given applying lookup 1, A to B, at `place`.
    const auto rule = [&aToB](const Places& backtrack, const Places& input, const Places& lookahead, int place = 0,
                              int flag = 0) {
        const std::vector<Lookup> lookups = {{6, {Chained(backtrack, input, lookahead, {{place, 1}})}, flag},
                                             {1, {aToB}}};
        return Layout({{"calt", {0}}}, lookups);
    };
    const QByteArray gposRule = Layout(
        {{"kern", {0}}}, {{8, {Chained({{L}}, {{A}}, {}, {{0, 1}})}}, {1, {Node{1, Off(Coverage({A})), 4, 1}}}});
    const int ignoreBaseGlyphs = 0x0002;
    const std::vector<Case> cases = {
        {"a rare glyph before a common one", rule({{L}}, {{A}}, {{V}}), {}, {}, {}, {L}},
        {"a rare glyph before a common one in the input", rule({}, {{L}, {A}}, {}, 1), {}, {}, {}, {L}},
        {"a rare glyph after a common one", rule({}, {{A}}, {{L}}), {}, {}, {}, {A, B}},
        {"a common glyph before a common one", rule({{V}}, {{A}}, {}), {}, {}, {}, {A, B}},
        {"a rare glyph before a rare one", rule({{L}}, {{C}}, {}), {}, {}, {}, {A, B, C}},
        {"a rare glyph two places before", rule({{V}, {L}}, {{A}}, {}), {}, {}, {}, {A, B}},
        {"a rare glyph before, in a lookup that skips base glyphs", rule({{L}}, {{A}}, {}, 0, ignoreBaseGlyphs),
         {}, {}, {}, {A, B}},
        {"a rare glyph before a common one in GPOS", {}, gposRule, {}, {}, {L}},
        {"a rare glyph before one moved with the next", {},
         Layout({{"kern", {0}}}, {{8, {Chained({{L}}, {{A}}, {}, {{0, 1}})}}, {2, {Pair(A, V, 0x0004, 0)}}}), {},
         {}, {A}},
        // What a common glyph becomes as alone is as common.
        {"a glyph a common one becomes before a common one",
         Layout({{"ccmp", {0}}, {"calt", {1}}},
                {{1, {Single({V}, C - V)}}, {6, {Chained({{C}}, {{A}}, {}, {{0, 2}})}}, {1, {aToB}}}),
         {}, {}, {}, {A, B}},
        // A ligature whose first glyph begins a pair stands in a text
        // composed of its components.
        {"a rare ligature of a pair before a common glyph",
         Layout({{"liga", {0}}, {"calt", {1}}},
                {{4, {Ligature(F, {I}, FI)}}, {6, {Chained({{FI}}, {{A}}, {}, {{0, 2}})}}, {1, {aToB}}}),
         {}, {}, {}, {A, B}, {F}},
        {"a rare ligature of a glyph in doubt before a common glyph",
         Layout({{"init", {0}}, {"calt", {1}}},
                {{4, {Ligature(F, {I}, FI)}}, {6, {Chained({{FI}}, {{A}}, {}, {{0, 2}})}}, {1, {aToB}}}),
         {}, {}, {}, {F, FI}},
        // The glyph marked, changed after the rule applied, would show in a
        // text laid out side by side as another beside what the rule changed.
        {"a rule changing the glyph another is marked by",
         Layout({{"calt", {0, 1}}}, {{6, {Chained({{L}}, {{A}}, {}, {{0, 2}})}},
                                     {6, {Chained({{G}}, {{L, V}}, {}, {{0, 3}})}},
                                     {1, {aToB}},
                                     {1, {Single({L}, C - L)}}}),
         {}, {}, {}, {L, V, C}},
        // What a rule applies is read where it is marked by its input.
        {"a rule applying a context",
         Layout({{"calt", {0}}}, {{6, {Chained({{L}}, {{A}}, {}, {{0, 1}})}},
                                  {6, {Chained({}, {{A}}, {}, {{0, 2}})}},
                                  {1, {aToB}}}),
         {}, {}, {}, {A, B}},
        {"a rule applying lookups at two places",
         Layout({{"calt", {0}}}, {{6, {Chained({{L}}, {{A}, {V}}, {}, {{0, 1}, {1, 2}})}},
                                  {1, {aToB}},
                                  {1, {Single({V}, C - V)}}}),
         {}, {}, {}, {A, B, V, C}},
        // A lookup a feature names is read as such, whatever rule applies it.
        {"a lookup both applied by a rule and named by a feature by place",
         Layout({{"calt", {0}}, {"init", {1}}}, {{6, {Chained({{L}}, {{A}}, {}, {{0, 1}})}}, {1, {aToB}}}), {}, {},
         {}, {L, A, B}},
    };
    ExpectRead(cases, common);
}

// A ligature's first glyph begins a pair where the pair of its first two
// components laid out alone shows it: a ligature of two, or a longer one
// whose set joins its first two components before it substitutes the first
// glyph alone (a set's first ligature that matches applies). Where its
// lookup skips glyphs other than marks, which may stand between the
// components, or a feature applies it by place, it is in doubt. One that a
// rule applies just after the place the rule is marked by joins only in a
// text measured whole.
TEST(LayoutCoverage, ALigatureBeginsAPairWhereThePairShowsIt)
{
    const auto liga = [](Node subtable, int flag = 0) {
        return Layout({{"liga", {0}}}, std::vector<Lookup>{{4, {std::move(subtable)}, flag}});
    };
    // A rule of the input A F applying the ligature at the places given.
    const auto inContext = [](int flag, std::vector<std::pair<int, int>> places = {{0, 1}, {1, 1}}) {
        return Layout({{"calt", {0}}},
                      std::vector<Lookup>{{6, {Chained({}, {{A}, {F}}, {}, places)}},
                                          {4, {Ligature(F, {I}, FI)}, flag}});
    };
    const int ignoreBaseGlyphs = 0x0002, ignoreLigatures = 0x0004, ignoreMarks = 0x0008;
    const std::vector<Case> cases = {
        {"ff and fi", liga(Ligatures(F, {{{F}, FF}, {{I}, FI}})), {}, {}, {}, {}, {F}},
        {"ffi before ff", liga(Ligatures(F, {{{F, I}, FFI}, {{F}, FF}})), {}, {}, {}, {}, {F}},
        {"ffi of no ff", liga(Ligature(F, {F, I}, FFI)), {}, {}, {}, {F}},
        {"ffi beside fi, of no ff", liga(Ligatures(F, {{{F, I}, FFI}, {{I}, FI}})), {}, {}, {}, {F}},
        {"ffi before ff, which f alone comes before",
         liga(Ligatures(F, {{{F, I}, FFI}, {{}, G}, {{F}, FF}})), {}, {}, {}, {F, G}},
        {"fi in a lookup that ignores ligatures", liga(Ligature(F, {I}, FI), ignoreLigatures), {}, {}, {}, {F}},
        {"fi in a lookup that ignores base glyphs", liga(Ligature(F, {I}, FI), ignoreBaseGlyphs), {}, {}, {}, {F}},
        {"fi in a lookup that ignores marks", liga(Ligature(F, {I}, FI), ignoreMarks), {}, {}, {}, {}, {F}},
        {"fi in an extension of a lookup that ignores ligatures",
         Layout({{"liga", {0}}}, std::vector<Lookup>{{7, {Extension(4, Ligature(F, {I}, FI))}, ignoreLigatures}}),
         {}, {}, {}, {F}},
        {"fi that a context applies", inContext(0), {}, {}, {}, {A}, {F}},
        {"fi that a context applies in a lookup that ignores ligatures", inContext(ignoreLigatures), {}, {}, {},
         {A, F}},
        {"fi that a context applies only after its first glyph", inContext(ignoreLigatures, {{1, 1}}), {}, {}, {},
         {A}},
        {"fi by place", Layout({{"init", {0}}}, {{4, {Ligature(F, {I}, FI)}}}), {}, {}, {}, {F}},
        {"fi and a pair that spaces f", liga(Ligature(F, {I}, FI)), KernsEvery(F), {}, {}, {}, {F}},
    };
    ExpectRead(cases);
}

// Tables the reader does not know leave every glyph in doubt.
TEST(LayoutCoverage, GivesUpTablesItDoesNotKnow)
{
    const QByteArray ligature = Layout({{"liga", {0}}}, {{4, {Ligature(F, {I}, FI)}}});
    const std::vector<Case> cases = {
        {"variations of the features", Layout({{"liga", {0}}}, {{4, {Ligature(F, {I}, FI)}}}, {}, true)},
        {"a lookup of an unknown type", Layout({{"liga", {0}}}, {{9, {Ligature(F, {I}, FI)}}})},
        {"a lookup past the list", Layout({{"liga", {1}}}, {{4, {Ligature(F, {I}, FI)}}})},
        {"an extension of an extension",
         Layout({{"liga", {0}}}, {{7, {Extension(7, Extension(4, Ligature(F, {I}, FI)))}}})},
        {"a coverage whose ranges are out of order",
         Layout({{"calt", {0}}}, {{8, {Node{1, Off(Node{2, 2, 10, 12, 0, 2, 4, 3}), 0, 0, 0}}}})},
        {"a kern table of another format", {}, {}, Kern({{A, V}}, 0x0201)},
        {"a kern table across the line", {}, {}, Kern({{A, V}}, 0x0005)},
        {"a kern table of another version", {}, {}, Kern({{A, V}}, 0x0001, 1)},
        {"a class definition of marks cut short", ligature, {}, {}, Gdef({Acute}).left(12)},
    };
    for (const Case& c : cases) {
        const LayoutCoverage coverage = ReadLayoutCoverage(c.gsub, c.gpos, c.kern, c.gdef);
        EXPECT_TRUE(coverage.unknown) << c.what;
        EXPECT_TRUE(coverage.Contextual(A)) << c.what;
    }
}

// A face's tables made of every kind of lookup.
struct Made {
    QByteArray gsub, gpos, kern, gdef;
};
Made EveryKind()
{
    return {Layout({{"ccmp", {0, 1}}, {"liga", {2, 3}}, {"calt", {4}}, {"rclt", {5}}, {"init", {7}}},
                   {{1, {Single({F}, G - F), Node{2, Off(Coverage({A, V})), 2, B, C}}},
                    {2, {Sequence(L, {A, V}), Sequence(C, {B})}},
                    {4, {Ligature(F, {I}, FI), Ligatures(A, {{{Acute}, FI}, {{}, B}})}},
                    {7, {Extension(4, Ligature(I, {L}, FI))}},
                    {6, {Chained({{L}}, {{A}, {V}}, {{F, I}}, {{1, 6}})}},
                    {8, {Reverse(C, B, {{A}})}},
                    {1, {Single({V}, 3)}},
                    {3, {Sequence(B, {C, G})}}}),
            Layout({{"kern", {0, 1}}, {"curs", {2}}, {"mark", {3}}},
                   {{2, {Pair(A, V, 0x0004, 0), Pair(L, V, 0x0004, 0x0001)}},
                    {9, {Extension(2, Pair(F, I, 0x0005, 0))}},
                    {3, {Cursive({G})}},
                    {8, {Chained({{A}}, {{V}}, {{I}}, {{0, 0}})}}},
                   Scripts::AndOneOfNoFeatures),
            Kern({{A, V}, {F, L}, {I, V}}), Gdef({Acute, 30, 31})};
}

bool Same(const LayoutCoverage& a, const LayoutCoverage& b)
{
    return a.unknown == b.unknown && a.independentPairs == b.independentPairs &&
           Marked(a, &LayoutCoverage::Contextual) == Marked(b, &LayoutCoverage::Contextual) &&
           Marked(a, &LayoutCoverage::Paired) == Marked(b, &LayoutCoverage::Paired) &&
           Marked(a, &LayoutCoverage::Mark) == Marked(b, &LayoutCoverage::Mark);
}

// A face's tables are outside input: cut short anywhere, each is read within
// its bytes (the sanitizers check), and is either given up or read as whole
// (a cut that leaves every byte the reader reads); damaged, each is read
// within its bytes and its time.
TEST(LayoutCoverage, CutAndDamagedTablesAreReadWithinTheirBytes)
{
    const Made made = EveryKind();
    const LayoutCoverage whole = ReadLayoutCoverage(made.gsub, made.gpos, made.kern, made.gdef);
    ASSERT_FALSE(whole.unknown);
    ASSERT_TRUE(whole.Contextual(F) && whole.Paired(A) && whole.Mark(Acute));
    for (int table = 0; table < 4; ++table) {
        QByteArray Made::*part = table == 0 ? &Made::gsub : table == 1 ? &Made::gpos : table == 2 ? &Made::kern
                                                                                                 : &Made::gdef;
        for (int cut = 1; cut < (made.*part).size(); ++cut) {
            Made shorter = made;
            shorter.*part = (made.*part).left(cut);
            const LayoutCoverage read = ReadLayoutCoverage(shorter.gsub, shorter.gpos, shorter.kern, shorter.gdef);
            EXPECT_TRUE(read.unknown || Same(read, whole)) << "table " << table << " cut at " << cut;
        }
    }
    QRandomGenerator random(86);
    for (int i = 0; i < 500; ++i) {
        Made damaged = made;
        for (QByteArray* bytes : {&damaged.gsub, &damaged.gpos, &damaged.kern, &damaged.gdef})
            for (int n = random.bounded(4); n > 0; --n)
                (*bytes)[random.bounded(bytes->size())] = char(random.bounded(256));
        const Timed read = TimedRead(damaged.gsub, damaged.gpos, damaged.kern, damaged.gdef);
        EXPECT_LT(read.ms, kBudgetMs * kSlowing) << "case " << i;
    }
}

// Bytes laid by hand, for tables whose parts many others point at.
class Writer {
public:
    int At() const { return int(m_bytes.size()); }
    int U16(int value)
    {
        const int at = At();
        m_bytes.append(char(value >> 8)).append(char(value));
        return at;
    }
    void Set(int at, int value)
    {
        m_bytes[at] = char(value >> 8);
        m_bytes[at + 1] = char(value);
    }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A lookup of `type` with `count` subtables, each made by `subtable` (given
// the writer, returning where it begins) and then shared parts by `shared`.
template <typename Subtable, typename Shared>
QByteArray ManySubtables(int type, int count, Subtable subtable, Shared shared)
{
    Writer w;
    w.U16(type);
    w.U16(0);
    w.U16(count);
    const int offsets = w.At();
    for (int i = 0; i < count; ++i)
        w.U16(0);
    std::vector<int> starts;
    for (int i = 0; i < count; ++i) {
        starts.push_back(subtable(w, i));
        w.Set(offsets + 2 * i, starts.back());
    }
    shared(w, starts);
    return w.Bytes();
}

// What a pathological table must give where the reader does not give it up,
// and whether it may: a table whose parts are shared costs a reader that
// reads each part once little.
struct Pathology {
    const char* what;
    QByteArray gsub;
    std::function<bool(unsigned)> contextual;
    bool mayBeGivenUp = false;
};

// A coverage of every glyph but the last, for many subtables to point at.
constexpr int kGlyphs = 65535;

Pathology SharedCoverage()
{
    // Ligature subtables: one coverage, one set for glyph 0 (0 1 1 -> 2, of
    // no ligature 0 1 to show it).
    const int count = 4000;
    std::vector<int> coverage, set;
    const QByteArray lookup = ManySubtables(
        4, count,
        [&](Writer& w, int) {
            const int at = w.U16(1);
            coverage.push_back(w.U16(0));
            w.U16(1);
            set.push_back(w.U16(0));
            return at;
        },
        [&](Writer& w, const std::vector<int>& starts) {
            const int c = w.At();
            for (const int g : {2, 1, 0, kGlyphs - 1, 0})
                w.U16(g);
            const int s = w.At();
            for (const int g : {1, 4, 2, 3, 1, 1}) // one ligature at 4: glyph 2 of 3 components, then 1 1
                w.U16(g);
            for (int i = 0; i < count; ++i) {
                w.Set(coverage[i], c - starts[i]);
                w.Set(set[i], s - starts[i]);
            }
        });
    return {"4,000 ligature subtables sharing a coverage of 65,535 glyphs",
            Layout({{"liga", {0}}}, Node{1, Off(Node{Raw(lookup)})}), [](unsigned g) { return g == 0; }};
}

Pathology SharedSingles()
{
    // Single substitutions (each glyph by the next): one coverage, and
    // nothing that changes beside others.
    std::vector<int> coverage;
    const QByteArray lookup = ManySubtables(
        1, 4000,
        [&](Writer& w, int) {
            const int at = w.U16(1);
            coverage.push_back(w.U16(0));
            w.U16(1);
            return at;
        },
        [&](Writer& w, const std::vector<int>& starts) {
            const int c = w.At();
            for (const int g : {2, 1, 0, kGlyphs - 1, 0})
                w.U16(g);
            for (size_t i = 0; i < starts.size(); ++i)
                w.Set(coverage[i], c - starts[i]);
        });
    return {"4,000 single substitutions sharing a coverage of 65,535 glyphs",
            Layout({{"ccmp", {0}}}, Node{1, Off(Node{Raw(lookup)})}), [](unsigned) { return false; }, true};
}

Pathology DeepClasses()
{
    // Context subtables by classes sharing a coverage and a class definition
    // of 5,000 ranges of 12 glyphs, classes 1 and 2 by turns: a rule for
    // class 1 only.
    const int count = 2000, ranges = 5000;
    std::vector<int> coverage, classes, set;
    const QByteArray lookup = ManySubtables(
        5, count,
        [&](Writer& w, int) {
            const int at = w.U16(2);
            coverage.push_back(w.U16(0));
            classes.push_back(w.U16(0));
            w.U16(2);
            w.U16(0);
            set.push_back(w.U16(0));
            return at;
        },
        [&](Writer& w, const std::vector<int>& starts) {
            const int s = w.At();
            for (const int g : {1, 4, 2, 0, 1}) // a rule of 2 glyphs, classes 1 1
                w.U16(g);
            const int c = w.At();
            for (const int g : {2, 1, 0, kGlyphs - 1, 0})
                w.U16(g);
            const int d = w.At();
            w.U16(2);
            w.U16(ranges);
            for (int r = 0; r < ranges; ++r) {
                w.U16(12 * r);
                w.U16(12 * r + 11);
                w.U16(1 + r % 2);
            }
            for (int i = 0; i < count; ++i) {
                w.Set(coverage[i], c - starts[i]);
                w.Set(classes[i], d - starts[i]);
                w.Set(set[i], s - starts[i]);
            }
        });
    return {"2,000 context subtables sharing a class definition of 5,000 ranges",
            Layout({{"calt", {0}}}, Node{1, Off(Node{Raw(lookup)})}),
            [](unsigned g) { return g < 12 * ranges && g / 12 % 2 == 0; }};
}

Pathology ManyCoverages()
{
    // Reverse chained subtables, each of a coverage of its own of 65,535
    // glyphs: more than the budget.
    const QByteArray lookup = ManySubtables(
        8, 2900,
        [](Writer& w, int) {
            const int at = w.U16(1);
            w.U16(10);
            for (const int g : {0, 0, 0, 2, 1, 0, kGlyphs - 1, 0})
                w.U16(g);
            return at;
        },
        [](Writer&, const std::vector<int>&) {});
    return {"2,900 reverse chained subtables of coverages of 65,535 glyphs each",
            Layout({{"rclt", {0}}}, Node{1, Off(Node{Raw(lookup)})}), [](unsigned g) { return g < kGlyphs; }, true};
}

Pathology OneLookupNamedOften()
{
    // A feature naming 20,000 lookups, each the same lookup of a shared
    // coverage, and contexts applying each of them.
    const int count = 20000;
    std::vector<int> all(count);
    for (int i = 0; i < count; ++i)
        all[i] = i;
    Writer list;
    list.U16(count);
    for (int i = 0; i < count; ++i)
        list.U16(2 + 2 * count);
    const QByteArray lookup = Bytes(LookupTable({6, {Chained({}, {{A}}, {{V}}, {{0, 1}, {0, count - 1}})}}));
    return {"one lookup named 20,000 times", Layout({{"calt", all}}, Node{Raw(list.Bytes() + lookup)}),
            [](unsigned g) { return g == A; }};
}

Pathology SharedRulePlaces()
{
    // Chained context subtables of one rule each, of the input of two
    // places sharing their coverages of 32,767 glyphs each, applying a
    // lookup at the second: each marked by the first.
    const int count = 2000;
    constexpr int half = kGlyphs / 2;
    std::vector<int> first, second;
    const QByteArray lookup = ManySubtables(
        6, count,
        [&](Writer& w, int) {
            const int at = w.U16(3);
            w.U16(0);
            w.U16(2);
            first.push_back(w.U16(0));
            second.push_back(w.U16(0));
            for (const int g : {0, 1, 1, 1}) // no lookahead; lookup 1 at the second place
                w.U16(g);
            return at;
        },
        [&](Writer& w, const std::vector<int>& starts) {
            const int a = w.At();
            for (const int g : {2, 1, 0, half - 1, 0})
                w.U16(g);
            const int b = w.At();
            for (const int g : {2, 1, half, 2 * half - 1, 0})
                w.U16(g);
            for (int i = 0; i < count; ++i) {
                w.Set(first[i], a - starts[i]);
                w.Set(second[i], b - starts[i]);
            }
        });
    return {"2,000 rules sharing the coverages of their places, of 32,767 glyphs each",
            Layout({{"calt", {0}}}, Node{2, Off(Node{Raw(lookup)}), Off(LookupTable({1, {Single({half}, 1)}}))}),
            [](unsigned g) { return g < unsigned(half); }};
}

// Tables made to cost a naive reader minutes are read in the budget, right
// or, where their work is more than the budget, given up.
TEST(LayoutCoverage, PathologicalTablesAreReadInTheBudget)
{
    for (const Pathology& p : {SharedCoverage(), SharedSingles(), DeepClasses(), ManyCoverages(), OneLookupNamedOften(),
                               SharedRulePlaces()}) {
        const Timed read = TimedRead(p.gsub, QByteArray(), QByteArray(), QByteArray());
        EXPECT_LT(read.ms, kBudgetMs * kSlowing) << p.what << " (" << p.gsub.size() << " bytes)";
        EXPECT_TRUE(p.mayBeGivenUp || !read.coverage.unknown) << p.what;
        if (read.coverage.unknown)
            continue;
        int wrong = 0;
        for (unsigned g = 0; g < 0x10000; ++g)
            wrong += read.coverage.Contextual(g) != p.contextual(g);
        EXPECT_EQ(wrong, 0) << p.what;
    }
}

// The faces of the tests and of a desktop, from their files.
struct RealFace {
    const char* family;
    const char* file;
    int index; // in a collection
};
const RealFace kRealFaces[] = {
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0},
    {"AR PL UMing CN", "/usr/share/fonts/truetype/arphic/uming.ttc", 0},
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
};

// The face at `index` of the font file `file` (a collection's tables stand
// at offsets from the file's start, so its face's directory laid first
// makes a font of it).
QRawFont LoadFace(const RealFace& face)
{
    QFile file(QString::fromLatin1(face.file));
    if (!file.open(QIODevice::ReadOnly))
        return QRawFont();
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("ttcf") && bytes.size() >= 16 + 4 * face.index) {
        const auto u32 = [&bytes](qint64 at) {
            return at + 4 <= bytes.size() ? quint32(quint8(bytes[at])) << 24 | quint8(bytes[at + 1]) << 16 |
                                                quint8(bytes[at + 2]) << 8 | quint8(bytes[at + 3])
                                          : 0u;
        };
        const qint64 directory = u32(12 + 4 * face.index);
        const qint64 size = 12 + 16 * qint64(quint16(u32(directory + 2)));
        if (directory + size > bytes.size())
            return QRawFont();
        bytes.replace(0, size, bytes.mid(directory, size));
    }
    return QRawFont(bytes, 13);
}

// The characters a plant's names are made of.
const char kLatin[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";
const char kChinese[] = "号冷却水泵出口压力温度液位流量阀门开关电机运行故障报警设定值高低上下进出";

// How many of `text`'s characters the face draws as alone, in no doubt.
int AsAlone(const QRawFont& face, const LayoutCoverage& coverage, const QString& text)
{
    int plain = 0;
    for (const quint32 glyph : face.glyphIndexesForString(text))
        plain += glyph != 0 && !coverage.Contextual(glyph) && !coverage.Mark(glyph);
    return plain;
}

// The real faces installed, each with its face, and the files of those
// missing (their tests are skipped, after the faces there are checked).
struct Installed {
    std::vector<std::pair<const RealFace*, QRawFont>> faces;
    std::string missing;
};
Installed InstalledFaces()
{
    Installed installed;
    for (const RealFace& real : kRealFaces) {
        const QRawFont face = LoadFace(real);
        if (face.isValid())
            installed.faces.emplace_back(&real, face);
        else
            installed.missing += std::string(real.file) + " ";
    }
    return installed;
}

// The real faces are read in the budget and not given up; the desktop's
// draw its common letters, digits and ideographs as alone (so names of them
// are measured by their characters).
TEST(LayoutCoverage, RealFacesAreReadInTheBudget)
{
    const Installed installed = InstalledFaces();
    for (const auto& [realFace, face] : installed.faces) {
        const RealFace& real = *realFace;
        ASSERT_EQ(face.familyName(), QLatin1String(real.family));
        const Timed read = TimedRead(face);
        EXPECT_LT(read.ms, kBudgetMs * kSlowing) << real.family;
        EXPECT_FALSE(read.coverage.unknown) << real.family;
        int contextual = 0, paired = 0;
        for (unsigned g = 0; g < unsigned(face.fontTable("maxp").size() >= 6 ? 0x10000 : 0); ++g) {
            contextual += read.coverage.Contextual(g);
            paired += read.coverage.Paired(g);
        }
        const QString latin = QString::fromLatin1(kLatin), chinese = QString::fromUtf8(kChinese);
        std::string latinContextual;
        for (const QChar c : latin)
            if (read.coverage.Contextual(face.glyphIndexesForString(QString(c)).value(0)))
                latinContextual += char(c.unicode());
        const bool spaceContextual = read.coverage.Contextual(face.glyphIndexesForString(QStringLiteral(" ")).value(0));
        std::cout << real.family << ": " << read.ms << " ms, unknown " << read.coverage.unknown
                  << ", independent pairs " << read.coverage.independentPairs << ", " << contextual
                  << " glyphs contextual, " << paired << " paired; as alone " << AsAlone(face, read.coverage, latin)
                  << "/" << latin.size() << " of " << kLatin << " (contextual: " << latinContextual << "), "
                  << AsAlone(face, read.coverage, chinese) << "/" << chinese.size() << " of the ideographs, the space "
                  << (spaceContextual ? "contextual" : "as alone") << std::endl;
        // The desktop's "f" begins ligatures ("fi", "ffi" beside "ff"), which
        // its pairs laid out show. Its space is drawn as alone: the rule of
        // Noto's that draws a space otherwise between Hangul is marked by
        // the Hangul before it.
        const quint32 f = face.glyphIndexesForString(QStringLiteral("f")).value(0);
        if (QLatin1String(real.family) == QLatin1String("DejaVu Sans")) {
            EXPECT_GE(AsAlone(face, read.coverage, latin), latin.size() * 9 / 10);
            EXPECT_EQ(latinContextual, "");
            EXPECT_TRUE(read.coverage.Paired(f));
            EXPECT_FALSE(spaceContextual);
        }
        if (QLatin1String(real.family) == QLatin1String("Noto Sans CJK SC")) {
            EXPECT_GE(AsAlone(face, read.coverage, latin), latin.size() * 9 / 10);
            EXPECT_EQ(AsAlone(face, read.coverage, chinese), chinese.size());
            EXPECT_EQ(latinContextual, "");
            EXPECT_TRUE(read.coverage.Paired(f));
            EXPECT_FALSE(spaceContextual);
        }
    }
    if (!installed.missing.empty())
        GTEST_SKIP() << installed.missing << "not installed";
}

// The real faces' tables damaged at random are read within their bytes and
// in the budget.
TEST(LayoutCoverage, DamagedRealFacesAreReadInTheBudget)
{
    QRandomGenerator random(4600);
    const Installed installed = InstalledFaces();
    for (const auto& [realFace, face] : installed.faces) {
        const RealFace& real = *realFace;
        const QByteArray tables[] = {face.fontTable("GSUB"), face.fontTable("GPOS"), face.fontTable("kern"),
                                     face.fontTable("GDEF")};
        for (int i = 0; i < 100; ++i) {
            QByteArray damaged[4];
            for (int t = 0; t < 4; ++t) {
                damaged[t] = tables[t];
                if (damaged[t].isEmpty())
                    continue;
                for (int n = random.bounded(1, 16); n > 0; --n)
                    damaged[t][random.bounded(damaged[t].size())] = char(random.bounded(256));
            }
            const Timed read = TimedRead(damaged[0], damaged[1], damaged[2], damaged[3]);
            EXPECT_LT(read.ms, kBudgetMs * kSlowing) << real.family << " case " << i;
        }
    }
    if (!installed.missing.empty())
        GTEST_SKIP() << installed.missing << "not installed";
}

// The font file `path` with `made` for the tables of their tags, in place
// of its own or added, and a name table of the family `family`.
QByteArray WithTables(const char* path, const std::map<QByteArray, QByteArray>& made, const QString& family)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray font = file.readAll();
    const auto u32 = [&font](qint64 at) {
        return at + 4 <= font.size() ? quint32(quint8(font[at])) << 24 | quint8(font[at + 1]) << 16 |
                                           quint8(font[at + 2]) << 8 | quint8(font[at + 3])
                                     : 0u;
    };
    std::map<QByteArray, QByteArray> tables; // by tag, in order
    for (int i = 0, count = int(u32(4) >> 16); i < count; ++i) {
        const qint64 record = 12 + 16 * qint64(i);
        tables[font.mid(record, 4)] = font.mid(u32(record + 8), u32(record + 12));
    }
    // Windows names in UTF-16: the family, its style, the full name and the
    // PostScript name.
    const QString names[] = {family, QStringLiteral("Regular"), family, QString(family).remove(QLatin1Char(' '))};
    const int ids[] = {1, 2, 4, 6};
    std::vector<Field> name{0, 4, 6 + 12 * 4};
    QByteArray strings;
    for (int i = 0; i < 4; ++i) {
        QByteArray utf16;
        for (const QChar c : names[i])
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode()));
        for (const int value : {3, 1, 0x409, ids[i], int(utf16.size()), int(strings.size())})
            name.push_back(value);
        strings += utf16;
    }
    name.push_back(Raw(strings));
    tables["name"] = Bytes(name);
    for (const auto& [tag, bytes] : made)
        tables[tag] = bytes;
    const int count = int(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    std::vector<Field> header{Raw(font.left(4)), count, 16 * power, log, 16 * (count - power)};
    QByteArray data;
    for (const auto& [tag, bytes] : tables) {
        QByteArray padded = bytes;
        padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
        quint32 sum = 0;
        for (qsizetype at = 0; at < padded.size(); at += 4)
            sum += quint32(quint8(padded[at])) << 24 | quint8(padded[at + 1]) << 16 | quint8(padded[at + 2]) << 8 |
                   quint8(padded[at + 3]);
        header.push_back(Raw(tag));
        for (const qint64 value : {qint64(sum), 12 + 16 * qint64(count) + data.size(), qint64(bytes.size())}) {
            header.push_back(value);
            header.back().size = 4;
        }
        data += padded;
    }
    return Bytes(header) + data;
}

// The character at `at` of `text` as Qt lays it out: the glyph it draws,
// and whether that stands as alone: the character's own glyph, with the
// room to the next glyph its advance.
struct Standing {
    quint32 glyph = 0;
    bool asAlone = false;
};
Standing StandingOf(const QFont& font, const QString& text, qsizetype at)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QRawFont face;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (glyphs.size() <= at && glyphs.size() + run.glyphIndexes().size() > at)
            face = run.rawFont();
        glyphs += run.glyphIndexes();
        positions += run.positions();
    }
    if (glyphs.size() != text.size() || positions.size() != text.size())
        return {};
    const quint32 own = face.glyphIndexesForString(QString(text[at])).value(0);
    const double advance = face.advancesForGlyphIndexes(QList<quint32>{own}).value(0).x();
    const double room = (at + 1 < text.size() ? positions[at + 1].x() : line.horizontalAdvance()) - positions[at].x();
    return {glyphs[at], glyphs[at] == own && std::abs(room - advance) < 1.0 / 128};
}

// A face made of a real one with layout tables of its own, of a family of
// its own, that draws the character at `at` of `context` as `drawnAs`
// otherwise than alone, and that of `apart` at `apartAt` as alone; the
// glyphs its reader marks, and those it leaves plain.
struct MadeRule {
    const char* family;
    std::map<QByteArray, QByteArray> tables;
    std::vector<int> contextual, plain;
    QString context;
    qsizetype at;
    int drawnAs;
    QString apart;
    qsizetype apartAt;
    QStringList names;
};

// The id of the face `family` made of `bytes`, added once in a run and
// kept: a face removed leaves its name to the next one added, and Qt draws
// that one with the removed one's glyphs.
int AddedOnce(const QString& family, const std::function<QByteArray()>& bytes)
{
    static auto* added = new std::map<QString, int>;
    auto known = added->find(family);
    if (known == added->end())
        known = added->emplace(family, QFontDatabase::addApplicationFontFromData(bytes())).first;
    return known->second;
}

// Faces whose rules change a glyph by its neighbours, each in a way a
// layout of characters side by side may show that glyph as plain: each
// name is measured never below what Qt draws, measured together with the
// others (its first names lay the rule's glyphs out side by side, in its
// order) and alone.
TEST(LayoutCoverage, GlyphsARuleChangesAreMeasuredAsDrawn)
{
    const RealFace& liberation = kRealFaces[0];
    const QRawFont base = LoadFace(liberation);
    if (!base.isValid())
        GTEST_SKIP() << liberation.file << " not installed";
    const auto glyph = [&base](const char* c) {
        return int(base.glyphIndexesForString(QString::fromUtf8(c)).value(0));
    };
    const auto split = [](const char* names) { return QString::fromUtf8(names).split(QLatin1Char('|')); };
    const int omega = glyph("Ω"), space = glyph(" "), w = glyph("W");
    const int a = glyph("a"), b = glyph("b"), c = glyph("c"), m = glyph("m"), l = glyph("l"), x = glyph("x");
    // A single positioning of "c" after "ab" by a value of `format`, in a
    // GPOS of its own: the face's kerning gone, and its old kern table
    // unused, as a GPOS that kerns leaves it.
    const auto movesC = [&](int format, int value) {
        return Layout({{"kern", {0}}}, {{8, {Chained({}, {{a}, {b}, {c}}, {}, {{2, 1}})}},
                                        {1, {Node{1, Off(Coverage({c})), format, value}}}});
    };
    const std::vector<MadeRule> rules = {
        // A space after an omega drawn as a "W": the rule is marked by the
        // omega before the space, rarer in names than the space it changes.
        // A name holding an omega is measured whole and one of spaces alone
        // composed of its characters. All but the last two draw a "W".
        {"Rule Probe",
         {{"GSUB", Layout({{"calt", {0}}},
                          {{6, {Chained({{omega}}, {{space}}, {}, {{0, 1}})}}, {1, {Single({space}, w - space)}}})}},
         {omega},
         {space},
         QString::fromUtf8("Ω Ω"),
         1,
         w,
         QString::fromUtf8("x Ω"),
         1,
         split("Ω Ω|x Ω x|ΩΩ ΩΩ|x Ω Ω|Ω  Ω|Ω x|x y z|Ωx y")},
        // An "m" before an "x" drawn as an "l", by a reverse chained rule:
        // the "m" is marked, the "l" it is drawn as is not. Laid out before
        // the "x", the "m" shows a plain glyph of another width.
        {"Reverse Rule Probe",
         {{"GSUB", Layout({{"rclt", {0}}}, {{8, {Reverse(m, l, {{x}})}}})}},
         {m},
         {l, x},
         QStringLiteral("mx"),
         0,
         l,
         QStringLiteral("mm"),
         0,
         split("mx|mmmmmm|xm|m x|xx")},
        // A "c" after "ab" moved right, and narrowed, by a chained rule: the
        // rule is marked by its input's first glyph, the "a", and the "b"
        // after it is measured alone; the "c" after the "b" shows its own
        // glyph, standing nearer the next than its advance.
        {"Moving Rule Probe",
         {{"GPOS", movesC(0x0001, 400)}},
         {a},
         {b, c},
         QStringLiteral("abc"),
         2,
         c,
         QStringLiteral("bc"),
         1,
         split("abc|cccccc|bcc|ab")},
        {"Narrowing Rule Probe",
         {{"GPOS", movesC(0x0004, -400)}},
         {a},
         {b, c},
         QStringLiteral("abc"),
         2,
         c,
         QStringLiteral("bc"),
         1,
         split("abc|cccccc|bcc|ab")},
    };
    const auto drawn = [](const QFont& f, const QString& name) {
        return int(std::ceil(QFontMetricsF(f).horizontalAdvance(name)));
    };
    for (const MadeRule& rule : rules) {
        const QString family = QString::fromLatin1(rule.family);
        SCOPED_TRACE(rule.family);
        const int id = AddedOnce(family, [&] { return WithTables(liberation.file, rule.tables, family); });
        ASSERT_GE(id, 0);
        QFont font(family), alone = font;
        font.setPixelSize(13);
        alone.setPixelSize(12); // its characters measured apart from those at 13 px
        const QRawFont face = QRawFont::fromFont(font);
        ASSERT_EQ(face.familyName(), family);
        const Standing inContext = StandingOf(font, rule.context, rule.at);
        EXPECT_EQ(inContext.glyph, quint32(rule.drawnAs)) << rule.context.toStdString();
        EXPECT_FALSE(inContext.asAlone) << rule.context.toStdString();
        EXPECT_TRUE(StandingOf(font, rule.apart, rule.apartAt).asAlone) << rule.apart.toStdString();
        const LayoutCoverage coverage = ReadLayoutCoverage(face);
        for (const int g : rule.contextual)
            EXPECT_TRUE(coverage.Contextual(g)) << g;
        for (const int g : rule.plain)
            EXPECT_FALSE(coverage.Contextual(g)) << g;

        platform::WidestName(font, rule.names);
        for (const QString& name : rule.names) {
            EXPECT_GE(platform::WidestName(font, {name}), drawn(font, name)) << name.toStdString();
            EXPECT_GE(platform::NameWidth(alone, name), drawn(alone, name)) << name.toStdString();
        }
    }
}

} // namespace
