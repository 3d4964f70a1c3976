/*
 * Resolves the font names used by the program to installed faces and builds panel fonts from them
 * without antialiasing. MapFontFamily picks one of three lookups, each held in a function-local
 * static, so a face installed later is not noticed while the program runs. PanelCellFont starts
 * from PanelFont, which starts from MapFontFamily. QFontDatabase needs a QGuiApplication, so the
 * application object must exist before the first call.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>

namespace platform {

namespace {

const char kSongFace[] = "AR PL UMing CN";

// First installed face of `preferred`, else the first face fontconfig lists
// for `system`, else `preferred`'s first entry.
QString InstalledFace(const QStringList& preferred, QFontDatabase::WritingSystem system)
{
    for (const QString& face : preferred)
        if (QFontDatabase::hasFamily(face))
            return face;
    const QStringList any = QFontDatabase::families(system);
    return any.isEmpty() ? preferred.first() : any.first();
}

QString SongFace()
{
    static const QString face = [] {
        QString f = InstalledFace({QString::fromLatin1(kSongFace)}, QFontDatabase::SimplifiedChinese);
        // Still missing when neither the preferred face nor a Simplified Chinese one exists, since
        // InstalledFace then returns the bare preferred name. If no Traditional Chinese face is
        // found either, that uninstalled name is kept.
        if (!QFontDatabase::hasFamily(f)) {
            const QStringList tw = QFontDatabase::families(QFontDatabase::TraditionalChinese);
            if (!tw.isEmpty())
                f = tw.first();
        }
        for (const char* alias : {"SimSun", "simsun"})
            QFont::insertSubstitution(QString::fromLatin1(alias), f);
        QFont::insertSubstitution(QStringLiteral("宋体"), f);
        return f;
    }();
    return face;
}

QString FixedFace()
{
    static const QString face = QFontDatabase::hasFamily(QStringLiteral("Liberation Mono"))
        ? QStringLiteral("Liberation Mono")
        : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return face;
}

QString SansFace()
{
    static const QString face = QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
        ? QStringLiteral("Liberation Sans")
        : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return face;
}

} // namespace

QString MapFontFamily(const QString& name)
{
    const QString song = SongFace(); // registers the substitutions once
    if (name.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return FixedFace();
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return SansFace();
    if (name.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0 || name == QStringLiteral("宋体"))
        return song;
    return name;
}

QFont PanelFont(const QString& name, int pixelSize)
{
    QFont font(MapFontFamily(name));
    // QFont rejects pixel sizes of zero or less, hence the floor of 1.
    font.setPixelSize(qMax(1, pixelSize));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont PanelCellFont(const QString& name, int cellHeight, int charWidth, QFont::Weight weight)
{
    QFont font = PanelFont(name, cellHeight);
    // Set before measuring, because the weight can change the metrics.
    font.setWeight(weight);
    // Largest pixel size whose ascent + descent fits the cell.
    int size = qMax(1, cellHeight);
    while (size > 1) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight)
            break;
        --size;
    }
    // Needed when the loop runs down to 1: the last size it set was 2. Size 1 is accepted
    // unmeasured.
    font.setPixelSize(size);
    if (charWidth > 0) {
        const qreal natural = QFontMetricsF(font).averageCharWidth();
        // Stretch is a percentage: charWidth 8 over a natural average of 10 gives 80. The bounds
        // are those setStretch accepts.
        if (natural > 0)
            font.setStretch(qBound(1, qRound(100.0 * charWidth / natural), 4000));
    }
    return font;
}

bool HasChineseFont()
{
    const QString face = MapFontFamily(QStringLiteral("宋体"));
    // The mapped name can be one that is not installed.
    if (!QFontDatabase::hasFamily(face))
        return false;
    const auto systems = QFontDatabase::writingSystems(face);
    return systems.contains(QFontDatabase::SimplifiedChinese) || systems.contains(QFontDatabase::TraditionalChinese);
}

} // namespace platform
