#pragma once
// Checks of a new device definition.
#include <QByteArray>
#include <vector>

// Longest device name in bytes.
inline constexpr int kMaxDeviceNameBytes = 20;

// The message id that refuses a new device, 0 when it is accepted. `name` is
// already trimmed; `fileExists` tells whether its device file is on disk;
// `pluginCount` is the number of plug-ins found.
int CheckNewDevice(const QByteArray& name, const std::vector<QByteArray>& knownNames, bool fileExists,
                   long long bufferLength, int pluginCount);
