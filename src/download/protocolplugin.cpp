/*
 * Binds a protocol plug-in to a table of function pointers. LoadProtocolPlugin has ResolveAll
 * check the name, load the library and look up the entry points in a local table, and copies that
 * table to the caller only when it is complete. A caller thus gets a full table or an empty one.
 */
#include "download/protocolplugin.h"

#include "platform/gbk.h"
#include "platform/message.h"

#include <QLibrary>

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

namespace {
template <typename Fn>
bool Resolve(QLibrary& library, const char* symbol, Fn*& entry)
{
    // The cast gives the symbol the signature from protocolabi.h; nothing checks that the library
    // was built with the same one.
    entry = reinterpret_cast<Fn*>(library.resolve(symbol));
    return entry != nullptr;
}

bool ResolveAll(const QString& programFolder, const QByteArray& dllName, ProtocolPlugin& p)
{
    const QString name = platform::FromGbk(dllName);
    if (!IsPlainFileName(name))
        return false;
    QLibrary library(programFolder + QStringLiteral("Protocol/") + name);
    // Bind every symbol now: a library with an undefined one must fail here,
    // not at its first call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
        return false;
    // Stops at the first missing symbol, which leaves the table partly filled.
    const bool all = Resolve(library, "ReadBit", p.ReadBit) && Resolve(library, "ReadRegister", p.ReadRegister)
        && Resolve(library, "WriteRegister", p.WriteRegister)
        && Resolve(library, "WriteSigleBit", p.WriteSigleBit)
        && Resolve(library, "GetBitStart", p.GetBitStart)
        && Resolve(library, "GetCheckType", p.GetCheckType)
        && Resolve(library, "GetHeadAndTail", p.GetHeadAndTail)
        && Resolve(library, "GetHexCommIns", p.GetHexCommIns)
        && Resolve(library, "GetReadCoilPos", p.GetReadCoilPos);
    // On success the library stays loaded, because destroying a QLibrary does not unload it and
    // the pointers need its code.
    if (!all)
        library.unload();
    return all;
}
} // namespace

bool LoadProtocolPlugin(const QString& programFolder, const QByteArray& dllName,
                        ProtocolPlugin& plugin)
{
    ProtocolPlugin loaded;
    if (!ResolveAll(programFolder, dllName, loaded)) {
        plugin = ProtocolPlugin();
        platform::ShowMessage(61243, platform::MB_OK);
        return false;
    }
    plugin = loaded;
    return true;
}
