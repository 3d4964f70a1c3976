#pragma once
#include <QByteArray>
#include <QString>

// Texts are GBK bytes in the model and in every file; they become QString only
// at the widget and painter boundary, through these helpers.
namespace platform {

QString FromGbk(const QByteArray& bytes);
QByteArray ToGbk(const QString& text);
// `text` without the characters that GBK cannot hold (ToGbk would turn them
// into "?"): the text that is shown again after ToGbk and FromGbk.
QString KeptInGbk(const QString& text);
// The string table's entry `id` as GBK bytes, the form texts take in the
// model and in files; empty when the table has no such entry.
QByteArray LoadStringGbk(int id);

// Lead byte of a double-byte character (0x81-0xFE).
inline bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// Trail byte of a double-byte character (0x40-0xFE except 0x7F).
inline bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Largest length <= maxBytes at which `bytes` can be cut without splitting a
// double-byte character.
int GbkCutLength(const QByteArray& bytes, int maxBytes);

// `bytes` cut to at most maxBytes on a character boundary.
QByteArray GbkLeft(const QByteArray& bytes, int maxBytes);

} // namespace platform
