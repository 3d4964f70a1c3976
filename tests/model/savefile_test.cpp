// Every save of a project, device or preset file puts the whole new file in
// place of the old one, or fails and leaves the old file byte for byte: on a
// full disk too, whether the new file fits Qt's 16 KiB write buffer or not, in
// a folder that takes no new file, for a file of two names, and where the sync
// or the close fails. A saved file keeps its owner, group, mode, names, ACL
// and attributes.
//
// A case for a user without rights runs its saves in a child process of uid
// 65534 where the tests run as root; otherwise the folder's or the file's
// mode alone shuts the user out.
#include "common/filesizelimit.h"
#include "devices/devicefolder.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/presetfiles.h"
#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct stat Stat(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st;
}

void Chmod(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Every file of `folder`, hidden ones included.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

const bool kRoot = ::geteuid() == 0;
constexpr uid_t kUser = 65534; // nobody, group nogroup

// Runs `save` as the user: as root in a child process that has given up
// root, whose exit status tells the result; the child is also of the groups
// `groups`.
bool AsUser(const std::function<bool()>& save, const std::vector<gid_t>& groups = {})
{
    if (!kRoot)
        return save();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool user =
            ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(kUser) == 0 && ::setuid(kUser) == 0;
        ::_exit(!user ? 2 : save() ? 0 : 1);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "the child could not run as the user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the file a save writes lies, made so while a SaveSite lives: a folder
// the user may write; the user's folder, the file the user's; one that takes
// no new file, the file the user's; one the user may write but not read, the
// file the user's; a second name of the file in another folder; a folder the
// user may write, holding the user's file of mode 444.
enum class Site { OwnFolder, UsersFolder, ClosedFolder, UnlistedFolder, SecondName, ReadOnlyFile };

class SaveSite {
public:
    SaveSite(Site site, const QString& path, const QString& otherFolder)
        : m_site(site), m_path(path), m_folder(QFileInfo(path).path())
    {
        switch (site) {
        case Site::OwnFolder:
            break;
        case Site::UsersFolder:
            if (kRoot) {
                EXPECT_EQ(::chown(QFile::encodeName(m_folder).constData(), kUser, kUser), 0);
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
            }
            break;
        case Site::ClosedFolder:
        case Site::UnlistedFolder:
            if (kRoot) {
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
            }
            Chmod(m_folder, site == Site::ClosedFolder ? 0555 : 0333);
            break;
        case Site::SecondName:
            m_link = otherFolder + "/second";
            EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(m_link).constData()), 0);
            break;
        case Site::ReadOnlyFile:
            if (kRoot) {
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
            }
            Chmod(m_folder, 0777);
            Chmod(path, 0444);
            break;
        }
    }
    ~SaveSite()
    {
        Chmod(m_folder, 0755);
        if (m_site == Site::ReadOnlyFile)
            Chmod(m_path, 0644);
        if (!m_link.isEmpty())
            QFile::remove(m_link);
    }
    SaveSite(const SaveSite&) = delete;
    SaveSite& operator=(const SaveSite&) = delete;

    // The file's names.
    QStringList Names() const { return m_link.isEmpty() ? QStringList{m_path} : QStringList{m_path, m_link}; }

    // Runs `save` as the user of the site.
    bool Save(const std::function<bool()>& save) const
    {
        return m_site == Site::OwnFolder || m_site == Site::SecondName ? save() : AsUser(save);
    }

private:
    Site m_site;
    QString m_path, m_folder, m_link;
};

const char* Name(Site site)
{
    const char* const names[] = {"in a folder of its own",
                                 "in the user's folder",
                                 "in a folder that takes no new file",
                                 "in a folder the user may not read",
                                 "with a second name",
                                 "that the user may not write"};
    return names[int(site)];
}

// The test's own folder, which the user of a child process may enter: under
// /var/tmp, since the build's folder or TMPDIR may lie in a folder only root
// may enter, and /tmp may be a tmpfs, which takes no user attribute.
struct OpenTemporaryDir : QTemporaryDir {
    OpenTemporaryDir() : QTemporaryDir(QStringLiteral("/var/tmp/vx-save-XXXXXX")) { Chmod(path(), 0755); }
};

