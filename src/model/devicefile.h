#pragma once
// Device files: one text file per controller type in the Device folder (the
// user's or the program folder's: model/datafolders.h), named by the device
// name followed by "Communication.add".
// GBK text, lines ended by CR LF: a version line, the header keys and the
// "[ADDRESS]" section of "LIST:" groups, each closed by "END:".
#include "model/addresstable.h"

#include <QByteArray>
#include <QString>

// Message ids of the device-file operations (string-table ids).
constexpr int kErrorDeviceFile = 61250;     // "没选设备或地址表文件出错!"
constexpr int kErrorOpenDeviceFile = 61252; // "打开DLL文件失败!"

// The header keys of a device file.
struct DeviceHeader {
    QByteArray dllName;         // "DLLNAME:" file name of the protocol plug-in
    int canEdit = 1;            // "CANEDIT:" 1 when the address table may be edited
    int commBufferLength = 30;  // "COMMBUFFLTH:"
    int highWordFirst = 0;      // "HIGHFRONT:" 1 when the high word of 32-bit values comes first
};

// Longest line the readers take, without its line break.
constexpr int kMaxDeviceFileLine = 65534;

// "Device/" + name + "Communication.add", the file's name under either data
// folder; empty when the name is neither empty nor a plain file name.
QString DeviceFileName(const QByteArray& deviceName);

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
// longer than the readers take. Returns 0, or kErrorDeviceFile when nothing
// was written; shows nothing.
[[nodiscard]] int WriteDeviceFile(const QString& path, const DeviceHeader& header, const AddressTable& table);

// Sets the fields of the header keys the file holds; the others stay. False,
// with `header` unchanged, when the file cannot be opened or holds a line longer
// than kMaxDeviceFileLine. Shows nothing.
bool ReadDeviceHeader(const QString& path, DeviceHeader& header);

// Replaces `table` with the file's address section and returns 0. When the
// file cannot be opened: kErrorOpenDeviceFile, table unchanged. When the file
// has no "[ADDRESS]" line, an address is not hexadecimal, an item has no "="
// or a line is too long: kErrorDeviceFile, and the table holds the groups
// completed before that point. A group without its "END:" line at the end of
// the file is dropped. Shows nothing: the caller shows the id.
[[nodiscard]] int ReadAddressTable(const QString& path, AddressTable& table);
