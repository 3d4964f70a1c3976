#include "devices/devicename.h"

#include "model/plainfilename.h"
#include "platform/gbk.h"

#include <algorithm>

int CheckNewDevice(const QByteArray& name, const std::vector<QByteArray>& knownNames, bool fileExists,
                   long long bufferLength, int pluginCount)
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
    if (fileExists || std::find(knownNames.begin(), knownNames.end(), name) != knownNames.end())
        return 61282;
    if (bufferLength < 8 || bufferLength > 65535)
        return 61404;
    if (pluginCount == 0)
        return 61243;
    return 0;
}