// Gives the file at `path` an ACL of a named user, a named group and a mask,
// and the attribute user.x: false where its file system takes none.
bool Decorate(const QString& path)
{
    return QProcess::execute("setfacl", {"-m", "u:12345:rw-,g:23456:r--,m::rw-", path}) == 0 &&
           QProcess::execute("setfattr", {"-n", "user.x", "-v", "y", path}) == 0;
}

// The file's access ACL as getfacl writes it, and its attribute user.x.
QByteArray AclAndAttribute(const QString& path)
{
    QProcess getfacl;
    getfacl.start("getfacl", {"-cnp", path});
    getfacl.waitForFinished();
    char value[16] = {};
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "user.x", value, sizeof value);
    return getfacl.readAllStandardOutput() + "user.x=" + QByteArray(value, size > 0 ? int(size) : 0);
}

// A table of one word group whose device file is about `bytes` long.
AddressTable TableOfSize(int bytes)
{
    ElementGroup group;
    group.name = "D";
    group.width = 16;
    for (int i = 0; i * 8 < bytes; ++i)
        group.elements.push_back({"D" + QByteArray::number(i), i, 0});
    return {group};
}

// `list`'s record repeated to make a file of at least `bytes`.
template <class Preset, class Encode> std::vector<Preset> PresetsOfSize(int bytes, const Preset& record, Encode encode)
{
    std::vector<Preset> list{record};
    while (encode(list).size() < bytes)
        list.push_back(record);
    return list;
}

PresetDynText DynText(const QByteArray& text)
{
    PresetDynText p;
    p.group = "D";
    p.count = 1;
    p.texts[0] = text;
    return p;
}

PresetRegister Register(const QByteArray& group)
{
    PresetRegister p;
    p.kind = 1;
    p.group = group;
    p.registerCount = 1;
    return p;
}

} // namespace

TEST(SaveOnAFullDisk, FailsAndKeepsTheOldFile)
{
    OpenTemporaryDir dir, links, data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString program = dir.path() + "/";
    ASSERT_TRUE(QDir(program).mkdir("project"));
    const QString device = dir.filePath("DCommunication.add");
    const QString dynText = DataFileToWrite(PresetDynTextFileName("D"));
    const QString registers = DataFileToWrite(PresetRegisterFileName("D"));
    // Each writes a first version, then a second of about `size` bytes, and
    // tells whether the write succeeded.
    const struct {
        const char* what;
        QString path;
        std::function<bool(int size, bool second)> write;
    } writers[] = {
        {"the bytes of a save", dir.filePath("project/p.tdcf"),
         [&](int size, bool second) {
             return SaveFileBytes(dir.filePath("project/p.tdcf"), QByteArray(size, second ? 'n' : 'o'));
         }},
        {"the device writer", device,
         [&](int size, bool second) {
             return WriteDeviceFile(device, {second ? "new.dll" : "old.dll", 1, 30, 0}, TableOfSize(size)) == 0;
         }},
        {"the dynamic-text preset writer", dynText,
         [&](int size, bool second) {
             return WritePresetDynTexts(program, "D",
                                        PresetsOfSize(size, DynText(second ? "new" : "old"), EncodePresetDynTexts));
         }},
        {"the register preset writer", registers,
         [&](int size, bool second) {
             return WritePresetRegisters(program, "D",
                                         PresetsOfSize(size, Register(second ? "N" : "O"), EncodePresetRegisters));
         }},
    };
    const struct {
        int size;  // of the new file
        int limit; // what the disk takes
        bool presets;
    } disks[] = {
        {1000, 0, true},       // full
        {1000, 500, true},     // full halfway, within Qt's buffer
        {9000, 8192, true},    // full near the end
        {40000, 20000, false}, // past Qt's buffer (a preset file is never that long)
    };
    for (const auto& disk : disks) {
        for (const auto& writer : writers) {
            for (const Site site : {Site::OwnFolder, Site::ClosedFolder, Site::SecondName}) {
                if (!disk.presets && QString(writer.what).contains("preset"))
                    continue;
                SCOPED_TRACE(testing::Message() << writer.what << " of a file " << Name(site) << ", " << disk.size
                                                << " bytes on a disk of " << disk.limit);
                ASSERT_TRUE(writer.write(100, false));
                const QByteArray old = Contents(writer.path);
                ASSERT_FALSE(old.isEmpty());
                const SaveSite at(site, writer.path, links.path());
                {
                    const FileSizeLimit full(disk.limit);
                    EXPECT_FALSE(at.Save([&] { return writer.write(disk.size, true); }));
                }
                for (const QString& name : at.Names())
                    EXPECT_EQ(Contents(name), old) << qPrintable(name);
                EXPECT_EQ(FilesIn(QFileInfo(writer.path).path()).size(), 1) << "a temporary is left";
                // The same save completes on a disk with room.
                EXPECT_TRUE(at.Save([&] { return writer.write(disk.size, true); }));
                EXPECT_GT(Contents(writer.path).size(), disk.limit);
                for (const QString& name : at.Names())
                    EXPECT_EQ(Contents(name), Contents(writer.path)) << qPrintable(name);
            }
        }
    }
}

