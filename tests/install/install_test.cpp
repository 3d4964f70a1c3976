// The install lays out the program folder under <prefix>/lib/vx4600/ and links
// <prefix>/bin/vx4600 to its program; the installed program finds its devices
// and its plug-in there. The build and the install lay out the device and
// preset folders as a plain copy of what ships, and neither they nor the
// uninstall replace or remove a file there that the folder did not receive.
#include "devices/devicefolder.h"
#include "download/protocolplugin.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/projectfile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

// Failures name files and show their first bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.left(40).toStdString() << (bytes.size() > 40 ? "...\"" : "\"");
}

namespace {

const QString kBuiltProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");

// What one install of the build did: its output and the manifest it wrote
// (empty when it wrote none).
struct InstallRun {
    bool ok = false;
    QByteArray output;
    QStringList manifest;
};

// Runs `program` with `arguments` to its end, in `env` and `workDir` when
// given, for up to `ms`: its output, and whether it ended well.
InstallRun RunCommand(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                      const QString& workDir = QString(), int ms = 300000)
{
    InstallRun run;
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    run.ok = process.waitForFinished(ms) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = process.readAll();
    return run;
}

// The environment of the tests, with DESTDIR as given.
QProcessEnvironment WithDestDir(const QString& destDir,
                                QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env.remove("DESTDIR");
    if (!destDir.isEmpty())
        env.insert("DESTDIR", destDir);
    return env;
}

// Every install of the build writes the same manifest file into it: installs
// run one at a time, each holding the build's install lock.
class InstallLock {
public:
    InstallLock() : m_lock(QStringLiteral(VX_BUILD_DIR "/install.lock"))
    {
        m_lock.setStaleLockTime(0); // only a lock whose process is gone is stale
        m_taken = m_lock.tryLock(300000);
    }
    bool taken() const { return m_taken; }

private:
    QLockFile m_lock;
    bool m_taken = false;
};

// Where a run of cmake finds the scripts of cmake/, the shipped data/ and the
// build's install script: the source and build trees themselves, or copies
// of them in a case's own folder (PrivateSources).
struct Sources {
    QString source = QStringLiteral(VX_SOURCE_DIR); // holds cmake/ and data/
    QString installScript;                          // empty: the build's, run by cmake --install
};

// Installs the build, or the copy of its install script in `sources`, into
// `prefix`, staged under `destDir` when one is given, all of it or one
// component, run by `runAs` before the install's own command (as another
// user, or under another umask). The manifest of an earlier install is
// removed first.
InstallRun RunInstall(const QString& prefix, const QString& destDir = QString(), const QString& component = QString(),
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                      const QStringList& runAs = QStringList(), const Sources& sources = Sources())
{
    InstallRun run;
    const bool ownScript = !sources.installScript.isEmpty();
    std::optional<InstallLock> lock; // a copy's manifest is its own
    if (!ownScript && !lock.emplace().taken()) {
        run.output = "the build's install lock stays taken";
        return run;
    }
    const QString manifest = (ownScript ? QFileInfo(sources.installScript).path() : QStringLiteral(VX_BUILD_DIR)) +
                             "/install_manifest" + (component.isEmpty() ? QString() : '_' + component) + ".txt";
    QFile::remove(manifest);
    QStringList command = runAs;
    if (ownScript) {
        // What cmake --install runs, without the build tree's subfolders.
        command << VX_CMAKE_COMMAND << "-DCMAKE_INSTALL_PREFIX=" + prefix << "-DCMAKE_INSTALL_LOCAL_ONLY=ON";
        if (!component.isEmpty())
            command << "-DCMAKE_INSTALL_COMPONENT=" + component;
        command << "-P" << sources.installScript;
    } else {
        command << VX_CMAKE_COMMAND << "--install" << VX_BUILD_DIR << "--prefix" << prefix;
        if (!component.isEmpty())
            command << "--component" << component;
    }
    run = RunCommand(command.takeFirst(), command, WithDestDir(destDir, env),
                     ownScript ? QFileInfo(sources.installScript).path() : QString());
    QFile file(manifest);
    if (file.open(QIODevice::ReadOnly))
        run.manifest = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// One install per run, into a temporary prefix.
class Install : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        s_install = RunInstall(s_prefix->path());
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_install.ok) << s_install.output.constData(); }

    static QString Prefixed(const QString& path) { return s_prefix->path() + '/' + path; }
    static QString ProgramFolder() { return Prefixed("lib/vx4600/"); }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline InstallRun s_install;
};

// The files of the program folder's shipped folders, relative to it.
QStringList ShippedFiles(const QString& programFolder)
{
    QStringList files;
    for (const char* dir : {"Device", "Protocol", "PreSetDText", "PreSetReg"}) {
        QDirIterator it(programFolder + dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(programFolder.size());
    }
    files.sort();
    return files;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Waits up to `ms` for an inotify event naming `name` on `fd`.
bool WaitForEvent(int fd, const QByteArray& name, int ms)
{
    const QDeadlineTimer deadline(ms);
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            return false;
        const ssize_t size = read(fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name == event->name)
                return true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace

TEST_F(Install, LaysOutTheProgramFolderAsTheBuildDoes)
{
    const QFileInfo program(ProgramFolder() + "vx4600");
    EXPECT_TRUE(program.isFile() && !program.isSymLink() && program.isExecutable());

    const QStringList built = ShippedFiles(kBuiltProgramFolder);
    ASSERT_TRUE(built.contains("Protocol/ModBus Slave.dll")) << built.join(' ').toStdString();
    EXPECT_EQ(ShippedFiles(ProgramFolder()), built);
    for (const QString& file : built) {
        if (file.startsWith("Protocol/"))
            continue; // the install may rewrite a library's run path
        EXPECT_EQ(Contents(ProgramFolder() + file), Contents(kBuiltProgramFolder + file)) << file.toStdString();
    }

    for (const char* shell : {"share/applications/vx4600.desktop", "share/mime/packages/vx4600-project.xml"})
        EXPECT_TRUE(QFileInfo(Prefixed(shell)).isFile()) << shell;
}

TEST_F(Install, TheCommandLeadsToTheInstalledProgram)
{
    const QFileInfo link(Prefixed("bin/vx4600"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), QFileInfo(ProgramFolder() + "vx4600").absoluteFilePath());
    EXPECT_TRUE(std::filesystem::read_symlink(link.filePath().toStdString()).is_relative()) << "the prefix can move";

    // Started through the link, the program opens a project's device from the
    // installed Device folder: its program folder is the installed one.
    const std::vector<QByteArray> devices = ListDeviceNames(ProgramFolder());
    ASSERT_FALSE(devices.empty());
    CZR24TextDoc doc;
    doc.m_strDeviceName = devices.front();
    QByteArray project;
    ASSERT_EQ(WriteProjectFile(doc, AddressContext(), 1, project), 0);
    const QString projectPath = Prefixed("project.tdcf");
    ASSERT_TRUE(WriteContents(projectPath, project));

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(ProgramFolder() + "Device").constData(), IN_OPEN), 0);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(link.filePath(), {projectPath});
    EXPECT_TRUE(run.waitForStarted());
    const QByteArray deviceFile = QFile::encodeName(QFileInfo(DeviceFileName(devices.front())).fileName());
    EXPECT_TRUE(WaitForEvent(watch, deviceFile, 60000)) << "the installed device was not read";
    run.kill();
    run.waitForFinished();
    close(watch);
}

TEST_F(Install, TheInstalledFolderOffersTheShippedDevicesAndTheirPlugIn)
{
    const std::vector<QByteArray> devices = ListDeviceNames(ProgramFolder());
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices, ListDeviceNames(kBuiltProgramFolder));
    for (const QByteArray& device : devices) {
        SCOPED_TRACE(device.constData());
        DeviceHeader header;
        ASSERT_TRUE(ReadDeviceHeader(ProgramFolder() + DeviceFileName(device), header));
        AddressTable table;
        EXPECT_EQ(ReadAddressTable(ProgramFolder() + DeviceFileName(device), table), 0);
        EXPECT_FALSE(table.empty());

        ProtocolPlugin plugin;
        ASSERT_TRUE(LoadProtocolPlugin(ProgramFolder(), header.dllName, plugin));
        for (bool resolved :
             {plugin.ReadBit != nullptr, plugin.ReadRegister != nullptr, plugin.WriteRegister != nullptr,
              plugin.WriteSigleBit != nullptr, plugin.GetBitStart != nullptr, plugin.GetCheckType != nullptr,
              plugin.GetHeadAndTail != nullptr, plugin.GetHexCommIns != nullptr, plugin.GetReadCoilPos != nullptr})
            EXPECT_TRUE(resolved);
    }
}

