/*
 * Validates device names and new definitions, returning the message id of the first test that
 * fails, so the order of the tests decides which message appears. Both wider checks start with
 * CheckDeviceNameText.
 */
#include "devices/devicename.h"

#include "model/plainfilename.h"
#include "platform/gbk.h"

#include <algorithm>

int CheckDeviceNameText(const QByteArray& name)
{
    if (name.isEmpty())
        return 61281;
    // Tested on the characters: a GBK trail byte may equal '\' or '|'.
    static const QString kForbidden = QStringLiteral("\\/:?><|*\"");
    const QString text = platform::FromGbk(name);
    for (QChar c : text)
        if (kForbidden.contains(c))
            return 61327;
    if (!IsPlainFileName(name))
        return 61327;
    return 0;
}

int CheckSaveAsDeviceName(const QByteArray& name, const std::vector<QByteArray>& knownNames)
{
    if (const int id = CheckDeviceNameText(name))
        return id;
    if (std::find(knownNames.begin(), knownNames.end(), name) != knownNames.end())
        return 61282;
    return 0;
}

int CheckNewDevice(const QByteArray& name, const std::vector<QByteArray>& knownNames, bool fileExists,
                   long long bufferLength, int pluginCount)
{
    if (const int id = CheckDeviceNameText(name))
        return id;
    if (fileExists || std::find(knownNames.begin(), knownNames.end(), name) != knownNames.end())
        return 61282;
    // Both limits are accepted: 8 and 65535 pass, 7 and 65536 do not. The value is tested as long
    // long because DefineDevice narrows it to int only afterwards.
    if (bufferLength < 8 || bufferLength > 65535)
        return 61404;
    if (pluginCount == 0)
        return 61243;
    return 0;
}