namespace {

int NoAclCopy(const char*, int, const char*, int, error_context*)
{
    errno = ENOTSUP;
    return -1;
}

int NoAttributeCopy(const char*, int, const char*, int, int (*)(const char*, error_context*), error_context*)
{
    errno = EPERM;
    return -1;
}

// A save of a file that should keep what the file was.
struct KeepCase {
    const char* what;
    Site site;
    mode_t mode;
    bool saved;
    bool replaced; // by a new file
    decltype(SaveFileCalls::copyAcl) copyAcl = ::perm_copy_fd;
    decltype(SaveFileCalls::copyAttributes) copyAttributes = ::attr_copy_fd;
    const char* rootsAttribute = nullptr; // given to the old file by root, which the user may not set
};

// A save at each site. As root, the file of OwnFolder is another user's, of
// the group nogroup.
const std::vector<KeepCase> kSites = {
    {"a file of another owner and group", Site::OwnFolder, 0640, true, true},
    {"the user's file in the user's folder", Site::UsersFolder, 0640, true, true},
    {"a file in a folder that takes no new file", Site::ClosedFolder, 0664, true, false},
    {"a file in a folder the user may not read", Site::UnlistedFolder, 0640, true, true},
    {"a file with a second name", Site::SecondName, 0600, true, false},
    {"a file the user may not write", Site::ReadOnlyFile, 0644, false, false}, // made 444 by the site
};

// Runs the saves of `cases`, each of a file given the ACL and the attribute
// of Decorate where `decorated` says so, and checks that each kept what the
// file was.
void ExpectSavesKeepWhatTheFileWas(const std::vector<KeepCase>& cases, bool decorated)
{
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTemporaryDir dir, links;
        const QString path = dir.filePath("p.tdcf");
        ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
        Chmod(path, c.mode);
        if (kRoot && c.site == Site::OwnFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
        }
        if (decorated) {
            ASSERT_TRUE(Decorate(path));
        }
        if (c.rootsAttribute) {
            ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), c.rootsAttribute, "y", 1, 0), 0)
                << std::strerror(errno);
        }
        {
            const SaveSite at(c.site, path, links.path());
            const struct stat before = Stat(path);
            const QByteArray extras = AclAndAttribute(path);
            SaveFileCalls calls;
            calls.copyAcl = c.copyAcl;
            calls.copyAttributes = c.copyAttributes;
            SetSaveFileCalls(&calls);
            EXPECT_EQ(at.Save([&] { return SaveFileBytes(path, "new"); }), c.saved);
            SetSaveFileCalls(nullptr);
            const struct stat after = Stat(path);
            EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            EXPECT_EQ(AclAndAttribute(path), extras);
            if (!kRoot && !(c.mode & S_IRUSR))
                Chmod(path, c.mode | S_IRUSR); // to read it back
            for (const QString& name : at.Names())
                EXPECT_EQ(Contents(name), c.saved ? "new" : "the old bytes") << qPrintable(name);
        }
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"p.tdcf"});
    }
}

} // namespace

// A save keeps what the file was: its owner, group, mode and names, saved by
// root or by the user. Where the folder takes a new file and the new file
// takes all that, a whole new file replaces the old one at once; elsewhere
// the file is written in place. A file the user may not write stays as it
// is, though its folder would take a new file; one the user may write but not
// read is saved beside it all the same, as its ACL and attributes are copied
// through a descriptor open to write.
TEST(Save, KeepsWhatTheFileWas)
{
    std::vector<KeepCase> cases = kSites;
    cases.push_back({"a file the user may write but not read", Site::UsersFolder, 0200, true, true});
    ExpectSavesKeepWhatTheFileWas(cases, false);
}

