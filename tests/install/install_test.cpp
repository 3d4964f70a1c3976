// The install lays out the program folder under <prefix>/lib/vx4600/ and links
// <prefix>/bin/vx4600 to its program; the installed program finds its devices
// and its plug-in there. A later install keeps what the user made of the
// device and preset folders, and a staged one lists all it installed.
#include "devices/devicefolder.h"
#include "download/protocolplugin.h"
#include "model/czr24textdoc.h"
#include "model/devicefile.h"
#include "model/projectfile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kBuiltProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");

// What one install of the build did: its output and the manifest it wrote
// (empty when it wrote none).
struct InstallRun {
    bool ok = false;
    QByteArray output;
    QStringList manifest;
};

// Runs `program` with `arguments` to its end, in `env` when one is given: its
// output, and whether it ended well.
InstallRun RunCommand(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    InstallRun run;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    run.ok = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.output = process.readAll();
    return run;
}

// Installs the build into `prefix`, staged under `destDir` when one is given.
// Every install of a build writes the same manifest file: installs run one at
// a time, and the manifest of an earlier one is removed first.
InstallRun RunInstall(const QString& prefix, const QString& destDir = QString())
{
    InstallRun run;
    QLockFile lock(QStringLiteral(VX_BUILD_DIR "/install.lock"));
    lock.setStaleLockTime(0); // only a lock whose process is gone is stale
    if (!lock.tryLock(300000)) {
        run.output = "the build's install lock stays taken";
        return run;
    }
    const QString manifest = QStringLiteral(VX_BUILD_DIR "/install_manifest.txt");
    QFile::remove(manifest);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DESTDIR");
    if (!destDir.isEmpty())
        env.insert("DESTDIR", destDir);
    run = RunCommand(VX_CMAKE_COMMAND, {"--install", VX_BUILD_DIR, "--prefix", prefix}, env);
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
    const QByteArray deviceFile =
        QFile::encodeName(QFileInfo(DeviceFilePath(ProgramFolder(), devices.front())).fileName());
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
        ASSERT_TRUE(ReadDeviceHeader(DeviceFilePath(ProgramFolder(), device), header));
        AddressTable table;
        EXPECT_EQ(ReadAddressTable(DeviceFilePath(ProgramFolder(), device), table), 0);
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

// The build of the project in `root`, as `make build` runs it: configure, then
// build the program folder.
InstallRun RunBuild(const QString& root)
{
    InstallRun run = RunCommand(VX_CMAKE_COMMAND, {"-S", VX_SOURCE_DIR, "-B", root, "-G", "Ninja"});
    if (!run.ok)
        return run;
    return RunCommand(VX_CMAKE_COMMAND, {"--build", root, "--target", "program_folder"});
}

// The doors that lay out a program folder in a root of their own: the build
// and the install.
struct Door {
    const char* name;
    const char* folder; // the program folder, under the root
    const char* again;  // what the user runs again to take a shipped file back
    InstallRun (*layOut)(const QString& root);
    bool install; // it writes a manifest
};
const Door kDoors[] = {
    {"build", "/bin/", "build again", RunBuild, false},
    {"install", "/lib/vx4600/", "install again", [](const QString& root) { return RunInstall(root); }, true},
};

// shipped.sha256 holds a line per shipped file, as sha256sum writes it.
QByteArray RecordLine(const QByteArray& bytes, const QString& file)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + file.toUtf8() + '\n';
}

} // namespace

