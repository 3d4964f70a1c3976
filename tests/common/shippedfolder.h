#pragma once
// A program folder for the tests of saving: a read-only copy of the build's
// Device/, Protocol/, PreSetDText/ and PreSetReg/, and what it holds file by
// file, to show that a save left it as shipped. kUnwritableFolder is a program folder that
// no one can write into, root included (nothing can be made under /proc).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

inline const QString kUnwritableFolder = QStringLiteral("/proc/vx4600/");

class ShippedFolder {
public:
    ShippedFolder()
    {
        const QString built = QStringLiteral(VX_TEST_BIN_DIR "/");
        for (const char* folder : {"Device", "Protocol", "PreSetDText", "PreSetReg"}) {
            EXPECT_TRUE(QDir().mkpath(Path() + folder));
            QDirIterator it(built + folder, QDir::Files);
            while (it.hasNext()) {
                const QString file = it.next().mid(built.size());
                EXPECT_TRUE(QFile::copy(it.filePath(), Path() + file)) << file.toStdString();
            }
        }
        m_shipped = Files();
        SetWritable(false);
    }
    ~ShippedFolder() { SetWritable(true); }

    // Ends in "/".
    QString Path() const { return m_dir.path() + '/'; }

    // Relative path: contents, of every file the folder holds now.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            files[it.filePath().mid(Path().size())] = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
        }
        return files;
    }

    void ExpectAsShipped() const
    {
        EXPECT_FALSE(m_shipped.empty());
        EXPECT_EQ(Files(), m_shipped);
    }

private:
    void SetWritable(bool writable)
    {
        const QFile::Permissions rx = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;
        QDirIterator it(m_dir.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList dirs{m_dir.path()};
        while (it.hasNext())
            dirs << it.next();
        for (const QString& dir : dirs)
            QFile::setPermissions(dir, writable ? rx | QFile::WriteOwner | QFile::WriteUser : rx);
    }

    QTemporaryDir m_dir;
    std::map<QString, QByteArray> m_shipped;
};