// The same saves of a file with an ACL (its entries and mask) and a user
// attribute keep them too. Where the ACL or the attributes cannot be copied,
// the file is written in place.
TEST(Save, KeepsTheAclAndAttributes)
{
    {
        OpenTemporaryDir probe;
        if (QStandardPaths::findExecutable("setfacl").isEmpty() || QStandardPaths::findExecutable("setfattr").isEmpty())
            GTEST_SKIP() << "setfacl or setfattr is not installed (Debian packages acl and attr)";
        if (!SaveFileBytes(probe.filePath("p.tdcf"), "") || !Decorate(probe.filePath("p.tdcf")))
            GTEST_SKIP() << "the file system of /var/tmp takes no ACL or user attribute";
    }
    std::vector<KeepCase> cases = kSites;
    cases.push_back({"a file whose ACL cannot be copied", Site::OwnFolder, 0640, true, false, NoAclCopy});
    cases.push_back({"a file whose attributes cannot be copied", Site::OwnFolder, 0640, true, false, ::perm_copy_fd,
                     NoAttributeCopy});
    ExpectSavesKeepWhatTheFileWas(cases, true);
}

// An attribute of the system's own (security.*) that the user may not set is
// not copied: the system gives the new file its own, and the save goes
// beside all the same.
TEST(Save, LeavesTheSystemsAttributesToTheSystem)
{
    constexpr char kAttribute[] = "security.vx4600-test";
    if (!kRoot)
        GTEST_SKIP() << "gives a file an attribute that only root may set: run as root";
    {
        OpenTemporaryDir probe;
        const QString path = probe.filePath("p.tdcf");
        if (!SaveFileBytes(path, "") || ::setxattr(QFile::encodeName(path).constData(), kAttribute, "y", 1, 0) != 0)
            GTEST_SKIP() << "the file system of /var/tmp takes no security attribute";
    }
    ExpectSavesKeepWhatTheFileWas({{"the user's file with an attribute of root's", Site::UsersFolder, 0640, true, true,
                                    ::perm_copy_fd, ::attr_copy_fd, kAttribute}},
                                  false);
}

// A new file takes the mode the umask leaves of 666, as any file created,
// also in a folder the user may write but not read; a link stays a link, and
// the file it leads to is saved.
TEST(Save, MakesANewFileAsAnyAndSavesThroughALink)
{
    QTemporaryDir dir;
    const mode_t umask = ::umask(027);
    const QString path = dir.filePath("new.tdcf");
    EXPECT_TRUE(SaveFileBytes(path, "new"));
    ::umask(umask);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);

    OpenTemporaryDir unread;
    Chmod(unread.path(), 0333);
    EXPECT_TRUE(AsUser([&] { return SaveFileBytes(unread.filePath("new.tdcf"), "new"); }));
    Chmod(unread.path(), 0755);
    EXPECT_EQ(Contents(unread.filePath("new.tdcf")), "new");
    EXPECT_EQ(FilesIn(unread.path()), QStringList{"new.tdcf"});

    const QString link = dir.filePath("link.tdcf");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(SaveFileBytes(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(path), "through the link");
    EXPECT_EQ(FilesIn(dir.path()).size(), 2);
}

