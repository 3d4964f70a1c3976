#pragma once
#include <QByteArray>

// Numbers typed or stored as hexadecimal or octal text. Upper and lower case
// digits read alike; an empty text is 0; any other character (a blank, a sign,
// a double-byte character) gives -1. The value is kept modulo 2^32 and read as
// a signed 32-bit integer, so "FFFFFFFF" is -1 as well.
int HexTextToInt(QByteArray text);
int OctalTextToInt(QByteArray text);
