#pragma once
// Discovery of the protocol plug-ins in the program folder's Protocol folder.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The base name of a file that the "*.dll" search returned: the text before
// the first byte-exact ".dll"; none when there is no such text (".DLL") or the
// base name is "KR3" or "KR3LAD".
std::optional<QString> ProtocolBaseName(const QString& fileName);

// Base names (GBK) of the plug-ins of programFolder + "Protocol/", in the
// order in which the file system returns them; duplicates kept.
std::vector<QByteArray> ListProtocolPlugins(const QString& programFolder);

// The entry whose base name + ".dll" equals `dllName`, else 0; -1 when empty.
int PreselectProtocol(const std::vector<QByteArray>& plugins, const QByteArray& dllName);