namespace {

int FailingSync(int)
{
    errno = EIO;
    return -1;
}

int FailingClose(int fd)
{
    ::close(fd);
    errno = EIO;
    return -1;
}

// While it lives, the sync or the close of every save fails as on a disk
// that does not take the bytes.
class FailingDisk {
public:
    explicit FailingDisk(const SaveFileCalls& calls) { SetSaveFileCalls(&calls); }
    ~FailingDisk() { SetSaveFileCalls(nullptr); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;
};

} // namespace

// The save fails where the sync or the close does, the old file byte for byte
// under every name, beside the file as in place.
TEST(SaveWhenTheDiskDoesNotConfirm, FailsAndKeepsTheOldFile)
{
    const struct {
        const char* what;
        SaveFileCalls calls;
    } failures[] = {
        {"the sync fails", {FailingSync, ::close}},
        {"the close fails", {::fdatasync, FailingClose}},
    };
    for (const auto& failure : failures) {
        for (const Site site : {Site::OwnFolder, Site::ClosedFolder, Site::SecondName}) {
            SCOPED_TRACE(testing::Message() << failure.what << " for a file " << Name(site));
            OpenTemporaryDir dir, links;
            const QString path = dir.filePath("p.tdcf");
            ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
            const SaveSite at(site, path, links.path());
            {
                const FailingDisk disk(failure.calls);
                EXPECT_FALSE(at.Save([&] { return SaveFileBytes(path, "new"); }));
            }
            for (const QString& name : at.Names())
                EXPECT_EQ(Contents(name), "the old bytes") << qPrintable(name);
            EXPECT_EQ(FilesIn(dir.path()), QStringList{"p.tdcf"});
        }
    }
}

namespace {

// A socket bound at `path`, which stays as a socket file once closed.
bool MakeSocket(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

struct stat LStat(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return st;
}

// Something at the name of a save that is no regular file, made at a path.
struct NoRegularFile {
    const char* what;
    std::function<bool(const QByteArray& path)> make;
};

// Saves at the name of each of `targets`, and through a link to it: each
// stays as it was, and no file is left beside it.
void ExpectRefused(const std::vector<NoRegularFile>& targets)
{
    for (const auto& target : targets) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(testing::Message() << target.what << (linked ? " through a link" : ""));
            OpenTemporaryDir dir;
            const QString thing = dir.filePath("p.tdcf");
            ASSERT_TRUE(target.make(QFile::encodeName(thing)));
            const QString path = linked ? dir.filePath("link.tdcf") : thing;
            if (linked) {
                ASSERT_TRUE(QFile::link(thing, path));
            }
            const QStringList before =
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const struct stat was = LStat(thing);
            EXPECT_FALSE(SaveFileBytes(path, "new", true));
            const struct stat is = LStat(thing);
            EXPECT_EQ(is.st_ino, was.st_ino);
            EXPECT_EQ(is.st_mode, was.st_mode);
            EXPECT_EQ(is.st_rdev, was.st_rdev);
            EXPECT_TRUE(!linked || QFileInfo(path).isSymLink());
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      before);
        }
    }
}

} // namespace

// Only a regular file is saved: anything else at the name, or at the end of
// a link there, stays as it was, and no file is left beside it.
TEST(Save, RefusesWhatIsNoRegularFile)
{
    ExpectRefused({
        {"a FIFO", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0666) == 0; }},
        {"a socket", MakeSocket},
        {"a folder", [](const QByteArray& p) { return ::mkdir(p.constData(), 0755) == 0; }},
    });
}

// A device node likewise, which only root may make: one of the null device,
// of the test's own, never the system's.
TEST(Save, RefusesADeviceNode)
{
    if (!kRoot)
        GTEST_SKIP() << "makes a device node, which only root may: run as root";
    ExpectRefused({{"a device node",
                    [](const QByteArray& p) { return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; }}});
}

namespace {

int g_failures = 0; // calls of a failing seam so far

int NoChmod(int, mode_t)
{
    ++g_failures;
    errno = ENOSYS; // as a FAT stick through FUSE answers
    return -1;
}

int SetIdRefused(int fd, mode_t mode) // gives the rest, and fails as a dying disk
{
    if (!(mode & (S_ISUID | S_ISGID)))
        return ::fchmod(fd, mode);
    ++g_failures;
    ::fchmod(fd, mode & 0777);
    errno = EIO;
    return -1;
}

int IgnoredChmod(int, mode_t) // says yes and changes nothing
{
    ++g_failures;
    return 0;
}

int NoChown(int, uid_t, gid_t)
{
    ++g_failures;
    errno = EPERM;
    return -1;
}

// A save whose owner or mode cannot be given.
struct ModeOrOwnerCase {
    const char* what;
    int (*chmod)(int, mode_t);
    int (*chown)(int, uid_t, gid_t);
    mode_t mode;
    bool otherOwner;  // the file is another user's (as root only)
    bool replaced;    // by a new file
    mode_t usersLoss; // what a write in place by a user takes away and the chmod gives no one back
};

// Saves the file of each of `cases`, whose owner or mode the seam does not
// give, and checks that each was saved with its owner, group and the mode the
// system leaves it. The seam is called once where the new file would lack
// what it refuses and the file is therefore saved in place, and once more
// where that write takes a bit away: the kernel takes a setuid bit away at a
// write of any process without the right to keep it (CAP_FSETID, root's), the
// owner's too.
void ExpectSavedWithoutAModeOrOwnerToGive(const std::vector<ModeOrOwnerCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTemporaryDir dir;
        const QString path = dir.filePath("p.tdcf");
        ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
        Chmod(path, c.mode);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
        }
        const struct stat before = Stat(path);
        const mode_t lost = kRoot ? 0 : c.usersLoss;
        g_failures = 0;
        SaveFileCalls calls;
        calls.chmod = c.chmod;
        calls.chown = c.chown;
        SetSaveFileCalls(&calls);
        const bool saved = SaveFileBytes(path, "new");
        SetSaveFileCalls(nullptr);
        EXPECT_TRUE(saved);
        EXPECT_EQ(Contents(path), "new");
        const struct stat after = Stat(path);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(after.st_mode, before.st_mode & ~lost);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(g_failures, c.replaced ? 0 : lost ? 2 : 1) << "a call made that was not needed";
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"p.tdcf"});
    }
}

} // namespace

