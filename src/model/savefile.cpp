#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace {

const SaveFileCalls kSystemCalls{};
SaveFileCalls g_calls;

constexpr mode_t kModeBits = 07777;

// The file a save writes: `path`, or the file its links lead to, so that a
// link stays a link.
QFileInfo Target(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info;
}

// A name for a new file that no list of the program's files shows: hidden,
// and holding nothing of the file it replaces.
QByteArray TemporaryName()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".vx4600-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

// Writes all of `bytes` at the start of `fd`, however many calls it takes.
bool WriteAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n == 0 || (n < 0 && errno != EINTR))
            return false; // a write that takes nothing would never end
        done += n > 0 ? n : 0;
    }
    return true;
}

// Reads the whole of `fd` into `bytes`.
bool ReadAll(int fd, QByteArray& bytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    bytes.resize(qsizetype(st.st_size));
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n == 0)
            bytes.resize(done);
        else if (n < 0 && errno != EINTR)
            return false;
        done += n > 0 ? n : 0;
    }
    return true;
}

// Gives `fd` the owner and group of `old`: true once it has them, whether
// it had them already or the change took.
bool GiveOwner(int fd, const struct stat& old)
{
    const auto owned = [&] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid;
    };
    return owned() || (g_calls.chown(fd, old.st_uid, old.st_gid) == 0 && owned());
}

// Gives `fd` the mode of `old` likewise. Once the file is written: a write,
// as a change of owner, takes a setuid or setgid bit away. Such a bit that
// the system will not give this process is no failure: the setgid bit of a
// group the owner is not in, which a change the system accepts drops, and
// either bit of a file the process may write but does not own, whose mode
// only its owner may change (EPERM), so that the file is left as the system
// leaves it after any write of another user. `inPlace` says that `fd` is the
// old file itself: a bit its write took away (a process without the right to
// keep it, the owner too) and the system refuses to give back, whatever the
// error, is no failure either, as a failed save would leave the old bytes
// without it all the same. The group bits of a file with an ACL are its mask,
// so the mask stays too.
bool GiveMode(int fd, const struct stat& old, bool inPlace)
{
    constexpr mode_t kSetId = S_ISUID | S_ISGID;
    const auto differs = [&] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? (st.st_mode ^ old.st_mode) & kModeBits : kModeBits;
    };
    if (differs() == 0)
        return true;
    const bool given = g_calls.chmod(fd, old.st_mode & kModeBits) == 0;
    const bool refused = !given && (errno == EPERM || inPlace);
    return (given || refused) && (differs() & ~kSetId) == 0;
}

// 1 where `fd` has an ACL beyond its mode, 0 where it has none or its file
// system keeps none, -1 where that cannot be told.
int ExtendedAcl(int fd)
{
    const int extended = ::acl_extended_fd(fd);
    return extended < 0 && errno == ENOTSUP ? 0 : extended;
}

// The attributes a save copies: those libattr finds fit, but not the
// security ones, which the system gives a new file and a user may not set,
// nor the system ones, which the ACL's copy carries.
int CopiedAttribute(const char* name, error_context* context)
{
    return std::strncmp(name, "security.", 9) != 0 && std::strncmp(name, "system.", 7) != 0 &&
           ::attr_copy_check_permissions(name, context);
}

// Copies the access ACL and the extended attributes of `file` in `folder`
// onto `fd`: true once it has them. Where neither file has an ACL beyond its
// mode, the mode is all there is to give.
bool GiveAclAndAttributes(int fd, int folder, const char* file)
{
    // Opened to read, or to write where the process may only write it.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int from = ::openat(folder, file, O_RDONLY | kFlags);
    if (from < 0 && errno == EACCES)
        from = ::openat(folder, file, O_WRONLY | kFlags);
    if (from < 0)
        return false;
    const bool given =
        ((ExtendedAcl(from) == 0 && ExtendedAcl(fd) == 0) || g_calls.copyAcl(file, from, file, fd, nullptr) == 0) &&
        g_calls.copyAttributes(file, from, file, fd, CopiedAttribute, nullptr) == 0;
    ::close(from);
    return given;
}

