#include "devices/devicefolder.h"

#include "model/devicefile.h"

#include <QDir>
#include <QDirIterator>

std::vector<QByteArray> ListDeviceNames(const QString& programFolder)
{
    std::vector<QByteArray> names;
    QDirIterator it(programFolder + "Device", QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        bool isDevice = false;
        const QByteArray name = DeviceNameOfFile(it.fileName(), &isDevice);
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
    return (runIndex >= 0 && runIndex < int(names.size())) ? runIndex : 0;
}