namespace {

// shipped.sha256 holds a line per file the folder received, as sha256sum
// writes it.
QByteArray RecordLine(const QByteArray& bytes, const QString& file)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + file.toUtf8() + '\n';
}

// The record of `files` (path: bytes), a line a file.
QByteArray RecordOf(const std::map<QString, QByteArray>& files)
{
    QByteArray record;
    for (const auto& [file, bytes] : files)
        record += RecordLine(bytes, file);
    return record;
}

// The files under `root` (relative path: bytes), links as "-> " and their
// target, and a file that cannot be read as "unreadable".
std::map<QString, QByteArray> FilesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        files[path.mid(root.size())] = info.isSymLink()    ? "-> " + info.symLinkTarget().toUtf8()
                                       : info.isReadable() ? Contents(path)
                                                           : "unreadable";
    }
    return files;
}

// The files of Device/, PreSetDText/ and PreSetReg/ in `folder` (ending in
// "/"): relative path, bytes.
std::map<QString, QByteArray> DataFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const char* dir : {"Device", "PreSetDText", "PreSetReg"})
        for (const auto& [file, bytes] : FilesUnder(folder + dir))
            files[dir + file] = bytes;
    return files;
}

std::map<QString, QByteArray> Shipped()
{
    return DataFiles(QStringLiteral(VX_SOURCE_DIR "/data/"));
}

// Writes the files of `files` (path under `folder`: bytes) into `folder`.
void PutFiles(const QString& folder, const std::map<QString, QByteArray>& files)
{
    for (const auto& [file, bytes] : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + file).path()));
        ASSERT_TRUE(WriteContents(folder + file, bytes)) << file.toStdString();
    }
}

// The runs of cmake that change a program folder, each in a root of a case's
// own: the build's layout, the install's (staged) and the uninstall, run by
// `runAs` (another user) where given, in the root.
struct Door {
    const char* id;
    const char* folder; // the program folder, under the root
    bool laysOut;       // else it removes the program's files
    InstallRun (*run)(const QString& root, const QProcessEnvironment& env, const QStringList& runAs,
                      const Sources& sources);
};
void PrintTo(const Door& door, std::ostream* os)
{
    *os << door.id;
}

InstallRun RunScript(const QString& root, const QStringList& runAs, const Sources& sources,
                     const QStringList& definitions, const char* script, const QProcessEnvironment& env)
{
    QStringList command = runAs;
    command << VX_CMAKE_COMMAND << definitions << "-P" << sources.source + "/cmake/" + script;
    return RunCommand(command.takeFirst(), command, env, root);
}
const Door kDoors[] = {
    {"Build", "/bin/", true,
     [](const QString& root, const QProcessEnvironment& env, const QStringList& runAs, const Sources& sources) {
         return RunScript(root, runAs, sources,
                          {"-DVX_DATA=" + sources.source + "/data", "-DVX_FOLDER=" + root + "/bin"}, "layout.cmake",
                          env);
     }},
    {"Install", "/stage/opt/vx/lib/vx4600/", true,
     [](const QString& root, const QProcessEnvironment& env, const QStringList& runAs, const Sources& sources) {
         return RunInstall("/opt/vx", root + "/stage", "program_folder", env, runAs, sources);
     }},
    {"Uninstall", "/prefix/lib/vx4600/", false,
     [](const QString& root, const QProcessEnvironment& env, const QStringList& runAs, const Sources& sources) {
         return RunScript(root, runAs, sources,
                          {"-DVX_PREFIX=" + root + "/prefix", "-DVX_DATA=" + sources.source + "/data"},
                          "uninstall.cmake", env);
     }},
};

// What a thing found in the program folder is to the guard.
enum class Role {
    Edited,   // at a shipped name, not what the folder received
    Added,    // at a name that neither ships nor was received
    Earlier,  // at a shipped name, as the record says the folder received it
    Withdrawn // at a name that ships no more, as the record says the folder received it
};
enum class Kind { Bytes, LinkInside, LinkOutside, Folder, Unreadable };
struct Thing {
    QString path; // under the program folder
    Role role;
    Kind kind = Kind::Bytes;
    QByteArray bytes = "the user's";
};

// The record as the case finds it.
struct RecordVariant {
    const char* what;
    bool valid;
    bool present;
};
const RecordVariant kRecords[] = {
    {"with the record", true, true},
    {"without the record", false, false},
    {"with a damaged record", false, true},
};

bool IsRoot()
{
    return geteuid() == 0;
}

constexpr uid_t kNobody = 65534;

bool GiveTo(const QString& path, uid_t uid)
{
    return RunCommand("chown", {"-R", QStringLiteral("%1:%1").arg(uid), path}).ok;
}

// The command that runs a program at uid `uid`, its group alone.
QStringList AsUser(uid_t uid)
{
    return {"setpriv", QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid), "--clear-groups"};
}

// The template of a case's temporary folder. A child at an unprivileged uid
// reaches only what every user may enter: its folder lies in /tmp, made for
// it, never in the build tree or TMPDIR, which may lie in a folder that only
// their owner enters.
QString TemporaryTemplate(bool forAnotherUser, const char* name)
{
    return (forAnotherUser ? QStringLiteral("/tmp") : QDir::tempPath()) + "/vx-" + name + "-XXXXXX";
}

// Copies of cmake/, data/ and of the build's install script under `root`, for
// a child at an unprivileged uid, which may not reach the source and build
// trees: the install script names the copies, installs a stand-in for the
// program and its plug-in and writes its manifest into `root`/build.
Sources PrivateSources(const QString& root)
{
    const Sources sources{root + "/src", root + "/build/cmake_install.cmake"};
    const QString source = QStringLiteral(VX_SOURCE_DIR "/");
    for (const char* dir : {"cmake", "data"})
        for (const auto& [file, bytes] : FilesUnder(source + dir))
            PutFiles(sources.source + '/' + dir, {{file, bytes}});
    PutFiles(root + "/build/bin/", {{"vx4600", "the program"}, {"Protocol/ModBus Slave.dll", "the plug-in"}});
    QByteArray script = Contents(QStringLiteral(VX_BUILD_DIR "/cmake_install.cmake"));
    EXPECT_TRUE(script.contains(VX_SOURCE_DIR "/cmake/programfolder.cmake")) << script.left(200).constData();
    script.replace(VX_BUILD_DIR "/", QFile::encodeName(root + "/build/"));
    script.replace(VX_SOURCE_DIR "/", QFile::encodeName(sources.source + '/'));
    PutFiles(root + '/', {{"build/cmake_install.cmake", script}});
    return sources;
}

// The source tree's Makefile, cmake/ and data/ in `tree`, as a fresh clone
// holds them, with no build folder.
void PutSourceTree(const QString& tree)
{
    const QString source = QStringLiteral(VX_SOURCE_DIR "/");
    PutFiles(tree + '/', {{"Makefile", Contents(source + "Makefile")}});
    for (const char* dir : {"cmake", "data"})
        for (const auto& [file, bytes] : FilesUnder(source + dir))
            PutFiles(tree + '/' + dir, {{file, bytes}});
}

