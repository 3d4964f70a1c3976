#pragma once
#include "download/protocolabi.h"

#include <QByteArray>
#include <QString>

// The nine entry points of the device's protocol plug-in.
struct ProtocolPlugin {
    ReadBitFn* ReadBit = nullptr;
    ReadRegisterFn* ReadRegister = nullptr;
    WriteRegisterFn* WriteRegister = nullptr;
    WriteSigleBitFn* WriteSigleBit = nullptr;
    GetBitStartFn* GetBitStart = nullptr;
    GetCheckTypeFn* GetCheckType = nullptr;
    GetHeadAndTailFn* GetHeadAndTail = nullptr;
    GetHexCommInsFn* GetHexCommIns = nullptr;
    GetReadCoilPosFn* GetReadCoilPos = nullptr;

    bool IsLoaded() const { return ReadBit != nullptr; }
};

// True when `name` is a plain file name: not empty, no path separator, no "..".
bool IsPlainFileName(const QString& name);

// Loads the library `dllName` (GBK, as the device file names it) from the
// Protocol folder of `programFolder` (ending with "/") and resolves all nine
// entry points into `plugin`. On any failure `plugin` is cleared, message 61243
// is shown and false returned. The library stays loaded for the run.
bool LoadProtocolPlugin(const QString& programFolder, const QByteArray& dllName,
                        ProtocolPlugin& plugin);
