#pragma once
// The device definition's OK and the undo of a definition whose file could
// not be written.
#include "model/addresstable.h"

#include <QByteArray>
#include <vector>

class IDeviceHost;
class CZR24TextDoc;

// What the device definition dialog hands over.
struct NewDevice {
    QByteArray name;           // GBK, surrounding white space allowed
    QByteArray plugin;         // base name of the chosen plug-in
    long long bufferLength = 30;
    int highWordFirst = 0;
};

// The document's device definition, kept to undo a failed write.
struct DeviceSnapshot {
    QByteArray deviceName;
    QByteArray dllName;
    int commBufferLength = 30;
    int highWordFirst = 0;
    AddressTable table;
    AddressTable editTable;

    static DeviceSnapshot Take(const CZR24TextDoc& doc);
    void Restore(CZR24TextDoc& doc) const;
};

// Outcome of DefineDevice.
enum class DefineResult {
    Refused,     // a check failed (its message was shown) or the project is held: document unchanged
    WriteFailed, // the document took the definition, the file write failed (61234 shown)
    Written,
};

// Checks the definition (name, duplicates in `knownNames` and on disk, buffer
// length, plug-in found), then lets the document take it and writes its device
// file to the Device folder.
DefineResult DefineDevice(IDeviceHost& host, const NewDevice& device, int pluginCount);
