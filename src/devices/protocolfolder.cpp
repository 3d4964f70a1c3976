/*
 * Lists protocol plug-ins by their file names and finds the list entry that belongs to a stored
 * DLL name.
 */
#include "devices/protocolfolder.h"

#include "platform/gbk.h"

#include <QDir>
#include <QDirIterator>

std::optional<QString> ProtocolBaseName(const QString& fileName)
{
    // The first match ends the name, so "A.dll.dll" gives "A", while "A.DLL" matches the search
    // but is dropped here.
    const int at = fileName.indexOf(QLatin1String(".dll"), 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    const QString base = fileName.left(at);
    if (base == QLatin1String("KR3") || base == QLatin1String("KR3LAD"))
        return std::nullopt;
    return base;
}

std::vector<QByteArray> ListProtocolPlugins(const QString& programFolder)
{
    // The folder name is appended without a separator, so `programFolder` has to end with one.
    std::vector<QByteArray> plugins;
    // The pattern matches regardless of case, as the folder search does.
    QDirIterator it(programFolder + "Protocol", {QStringLiteral("*.dll")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (std::optional<QString> base = ProtocolBaseName(it.fileName()))
            plugins.push_back(platform::ToGbk(*base));
    }
    return plugins;
}

int PreselectProtocol(const std::vector<QByteArray>& plugins, const QByteArray& dllName)
{
    if (plugins.empty())
        return -1;
    // The comparison is byte-exact, and among duplicates the first entry wins.
    for (size_t i = 0; i < plugins.size(); ++i)
        if (plugins[i] + ".dll" == dllName)
            return int(i);
    return 0;
}
