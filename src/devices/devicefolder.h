#pragma once
// The Device folders: which devices the user's and the program folder's
// hold, and which entry the device box preselects.
#include <QByteArray>
#include <QString>
#include <vector>

// Device names (GBK), one per device file of both Device folders (a user's
// file stands in for the shipped one of its file name): the program folder's
// in the order in which the file system returns the files, then the files
// only the user has. Two files may give the same name.
std::vector<QByteArray> ListDeviceNames(const QString& programFolder);

// The entry the device box selects: the run's index when it lies in the list,
// else 0; then the first entry equal to `deviceName` (to "MQ71" when it is
// empty) instead. -1 for an empty list.
int PreselectDevice(const std::vector<QByteArray>& names, int runIndex, const QByteArray& deviceName);