// An owner or mode that cannot be given fails no save where the new file has
// it already; where it has not, the file is saved in place. A set-id bit the
// system refuses, with another error than a non-owner's, sends the save in
// place, where root's write keeps the bit; a user's write takes it away, and
// the file is saved without it, as after any write of the user's.
TEST(Save, WithoutAModeOrOwnerToGive)
{
    ExpectSavedWithoutAModeOrOwnerToGive({
        {"no mode given, the new file's the same", NoChmod, ::fchown, 0600, false, true, 0},
        {"no mode given, the new file's another", NoChmod, ::fchown, 0644, false, false, 0},
        {"a set-id bit refused, not as to another owner", SetIdRefused, ::fchown, 04755, false, false, S_ISUID},
        {"a mode given in name only", IgnoredChmod, ::fchown, 0640, false, false, 0},
        {"no owner given, the new file's the same", ::fchmod, NoChown, 0644, false, true, 0},
    });
}

// Another user's file, whose owner the new file cannot be given, is saved in
// place.
TEST(Save, WithoutAnOwnerToGiveAnotherUsersFile)
{
    if (!kRoot)
        GTEST_SKIP() << "gives the file to another user: run as root";
    ExpectSavedWithoutAModeOrOwnerToGive({
        {"no owner given, the new file's another", ::fchmod, NoChown, 0644, true, false, 0},
    });
}

namespace {

QString g_folder;            // the folder of the save a seam watches
QString g_program;           // a program folder of no devices
QStringList g_seen;          // what the seam saw there
std::vector<ino_t> g_synced; // the folders synced

int ListingSync(int fd)
{
    g_seen = FilesIn(g_folder);
    for (const QByteArray& device : ListDeviceNames(g_program))
        g_seen << "device " + QString::fromUtf8(device);
    return ::fdatasync(fd);
}

int WatchedFolderSync(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        g_synced.push_back(st.st_ino);
    g_seen = QStringList{Contents(g_folder + "/ModbusRTUCommunication.add")};
    return ::fsync(fd);
}

int g_folderSyncError = 0; // what the folder's sync answers

int FailingFolderSync(int)
{
    errno = g_folderSyncError;
    return -1;
}

// Renames the watched folder while the file is written.
int RenamingSync(int fd)
{
    EXPECT_EQ(::rename(QFile::encodeName(g_folder).constData(), QFile::encodeName(g_folder + "-moved").constData()), 0);
    return ::fdatasync(fd);
}

} // namespace

