#include "platform/gbk.h"

#include "res/stringtable.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace platform {

// One converter per direction and thread, made at its first use: making one
// costs far more than converting a short text. Stateless, so that a text
// ending inside a character leaves nothing behind for the next one.
QString FromGbk(const QByteArray& bytes)
{
    thread_local QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    // Decoded into a buffer of the thread's and copied at its length: a text
    // decoded in place keeps room for twice its bytes, and the program keeps
    // tens of thousands of names.
    thread_local std::vector<QChar> buffer;
    buffer.resize(size_t(std::max<qsizetype>(dec.requiredSpace(bytes.size()), 1)));
    const QChar* end = dec.appendToBuffer(buffer.data(), bytes);
    return QString(buffer.data(), end - buffer.data());
}

QByteArray ToGbk(const QString& text)
{
    thread_local QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    return enc.encode(text);
}

QString KeptInGbk(const QString& text)
{
    if (FromGbk(ToGbk(text)) == text)
        return text;
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        // One character: a surrogate pair is held or dropped whole.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (FromGbk(ToGbk(c)) == c)
            kept += c;
        i += n;
    }
    return kept;
}

QByteArray LoadStringGbk(int id) { return ToGbk(res::LoadString(id)); }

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
