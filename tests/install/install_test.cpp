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
#include <algorithm>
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
        files[path.mid(root.size())] =
            it.fileInfo().isSymLink() ? "-> " + it.fileInfo().symLinkTarget().toUtf8() : Contents(path);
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

// The record of `files` as the layout writes it, a line a file.
QByteArray RecordOf(const std::map<QString, QByteArray>& files)
{
    QByteArray record;
    for (const auto& [file, bytes] : files)
        record += RecordLine(bytes, file);
    return record;
}

// The folder holds what ships and its record, and nothing else.
void ExpectAsShipped(const QString& folder)
{
    EXPECT_EQ(DataFiles(folder), Shipped());
    EXPECT_EQ(Contents(folder + "shipped.sha256"), RecordOf(Shipped()));
}

// Lays out `folder` from the shipped folder `data` by the layout's script
// alone: its output.
QByteArray LayOut(const QString& data, const QString& folder)
{
    const InstallRun run = RunCommand(VX_CMAKE_COMMAND, {"-DVX_DATA=" + data, "-DVX_FOLDER=" + folder, "-P",
                                                         VX_SOURCE_DIR "/cmake/programfolder.cmake"});
    EXPECT_TRUE(run.ok) << run.output.constData();
    return run.output;
}

} // namespace

// The build and the install lay out Device/, PreSetDText/ and PreSetReg/ as a
// plain copy of what ships: a link in place of a shipped file, or a shipped
// file deleted, the next layout puts the shipped file back, and leaves the
// file the link leads to. The user's folder is never touched.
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
        const QString elsewhere = root.path() + "/elsewhere", shippedCopy = root.path() + "/shipped";
        ASSERT_TRUE(WriteContents(elsewhere, "a file the link leads to"));
        ASSERT_TRUE(WriteContents(shippedCopy, shipped.at(preset)));
        const struct {
            const char* what;
            std::function<void()> act;
        } steps[] = {
            {"a first layout", [] {}},
            {"a link in place of the device",
             [&] {
                 ASSERT_TRUE(QFile::remove(folder + device));
                 ASSERT_TRUE(QFile::link(elsewhere, folder + device));
             }},
            {"a link to the shipped bytes",
             [&] {
                 ASSERT_TRUE(QFile::remove(folder + preset));
                 ASSERT_TRUE(QFile::link(shippedCopy, folder + preset));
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
                EXPECT_FALSE(run.output.contains("Moved") || run.output.contains("Left")) << run.output.constData();
                if (door.install) {
                    for (const auto& entry : shipped)
                        EXPECT_TRUE(run.manifest.contains(folder + entry.first)) << entry.first.toStdString();
                }
            }
        }
        EXPECT_EQ(Contents(elsewhere), "a file the link leads to");
        EXPECT_EQ(Contents(shippedCopy), shipped.at(preset));
        EXPECT_EQ(FilesUnder(user), (std::map<QString, QByteArray>{{device, "the user's own device"}}));
    }
}

namespace {

// Writes the files of `files` (path under `folder`: bytes) into `folder`.
void PutFiles(const QString& folder, const std::map<QString, QByteArray>& files)
{
    for (const auto& [file, bytes] : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + file).path()));
        ASSERT_TRUE(WriteContents(folder + file, bytes)) << file.toStdString();
    }
}

bool WritableByItsOwner(const QString& path)
{
    return QFileInfo(path).permission(QFileDevice::WriteOwner);
}

} // namespace

