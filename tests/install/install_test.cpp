// The install lays out the program folder under <prefix>/lib/vx4600/ and links
// <prefix>/bin/vx4600 to its program; the installed program finds its devices
// and its plug-in there.
#include "devices/devicefolder.h"
#include "download/protocolplugin.h"
#include "model/devicefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const QString kBuiltProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");

// One install per run, into a temporary prefix.
class Install : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(VX_CMAKE_COMMAND),
                      {"--install", VX_BUILD_DIR, "--prefix", s_prefix->path()});
        s_installed = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit &&
                      install.exitCode() == 0;
        s_output = install.readAll();
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_installed) << s_output.constData(); }

    static QString Prefixed(const QString& path) { return s_prefix->path() + '/' + path; }
    static QString ProgramFolder() { return Prefixed("lib/vx4600/"); }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline bool s_installed = false;
    static inline QByteArray s_output;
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

    // The program folder is the folder of the running executable, which Qt
    // reads from /proc/<pid>/exe: started through the link, that is the
    // installed program.
    QProcess run;
    run.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    run.start(link.filePath(), {});
    ASSERT_TRUE(run.waitForStarted());
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(run.processId()));
    run.kill();
    run.waitForFinished();
    EXPECT_EQ(QFileInfo(exe).absolutePath() + '/', QFileInfo(ProgramFolder()).absoluteFilePath());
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
