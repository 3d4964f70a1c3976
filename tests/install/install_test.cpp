// The install lays out the program folder under <prefix>/lib/vx4600/ and links
// <prefix>/bin/vx4600 to its program; the installed program finds its devices
// and its plug-in there. The build and the install lay out the device and
// preset folders as a plain copy of what ships; the user's own live in the
// user's folder, which neither touches, and a staged install lists all it
// installed.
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
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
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
        QFile::encodeName(QFileInfo(DeviceFileName(devices.front())).fileName());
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
    InstallRun (*layOut)(const QString& root);
    bool install; // it writes a manifest
};
const Door kDoors[] = {
    {"build", "/bin/", RunBuild, false},
    {"install", "/lib/vx4600/", [](const QString& root) { return RunInstall(root); }, true},
};

// shipped.sha256, which the earlier layout kept, holds a line per shipped
// file, as sha256sum writes it.
QByteArray RecordLine(const QByteArray& bytes, const QString& file)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + file.toUtf8() + '\n';
}

// The files under `root` (relative path: bytes), symbolic links as links.
std::map<QString, QByteArray> FilesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.mid(root.size())] = it.fileInfo().isSymLink() ? "-> " + it.fileInfo().symLinkTarget().toUtf8()
                                                                 : Contents(path);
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

// The folder holds what ships and nothing else of the earlier layout.
void ExpectAsShipped(const QString& folder)
{
    EXPECT_EQ(DataFiles(folder), Shipped());
    EXPECT_FALSE(QFile::exists(folder + "shipped.sha256"));
}

} // namespace

// The build and the install lay out Device/, PreSetDText/ and PreSetReg/ as a
// plain copy of what ships: whatever became of a shipped file there, a copy
// cut short, an edit that kept its time, a link, the next layout puts the
// shipped file back. The user's folder is never touched, and the README's
// uninstall, by the manifest, leaves it too.
TEST(ProgramFolderLayout, IsAPlainCopyOfWhatShips)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString device = "Device/ModbusRTUCommunication.add", preset = "PreSetReg/ModbusRTUPreSetReg.psd";
    ASSERT_TRUE(shipped.count(device) && shipped.count(preset));
    const QString user = UserFolder();
    ASSERT_TRUE(QDir().mkpath(user + "Device"));
    ASSERT_TRUE(WriteContents(user + device, "the user's own device"));
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        QTemporaryDir root;
        const QString folder = root.path() + door.folder;
        const QString elsewhere = root.path() + "/elsewhere";
        ASSERT_TRUE(WriteContents(elsewhere, "a file the link leads to"));
        const struct {
            const char* what;
            std::function<void()> act;
        } steps[] = {
            {"a first layout", [] {}},
            {"a copy cut short", [&] { ASSERT_TRUE(WriteContents(folder + device, shipped.at(device).left(100))); }},
            {"a change within the shipped file's second",
             [&] {
                 QFile file(folder + preset);
                 ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                 QByteArray bytes = shipped.at(preset);
                 bytes[bytes.size() - 1] = char(bytes.back() ^ 1);
                 ASSERT_TRUE(file.write(bytes) == bytes.size());
                 const QDateTime shippedTime =
                     QFileInfo(QStringLiteral(VX_SOURCE_DIR "/data/") + preset).lastModified();
                 ASSERT_TRUE(file.setFileTime(shippedTime, QFileDevice::FileModificationTime));
             }},
            {"a link in place of the device",
             [&] {
                 ASSERT_TRUE(QFile::remove(folder + device));
                 ASSERT_TRUE(QFile::link(elsewhere, folder + device));
             }},
            {"the device deleted", [&] { ASSERT_TRUE(QFile::remove(folder + device)); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                const InstallRun run = door.layOut(root.path());
                ASSERT_TRUE(run.ok) << run.output.constData();
                ExpectAsShipped(folder);
                EXPECT_FALSE(run.output.contains("Keeping")) << run.output.constData();
                if (door.install) {
                    for (const auto& entry : shipped)
                        EXPECT_TRUE(run.manifest.contains(folder + entry.first)) << entry.first.toStdString();
                }
            }
        }
        EXPECT_EQ(Contents(elsewhere), "a file the link leads to");
        EXPECT_EQ(Contents(user + device), "the user's own device");
        if (!door.install)
            continue;

        // The README's uninstall copes with the space in the plug-in's name.
        const InstallRun last = RunInstall(root.path());
        ASSERT_TRUE(last.ok);
        const QString manifest = root.path() + "/manifest.txt";
        ASSERT_TRUE(WriteContents(manifest, last.manifest.join('\n').toUtf8() + '\n'));
        ASSERT_TRUE(last.manifest.contains(folder + "Protocol/ModBus Slave.dll"));
        const InstallRun uninstall = RunCommand("sh", {"-c", "xargs -d '\\n' rm -f < \"$0\"", manifest});
        ASSERT_TRUE(uninstall.ok) << uninstall.output.constData();
        for (const QString& file : last.manifest)
            EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
        EXPECT_EQ(FilesUnder(user), (std::map<QString, QByteArray>{{device, "the user's own device"}}));
    }
}

