#include "platform/ui/namewidth.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

// What a character takes on its own: its advance, and how far its ink
// reaches out before its origin and past its advance.
struct CharWidth {
    double advance = -1; // < 0: not measured yet
    double before = 0;
    double after = 0;
};

// A measure no name's drawn width exceeds the sum of its characters' by:
// the rounding of the whole text's advance and ink to pixels, and the
// kerning of a pair where a font widens it.
constexpr int kRounding = 2;

qint64 g_measured = 0;

// What one font has measured in this run.
struct FontWidths {
    std::vector<CharWidth> chars = std::vector<CharWidth>(0x10000); // by UTF-16 code unit
    QHash<QString, int> names;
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

// Measures in one font what it has not measured before.
class Measure {
public:
    explicit Measure(const QFont& font) : m_font(font), m_widths(WidthsIn(font)) {}

    int Name(const QString& name)
    {
        if (const int* known = Known(name))
            return *known;
        ++g_measured;
        const QFontMetrics& fm = Metrics().first;
        int width = fm.horizontalAdvance(name);
        // The ink reaches past the advance only where a character's does.
        if (Overhangs(name))
            width = std::max(width, fm.boundingRect(name).width());
        m_widths.names.insert(name, width);
        return width;
    }

    const int* Known(const QString& name) const
    {
        const auto known = m_widths.names.constFind(name);
        return known != m_widths.names.cend() ? &*known : nullptr;
    }

    // No less than the width of `name`: its characters' own widths side by
    // side. A text whose characters do not stand alone (a surrogate pair)
    // has no bound.
    int Bound(const QString& name)
    {
        double advance = 0, before = 0, after = 0;
        for (const QChar c : name) {
            if (c.isSurrogate())
                return std::numeric_limits<int>::max();
            const CharWidth& w = Char(c);
            advance += w.advance;
            before = std::max(before, w.before);
            after = std::max(after, w.after);
        }
        return int(std::ceil(advance + before + after)) + kRounding;
    }

private:
    bool Overhangs(const QString& name)
    {
        return std::any_of(name.begin(), name.end(), [this](QChar c) {
            if (c.isSurrogate())
                return true;
            const CharWidth& w = Char(c);
            return w.before > 0 || w.after > 0;
        });
    }

    const CharWidth& Char(QChar c)
    {
        CharWidth& w = m_widths.chars[c.unicode()];
        if (w.advance < 0) {
            ++g_measured;
            const QFontMetricsF& fm = Metrics().second;
            w.advance = fm.horizontalAdvance(c);
            const QRectF ink = fm.boundingRect(c);
            w.before = std::max(0.0, -ink.left());
            w.after = std::max(0.0, ink.right() - w.advance);
        }
        return w;
    }

    const std::pair<QFontMetrics, QFontMetricsF>& Metrics()
    {
        if (!m_metrics)
            m_metrics.emplace(QFontMetrics(m_font), QFontMetricsF(m_font));
        return *m_metrics;
    }

    const QFont& m_font;
    FontWidths& m_widths;
    std::optional<std::pair<QFontMetrics, QFontMetricsF>> m_metrics;
};

} // namespace

int NameTextWidth(const QWidget* w)
{
    return kNameChars * w->fontMetrics().horizontalAdvance(QLatin1Char('X'));
}

int NameWidth(const QFont& font, const QString& name)
{
    return Measure(font).Name(name);
}

int WidestName(const QFont& font, const QStringList& names, int atLeast)
{
    Measure widths(font);
    int widest = atLeast;
    std::vector<std::pair<int, qsizetype>> unknown; // bound, name
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (const int* known = widths.Known(names[i]))
            widest = std::max(widest, *known);
        else
            unknown.emplace_back(widths.Bound(names[i]), i);
    }
    // Widest bound first: a name whose bound is no wider than the widest
    // measured cannot be wider, nor can any after it.
    std::sort(unknown.begin(), unknown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [bound, i] : unknown) {
        if (bound <= widest)
            break;
        widest = std::max(widest, widths.Name(names[i]));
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

int NameSet::Widest(const QFont& font) const
{
    const QString key = font.key();
    const auto known = m_widest.constFind(key);
    if (known != m_widest.cend())
        return *known;
    int widest = WidestName(font, m_names);
    for (const NameSetPtr& part : m_parts)
        widest = std::max(widest, part->Widest(font));
    m_widest.insert(key, widest);
    return widest;
}

bool NameSet::Contains(const QString& name) const
{
    if (m_lookup.isEmpty() && !IsEmpty()) {
        const QStringList names = Names();
        m_lookup = QSet<QString>(names.begin(), names.end());
    }
    return m_lookup.contains(name);
}

} // namespace platform