// Device/, PreSetDText/ and PreSetReg/ are the user's too: the build and the
// install replace a file there only while it is as an earlier layout shipped
// it, add the shipped files missing and keep every other file. The install's
// manifest lists the shipped files it installed or found as shipped and never
// a file of the user's, so an uninstall by it leaves the user's work.
TEST(ProgramFolderLayout, KeepsWhatTheUserMadeOfIt)
{
    const QStringList shipped = {"Device/ModbusRTUCommunication.add", "PreSetDText/ModbusRTUPreSetDText.psd",
                                 "PreSetReg/ModbusRTUPreSetReg.psd"};
    std::map<QString, QByteArray> original;
    for (const QString& file : shipped)
        original[file] = Contents(QStringLiteral(VX_SOURCE_DIR "/data/") + file);
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        QTemporaryDir root;
        const QString folder = root.path() + door.folder;
        const QString added = "Device/Mine.add";
        std::map<QString, QByteArray> expected = original;
        const InstallRun first = door.layOut(root.path());
        ASSERT_TRUE(first.ok) << first.output.constData();

        const auto write = [&](const QString& file, const QByteArray& bytes) {
            ASSERT_TRUE(WriteContents(folder + file, bytes)) << file.toStdString();
            expected[file] = bytes;
        };
        const auto record = [&](const QString& file, const QByteArray& earlier) {
            QByteArray lines = Contents(folder + "shipped.sha256");
            ASSERT_TRUE(lines.contains(RecordLine(original[file], file)));
            ASSERT_TRUE(WriteContents(folder + "shipped.sha256",
                                      lines.replace(RecordLine(original[file], file), RecordLine(earlier, file))));
        };
        // The line of a kept file, and whether it says that another version ships.
        const auto keeping = [&](const QString& file, bool another) {
            const QByteArray line = "-- Keeping: " + QFile::encodeName(folder + file);
            return another ? line + " (changed here; another version of it ships now: to take that one, delete "
                                    "this file and " + door.again + ")\n"
                           : line + '\n';
        };
        QString updated; // a kept file whose shipped version is not the one recorded
        const struct {
            const char* what;
            std::function<void()> act;
        } steps[] = {
            {"the user edits the device and both presets and adds a device",
             [&] {
                 for (const QString& file : shipped)
                     write(file, original[file] + " (as the user saved it)");
                 write(added, original[shipped[0]] + " (a device of the user's own)");
             }},
            {"the user deletes the shipped device",
             [&] {
                 ASSERT_TRUE(QFile::remove(folder + shipped[0]));
                 expected[shipped[0]] = original[shipped[0]];
             }},
            {"an earlier layout shipped another device, which the user left as it was",
             [&] {
                 const QByteArray earlier = "an earlier version of the device";
                 record(shipped[0], earlier);
                 write(shipped[0], earlier);
                 expected[shipped[0]] = original[shipped[0]];
             }},
            {"another version ships of a preset the user changed",
             [&] {
                 updated = shipped[2];
                 record(updated, "an earlier version of the preset");
             }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(testing::Message() << door.name << ' ' << round);
                const InstallRun run = door.layOut(root.path());
                ASSERT_TRUE(run.ok) << run.output.constData();
                for (const auto& [file, bytes] : expected) {
                    EXPECT_EQ(Contents(folder + file), bytes) << file.toStdString();
                    const bool asShipped = bytes == original[file];
                    if (file != added) {
                        EXPECT_EQ(run.output.contains(keeping(file, file == updated)), !asShipped)
                            << file.toStdString() << '\n' << run.output.constData();
                    }
                    if (door.install) {
                        EXPECT_EQ(run.manifest.contains(folder + file), asShipped && file != added) << file.toStdString();
                    }
                }
            }
        }
        if (!door.install)
            continue;

        // The README's uninstall, by the manifest, copes with the space in the
        // plug-in's name and leaves the user's files.
        const InstallRun last = RunInstall(root.path());
        ASSERT_TRUE(last.ok);
        const QString manifest = root.path() + "/manifest.txt";
        ASSERT_TRUE(WriteContents(manifest, last.manifest.join('\n').toUtf8() + '\n'));
        ASSERT_TRUE(last.manifest.contains(folder + "Protocol/ModBus Slave.dll"));
        const InstallRun uninstall = RunCommand("sh", {"-c", "xargs -d '\\n' rm -f < \"$0\"", manifest});
        ASSERT_TRUE(uninstall.ok) << uninstall.output.constData();
        for (const QString& file : last.manifest)
            EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
        for (const auto& [file, bytes] : expected)
            EXPECT_EQ(Contents(folder + file), bytes == original[file] ? QByteArray() : bytes) << file.toStdString();
    }
}

// The record reads back every name the shipped folders may hold, whatever its
// characters: a file left as shipped is brought up to date, a changed one kept.
TEST(ProgramFolderLayout, TheRecordReadsBackEveryName)
{
    const QStringList names = {"Device/设备 一.add", "Device/x[1.add", "PreSetReg/y].psd", "PreSetDText/p (2) $x.psd",
                               "Device/a;b.add"};
    QTemporaryDir root;
    const QString data = root.path() + "/data/", folder = root.path() + "/bin/";
    for (const char* dir : {"Device", "PreSetDText", "PreSetReg"})
        ASSERT_TRUE(QDir().mkpath(data + dir));
    const auto layOut = [&] {
        const InstallRun run = RunCommand(VX_CMAKE_COMMAND, {"-DVX_DATA=" + data, "-DVX_FOLDER=" + folder, "-P",
                                                             VX_SOURCE_DIR "/cmake/programfolder.cmake"});
        EXPECT_TRUE(run.ok) << run.output.constData();
    };
    for (const QString& name : names)
        ASSERT_TRUE(WriteContents(data + name, "first " + name.toUtf8()));
    layOut();
    const QString changed = names[1];
    ASSERT_TRUE(WriteContents(folder + changed, "the user's"));
    for (const QString& name : names)
        ASSERT_TRUE(WriteContents(data + name, "second " + name.toUtf8()));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        layOut();
        for (const QString& name : names)
            EXPECT_EQ(Contents(folder + name), name == changed ? "the user's" : "second " + name.toUtf8())
                << name.toStdString();
    }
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
