/*
 * Resolves relative data file names against two roots, the user's data folder and the program
 * folder, and merges the listings of both. The user's folder is worked out anew on each call, so
 * no state is kept.
 */
#include "model/datafolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

QString UserFolder()
{
    // A relative XDG_DATA_HOME is to be ignored, which QStandardPaths does not
    // do: it would take it relative to the folder the program started in.
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    const QString data = !set.isEmpty() && QDir::isRelativePath(set)
                             ? QDir::homePath() + QStringLiteral("/.local/share")
                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty location stays empty; appending to it would give "/vx4600/", a folder at the root
    // of the file system.
    return data.isEmpty() ? QString() : data + QStringLiteral("/vx4600/");
}

QString DataFileToRead(const QString& programFolder, const QString& file)
{
    if (file.isEmpty())
        return {};
    const QString user = DataFileToWrite(file);
    // A directory of that name does not count as the user's copy. The program folder's path is
    // returned without a check that the file exists.
    return !user.isEmpty() && QFileInfo(user).isFile() ? user : programFolder + file;
}

QString DataFileToWrite(const QString& file)
{
    const QString user = UserFolder();
    return file.isEmpty() || user.isEmpty() ? QString() : user + file;
}

QStringList DataFileNames(const QString& programFolder, const QString& folder)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& root : {programFolder, UserFolder()}) {
        if (root.isEmpty())
            continue;
        QDirIterator it(root + folder, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            if (!seen.contains(it.fileName())) {
                seen.insert(it.fileName());
                names << it.fileName();
            }
        }
    }
    return names;
}