// A file of the program folder that is not byte for byte what ships is the
// user's: a save kept there by an earlier version, with or without the record
// that version wrote, or a file changed there by hand. The first layout copies
// each into the user's folder, writable, says where, and lays out the program
// folder afresh; a name the user's folder holds already stays in place until
// the user settles it. A version the record names as shipped is no user's.
TEST(ProgramFolderLayout, MovesTheUsersFilesOfTheEarlierLayout)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString device = "Device/ModbusRTUCommunication.add", dynText = "PreSetDText/ModbusRTUPreSetDText.psd",
                  preset = "PreSetReg/ModbusRTUPreSetReg.psd", addedDevice = "Device/MineCommunication.add",
                  addedPreset = "PreSetReg/MinePreSetReg.psd", readOnly = "Device/KeptCommunication.add",
                  clash = "Device/ClashCommunication.add";
    const std::map<QString, QByteArray> earlierSaves = {{device, shipped.at(device) + "(edited)"},
                                                        {addedDevice, "a device of the user's own"},
                                                        {addedPreset, "a preset of the user's own"},
                                                        {readOnly, "read only"}};
    const QString user = UserFolder();
    const struct {
        const char* what;
        bool record;        // an earlier version's record, which names another version of the dynamic text
        bool withoutRecord; // none at all
        std::map<QString, QByteArray> moved;         // files found beside what ships, all the user's
        std::map<QString, QByteArray> asShippedOnce; // files found as an earlier version shipped them
    } cases[] = {
        {"the earlier layout with its record", true, false, earlierSaves, {{dynText, "an earlier version"}}},
        {"the earlier layout without its record", false, true, earlierSaves, {}},
        {"changes by hand",
         false,
         false,
         {{device, shipped.at(device).left(100)}, {preset, shipped.at(preset) + "x"}},
         {}},
    };
    for (const Door& door : kDoors) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << door.name << ", " << c.what);
            QTemporaryDir root;
            const QString folder = root.path() + door.folder;
            ASSERT_TRUE(door.layOut(root.path()).ok);
            if (c.record) {
                std::map<QString, QByteArray> earlier = shipped;
                earlier[dynText] = "an earlier version";
                ASSERT_TRUE(WriteContents(folder + "shipped.sha256", RecordOf(earlier)));
            } else if (c.withoutRecord) {
                ASSERT_TRUE(QFile::remove(folder + "shipped.sha256"));
            }
            PutFiles(folder, c.moved);
            PutFiles(folder, c.asShippedOnce);
            PutFiles(folder, {{clash, "the program folder's"}});
            if (c.moved.count(readOnly)) {
                ASSERT_TRUE(QFile::setPermissions(folder + readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
            PutFiles(user, {{clash, "the user's folder's"}});

            const InstallRun moved = door.layOut(root.path());
            ASSERT_TRUE(moved.ok) << moved.output.constData();
            for (const auto& entry : c.moved)
                EXPECT_TRUE(moved.output.contains(
                    QFile::encodeName("-- Moved your " + entry.first + " to " + user + entry.first)))
                    << entry.first.toStdString() << '\n'
                    << moved.output.constData();
            EXPECT_FALSE(moved.output.contains(QFile::encodeName("Moved your " + dynText))) << moved.output.constData();
            std::map<QString, QByteArray> expected = c.moved;
            expected[clash] = "the user's folder's";
            EXPECT_EQ(FilesUnder(user), expected);
            for (const auto& entry : c.moved)
                EXPECT_TRUE(WritableByItsOwner(user + entry.first)) << entry.first.toStdString();
            EXPECT_EQ(DataFileToRead(folder, device), c.moved.count(device) ? user + device : folder + device);
            EXPECT_TRUE(moved.output.contains(QFile::encodeName("-- Left in place: " + folder + clash)))
                << moved.output.constData();
            EXPECT_EQ(Contents(folder + clash), "the program folder's");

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
}

// A file the record names as shipped, unchanged, that ships no more is no
// user's, at the layout that reads the record and at every later one, also
// where a file left in place keeps the record's folder from being settled.
TEST(ProgramFolderLayout, AWithdrawnShippedFileIsNotTheUsers)
{
    const std::map<QString, QByteArray> shipped = Shipped();
    const QString withdrawn = "Device/WithdrawnCommunication.add", clash = "Device/ClashCommunication.add";
    const QString user = UserFolder();
    QTemporaryDir root;
    const QString folder = root.path() + "/bin/";
    ASSERT_TRUE(RunBuild(root.path()).ok);
    ASSERT_TRUE(WriteContents(folder + "shipped.sha256", RecordLine("shipped once", withdrawn) + RecordOf(shipped)));
    PutFiles(folder, {{withdrawn, "shipped once"}, {clash, "the program folder's"}});
    PutFiles(user, {{clash, "the user's folder's"}});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const InstallRun run = RunBuild(root.path());
        ASSERT_TRUE(run.ok) << run.output.constData();
        EXPECT_FALSE(run.output.contains("Moved your")) << run.output.constData();
        EXPECT_TRUE(run.output.contains(QFile::encodeName("-- Left in place: " + folder + clash)));
        EXPECT_EQ(FilesUnder(user), (std::map<QString, QByteArray>{{clash, "the user's folder's"}}));
        std::map<QString, QByteArray> expected = shipped;
        expected[clash] = "the program folder's";
        EXPECT_EQ(DataFiles(folder), expected);
    }
}

// Two layouts at once into one user's folder, each with a version of its own
// of one added name, lose neither: one moves, the other stays in place.
TEST(ProgramFolderLayout, TwoLayoutsAtOnceLoseNothing)
{
    const QString added = "PreSetDText/MinePreSetDText.psd";
    const QString user = UserFolder();
    QTemporaryDir roots[2];
    for (QTemporaryDir& root : roots)
        ASSERT_TRUE(RunBuild(root.path()).ok);
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<QProcess> builds[2];
        for (int i = 0; i < 2; ++i) {
            PutFiles(roots[i].path() + "/bin/", {{added, "version " + QByteArray::number(i)}});
            builds[i] = std::make_unique<QProcess>();
            builds[i]->setProcessChannelMode(QProcess::MergedChannels);
            builds[i]->start(VX_CMAKE_COMMAND, {"--build", roots[i].path(), "--target", "program_folder"});
        }
        for (auto& build : builds) {
            ASSERT_TRUE(build->waitForFinished(300000));
            EXPECT_EQ(build->exitCode(), 0) << build->readAll().constData();
        }
        QByteArrayList versions = {Contents(user + added)};
        for (QTemporaryDir& root : roots)
            if (QFile::exists(root.path() + "/bin/" + added))
                versions << Contents(root.path() + "/bin/" + added);
        std::sort(versions.begin(), versions.end());
        EXPECT_EQ(versions, (QByteArrayList{"version 0", "version 1"}));
        ASSERT_TRUE(QDir(user).removeRecursively());
        for (QTemporaryDir& root : roots)
            QFile::remove(root.path() + "/bin/" + added);
    }
}

