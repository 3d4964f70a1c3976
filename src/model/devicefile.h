#pragma once
// Device files: one text file per controller type in the program folder's
// Device folder, named by the device name followed by "Communication.add".
// GBK text, lines ended by CR LF: a version line, the header keys and the
// "[ADDRESS]" section of "LIST:" groups, each closed by "END:".
#include "model/addresstable.h"

#include <QByteArray>
#include <QString>

// The header keys of a device file.
struct DeviceHeader {
    QByteArray dllName;         // "DLLNAME:" file name of the protocol plug-in
    int canEdit = 1;            // "CANEDIT:" 1 when the address table may be edited
    int commBufferLength = 30;  // "COMMBUFFLTH:"
    int highWordFirst = 0;      // "HIGHFRONT:" 1 when the high word of 32-bit values comes first
};

// Longest line the readers take, without its line break.
constexpr int kMaxDeviceFileLine = 65534;

// programFolder + "Device/" + name + "Communication.add"; empty when the name
// is neither empty nor a plain file name.
QString DeviceFilePath(const QString& programFolder, const QByteArray& deviceName);

// Device name of a file of the Device folder: the text before
// "Communication.add"; `isDevice` tells whether the name holds it at all.
QByteArray DeviceNameOfFile(const QString& fileName, bool* isDevice = nullptr);

// True when a group or element name reads back as written: no ";", "=" or line
// break, no blank at either end, and no start that the readers take for a
// header key, "LIST:" or "END:".
bool IsStorableName(const QByteArray& name);

// Writes the file through a save file (the old file survives a failure). The
// "CANEDIT:" value is always 1. Refuses, before writing anything, a DLL name
// that is not a plain file name, names that fail IsStorableName and item lines
// longer than the readers take. On failure shows 61250 and returns false.
bool WriteDeviceFile(const QString& path, const DeviceHeader& header, const AddressTable& table);

// Sets the fields of the header keys the file holds; the others stay. False,
// with `header` unchanged, when the file cannot be opened or holds a line longer
// than kMaxDeviceFileLine. Shows nothing.
bool ReadDeviceHeader(const QString& path, DeviceHeader& header);

// Replaces `table` with the file's address section. When the file cannot be
// opened: 61252, false, table unchanged. When the file has no "[ADDRESS]" line,
// an address is not hexadecimal, an item has no "=" or a line is too long:
// 61250, false, and the table holds the groups completed before that point.
// A group without its "END:" line at the end of the file is dropped.
bool ReadAddressTable(const QString& path, AddressTable& table);
