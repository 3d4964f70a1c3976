/*
 * Collects the device names from the data folders and picks the entry to preselect.
 */
#include "devices/devicefolder.h"

#include "model/datafolders.h"
#include "model/devicefile.h"

std::vector<QByteArray> ListDeviceNames(const QString& programFolder)
{
    std::vector<QByteArray> names;
    for (const QString& file : DataFileNames(programFolder, QStringLiteral("Device"))) {
        bool isDevice = false;
        const QByteArray name = DeviceNameOfFile(file, &isDevice);
        if (isDevice)
            names.push_back(name);
    }
    return names;
}

int PreselectDevice(const std::vector<QByteArray>& names, int runIndex, const QByteArray& deviceName)
{
    if (names.empty())
        return -1;
    const QByteArray wanted = deviceName.isEmpty() ? QByteArray("MQ71") : deviceName;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted)
            return int(i);
    // Reached only when no name matched, so a matching name wins over the run's index. With three
    // names, index 2 is kept and index 7 falls back to 0.
    return (runIndex >= 0 && runIndex < int(names.size())) ? runIndex : 0;
}
