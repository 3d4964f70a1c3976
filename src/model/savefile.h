#pragma once
#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole file at `path`, making its folder first where
// `makeFolder` says so; a link at `path` stays, and the file it leads to is
// saved. Where it can, the save writes a new file beside the old one, with
// the old one's mode, owner and group, and renames it into place; where the
// folder takes no new file, the owner cannot be kept or the file has a second
// name, it writes the file in place and puts the old bytes back should that
// fail. True only once every write, the sync and the close succeeded; on
// false the old file is as it was and no other file is left. Every save of
// the program's files goes through here.
bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder = false);

// The two calls that finish a save's file, each 0 on success as the system's
// are: its sync (fdatasync) and its close. A test sets its own to fail them
// as a dying disk or a full file server does; nullptr puts the system's back.
struct SaveFileCalls {
    int (*sync)(int fd);
    int (*close)(int fd);
};
void SetSaveFileCalls(const SaveFileCalls* calls);
