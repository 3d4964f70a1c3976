#pragma once
#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Writes `bytes` as the whole file at `path`, making its folder first where
// `makeFolder` says so; a link at `path` stays, and the file it leads to is
// saved. Only a regular file is saved: a folder, a FIFO, a socket or a device
// there stays as it is and the save fails. Where it can, the save writes a
// new file beside the old one under a hidden name of its own, gives it the
// old one's owner, group and mode, renames it into place and syncs the
// folder; where the folder takes no new file, the owner or mode cannot be
// given or the file has a second name, it writes the file in place and puts
// the old bytes back should that fail. True only once every write, sync and
// close succeeded; on false before the rename the old file is as it was and
// no other file is left. Every save of the program's files goes through here.
bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder = false);

// The calls that give a save's file what it must have, each 0 on success as
// the system's are: the file's sync (fdatasync), its close, its mode and
// owner, and the folder's sync once the file is in place. A test sets its
// own to fail them as a dying disk, a full file server or a file system
// without owners does; nullptr puts the system's back.
struct SaveFileCalls {
    int (*sync)(int fd) = ::fdatasync;
    int (*close)(int fd) = ::close;
    int (*chmod)(int fd, mode_t mode) = ::fchmod;
    int (*chown)(int fd, uid_t owner, gid_t group) = ::fchown;
    int (*syncFolder)(int fd) = ::fsync;
};
void SetSaveFileCalls(const SaveFileCalls* calls);