// Closes `fd`, synced first where `written` says it holds the whole file:
// true only when the sync and the close both succeeded.
bool Finish(int fd, bool written)
{
    const bool synced = written && g_calls.sync(fd) == 0;
    return g_calls.close(fd) == 0 && synced;
}

// Writes `file` of `folder` at its own place, for a folder that takes no new
// file, an owner, ACL, attributes or mode a new file cannot be given, or a
// file of several names. The old bytes are read first and put back, with all
// of the mode the write took away that the process may give, where the write
// fails after it began; a file the process may write but not read is
// therefore not saved.
bool SaveInPlace(int folder, const char* file, const QByteArray& bytes)
{
    // Not blocking: should a FIFO have taken the file's place meanwhile, it
    // is found below and left.
    const int fd = ::openat(folder, file, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old {};
    QByteArray oldBytes;
    // A second descriptor puts the old file back after a failed close.
    const int spare = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode) && ReadAll(fd, oldBytes) ? ::dup(fd) : -1;
    if (spare < 0) {
        ::close(fd);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && GiveMode(fd, old, true);
    const bool saved = Finish(fd, written);
    if (!saved) {
        const bool bytesBack = WriteAll(spare, oldBytes) && ::ftruncate(spare, off_t(oldBytes.size())) == 0;
        if (GiveMode(spare, old, true) && bytesBack)
            g_calls.sync(spare);
    }
    g_calls.close(spare);
    return saved;
}

// Saves `file` of `folder`, which `syncable` says may be synced.
bool SaveIn(int folder, bool syncable, const char* file, const QByteArray& bytes)
{
    struct stat old {};
    const bool exists = ::fstatat(folder, file, &old, 0) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && !S_ISREG(old.st_mode))
        return false;
    // A file the process may not write stays as it is, though its folder
    // would take a new file in its place.
    if (exists && ::faccessat(folder, file, W_OK, AT_EACCESS) != 0)
        return false;
    if (exists && old.st_nlink > 1)
        return SaveInPlace(folder, file, bytes);

    // A new file beside the old one, renamed into place once written and
    // synced, then the folder synced so that the new name lasts. Without an
    // old file, the umask gives its mode as to any file created; otherwise
    // it gets the old file's owner and group, then its bytes, then its ACL,
    // attributes and mode.
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temp = TemporaryName();
        fd = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return exists && SaveInPlace(folder, file, bytes);
    const bool owned = !exists || GiveOwner(fd, old);
    const bool written = owned && WriteAll(fd, bytes);
    if (!owned || (written && exists && !(GiveAclAndAttributes(fd, folder, file) && GiveMode(fd, old, false)))) {
        ::close(fd);
        ::unlinkat(folder, temp.constData(), 0);
        return SaveInPlace(folder, file, bytes);
    }
    if (!Finish(fd, written) || ::renameat(folder, temp.constData(), folder, file) != 0) {
        ::unlinkat(folder, temp.constData(), 0);
        return false;
    }
    // A file system that syncs no folders answers EINVAL.
    return !syncable || g_calls.syncFolder(folder) == 0 || errno == EINVAL;
}

} // namespace

void SetSaveFileCalls(const SaveFileCalls* calls)
{
    g_calls = calls ? *calls : kSystemCalls;
}

bool SaveFileBytes(const QString& path, const QByteArray& bytes, bool makeFolder)
{
    if (makeFolder && !QDir().mkpath(QFileInfo(path).path()))
        return false;
    // The folder, opened once, so that the file is made, renamed and synced
    // in one folder whatever its path names meanwhile. One the process may
    // write but not read is opened as a place alone, which takes no sync.
    const QFileInfo target = Target(path);
    const QByteArray folderName = QFile::encodeName(target.path());
    int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool syncable = folder >= 0;
    if (!syncable && errno == EACCES)
        folder = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool saved = SaveIn(folder, syncable, QFile::encodeName(target.fileName()).constData(), bytes);
    ::close(folder);
    return saved;
}
