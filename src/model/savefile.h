#pragma once
#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole file at `path` through QSaveFile, making its
// folder first where `makeFolder` says so: the old file stays as it was unless
// the new one was written completely. False on any write error (a full disk, a size limit, a
// quota), the old file then untouched. Every save of the program's files goes
// through here.
bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder = false);
