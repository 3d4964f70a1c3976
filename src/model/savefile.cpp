#include "model/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
