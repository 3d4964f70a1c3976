#pragma once
// The program folder's Device folder: which devices it holds and which entry
// the device box preselects.
#include <QByteArray>
#include <QString>
#include <vector>

// Device names (GBK) of programFolder + "Device/", in the order in which the
// file system returns the files; duplicates kept.
std::vector<QByteArray> ListDeviceNames(const QString& programFolder);

// The entry the device box selects: the run's index when it lies in the list,
// else 0; then the first entry equal to `deviceName` (to "MQ71" when it is
// empty) instead. -1 for an empty list.
int PreselectDevice(const std::vector<QByteArray>& names, int runIndex, const QByteArray& deviceName);
