#pragma once
#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole file at `path` through QSaveFile, making its
// folder when missing: the old file stays as it was unless the new one was
// written completely. False when the file could not be written.
bool SaveFileBytes(const QString& path, const QByteArray& bytes);
