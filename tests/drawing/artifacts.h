#pragma once
#include <QDir>
#include <QImage>
#include <QString>

// Saves `image` as <build>/tests/artifacts/<name>.png for a person to look at;
// returns the path, empty when it could not be written.
inline QString SaveArtifact(const QImage& image, const QString& name)
{
    const QString dir = QStringLiteral(VX_ARTIFACT_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path) ? path : QString();
}