// The layout finds the user's folder as the program does: an XDG_DATA_HOME
// that is no absolute path is ignored for the one under HOME.
TEST(ProgramFolderLayout, ARelativeDataHomeIsIgnored)
{
    QTemporaryDir root, home;
    ASSERT_TRUE(RunBuild(root.path()).ok);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", "relative");
    const QString added = "Device/MineCommunication.add";
    PutFiles(root.path() + "/bin/", {{added, "the user's"}});
    const InstallRun run = RunBuild(root.path());
    EXPECT_TRUE(run.ok) << run.output.constData();
    EXPECT_EQ(UserFolder(), home.path() + "/.local/share/vx4600/");
    EXPECT_EQ(Contents(UserFolder() + added), "the user's");
    EXPECT_FALSE(QFile::exists(root.path() + "/relative"));
    qputenv("HOME", oldHome);
}

// A shipped file that data/ changes or withdraws after a layout, as an update
// does, is replaced or removed as the record names it, and carried into the
// user's folder only where no record tells it from the user's.
TEST(ProgramFolderLayout, AnUpdateCarriesNoShippedFileOver)
{
    QTemporaryDir root;
    const QString data = root.path() + "/data/", folder = root.path() + "/bin/";
    const QString kept = "Device/ACommunication.add", changed = "Device/BCommunication.add",
                  withdrawn = "PreSetReg/CPreSetReg.psd";
    PutFiles(data, {{kept, "a"}, {changed, "b, version 1"}, {withdrawn, "c"}});
    LayOut(data, folder);
    ASSERT_TRUE(QFile::remove(data + withdrawn));
    PutFiles(data, {{changed, "b, version 2"}});
    EXPECT_FALSE(LayOut(data, folder).contains("Moved")); // the record tells them apart
    EXPECT_EQ(DataFiles(folder), DataFiles(data));
    EXPECT_TRUE(FilesUnder(UserFolder()).empty());

    ASSERT_TRUE(QFile::remove(folder + "shipped.sha256"));
    PutFiles(folder, {{changed, "b, version 1"}});
    const QByteArray output = LayOut(data, folder);
    EXPECT_TRUE(output.contains(QFile::encodeName("-- Moved your " + changed + " to " + UserFolder() + changed +
                                                  " (changed by you, or as an earlier version shipped it")))
        << output.constData();
    EXPECT_EQ(FilesUnder(UserFolder()), (std::map<QString, QByteArray>{{changed, "b, version 1"}}));
    EXPECT_EQ(DataFiles(folder), DataFiles(data));
}

