#include "model/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder)
{
    // Unbuffered, so that a failed write shows at once: commit() does not see
    // a flush of Qt's own buffer that failed, and would put a cut file in the
    // old one's place.
    QSaveFile file(path);
    return (!makeFolder || QDir().mkpath(QFileInfo(path).path())) &&
           file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
           file.error() == QFileDevice::NoError && file.commit();
}
