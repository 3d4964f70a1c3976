#include "platform/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString FromGbk(const QByteArray& bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

QByteArray ToGbk(const QString& text)
{
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

int GbkCutLength(const QByteArray& bytes, int maxBytes)
{
    int i = 0;
    const int n = int(bytes.size());
    while (i < n) {
        const int step = (IsGbkLead(uchar(bytes[i])) && i + 1 < n) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return i;
}

QByteArray GbkLeft(const QByteArray& bytes, int maxBytes) { return bytes.left(GbkCutLength(bytes, maxBytes)); }

} // namespace platform
