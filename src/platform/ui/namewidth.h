#pragma once
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

// The width of kNameChars characters in `w`'s font: the least a name box or
// a name label showing a longer name is given.
constexpr int kNameChars = 16;
int NameTextWidth(const QWidget* w);

// How a widget lays out a tab in a text: as a space, as the style draws an
// item's text (a box's current text, a label), or widened to the next tab
// stop, as a text layout does (an edit field, a list's entries) and a tab
// bar cuts its caption.
enum class Tabs { AsSpace, ToStop };

// The measure of names. A text's width in a font is what Qt draws of it
// whole: its fractional advance rounded up, or its ink where that reaches
// further, a tab laid out as `tabs` says. A text is composed of its
// characters as Qt lays it out (split into runs of one script, each
// character drawn in its run's face, each pair spaced as the font spaces it
// there, the ink where each glyph is painted), each character and pair
// measured once per font in a run, and a pair the font joins measured with
// the stretch of the text around it; a text that holds a character drawn
// otherwise in context than so is measured whole, once per font.

// The width of `name` in `font`.
int NameWidth(const QFont& font, const QString& name, Tabs tabs = Tabs::AsSpace);
// The width of the widest of `prefix` followed by each of `names`, drawn as
// one text in `font`, or `atLeast` where that is wider.
int WidestName(const QFont& font, const QStringList& names, int atLeast = 0, const QString& prefix = {},
               Tabs tabs = Tabs::AsSpace);
// How many texts (characters, pairs and whole texts) the measure has laid
// out in this run.
qint64 NamesMeasured();

class NameSet;
using NameSetPtr = std::shared_ptr<const NameSet>;

// The names a widget may show in its window, gathered once and shared by
// every widget that may show them: the widest is worked out once per font.
// A set may be made of others (the elements of several groups): its widest
// is then the widest of theirs.
class NameSet {
public:
    explicit NameSet(QStringList names) : m_names(std::move(names)) {}
    explicit NameSet(std::vector<NameSetPtr> parts) : m_parts(std::move(parts)) {}

    // The names, those of the parts one after the other.
    QStringList Names() const;
    bool IsEmpty() const;
    // The width of the widest name in `font`, shown after `prefix` as one
    // text.
    int Widest(const QFont& font, const QString& prefix = {}, Tabs tabs = Tabs::AsSpace) const;
    // Whether `name` is one of the names (equal names are one).
    bool Contains(const QString& name) const;

private:
    QStringList m_names;
    std::vector<NameSetPtr> m_parts;
    // How many names it holds, and the name at `i` of Names() once its parts
    // are indexed.
    qsizetype Count() const;
    void IndexParts() const;
    const QString& At(qsizetype i) const;

    mutable QHash<QString, int> m_widest; // by the font's key, the prefix and the tabs
    // Once asked whether a name is among them: where each part's names begin
    // among the names, and where each name is found by its hash (its place
    // and 1, 0 for none).
    mutable std::vector<qsizetype> m_begins;
    mutable std::vector<quint32> m_slots;
};

} // namespace platform
