#pragma once
#include <QByteArray>

// True when `name` (a device name or a plug-in's file name read from a file
// or typed by the user) may be put into a path as one file name: not empty,
// no path separator, no NUL byte and no "..".
bool IsPlainFileName(const QByteArray& name);
