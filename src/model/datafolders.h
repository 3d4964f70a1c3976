#pragma once
// Device/, PreSetDText/ and PreSetReg/ stand for two places: the user's
// folder, which holds what the user saved, and the program folder, which
// holds what ships. Every save goes to the user's folder; a read takes the
// user's file of a name where there is one, else the program folder's.
// Files are named by their path under either place, e.g.
// "Device/ModbusRTUCommunication.add".
#include <QString>
#include <QStringList>

// $XDG_DATA_HOME/vx4600/ (~/.local/share/vx4600/ by default, or when the
// value is no absolute path), ending in "/";
// empty when the system names no data folder.
QString UserFolder();

// The file a read of `file` opens: the user's copy where one exists, else
// the program folder's (programFolder ends in "/"). Empty for an empty `file`.
QString DataFileToRead(const QString& programFolder, const QString& file);

// The file a save of `file` writes, in the user's folder; empty for an empty
// `file` or when there is no user's folder.
QString DataFileToWrite(const QString& file);

// The names of the files in `folder` ("Device") of both places, each once:
// the program folder's in the order the file system gives them, then those
// only the user's folder holds.
QStringList DataFileNames(const QString& programFolder, const QString& folder);