// While a save of a device is under way, the file beside it has a short
// hidden name holding nothing of the device's, and the device list shows the
// device once. Once renamed into place, the folder the file went into is
// synced, though renamed meanwhile, and a failed sync fails the save; one
// answered EINVAL says that the file system syncs no folders.
TEST(Save, LeavesNoNameToListAndSyncsTheFolder)
{
    OpenTemporaryDir data, program;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    g_program = program.path() + '/';
    const QString device = DataFileToWrite("Device/ModbusRTUCommunication.add");
    g_folder = QFileInfo(device).path();
    const DeviceHeader info{"a.dll", 1, 30, 0};
    ASSERT_EQ(WriteDeviceFile(device, info, TableOfSize(100)), 0);

    SaveFileCalls listing;
    listing.sync = ListingSync;
    SetSaveFileCalls(&listing);
    EXPECT_EQ(WriteDeviceFile(device, info, TableOfSize(200)), 0);
    SetSaveFileCalls(nullptr);
    ASSERT_EQ(g_seen.size(), 3) << qPrintable(g_seen.join(", "));
    EXPECT_TRUE(g_seen.removeOne("ModbusRTUCommunication.add"));
    EXPECT_TRUE(g_seen.removeOne("device ModbusRTU"));
    const QString temp = g_seen.value(0);
    EXPECT_TRUE(temp.startsWith('.')) << qPrintable(temp);
    EXPECT_LE(temp.size(), 16) << qPrintable(temp);
    EXPECT_FALSE(temp.contains("Modbus") || temp.contains("Communication") || temp.contains(".add"))
        << qPrintable(temp);

    SaveFileCalls watched;
    watched.syncFolder = WatchedFolderSync;
    SetSaveFileCalls(&watched);
    g_synced.clear();
    EXPECT_EQ(WriteDeviceFile(device, info, TableOfSize(300)), 0);
    SetSaveFileCalls(nullptr);
    EXPECT_EQ(g_synced, std::vector<ino_t>{Stat(g_folder).st_ino});
    EXPECT_EQ(g_seen, QStringList{Contents(device)}) << "the folder synced before the rename";

    SaveFileCalls failing;
    failing.syncFolder = FailingFolderSync;
    for (const auto& [error, saved] : {std::pair{EIO, false}, std::pair{EINVAL, true}}) {
        SCOPED_TRACE(std::strerror(error));
        g_folderSyncError = error;
        SetSaveFileCalls(&failing);
        EXPECT_EQ(WriteDeviceFile(device, info, TableOfSize(400)) == 0, saved);
        EXPECT_EQ(SaveFileBytes(g_folder + "/new.tdcf", "new"), saved);
        SetSaveFileCalls(nullptr);
        for (const QString& file : FilesIn(g_folder))
            EXPECT_FALSE(file.startsWith('.')) << "a temporary is left: " << qPrintable(file);
    }

    OpenTemporaryDir moving;
    g_folder = moving.filePath("folder");
    ASSERT_TRUE(QDir(moving.path()).mkdir("folder"));
    SaveFileCalls renaming;
    renaming.sync = RenamingSync;
    renaming.syncFolder = WatchedFolderSync;
    SetSaveFileCalls(&renaming);
    g_synced.clear();
    EXPECT_TRUE(SaveFileBytes(g_folder + "/p.tdcf", "new"));
    SetSaveFileCalls(nullptr);
    EXPECT_EQ(Contents(g_folder + "-moved/p.tdcf"), "new");
    EXPECT_EQ(g_synced, std::vector<ino_t>{Stat(g_folder + "-moved").st_ino});
}

namespace {

constexpr gid_t kUsers = 100; // the group users, which the user is not in unless made so

// A setuid or setgid file of the user, in `group`, saved by the user at
// `site`.
struct SetIdCase {
    mode_t mode;
    Site site;
    gid_t group;
    bool syncFails; // and with it the save
    mode_t after;   // the file's mode
};

void SaveSetIdFile(const SetIdCase& c)
{
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << " of group " << std::dec << c.group << " " << Name(c.site)
                                    << (c.syncFails ? ", the sync failing" : ""));
    OpenTemporaryDir dir, links;
    const QString path = dir.filePath("p.tdcf");
    ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
    const SaveSite at(c.site, path, links.path());
    if (kRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, c.group), 0);
    }
    Chmod(path, c.mode);
    {
        SaveFileCalls calls;
        if (c.syncFails)
            calls.sync = FailingSync;
        const FailingDisk disk(calls);
        EXPECT_EQ(at.Save([&] { return SaveFileBytes(path, "new"); }), !c.syncFails);
    }
    EXPECT_EQ(Contents(path), c.syncFails ? "the old bytes" : "new");
    EXPECT_EQ(Stat(path).st_mode & 07777, c.after);
}

} // namespace

// A setuid or setgid file saved by its owner, who is no root, keeps the bit,
// beside as in place, and a failed save leaves it.
TEST(Save, KeepsASetuidBit)
{
    const SetIdCase cases[] = {
        {04755, Site::UsersFolder, kUser, false, 04755},
        {02755, Site::UsersFolder, kUser, false, 02755},
        {06750, Site::UsersFolder, kUser, false, 06750},
        {06750, Site::ClosedFolder, kUser, false, 06750},
        {06750, Site::ClosedFolder, kUser, true, 06750},
    };
    for (const SetIdCase& c : cases)
        SaveSetIdFile(c);
}

