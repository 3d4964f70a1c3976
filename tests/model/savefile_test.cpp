// Every save of a project, device or preset file puts the whole new file in
// place of the old one, or fails and leaves the old file byte for byte: on a
// full disk too, whether the new file fits Qt's 16 KiB write buffer or not, in
// a folder that takes no new file, for a file of two names, and where the sync
// or the close fails. A saved file keeps its owner, group, mode and names.
//
// A case for a user without rights runs its saves in a child process of uid
// 65534 where the tests run as root; otherwise the folder's or the file's
// mode alone shuts the user out.
#include "common/filesizelimit.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/presetfiles.h"
#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Where the file a save writes lies, made so while a SaveSite lives: a folder
// the user may write; one that takes no new file, the file the user's; a
// second name of the file in another folder; a folder the user may write,
// holding the user's file of mode 444.
enum class Site { OwnFolder, ClosedFolder, SecondName, ReadOnlyFile };

class SaveSite {
public:
    SaveSite(Site site, const QString& path, const QString& otherFolder)
        : m_site(site), m_path(path), m_folder(QFileInfo(path).path())
    {
        switch (site) {
        case Site::OwnFolder:
            break;
        case Site::ClosedFolder:
            if (kRoot)
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
            Chmod(m_folder, 0555);
            break;
        case Site::SecondName:
            m_link = otherFolder + "/second";
            EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(m_link).constData()), 0);
            break;
        case Site::ReadOnlyFile:
            if (kRoot)
                EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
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

    // Runs `save` as the user of the site: as root in a child process that
    // has given up root, whose exit status tells the result.
    bool Save(const std::function<bool()>& save) const
    {
        if (!kRoot || m_site == Site::OwnFolder || m_site == Site::SecondName)
            return save();
        const pid_t child = ::fork();
        if (child == 0) {
            const bool user = ::setgroups(0, nullptr) == 0 && ::setgid(kUser) == 0 && ::setuid(kUser) == 0;
            ::_exit(!user ? 2 : save() ? 0 : 1);
        }
        int status = -1;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "the child could not run as the user";
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    Site m_site;
    QString m_path, m_folder, m_link;
};

const char* Name(Site site)
{
    const char* const names[] = {"in a folder of its own", "in a folder that takes no new file", "with a second name",
                                 "that the user may not write"};
    return names[int(site)];
}

// The test's own folder, which the user of a child process may enter.
struct OpenTemporaryDir : QTemporaryDir {
    OpenTemporaryDir() { Chmod(path(), 0755); }
};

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
    OpenTemporaryDir dir, links;
    Chmod(qEnvironmentVariable("XDG_DATA_HOME"), 0755);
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

// A save keeps what the file was: its owner, group, mode and names. Where
// the folder takes a new file, a whole new file replaces the old one at once;
// elsewhere the file is written in place. A file the user may not write stays
// as it is, though its folder would take a new file.
TEST(Save, KeepsWhatTheFileWas)
{
    const struct {
        const char* what;
        Site site;
        mode_t mode;
        bool saved;
        bool replaced; // by a new file
    } cases[] = {
        // As root, the file is another user's, of the group nogroup.
        {"a file of another owner and group", Site::OwnFolder, 0640, true, true},
        {"a file in a folder that takes no new file", Site::ClosedFolder, 0664, true, false},
        {"a file with a second name", Site::SecondName, 0600, true, false},
        {"a file the user may not write", Site::ReadOnlyFile, 0444, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTemporaryDir dir, links;
        const QString path = dir.filePath("p.tdcf");
        ASSERT_TRUE(SaveFileBytes(path, "the old bytes"));
        Chmod(path, c.mode);
        if (kRoot && c.site == Site::OwnFolder)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
        const SaveSite at(c.site, path, links.path());
        const struct stat before = Stat(path);
        EXPECT_EQ(at.Save([&] { return SaveFileBytes(path, "new"); }), c.saved);
        const struct stat after = Stat(path);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        for (const QString& name : at.Names())
            EXPECT_EQ(Contents(name), c.saved ? "new" : "the old bytes") << qPrintable(name);
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"p.tdcf"});
    }
}

// A new file takes the mode the umask leaves of 666, as any file created; a
// link stays a link, and the file it leads to is saved.
TEST(Save, MakesANewFileAsAnyAndSavesThroughALink)
{
    QTemporaryDir dir;
    const mode_t umask = ::umask(027);
    const QString path = dir.filePath("new.tdcf");
    EXPECT_TRUE(SaveFileBytes(path, "new"));
    ::umask(umask);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);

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
