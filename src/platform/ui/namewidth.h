#pragma once
#include <QFont>
#include <QHash>
#include <QSet>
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

// The measure of names. A name's width in a font is what it takes drawn
// whole: its advance, or its inked width where that is wider. Each distinct
// name is measured once per font in a run and kept.

// The width of `name` in `font`.
int NameWidth(const QFont& font, const QString& name);
// The width of the widest of `names` in `font`, or `atLeast` where that is
// wider: the names measured before are looked up, and of the others only
// those that may be wider than the widest known are measured (a name can be
// no wider than its characters' own widths side by side).
int WidestName(const QFont& font, const QStringList& names, int atLeast = 0);
// How many texts the measure has measured in this run.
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
    // The width of the widest name in `font`.
    int Widest(const QFont& font) const;
    // Whether `name` is one of the names.
    bool Contains(const QString& name) const;

private:
    QStringList m_names;
    std::vector<NameSetPtr> m_parts;
    mutable QHash<QString, int> m_widest; // by the font's key
    mutable QSet<QString> m_lookup;       // the names, once asked
};

} // namespace platform