// A setgid bit that the system keeps for no owner outside the file's group
// is no failure: the file is saved without it.
TEST(Save, DropsASetgidBitOfAGroupTheOwnerIsNotIn)
{
    if (!kRoot)
        GTEST_SKIP() << "gives the user's file to a group the user is not in: run as root";
    SaveSetIdFile({02775, Site::UsersFolder, kUsers, false, 0775});
}

namespace {

// Saves a file of root and the group users, of each mode of `modes` (the mode
// before, and the mode kept), as the user, of the group where `inGroup` says
// so, else let write it by an entry of its ACL; in a folder of the group, and
// in one that takes no new file, and with the sync failing.
void SaveAFileOfTheGroup(const std::vector<std::pair<mode_t, mode_t>>& modes, bool inGroup)
{
    for (const auto& [mode, kept] : modes) {
        for (const bool shared : {true, false}) { // else the folder takes no new file
            for (const bool syncFails : {false, true}) {
                SCOPED_TRACE(testing::Message() << std::oct << mode << (shared ? " in a folder of the group" : "")
                                                << (syncFails ? ", the sync failing" : ""));
                OpenTemporaryDir dir;
                const QString path = dir.filePath("p.tdcf");
                ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, kUsers), 0);
                Chmod(path, mode);
                if (!inGroup) {
                    ASSERT_EQ(QProcess::execute("setfacl", {"-m", QStringLiteral("u:%1:rw-").arg(kUser), path}), 0);
                }
                const QByteArray acl = AclAndAttribute(path);
                if (shared) {
                    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 0, kUsers), 0);
                    Chmod(dir.path(), 02775);
                }
                {
                    SaveFileCalls calls;
                    if (syncFails)
                        calls.sync = FailingSync;
                    const FailingDisk disk(calls);
                    EXPECT_EQ(AsUser([&] { return SaveFileBytes(path, "new"); },
                                     inGroup ? std::vector<gid_t>{kUsers} : std::vector<gid_t>{}),
                              !syncFails);
                }
                EXPECT_EQ(Contents(path), syncFails ? "the old bytes" : "new");
                const struct stat after = Stat(path);
                EXPECT_EQ(after.st_mode & 07777, kept);
                EXPECT_EQ(after.st_uid, 0u);
                EXPECT_EQ(after.st_gid, kUsers);
                EXPECT_EQ(AclAndAttribute(path), acl);
                EXPECT_EQ(FilesIn(dir.path()), QStringList{"p.tdcf"});
            }
        }
    }
}

} // namespace

// A file of root and the group users that the group may write, saved by a
// member of the group who does not own it: no new file can be given its
// owner, so the file is written in place, and the write takes the setuid bit
// away, and the setgid bit where the group may execute the file, as the
// system does for any write of another than the owner, who alone may give it
// back. The file is saved without such a bit, and keeps a setgid bit the
// write leaves; a failed save puts back the old bytes and the rest of the
// mode.
TEST(Save, KeepsAGroupsFileOfAnotherOwner)
{
    if (!kRoot)
        GTEST_SKIP() << "gives a file to root and the group users: run as root";
    SaveAFileOfTheGroup({{0775, 0775}, {02775, 0775}, {04775, 0775}, {06775, 0775}, {02664, 02664}, {06664, 02664}},
                        true);
}

// The same file saved by a user outside its group whom an entry of its ACL
// lets write it: the write takes either bit away, as the system does for a
// writer outside the file's group, and the file keeps its ACL.
TEST(Save, KeepsAGroupsFileThatAnAclLetsAnotherUserWrite)
{
    if (!kRoot)
        GTEST_SKIP() << "gives a file to root and the group users: run as root";
    {
        OpenTemporaryDir probe;
        if (QStandardPaths::findExecutable("setfacl").isEmpty())
            GTEST_SKIP() << "setfacl is not installed (Debian package acl)";
        if (!SaveFileBytes(probe.filePath("p.tdcf"), "") ||
            QProcess::execute("setfacl", {"-m", "u:12345:rw-", probe.filePath("p.tdcf")}) != 0)
            GTEST_SKIP() << "the file system of /var/tmp takes no ACL";
    }
    SaveAFileOfTheGroup({{0775, 0775}, {02775, 0775}, {04775, 0775}, {06775, 0775}, {02664, 0664}, {06664, 0664}},
                        false);
}
