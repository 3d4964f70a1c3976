#pragma once
#include <QByteArray>

// Numbers as stored files and element records hold them in text. The value
// is kept modulo 2^32 and read as a signed 32-bit integer, so texts written
// from any 32-bit value read back as that value ("FFFFFFFF" and
// "4294967295" are -1). Pages and dialogs check what the user types with
// the rules of platform/numberformat.h instead.

// Hexadecimal or octal text. Upper and lower case digits read alike; an
// empty text is 0; any other character (a blank, a sign, a double-byte
// character) gives -1.
int HexTextToInt(QByteArray text);
int OctalTextToInt(QByteArray text);
// Decimal text read the lenient way: leading blanks, an optional sign, then
// the leading digits, ignoring what follows (" -12x" is -12, "abc" and "" 0).
int DecimalTextToInt(const QByteArray& text);