// Runs the Makefile of `tree` with `arguments`, in `env`, by `runAs` where
// given. The packages are there once the tests run, and no test installs one.
InstallRun RunMake(const QString& tree, const QStringList& arguments,
                   QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                   const QStringList& runAs = QStringList())
{
    for (const char* outer : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL"}) // of a make that runs the tests
        env.remove(outer);
    QStringList command = runAs;
    command << "make"
            << "-C" << tree << "--no-print-directory" << arguments << "PACKAGES="
            << "TEST_PACKAGES=";
    return RunCommand(command.takeFirst(), command, env);
}

struct stat StatOf(const QString& path) // of a link itself
{
    struct stat status {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// The paths of `root`, itself included, links not followed.
QStringList PathsUnder(const QString& root)
{
    QStringList paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    return paths;
}

// The time a file written now is given: a stamp's, written at `path`. Later
// writes are seen after it, file times being as coarse as a tick of the clock.
timespec FileTimeNow(const QString& path)
{
    EXPECT_TRUE(WriteContents(path, "stamp"));
    const timespec now = StatOf(path).st_mtim;
    QThread::msleep(50);
    return now;
}

bool After(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// What under `root` was written, made or changed (its mode or owner
// included) after `since`.
QStringList ChangedSince(const QString& root, const timespec& since)
{
    QStringList changed;
    for (const QString& path : PathsUnder(root)) {
        const struct stat status = StatOf(path);
        if (After(status.st_mtim, since) || After(status.st_ctim, since))
            changed << path.mid(root.size());
    }
    return changed;
}

// What under `root` is root's.
QStringList RootsUnder(const QString& root)
{
    QStringList roots;
    for (const QString& path : PathsUnder(root))
        if (StatOf(path).st_uid == 0)
            roots << path.mid(root.size());
    return roots;
}

// Lays out the program folder `folder` under `root` as the build does, the
// program and its plug-in beside what ships: true once it is.
bool LayOutProgramFolder(const QString& root, const QString& folder)
{
    const InstallRun laid =
        RunScript(root, {}, Sources(), {"-DVX_DATA=" VX_SOURCE_DIR "/data", "-DVX_FOLDER=" + folder}, "layout.cmake",
                  QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(laid.ok) << laid.output.constData();
    if (laid.ok)
        PutFiles(folder, {{"vx4600", "the program"}, {"Protocol/ModBus Slave.dll", "the plug-in"}});
    return laid.ok;
}

} // namespace

// The guard of the build's layout, the install's and the uninstall: a file of
// the program folder is the program's only where it is byte for byte what
// ships or what the record says the folder received. Anything else stays as
// it is: a layout that would replace or remove it stops and names it, one
// that would not leaves it alone; the uninstall removes the program's files
// alone and names what it left. None of them makes anything in the user's
// folder or HOME.
class ProgramFolderGuard : public testing::TestWithParam<Door> {};

namespace {

// A shipped device and preset of the program folder.
const QString kGuardDevice = QStringLiteral("Device/ModbusRTUCommunication.add");
const QString kGuardPreset = QStringLiteral("PreSetReg/ModbusRTUPreSetReg.psd");

// What a case of the guard finds in the program folder.
struct GuardCase {
    const char* what;
    std::vector<Thing> things;
};

// Runs `door` over a program folder laid out with each of `cases`, with each
// variant of the record, and checks that it kept and named what the folder
// did not receive.
void ExpectTheGuardKeepsAndNames(const Door& door, const std::vector<GuardCase>& cases)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString device = kGuardDevice, preset = kGuardPreset;
    for (const auto& c : cases) {
        for (const RecordVariant& record : kRecords) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << record.what);
            const bool unreadable = std::any_of(c.things.begin(), c.things.end(),
                                                [](const Thing& t) { return t.kind == Kind::Unreadable; });
            // Root can read any file: a file is unreadable to a child at
            // another uid, which gets a folder of its own and its sources.
            const bool drop = IsRoot() && unreadable;
            QTemporaryDir root(TemporaryTemplate(drop, "guard")), home(TemporaryTemplate(drop, "home"));
            ASSERT_TRUE(root.isValid() && home.isValid());
            const QString folder = root.path() + door.folder, outside = root.path() + "/outside.add";
            ASSERT_TRUE(LayOutProgramFolder(root.path(), folder));
            PutFiles(root.path() + "/", {{"outside.add", shipped.at(device)}});

            std::map<QString, QByteArray> received = shipped;
            for (const Thing& t : c.things)
                if (t.role == Role::Earlier || t.role == Role::Withdrawn)
                    received[t.path] = t.bytes;
            if (!record.present)
                ASSERT_TRUE(QFile::remove(folder + "shipped.sha256"));
            else
                ASSERT_TRUE(WriteContents(folder + "shipped.sha256",
                                          RecordOf(received) + (record.valid ? "" : "no line of a record\n")));

            QStringList blocking, users; // paths under the folder
            for (const Thing& t : c.things) {
                const QString path = folder + t.path;
                switch (t.kind) {
                case Kind::Bytes:
                case Kind::Unreadable:
                    QFile::remove(path);
                    PutFiles(folder, {{t.path, t.bytes}});
                    if (t.kind == Kind::Unreadable) {
                        ASSERT_TRUE(QFile::setPermissions(path, {}));
                    }
                    break;
                case Kind::LinkInside:
                case Kind::LinkOutside:
                    QFile::remove(path);
                    ASSERT_TRUE(QFile::link(t.kind == Kind::LinkInside ? folder + preset : outside, path));
                    break;
                case Kind::Folder:
                    QFile::remove(path);
                    PutFiles(folder, {{t.path + "/inside", "the user's"}});
                    break;
                }
                const bool theirs = t.role == Role::Edited || t.role == Role::Added || !record.valid;
                if (theirs)
                    users << t.path;
                if (t.role == Role::Edited || (t.role == Role::Earlier && !record.valid))
                    blocking << t.path;
            }
            const std::map<QString, QByteArray> before = FilesUnder(folder);
            std::map<QString, QByteArray> left; // what is not the program's
            for (const auto& [file, bytes] : before)
                for (const QString& user : users)
                    if (file == user || file.startsWith(user + '/'))
                        left[file] = bytes;

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home.path());
            QStringList runAs;
            Sources sources;
            if (IsRoot()) {
                ASSERT_TRUE(GiveTo(home.path(), kNobody)); // another owner's HOME
                if (drop) {
                    sources = PrivateSources(root.path());
                    ASSERT_TRUE(GiveTo(root.path(), kNobody));
                    runAs = AsUser(kNobody);
                }
            }
            const InstallRun run = door.run(root.path(), env, runAs, sources);
            EXPECT_EQ(run.ok, !door.laysOut || blocking.isEmpty()) << run.output.constData();
            for (const QString& file : door.laysOut ? blocking : users)
                EXPECT_TRUE(run.output.contains(QFile::encodeName(folder + file))) << file.toStdString() << '\n'
                                                                                   << run.output.constData();
            for (const QString& file : users) {
                if (door.laysOut && !blocking.contains(file)) {
                    EXPECT_FALSE(run.output.contains(QFile::encodeName(file))) << run.output.constData();
                }
            }

            std::map<QString, QByteArray> expected = left;
            if (door.laysOut && !blocking.isEmpty()) {
                expected = before;
            } else if (door.laysOut) {
                expected.insert(shipped.begin(), shipped.end());
                expected["shipped.sha256"] = RecordOf(shipped);
                expected["vx4600"] = "the program";
                expected["Protocol/ModBus Slave.dll"] = "the plug-in";
            }
            EXPECT_EQ(FilesUnder(folder), expected);
            if (!door.laysOut && left.empty()) {
                EXPECT_FALSE(QFileInfo(folder).exists()) << "an empty program folder stays";
            }
            EXPECT_EQ(Contents(outside), shipped.at(device));
            EXPECT_TRUE(QDir(home.path()).isEmpty());
            EXPECT_TRUE(QDir(qEnvironmentVariable("XDG_DATA_HOME")).isEmpty());
        }
    }
}

} // namespace

