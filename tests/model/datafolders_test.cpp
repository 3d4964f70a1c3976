#include "model/datafolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(path.left(path.lastIndexOf('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The user's folder follows $XDG_DATA_HOME at every call; a value that is no
// absolute path is ignored, as the base-directory rule says, for the one
// under $HOME, which the build's layout takes too.
TEST(DataFolders, TheUsersFolderIsTheDataHomes)
{
    QTemporaryDir data, home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString homes = home.path() + "/.local/share/vx4600/";
    const struct {
        QByteArray value;
        QString folder;
    } cases[] = {
        {QFile::encodeName(data.path()), data.path() + "/vx4600/"},
        {"relative/data", homes},
        {"./data", homes},
        {"", homes},
    };
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.value);
        EXPECT_EQ(UserFolder(), c.folder) << c.value.constData();
        EXPECT_EQ(DataFileToWrite("Device/A"), c.folder + "Device/A") << c.value.constData();
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserFolder(), homes);
    EXPECT_TRUE(DataFileToWrite("").isEmpty());
    qputenv("HOME", oldHome);
}

// A read takes the user's file of a name where there is one; a list of names
// holds both folders' names, once each, the program folder's first.
TEST(DataFolders, TheUsersFileStandsInForTheShippedOne)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/";
    Put(program + "Device/A", "shipped A");
    Put(program + "Device/B", "shipped B");
    Put(UserFolder() + "Device/B", "user's B");
    Put(UserFolder() + "Device/C", "user's C");
    ASSERT_TRUE(QDir().mkpath(UserFolder() + "Device/A")); // a folder is no file of the user's

    const struct {
        const char* file;
        QString read;
    } cases[] = {
        {"Device/A", program + "Device/A"},
        {"Device/B", UserFolder() + "Device/B"},
        {"Device/C", UserFolder() + "Device/C"},
        {"Device/D", program + "Device/D"},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFileToRead(program, c.file), c.read) << c.file;

    QStringList names = DataFileNames(program, "Device");
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    EXPECT_EQ(names.back(), "C");
    names.sort();
    EXPECT_EQ(names, QStringList({"A", "B", "C"}));
    EXPECT_EQ(DataFileNames(program, "PreSetReg"), QStringList());

    ASSERT_TRUE(QFile::remove(UserFolder() + "Device/B"));
    EXPECT_EQ(DataFileToRead(program, "Device/B"), program + "Device/B");
}
