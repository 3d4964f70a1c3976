#pragma once
// Checks of a new device definition.
#include <QByteArray>
#include <vector>

// Longest device name in bytes.
inline constexpr int kMaxDeviceNameBytes = 20;

// The message id that refuses a device name (already trimmed) as a file
// name, 0 when it can name a device file: empty 61281; a character that a
// file name cannot hold, or a path, 61327.
int CheckDeviceNameText(const QByteArray& name);

// The message id that refuses the name under which the address table is saved
// as another device: the checks above, then a name of `knownNames` 61282.
int CheckSaveAsDeviceName(const QByteArray& name, const std::vector<QByteArray>& knownNames);

// The message id that refuses a new device, 0 when it is accepted. `name` is
// already trimmed; `fileExists` tells whether its device file is on disk;
// `pluginCount` is the number of plug-ins found.
int CheckNewDevice(const QByteArray& name, const std::vector<QByteArray>& knownNames, bool fileExists,
                   long long bufferLength, int pluginCount);