// A program folder of the earlier layout holds the user's saves beside the
// shipped files, and its record tells them apart. The first layout by the new
// rule copies every changed or added file into the user's folder, says where,
// and lays out the program folder afresh; a name the user's folder holds
// already stays in place, with the record, until the user settles it.
TEST(ProgramFolderLayout, MovesTheUsersFilesOfTheEarlierLayout)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString device = "Device/ModbusRTUCommunication.add", dynText = "PreSetDText/ModbusRTUPreSetDText.psd",
                  added = "PreSetReg/MinePreSetReg.psd", clash = "Device/ClashCommunication.add";
    const QString user = UserFolder();
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.name);
        QTemporaryDir root;
        const QString folder = root.path() + door.folder;
        ASSERT_TRUE(door.layOut(root.path()).ok);

        // The earlier layout: a record; the device edited; a preset left as an
        // earlier version shipped it; a preset and a device added, the latter
        // of a name the user's folder holds already.
        QByteArray record;
        for (const auto& [file, bytes] : shipped)
            record += RecordLine(file == dynText ? "an earlier version" : bytes, file);
        ASSERT_TRUE(WriteContents(folder + "shipped.sha256", record));
        const QByteArray edited = shipped.at(device) + "(edited)";
        ASSERT_TRUE(WriteContents(folder + device, edited));
        ASSERT_TRUE(WriteContents(folder + dynText, "an earlier version"));
        ASSERT_TRUE(WriteContents(folder + added, "a preset of the user's own"));
        ASSERT_TRUE(WriteContents(folder + clash, "the program folder's"));
        ASSERT_TRUE(QDir().mkpath(user + "Device"));
        ASSERT_TRUE(WriteContents(user + clash, "the user's folder's"));

        const InstallRun moved = door.layOut(root.path());
        ASSERT_TRUE(moved.ok) << moved.output.constData();
        for (const QString& file : {device, added})
            EXPECT_TRUE(moved.output.contains(QFile::encodeName("-- Moved your " + file + " to " + user + file)))
                << file.toStdString() << '\n' << moved.output.constData();
        EXPECT_EQ(FilesUnder(user), (std::map<QString, QByteArray>{{device, edited},
                                                                  {added, "a preset of the user's own"},
                                                                  {clash, "the user's folder's"}}));
        EXPECT_EQ(DataFileToRead(folder, device), user + device);
        AddressTable table;
        EXPECT_EQ(ReadAddressTable(DataFileToRead(folder, device), table), 0);
        EXPECT_FALSE(table.empty());
        EXPECT_TRUE(moved.output.contains(QFile::encodeName("-- Left in place: " + folder + clash)))
            << moved.output.constData();
        EXPECT_EQ(Contents(folder + clash), "the program folder's");
        EXPECT_TRUE(QFile::exists(folder + "shipped.sha256"));

        // Once the user deleted one of the two, the next layout settles it.
        ASSERT_TRUE(QFile::remove(user + clash));
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            const InstallRun again = door.layOut(root.path());
            ASSERT_TRUE(again.ok) << again.output.constData();
            EXPECT_EQ(again.output.contains("-- Moved your "), round == 1) << again.output.constData();
            EXPECT_EQ(Contents(user + clash), "the program folder's");
            ExpectAsShipped(folder);
        }
        ASSERT_TRUE(QDir(user).removeRecursively());
    }
}

// Every name the folders may hold is copied and read back from the record,
// whatever its characters.
TEST(ProgramFolderLayout, EveryNameIsCopiedAndReadBack)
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
    QByteArray record;
    for (const QString& name : names) {
        ASSERT_TRUE(WriteContents(data + name, "shipped " + name.toUtf8()));
        record += RecordLine("shipped " + name.toUtf8(), name);
    }
    layOut();
    for (const QString& name : names)
        EXPECT_EQ(Contents(folder + name), "shipped " + name.toUtf8()) << name.toStdString();

    ASSERT_TRUE(WriteContents(folder + "shipped.sha256", record));
    const QString changed = names[1], added = "Device/z] (2);.add";
    ASSERT_TRUE(WriteContents(folder + changed, "the user's"));
    ASSERT_TRUE(WriteContents(folder + added, "the user's too"));
    layOut();
    EXPECT_EQ(FilesUnder(UserFolder()),
              (std::map<QString, QByteArray>{{changed, "the user's"}, {added, "the user's too"}}));
    for (const QString& name : names)
        EXPECT_EQ(Contents(folder + name), "shipped " + name.toUtf8()) << name.toStdString();
    EXPECT_FALSE(QFile::exists(folder + added));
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