TEST_P(ProgramFolderGuard, KeepsAndNamesWhatTheFolderDidNotReceive)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString device = kGuardDevice, preset = kGuardPreset;
    ASSERT_TRUE(shipped.count(device) && shipped.count(preset));
    ExpectTheGuardKeepsAndNames(
        GetParam(),
        {
            {"as laid out", {}},
            {"an earlier version of a shipped device", {{device, Role::Earlier, Kind::Bytes, "an earlier version"}}},
            {"a withdrawn device",
             {{"Device/WithdrawnCommunication.add", Role::Withdrawn, Kind::Bytes, "shipped once"}}},
            {"an edited shipped device", {{device, Role::Edited, Kind::Bytes, shipped.at(device) + "(edited)"}}},
            {"an added device and preset",
             {{"Device/MineCommunication.add", Role::Added}, {"PreSetReg/MinePreSetReg.psd", Role::Added}}},
            {"a link to a file inside the folder", {{device, Role::Edited, Kind::LinkInside}}},
            {"a link to a file outside the folder, as shipped",
             {{device, Role::Edited, Kind::LinkOutside},
              {"Device/LinkCommunication.add", Role::Added, Kind::LinkOutside}}},
            {"a folder in a file's place", {{preset, Role::Edited, Kind::Folder}}},
            {"odd names",
             {{"Device/-设备 一 *?Communication.add", Role::Withdrawn, Kind::Bytes, "shipped once"},
              {"Device/-x [1 *?.add", Role::Added},
              {"PreSetDText/设备 ].psd", Role::Added},
              {"PreSetReg/a;b.psd", Role::Added}}},
        });
}

