#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const SaveFileCalls kSystemCalls = {::fdatasync, ::close};
SaveFileCalls g_calls = kSystemCalls;

// The file a save writes: `path`, or the file its links lead to, so that a
// link stays a link.
QByteArray Target(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.filePath());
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

// Closes `fd`, synced first where `written` says it holds the whole file:
// true only when the sync and the close both succeeded.
bool Finish(int fd, bool written)
{
    const bool synced = written && g_calls.sync(fd) == 0;
    return g_calls.close(fd) == 0 && synced;
}

// Writes the file at its own path, for a folder that takes no new file, an
// owner a new file cannot be given, or a file of several names. The old bytes
// are read first and put back where the write fails after it began; a file
// the process may write but not read is therefore not saved.
bool SaveInPlace(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray old;
    // A second descriptor puts the old bytes back after a failed close.
    const int spare = ReadAll(fd, old) ? ::dup(fd) : -1;
    if (spare < 0) {
        ::close(fd);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0;
    const bool saved = Finish(fd, written);
    if (!saved && WriteAll(spare, old) && ::ftruncate(spare, off_t(old.size())) == 0)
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
    // A file the process may not write stays as it is, though its folder
    // would take a new file in its place.
    if (exists && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    if (exists && old.st_nlink > 1)
        return SaveInPlace(name, bytes);

    // A new file beside the old one under a name of its own, renamed into
    // place once written and synced. Without an old file, the umask gives
    // its mode as to any file created; otherwise it gets the old file's
    // owner, group and mode.
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temp = name + ".save-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return exists && SaveInPlace(name, bytes);
    struct stat made {};
    const bool owned = !exists || (::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
                       ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!owned) {
        ::close(fd);
        ::unlink(temp.constData());
        return SaveInPlace(name, bytes);
    }
    const bool written = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes);
    const bool saved = Finish(fd, written) && ::rename(temp.constData(), name.constData()) == 0;
    if (!saved)
        ::unlink(temp.constData());
    return saved;
}