// Every name the folders may hold is copied, written into the record and
// read back from it, whatever its characters.
TEST(ProgramFolderLayout, EveryNameIsCopiedAndReadBack)
{
    std::map<QString, QByteArray> shipped;
    for (const QString name :
         {"Device/设备 一.add", "Device/x[1.add", "PreSetReg/y].psd", "PreSetDText/p (2) $x.psd", "Device/a;b.add"})
        shipped[name] = "shipped " + name.toUtf8();
    QTemporaryDir root;
    const QString data = root.path() + "/data/", folder = root.path() + "/bin/";
    PutFiles(data, shipped);
    LayOut(data, folder);
    EXPECT_EQ(DataFiles(folder), shipped);
    EXPECT_EQ(Contents(folder + "shipped.sha256"), RecordOf(shipped));

    const QString changed = "Device/x[1.add", added = "Device/z] (2);.add";
    ASSERT_TRUE(WriteContents(folder + changed, "the user's"));
    ASSERT_TRUE(WriteContents(folder + added, "the user's too"));
    LayOut(data, folder);
    EXPECT_EQ(FilesUnder(UserFolder()),
              (std::map<QString, QByteArray>{{changed, "the user's"}, {added, "the user's too"}}));
    EXPECT_EQ(DataFiles(folder), shipped);
    EXPECT_FALSE(QFile::exists(folder + added));
}

// `make uninstall` removes what the install put under the prefix, by name,
// from a source tree without a build folder, as after `make clean` or in a
// fresh clone: nothing of the install is left, the user's folder stays as it
// was, and a file of the user's in the program folder is carried into it.
TEST(Uninstall, RemovesTheInstallAndLeavesTheUsersFolder)
{
    QTemporaryDir prefix, tree;
    const QString source = QStringLiteral(VX_SOURCE_DIR "/");
    // The source tree's Makefile, cmake/ and data/, and no build folder.
    PutFiles(tree.path() + "/", {{"Makefile", Contents(source + "Makefile")}});
    for (const char* dir : {"cmake", "data"})
        for (const auto& [file, bytes] : FilesUnder(source + dir))
            PutFiles(tree.path() + "/" + dir, {{file, bytes}});
    const QString user = UserFolder(), mine = "Device/MineCommunication.add";
    PutFiles(user, {{"Device/ACommunication.add", "the user's"}});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const InstallRun install = RunInstall(prefix.path());
        ASSERT_TRUE(install.ok) << install.output.constData();
        std::map<QString, QByteArray> users = FilesUnder(user);
        if (round == 2) {
            // A save of an earlier version, kept in the program folder.
            PutFiles(prefix.path() + "/lib/vx4600/", {{mine, "mine"}});
            users[mine] = "mine";
        }
        const InstallRun uninstall =
            RunCommand("make", {"-C", tree.path(), "--no-print-directory", "uninstall", "PREFIX=" + prefix.path()});
        ASSERT_TRUE(uninstall.ok) << uninstall.output.constData();
        for (const QString& file : install.manifest)
            EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink()) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(prefix.path() + "/lib/vx4600"));
        // What may stay is the desktop's databases, refreshed without the entry.
        for (const auto& [file, bytes] : FilesUnder(prefix.path()))
            EXPECT_FALSE(file.contains("vx4600") || bytes.contains("vx4600") || bytes.contains("tdcf"))
                << file.toStdString();
        EXPECT_EQ(FilesUnder(user), users);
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
