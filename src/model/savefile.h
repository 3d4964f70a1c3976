#pragma once
#include <QByteArray>
#include <QString>
#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Writes `bytes` as the whole file at `path`, making its folder first where
// `makeFolder` says so; a link at `path` stays, and the file it leads to is
// saved. Only a regular file is saved: a folder, a FIFO, a socket or a device
// there stays as it is and the save fails. The folder is opened once, and the
// file made, renamed and synced through it. Where it can, the save writes a
// new file beside the old one under a hidden name of its own, gives it the
// old one's owner, group, access ACL, extended attributes and mode, renames
// it into place and syncs the folder, unless the process may not read the
// folder or its file system syncs none; where the folder takes no new file,
// the owner, ACL, attributes or mode cannot be given or the file has a
// second name, it writes the file in place and puts the old bytes and mode
// back should that fail. A setuid or setgid bit that the system does not keep
// or give for this process (a file of a group its owner is not in, a file
// the process may write but does not own, a bit that a write in place takes
// away and the system then refuses to give back) is no failure: the file is
// saved without it, as the system leaves it after any write. True only
// once every write, sync and close succeeded; on false before the rename the
// old file is as it was and no other file is left. Every save of the
// program's files goes through here.
bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder = false);

// The calls that give a save's file what it must have, each 0 on success as
// the system's and the libraries' are: the file's sync (fdatasync), its
// close, its mode and owner, the folder's sync once the file is in place, and
// the copy of the old file's ACL and extended attributes onto the new one. A
// test sets its own to fail them as a dying disk, a full file server or a
// file system without owners does; nullptr puts the system's back.
struct SaveFileCalls {
    int (*sync)(int fd) = ::fdatasync;
    int (*close)(int fd) = ::close;
    int (*chmod)(int fd, mode_t mode) = ::fchmod;
    int (*chown)(int fd, uid_t owner, gid_t group) = ::fchown;
    int (*syncFolder)(int fd) = ::fsync;
    int (*copyAcl)(const char* from, int fromFd, const char* to, int toFd, error_context* context) = ::perm_copy_fd;
    int (*copyAttributes)(const char* from, int fromFd, const char* to, int toFd,
                          int (*copied)(const char* name, error_context* context),
                          error_context* context) = ::attr_copy_fd;
};
void SetSaveFileCalls(const SaveFileCalls* calls);
