#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>

namespace {

const SaveFileCalls kSystemCalls{};
SaveFileCalls g_calls;

constexpr mode_t kModeBits = 07777;

// The file a save writes: `path`, or the file its links lead to, so that a
// link stays a link.
QByteArray Target(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.filePath());
}

// A name for a new file in `folder` that no list of the program's files
// shows: hidden, and holding nothing of the file it replaces.
QByteArray TemporaryName(const QByteArray& folder)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + "/.vx4600-";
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
// as a change of owner, takes a setuid or setgid bit away.
bool GiveMode(int fd, const struct stat& old)
{
    const auto given = [&] {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && (st.st_mode & kModeBits) == (old.st_mode & kModeBits);
    };
    return given() || (g_calls.chmod(fd, old.st_mode & kModeBits) == 0 && given());
}

// Closes `fd`, synced first where `written` says it holds the whole file:
// true only when the sync and the close both succeeded.
bool Finish(int fd, bool written)
{
    const bool synced = written && g_calls.sync(fd) == 0;
    return g_calls.close(fd) == 0 && synced;
}

// Writes the file at its own path, for a folder that takes no new file, an
// owner or mode a new file cannot be given, or a file of several names. The
// old bytes are read first and put back where the write fails after it
// began; a file the process may write but not read is therefore not saved.
bool SaveInPlace(const QByteArray& name, const QByteArray& bytes)
{
    // Not blocking: should a FIFO have taken the file's place meanwhile, it
    // is found below and left.
    const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old {};
    QByteArray oldBytes;
    // A second descriptor puts the old bytes back after a failed close.
    const int spare = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode) && ReadAll(fd, oldBytes) ? ::dup(fd) : -1;
    if (spare < 0) {
        ::close(fd);
        return false;
    }
    const bool written =
        WriteAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && GiveMode(fd, old);
    const bool saved = Finish(fd, written);
    if (!saved && WriteAll(spare, oldBytes) && ::ftruncate(spare, off_t(oldBytes.size())) == 0)
        g_calls.sync(spare);
    g_calls.close(spare);
    return saved;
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
    const QByteArray name = Target(path);
    struct stat old {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && !S_ISREG(old.st_mode))
        return false;
    // A file the process may not write stays as it is, though its folder
    // would take a new file in its place.
    if (exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    if (exists && old.st_nlink > 1)
        return SaveInPlace(name, bytes);

    // A new file beside the old one, renamed into place once written and
    // synced, then the folder synced so that the new name lasts. Without an
    // old file, the umask gives its mode as to any file created; otherwise
    // it gets the old file's owner, group and mode.
    const QByteArray folderName = QFile::encodeName(QFileInfo(QFile::decodeName(name)).path());
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return exists && SaveInPlace(name, bytes);
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temp = TemporaryName(folderName);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    bool saved = false;
    if (fd < 0) {
        saved = exists && SaveInPlace(name, bytes);
    } else if (exists && !GiveOwner(fd, old)) {
        ::close(fd);
        ::unlink(temp.constData());
        saved = SaveInPlace(name, bytes);
    } else {
        const bool written = WriteAll(fd, bytes);
        if (written && exists && !GiveMode(fd, old)) {
            ::close(fd);
            ::unlink(temp.constData());
            saved = SaveInPlace(name, bytes);
        } else if (Finish(fd, written) && ::rename(temp.constData(), name.constData()) == 0) {
            saved = g_calls.syncFolder(folder) == 0;
        } else {
            ::unlink(temp.constData());
        }
    }
    ::close(folder);
    return saved;
}