// A file the guard cannot read is no file of the program's either. Root
// reads any file: the door then runs at uid 65534, in a folder of its own.
TEST_P(ProgramFolderGuard, KeepsAndNamesAFileItCannotRead)
{
    if (IsRoot() && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "running as root without setpriv (Debian package util-linux), no file can be unreadable";
    ExpectTheGuardKeepsAndNames(GetParam(),
                                {{"a file that cannot be read", {{kGuardDevice, Role::Edited, Kind::Unreadable}}}});
}

// The guard follows no link. A record's name is one of the three folders and
// one file name in it: a deeper one damages the record, which is ignored
// whole, so that nothing it names through a subfolder, linked or not, is
// removed. Where the program folder itself, a data folder or Protocol/ is a
// link, the build's layout and the install stop and name it; the uninstall
// leaves it, names it and removes nothing through it.
TEST_P(ProgramFolderGuard, FollowsNoLink)
{
    const Door& door = GetParam();
    const std::map<QString, QByteArray> shipped = Shipped();
    const struct {
        const char* what;
        QString at; // under the program folder; "" the folder itself
        bool link;  // else a folder of the program folder's own
        bool stops; // the layouts
    } cases[] = {
        {"a record line through a linked subfolder", "Device/sub", true, false},
        {"a record line into a subfolder", "Device/sub", false, false},
        {"a linked data folder", "Device", true, true},
        {"a linked Protocol folder", "Protocol", true, true},
        {"a linked program folder", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString folder = root.path() + door.folder, elsewhere = root.path() + "/elsewhere";
        ASSERT_TRUE(LayOutProgramFolder(root.path(), folder));

        // What the link leads to: the folder the program folder held there,
        // or, for a subfolder, a file the record forges.
        QString at = folder + c.at;
        at.chop(at.endsWith('/') ? 1 : 0);
        QString reached = elsewhere; // what lies beyond the link, or in the subfolder
        if (c.at.startsWith("Device/")) {
            if (!c.link)
                reached = at;
            PutFiles(reached + '/', {{"Mine.add", "the user's"}});
            ASSERT_TRUE(WriteContents(folder + "shipped.sha256",
                                      RecordOf(shipped) + RecordLine("the user's", c.at + "/Mine.add")));
        } else {
            ASSERT_TRUE(QDir().rename(at, elsewhere));
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link(elsewhere, at));
        }
        const std::map<QString, QByteArray> beyond = FilesUnder(reached), before = FilesUnder(root.path());
        ASSERT_FALSE(beyond.empty());

        const InstallRun run = door.run(root.path(), QProcessEnvironment::systemEnvironment(), {}, Sources());
        const bool stopped = door.laysOut && c.stops;
        EXPECT_EQ(run.ok, !stopped) << run.output.constData();
        const QString named = c.link ? at : at + "/Mine.add";
        if (stopped || !door.laysOut) {
            EXPECT_TRUE(run.output.contains(QFile::encodeName(named))) << named.toStdString() << '\n'
                                                                       << run.output.constData();
        }
        EXPECT_EQ(FilesUnder(reached), beyond);
        if (c.link) {
            EXPECT_EQ(QFileInfo(at).symLinkTarget(), elsewhere);
        }
        if (stopped || (!door.laysOut && c.at.isEmpty())) {
            EXPECT_EQ(FilesUnder(root.path()), before);
        } else if (door.laysOut) {
            EXPECT_EQ(Contents(folder + "shipped.sha256"), RecordOf(shipped)) << "the damaged record stays";
        } else if (!c.at.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(folder + "vx4600")) << "the program stays";
            EXPECT_FALSE(QFileInfo::exists(folder + "PreSetReg/ModbusRTUPreSetReg.psd")) << "a shipped file stays";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Doors, ProgramFolderGuard, testing::ValuesIn(kDoors),
                         [](const testing::TestParamInfo<Door>& info) { return std::string(info.param.id); });

// The real build lays out its program folder from the data/ it is configured
// with: nothing changed, it has no work; a changed, added or withdrawn file
// arrives at the next build; an edited copy of a shipped file whose shipped
// version then changes stops the build and stays, until it is taken away.
// With the program built, `make build` with nothing changed configures
// nothing and writes nothing into build/; root's `make install` in a build
// folder of another user installs what is built and leaves nothing of
// root's there, and where the build is not up to date builds nothing.
TEST(ProgramFolderBuild, FollowsDataAndStopsAtAnEditedCopy)
{
    QTemporaryDir root;
    const QString data = root.path() + "/data/", build = root.path() + "/build", folder = build + "/bin/";
    const QString device = "Device/ACommunication.add", added = "Device/BCommunication.add",
                  withdrawn = "PreSetReg/CPreSetReg.psd";
    PutFiles(data, {{device, "a"}, {"PreSetDText/DPreSetDText.psd", "d"}, {withdrawn, "c"}});
    const InstallRun configured =
        RunCommand(VX_CMAKE_COMMAND, {"-S", VX_SOURCE_DIR, "-B", build, "-G", "Ninja", "-DVX_DATA_DIR=" + data});
    ASSERT_TRUE(configured.ok) << configured.output.constData();
    const auto runBuild = [&] { return RunCommand(VX_CMAKE_COMMAND, {"--build", build, "--target", "program_folder"}); };
    // File times may be as coarse as a tick of the clock.
    const auto change = [&](const std::function<void()>& act) {
        QThread::msleep(50);
        act();
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a first build", [] {}},
        {"a shipped file changed",
         [&] {
             PutFiles(data, {{device, "a, version 2"}});
         }},
        {"a file added",
         [&] {
             PutFiles(data, {{added, "b"}});
         }},
        {"a file withdrawn", [&] { ASSERT_TRUE(QFile::remove(data + withdrawn)); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        change(step.act);
        const InstallRun built = runBuild();
        ASSERT_TRUE(built.ok) << built.output.constData();
        EXPECT_EQ(DataFiles(folder), DataFiles(data));
        EXPECT_EQ(Contents(folder + "shipped.sha256"), RecordOf(DataFiles(data)));
        const InstallRun dry = RunCommand("ninja", {"-C", build, "-n", "program_folder"});
        EXPECT_TRUE(dry.ok && dry.output.contains("no work to do")) << dry.output.constData();
    }

    change([&] { ASSERT_TRUE(WriteContents(folder + device, "the user's")); });
    change([&] { PutFiles(data, {{device, "a, version 3"}}); });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const InstallRun stopped = runBuild();
        EXPECT_FALSE(stopped.ok);
        EXPECT_TRUE(stopped.output.contains(QFile::encodeName(folder + device))) << stopped.output.constData();
        EXPECT_EQ(Contents(folder + device), "the user's");
    }
    ASSERT_TRUE(QFile::remove(folder + device));
    const InstallRun again = runBuild();
    ASSERT_TRUE(again.ok) << again.output.constData();
    EXPECT_EQ(DataFiles(folder), DataFiles(data));
}

namespace {

// The Makefile in `root` over a build of its own, whose program is one file
// made from a source, built once with `make build`: true once it is.
bool PutAndBuildAProgram(const QString& root)
{
    PutFiles(root + '/', {{"Makefile", Contents(QStringLiteral(VX_SOURCE_DIR "/Makefile"))},
                          {"program.txt", "the program"},
                          {"CMakeLists.txt", R"(cmake_minimum_required(VERSION 3.25)
project(program NONE)
add_custom_command(OUTPUT vx4600 DEPENDS program.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/program.txt vx4600)
add_custom_target(program DEPENDS vx4600)
install(PROGRAMS ${CMAKE_BINARY_DIR}/vx4600 DESTINATION lib/vx4600)
)"}});
    const InstallRun first = RunMake(root, {"build"});
    EXPECT_TRUE(first.ok) << first.output.constData();
    EXPECT_EQ(Contents(root + "/build/vx4600"), "the program");
    return first.ok && Contents(root + "/build/vx4600") == "the program";
}

} // namespace

// `make build` configures once, and with nothing changed writes nothing
// into build/.
TEST(MakeBuild, WritesNothingWithNothingChanged)
{
    QTemporaryDir root;
    const QString build = root.path() + "/build";
    ASSERT_TRUE(PutAndBuildAProgram(root.path()));
    const timespec before = FileTimeNow(root.path() + "/stamp");
    const InstallRun noOp = RunMake(root.path(), {"build"});
    ASSERT_TRUE(noOp.ok) << noOp.output.constData();
    EXPECT_EQ(ChangedSince(build, before), QStringList()) << noOp.output.constData();
}

// Root's install in a user's build folder, as `sudo make install` after the
// user's `make build`, builds nothing there and leaves nothing there that
// the user could not replace; where the build is not up to date it stops and
// says so.
TEST(MakeInstall, AsRootBuildsNothingInAUsersBuildFolder)
{
    if (!IsRoot())
        GTEST_SKIP() << "root's install into a build folder of another user: run as root";
    QTemporaryDir root;
    const QString build = root.path() + "/build";
    ASSERT_TRUE(PutAndBuildAProgram(root.path()));
    ASSERT_TRUE(GiveTo(root.path(), kNobody));
    {
        SCOPED_TRACE("sudo make install after the user's make build");
        QTemporaryDir stage;
        const timespec before = FileTimeNow(root.path() + "/stamp");
        const InstallRun installed = RunMake(root.path(), {"install", "PREFIX=/opt/vx"}, WithDestDir(stage.path()));
        ASSERT_TRUE(installed.ok) << installed.output.constData();
        EXPECT_EQ(Contents(stage.path() + "/opt/vx/lib/vx4600/vx4600"), "the program");
        EXPECT_EQ(RootsUnder(build), QStringList());
        EXPECT_EQ(ChangedSince(build, before), (QStringList{"", "/install_manifest.txt"}));
    }
    {
        SCOPED_TRACE("sudo make install where the build is not up to date");
        QThread::msleep(50);
        PutFiles(root.path() + '/', {{"program.txt", "the program, version 2"}});
        QTemporaryDir stage;
        const timespec before = FileTimeNow(root.path() + "/stamp");
        const InstallRun refused = RunMake(root.path(), {"install", "PREFIX=/opt/vx"}, WithDestDir(stage.path()));
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.output.contains("make build as nobody")) << refused.output.constData();
        EXPECT_EQ(ChangedSince(build, before), QStringList());
        EXPECT_TRUE(QDir(stage.path()).isEmpty());
    }
}

// `make uninstall` removes what the install put under the prefix, by name,
// from a source tree without a build folder, as after `make clean` or in a
// fresh clone, also after an update: nothing of the install is left but a
// file of the user's in the program folder, which it names, and beside it
// the install's record of the folders it made; the user's folder stays as it
// was. A second uninstall finds nothing of the program. Once the user's file
// is gone, the uninstall leaves the prefix as it was before the install, but
// for another program's desktop files, the folders that hold them and the
// databases refreshed for them, which know nothing of the program.
TEST(Uninstall, RemovesTheInstallAndLeavesTheUsersFiles)
{
    const std::map<QString, QByteArray> others{
        {"share/applications/other.desktop",
         "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\nMimeType=application/x-other;\n"},
        {"share/mime/packages/other.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-other"><comment>Other</comment><glob pattern="*.other"/></mime-type>
</mime-info>
)"}};
    const struct {
        const char* what;
        bool prefixThere;
        std::map<QString, QByteArray> before, after; // another program's files, there before or put after the install
    } cases[] = {
        {"from a prefix the install made", false, {}, {}},
        {"from an empty prefix", true, {}, {}},
        {"from a prefix where another program's desktop files are", true, others, {}},
        {"where another program installed into the folders the install made", false, {}, others},
    };
    const QString user = UserFolder();
    PutFiles(user, {{"Device/ACommunication.add", "the user's"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, tree;
        PutSourceTree(tree.path());
        const QString prefix = root.path() + "/prefix", folder = prefix + "/lib/vx4600/";
        if (c.prefixThere) {
            ASSERT_TRUE(QDir().mkpath(prefix));
        }
        PutFiles(prefix + '/', c.before);
        const QStringList before = PathsUnder(root.path());
        const auto uninstall = [&] { return RunMake(tree.path(), {"uninstall", "PREFIX=" + prefix}); };
        InstallRun install;
        for (int round = 1; round <= 2; ++round) { // the second an update
            install = RunInstall(prefix);
            ASSERT_TRUE(install.ok) << install.output.constData();
        }
        PutFiles(prefix + '/', c.after);
        PutFiles(folder, {{"project.tdcf", "a project saved here"}});
        const InstallRun removed = uninstall();
        ASSERT_TRUE(removed.ok) << removed.output.constData();
        for (const QString& file : install.manifest) {
            if (file != folder + "made-folders") {
                EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
            }
        }
        std::map<QString, QByteArray> kept = FilesUnder(folder);
        EXPECT_EQ(kept.erase("made-folders"), 1u) << "the record went before the user's file";
        EXPECT_EQ(kept, (std::map<QString, QByteArray>{{"project.tdcf", "a project saved here"}}));
        EXPECT_TRUE(removed.output.contains(QFile::encodeName("  " + folder + "project.tdcf")))
            << removed.output.constData();
        EXPECT_FALSE(removed.output.contains("made-folders")) << removed.output.constData();
        EXPECT_EQ(FilesUnder(user), (std::map<QString, QByteArray>{{"Device/ACommunication.add", "the user's"}}));

        const InstallRun second = uninstall();
        ASSERT_TRUE(second.ok) << second.output.constData();
        EXPECT_TRUE(second.output.contains(QFile::encodeName("Nothing of the program is installed in " + prefix)))
            << second.output.constData();
        EXPECT_EQ(Contents(folder + "project.tdcf"), "a project saved here");

        ASSERT_TRUE(QFile::remove(folder + "project.tdcf"));
        const InstallRun last = uninstall();
        ASSERT_TRUE(last.ok) << last.output.constData();
        std::map<QString, QByteArray> theirs = c.before;
        theirs.insert(c.after.begin(), c.after.end());
        const auto holdsTheirs = [&](const char* folderName) {
            return std::any_of(theirs.begin(), theirs.end(),
                               [&](const auto& file) { return file.first.startsWith(folderName); });
        };
        for (const QString& path : before)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.mid(root.path().size()).toStdString();
        for (const QString& path : PathsUnder(root.path())) {
            const QString name = path.mid(prefix.size() + 1);
            const bool theirsOrAbove = std::any_of(theirs.begin(), theirs.end(), [&](const auto& file) {
                return path == prefix + '/' + file.first || (prefix + '/' + file.first).startsWith(path + '/');
            });
            const bool database = (name.startsWith("share/mime/") && holdsTheirs("share/mime/packages/")) ||
                                  (name == "share/applications/mimeinfo.cache" && holdsTheirs("share/applications/"));
            EXPECT_TRUE(before.contains(path) || theirsOrAbove || database) << "left: " << name.toStdString();
        }
        for (const auto& [file, bytes] : theirs)
            EXPECT_EQ(Contents(prefix + '/' + file), bytes) << file.toStdString();
        for (const auto& [file, bytes] : FilesUnder(prefix))
            EXPECT_FALSE(bytes.contains("vx4600") || bytes.contains("tdcf")) << file.toStdString();
    }
}

// The uninstall follows no link below the prefix. Where a folder of the
// prefix that the install used was moved elsewhere and a link left in its
// place, or was made a link to another program's folder that holds only the
// desktop's caches, it removes nothing there, empties no folder there, and
// names what it left; the rest of the install goes. A line of the record of
// the folders the install made that names none of the folders an install
// makes is no folder to remove.
TEST(Uninstall, RemovesNothingThroughALinkNorOutsideItsFolders)
{
    const bool mime = !QStandardPaths::findExecutable("update-mime-database").isEmpty();
    const struct {
        const char* what;
        QString linked;     // the folder of the prefix made a link to elsewhere/; "" none
        bool moved;         // what it held moved there, else another program's caches
        QStringList named;  // what the uninstall names as left through the link, under the prefix
        QStringList gone;   // what the install made that goes all the same, under the prefix
        QStringList forged; // lines added to the record, each an empty folder made under the prefix
    } cases[] = {
        {"share moved elsewhere and linked",
         "share",
         true,
         {"share", "share/applications", "share/applications/vx4600.desktop", "share/mime", "share/mime/packages",
          "share/mime/packages/vx4600-project.xml"},
         {"bin", "lib"},
         {}},
        {"share a link to another program's folder of caches",
         "share",
         false,
         {"share", "share/applications", "share/mime", "share/mime/packages"},
         {"bin", "lib"},
         {}},
        {"share/mime moved elsewhere and linked",
         "share/mime",
         true,
         {"share/mime", "share/mime/packages", "share/mime/packages/vx4600-project.xml"},
         {"bin", "lib", "share/applications"},
         {}},
        {"lib moved elsewhere and linked",
         "lib",
         true,
         {"lib/vx4600"},
         {"bin/vx4600", "share/applications/vx4600.desktop"},
         {}},
        {"a record naming folders outside its list",
         "",
         true,
         {},
         {"bin", "lib", "share/mime"},
         {"etc", "share/icons"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString prefix = root.path() + "/prefix", elsewhere = root.path() + "/elsewhere";
        const InstallRun install = RunInstall(prefix);
        ASSERT_TRUE(install.ok) << install.output.constData();
        for (const QString& dir : c.forged) {
            ASSERT_TRUE(QDir().mkpath(prefix + '/' + dir));
        }
        QFile record(prefix + "/lib/vx4600/made-folders");
        ASSERT_TRUE(record.open(QIODevice::Append));
        record.write((c.forged.join('\n') + (c.forged.isEmpty() ? "" : "\n")).toUtf8());
        record.close();
        const QString linked = prefix + '/' + c.linked;
        if (c.linked.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(elsewhere));
        } else if (c.moved) {
            ASSERT_TRUE(QDir().rename(linked, elsewhere));
        } else {
            // Caches alone, as the desktop's tools leave them for no entry.
            ASSERT_TRUE(QDir(linked).removeRecursively());
            PutFiles(elsewhere + '/', {{"applications/mimeinfo.cache", "[MIME Cache]\n"}});
            ASSERT_TRUE(QDir().mkpath(elsewhere + "/mime/packages"));
            if (mime) {
                ASSERT_TRUE(RunCommand("update-mime-database", {elsewhere + "/mime"}).ok);
            } else {
                PutFiles(elsewhere + '/', {{"mime/mime.cache", "a cache"}, {"mime/globs2", "a cache"}});
            }
        }
        if (!c.linked.isEmpty()) {
            ASSERT_TRUE(QFile::link(elsewhere, linked));
        }
        const QStringList beyond = PathsUnder(elsewhere);

        const InstallRun removed =
            RunScript(root.path(), {}, Sources(), {"-DVX_PREFIX=" + prefix, "-DVX_DATA=" VX_SOURCE_DIR "/data"},
                      "uninstall.cmake", QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(removed.ok) << removed.output.constData();
        EXPECT_EQ(PathsUnder(elsewhere), beyond);
        if (!c.linked.isEmpty()) {
            EXPECT_EQ(QFileInfo(linked).symLinkTarget(), elsewhere);
        }
        for (const QString& name : c.named)
            EXPECT_TRUE(removed.output.contains(QFile::encodeName("\n  " + prefix + '/' + name + ": ")))
                << name.toStdString() << '\n'
                << removed.output.constData();
        EXPECT_EQ(removed.output.count(": through the link ") + removed.output.count(": a link\n"), c.named.size())
            << removed.output.constData();
        for (const QString& name : c.gone)
            EXPECT_FALSE(QFileInfo::exists(prefix + '/' + name)) << name.toStdString();
        for (const QString& dir : c.forged)
            EXPECT_TRUE(QFileInfo(prefix + '/' + dir).isDir()) << dir.toStdString();
        for (const QString& file : install.manifest) {
            const bool through = !c.linked.isEmpty() && file.startsWith(linked + '/');
            if (!through) {
                EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
            }
        }
    }
}

namespace {

// The uninstall refreshes no desktop database through a link, nor one that
// holds a link: where share/, share/mime or share/applications is a link to
// another program's folders, which hold the desktop's caches alone (and the
// MIME database's packages/, empty), or where a media folder of share/mime
// or an entry of share/applications is a link to another program's folder
// holding its own file, all closed to the others, it adds, removes and
// rewrites nothing there, changes no mode, refreshes none of the database's
// caches, and names the database's folder with its link, once; by the tests'
// user, or at uid 65534 where `drop` says so. The install writes and
// refreshes through such a link, which the user made. Where a tool of the
// desktop is missing, a stand-in on PATH writes its cache anew as the tool
// does, so that a refresh is seen.
void ExpectNoDatabaseRefreshedThroughALink(bool drop)
{
    const struct {
        const char* linked;                   // under the prefix
        std::map<QString, QByteArray> caches; // of the other program's folder
        const char* packages;                 // its MIME database's empty packages/; none where null
        QStringList databases;                // the folders named as left, under the prefix
    } cases[] = {
        {"share",
         {{"applications/mimeinfo.cache", "[MIME Cache]\n"},
          {"mime/globs2", "# a cache\n"},
          {"mime/mime.cache", "a cache"}},
         "mime/packages",
         {"share/mime", "share/applications"}},
        {"share/mime", {{"globs2", "# a cache\n"}, {"mime.cache", "a cache"}}, "packages", {"share/mime"}},
        {"share/applications", {{"mimeinfo.cache", "[MIME Cache]\n"}}, nullptr, {"share/applications"}},
        {"share/mime/application",
         {{"x-other.xml", "<?xml version=\"1.0\"?>\n<mime-type type=\"application/x-other\"/>\n"}},
         nullptr,
         {"share/mime"}},
        {"share/applications/other",
         {{"other.desktop", "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                            "MimeType=application/x-other;\n"}},
         nullptr,
         {"share/applications"}},
    };
    const struct {
        const char* tool;
        const char* cache;
        const char* database; // under the prefix
    } tools[] = {{"update-mime-database", "mime.cache", "share/mime"},
                 {"update-desktop-database", "mimeinfo.cache", "share/applications"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linked << (drop ? " as a user" : " as the tests' user"));
        QTemporaryDir root(TemporaryTemplate(drop, "databases"));
        ASSERT_TRUE(root.isValid());
        const QString prefix = root.path() + "/prefix", other = root.path() + "/other";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString standIns = root.path() + "/tools/";
        for (const auto& t : tools) {
            if (QStandardPaths::findExecutable(t.tool).isEmpty()) {
                const QByteArray script =
                    QByteArray("#!/bin/sh\nprintf 'a cache' >\"$1/.new\" && mv \"$1/.new\" \"$1/") + t.cache + "\"\n";
                PutFiles(standIns, {{t.tool, script}});
                ASSERT_EQ(chmod(QFile::encodeName(standIns + t.tool).constData(), 0755), 0);
            }
        }
        env.insert("PATH", standIns + ':' + env.value("PATH"));
        Sources sources;
        QStringList runAs;
        if (drop) {
            sources = PrivateSources(root.path());
            ASSERT_TRUE(GiveTo(root.path(), kNobody));
            runAs = AsUser(kNobody);
        }
        const InstallRun install = RunInstall(prefix, QString(), QString(), env, runAs, sources);
        ASSERT_TRUE(install.ok) << install.output.constData();

        // The other program's folder, closed to the others, in place of the install's.
        const QString linked = prefix + '/' + c.linked;
        ASSERT_TRUE(QDir(linked).removeRecursively());
        PutFiles(other + '/', c.caches);
        if (c.packages) {
            ASSERT_TRUE(QDir().mkpath(other + '/' + c.packages));
        }
        for (const QString& dir : PathsUnder(other)) {
            ASSERT_EQ(chmod(QFile::encodeName(dir).constData(), QFileInfo(dir).isDir() ? 0700 : 0600), 0);
        }
        if (drop) {
            ASSERT_TRUE(GiveTo(other, kNobody));
        }
        ASSERT_TRUE(QFile::link(other, linked));
        const auto modes = [&] {
            std::map<QString, QString> m;
            for (const QString& p : PathsUnder(other))
                m[p.mid(other.size())] = QString::number(StatOf(p).st_mode & 07777, 8);
            return m;
        };
        const std::map<QString, QByteArray> files = FilesUnder(other);
        const std::map<QString, QString> before = modes();
        const timespec since = FileTimeNow(root.path() + "/stamp");

        const InstallRun removed =
            RunScript(root.path(), runAs, sources, {"-DVX_PREFIX=" + prefix, "-DVX_DATA=" + sources.source + "/data"},
                      "uninstall.cmake", env);
        ASSERT_TRUE(removed.ok) << removed.output.constData();
        EXPECT_EQ(ChangedSince(other, since), QStringList{});
        EXPECT_EQ(FilesUnder(other), files);
        EXPECT_EQ(modes(), before);
        EXPECT_EQ(QFileInfo(linked).symLinkTarget(), other);
        EXPECT_FALSE(QFileInfo::exists(prefix + "/lib/vx4600")) << removed.output.constData();
        for (const QString& database : c.databases) {
            const QString line = "\n  " + prefix + '/' + database + ": " +
                                 (database == c.linked                           ? QStringLiteral("a link")
                                  : QString(c.linked).startsWith(database + '/') ? "holds the link " + linked
                                                                                 : "through the link " + linked) +
                                 '\n';
            EXPECT_EQ(removed.output.count(QFile::encodeName(line)), 1) << removed.output.constData();
            EXPECT_EQ(removed.output.count(QFile::encodeName("\n  " + prefix + '/' + database + ": ")), 1)
                << removed.output.constData();
            for (const auto& t : tools) {
                const QString cache = prefix + '/' + database + '/' + t.cache;
                if (database == t.database && QFileInfo::exists(cache)) {
                    EXPECT_FALSE(After(StatOf(cache).st_mtim, since)) << "refreshed: " << database.toStdString();
                }
            }
        }

        // The install goes through the link, and refreshes what it finds there.
        const timespec installed = FileTimeNow(root.path() + "/stamp");
        const InstallRun again = RunInstall(prefix, QString(), QString(), env, runAs, sources);
        ASSERT_TRUE(again.ok) << again.output.constData();
        const QStringList changed = ChangedSince(other, installed);
        for (const auto& [cache, bytes] : c.caches) {
            if (cache.endsWith(".cache")) {
                EXPECT_TRUE(changed.contains('/' + cache)) << cache.toStdString();
            }
        }
    }
}

} // namespace

TEST(Uninstall, RefreshesNoDatabaseThroughALink)
{
    ExpectNoDatabaseRefreshedThroughALink(false);
}

// The same uninstall by a user, where the tests run as root.
TEST(Uninstall, RefreshesNoDatabaseThroughALinkAsAUser)
{
    if (!IsRoot())
        GTEST_SKIP() << "drops from root to uid 65534, and the tests run as a user: "
                        "Uninstall.RefreshesNoDatabaseThroughALink is a user's uninstall";
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "a user's uninstall, as the tests run as root without setpriv (Debian package util-linux)";
    ExpectNoDatabaseRefreshedThroughALink(true);
}

// A staged install (DESTDIR) leaves the desktop's databases to the target
// machine and runs every other rule: its manifest lists each file and link of
// the staged tree, and nothing else, by its path on the target machine.
TEST(StagedInstall, ListsAllItInstalled)
{
    QTemporaryDir stage;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "install " << round);
        const InstallRun run = RunInstall("/opt/vx", stage.path());
        ASSERT_TRUE(run.ok) << run.output.constData();
        EXPECT_TRUE(run.manifest.contains("/opt/vx/bin/vx4600")) << run.output.constData();
        EXPECT_TRUE(run.manifest.contains("/opt/vx/lib/vx4600/shipped.sha256")) << run.output.constData();

        QStringList staged;
        QDirIterator it(stage.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            staged << it.next().mid(stage.path().size());
        staged.sort();
        QStringList listed = run.manifest;
        listed.sort();
        EXPECT_EQ(listed, staged);
    }
}

namespace {

const QStringList kEarlierInstall{"bin",
                                  "lib",
                                  "lib/vx4600",
                                  "lib/vx4600/Device",
                                  "lib/vx4600/Protocol",
                                  "share",
                                  "share/applications",
                                  "share/mime",
                                  "share/mime/packages",
                                  "share/mime/application"};

// An install under umask 077.
struct ModesCase {
    const char* what;
    bool user;           // a user's into a HOME of its own, else an install by the tests' user (root's in CI)
    QStringList earlier; // folders under the prefix there before, 0700, the prefix 0700 for a user and else 755
};

// Runs the install of each of `cases` and checks the modes it leaves: a user's
// at uid 65534 where the tests run as root.
void ExpectTheInstallServesEveryUser(const std::vector<ModesCase>& cases)
{
    const bool mime = !QStandardPaths::findExecutable("update-mime-database").isEmpty();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool drop = c.user && IsRoot();
        QTemporaryDir root(TemporaryTemplate(drop, "modes"));
        ASSERT_TRUE(root.isValid());
        const QString prefix = root.path() + (c.user ? "/home" : "/prefix");
        const mode_t prefixMode = c.user ? 0700 : 0755;
        if (!c.earlier.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(prefix));
            ASSERT_EQ(chmod(QFile::encodeName(prefix).constData(), prefixMode), 0);
            for (const QString& dir : c.earlier) {
                ASSERT_TRUE(QDir().mkpath(prefix + '/' + dir));
                ASSERT_EQ(chmod(QFile::encodeName(prefix + '/' + dir).constData(), 0700), 0);
            }
            if (mime && c.earlier.contains("share/mime")) {
                PutFiles(prefix + '/', {{"share/mime/mime.cache", "an earlier cache"}});
                ASSERT_EQ(chmod(QFile::encodeName(prefix + "/share/mime/mime.cache").constData(), 0600), 0);
            }
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QStringList runAs;
        Sources sources;
        if (c.user)
            env.insert("HOME", prefix);
        if (drop) {
            sources = PrivateSources(root.path());
            ASSERT_TRUE(GiveTo(root.path(), kNobody));
            runAs = AsUser(kNobody);
        }
        runAs += QStringList{"sh", "-c", "umask 077; exec \"$0\" \"$@\""};
        const InstallRun run = RunInstall(prefix, QString(), QString(), env, runAs, sources);
        ASSERT_TRUE(run.ok) << run.output.constData();

        ASSERT_TRUE(QFileInfo(prefix + "/lib/vx4600/shipped.sha256").isFile());
        if (mime) {
            ASSERT_TRUE(QFileInfo(prefix + "/share/mime/mime.cache").isFile());
        }
        for (const QString& path : PathsUnder(prefix)) {
            const struct stat status = StatOf(path);
            if (S_ISLNK(status.st_mode))
                continue;
            const QString name = path.mid(prefix.size() + 1);
            mode_t expected = path == prefix + "/lib/vx4600/vx4600" ? 0755 : 0644;
            if (S_ISDIR(status.st_mode))
                expected = path == prefix && !c.earlier.isEmpty() ? prefixMode
                           : c.user && c.earlier.contains(name)   ? 0700
                                                                  : 0755;
            EXPECT_EQ(QString::number(status.st_mode & 07777, 8), QString::number(expected, 8))
                << path.mid(prefix.size()).toStdString();
        }
    }
}

} // namespace

// Whatever the umask, the install serves every user: the folders it makes
// are 755, its files 644 and the program 755, the records included, and the
// desktop's MIME database it refreshes is readable by all.
TEST(InstallModes, ServeEveryUserWhateverTheUmask)
{
    ExpectTheInstallServesEveryUser({{"into a fresh prefix", false, {}}});
}

// Root's install opens each folder it uses that an earlier install left
// closed to the others (made under umask 077, and left by the uninstall where
// it is not empty), as a closed cache is mended.
TEST(InstallModes, RootsOpenWhatAnEarlierInstallLeftClosed)
{
    if (!IsRoot())
        GTEST_SKIP() << "root's install: run as root";
    ExpectTheInstallServesEveryUser(
        {{"root's, over the folders of an earlier install under umask 077", false, kEarlierInstall}});
}

// A user's install, with PREFIX=$HOME (at uid 65534 where the tests run as
// root), changes no folder it did not make: a 0700 HOME, ~/bin or ~/share,
// shared with every other program, stays so.
TEST(InstallModes, AUsersChangesNoFolderItDidNotMake)
{
    if (IsRoot() && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "a user's install, as the tests run as root without setpriv (Debian package util-linux)";
    ExpectTheInstallServesEveryUser({
        {"a user's with PREFIX=$HOME, over a 0700 bin and share", true, {"bin", "share"}},
        {"a user's, over the folders of an earlier install of theirs under umask 077", true, kEarlierInstall},
    });
}

namespace {

// A refusal of the Makefile's install and uninstall for want of a prefix.
struct PrefixRefusal {
    const char* what;
    QStringList prefix; // the PREFIX given
    const char* says;
    bool offersNone;
};

// Runs `make install` and `make uninstall` in `tree` with each of `cases`, in
// `env`, by `runAs` where given, and checks that each refused in one line.
void ExpectPrefixRefused(const QString& tree, const QProcessEnvironment& env, const QStringList& runAs,
                         const std::vector<PrefixRefusal>& cases)
{
    for (const auto& c : cases) {
        for (const char* target : {"install", "uninstall"}) {
            SCOPED_TRACE(testing::Message() << c.what << ", make " << target);
            QTemporaryDir nowhere;
            const InstallRun refused =
                RunMake(tree, QStringList{target} + c.prefix, WithDestDir(nowhere.path(), env), runAs);
            EXPECT_FALSE(refused.ok);
            EXPECT_TRUE(refused.output.contains(c.says)) << refused.output.constData();
            EXPECT_EQ(refused.output.contains("or give none"), c.offersNone) << refused.output.constData();
            EXPECT_EQ(refused.output.count('\n'), 1) << refused.output.constData();
            EXPECT_TRUE(QDir(nowhere.path()).isEmpty());
        }
    }
}

} // namespace

// The Makefile's install goes into ~/.local for a user and /usr/local for
// root, whatever HOME says: root's, with HOME a folder of another owner (as
// under sudo -E) and no PREFIX, makes nothing under that HOME, nor under
// $DESTDIR$HOME. An empty PREFIX is refused by the install and the uninstall
// alike, with one line that offers to give none.
TEST(MakeInstall, GoesIntoTheDefaultPrefixOfWhoRunsIt)
{
    QTemporaryDir tree, home, stage;
    PutSourceTree(tree.path());
    ASSERT_TRUE(QFile::link(QStringLiteral(VX_BUILD_DIR), tree.path() + "/build")); // as the build made it
    if (IsRoot()) {
        ASSERT_TRUE(GiveTo(home.path(), kNobody));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.remove("PREFIX");
    const QString prefix = IsRoot() ? QStringLiteral("/usr/local") : home.path() + "/.local";
    {
        const InstallLock lock;
        ASSERT_TRUE(lock.taken());
        const InstallRun run = RunMake(tree.path(), {"install"}, WithDestDir(stage.path(), env));
        ASSERT_TRUE(run.ok) << run.output.constData();
    }
    EXPECT_TRUE(QFileInfo(stage.path() + prefix + "/lib/vx4600/vx4600").isFile()) << prefix.toStdString();
    EXPECT_TRUE(QFileInfo(stage.path() + prefix + "/bin/vx4600").isSymLink()) << prefix.toStdString();
    if (IsRoot()) {
        EXPECT_FALSE(QFileInfo::exists(stage.path() + home.path())) << "installed under $DESTDIR$HOME";
    }
    EXPECT_EQ(PathsUnder(home.path()), QStringList{home.path()}) << "made something under HOME";

    ExpectPrefixRefused(tree.path(), env, {}, {{"an empty PREFIX", {"PREFIX="}, "PREFIX is empty", true}});
}

// Where a user's HOME is not set, there is no default prefix: no PREFIX and an
// empty one are refused alike, with one line that offers to give none only
// where that names a prefix, as it does not here. By uid 65534, in a tree it
// can read, where the tests run as root.
TEST(MakeInstall, WithoutHomeRefusesNoPrefixAndAnEmptyOne)
{
    const bool drop = IsRoot();
    if (drop && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "a user's make without HOME, as the tests run as root without setpriv (Debian package "
                        "util-linux)";
    QTemporaryDir userTree(TemporaryTemplate(drop, "tree"));
    ASSERT_TRUE(userTree.isValid());
    PutFiles(userTree.path() + '/', {{"Makefile", Contents(QStringLiteral(VX_SOURCE_DIR "/Makefile"))}});
    if (drop) {
        ASSERT_TRUE(GiveTo(userTree.path(), kNobody));
    }
    QProcessEnvironment noHome = QProcessEnvironment::systemEnvironment();
    noHome.remove("HOME");
    noHome.remove("PREFIX");
    ExpectPrefixRefused(userTree.path(), noHome, drop ? AsUser(kNobody) : QStringList(),
                        {{"an empty PREFIX without HOME", {"PREFIX="}, "PREFIX is empty", false},
                         {"no PREFIX without HOME", {}, "HOME is not set", false}});
}
