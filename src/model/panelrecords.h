#pragma once
// Panel-wide records kept in the project file: alarm list, global buttons,
// user passwords and register-copy groups.
#include <QByteArray>
#include <vector>

struct AlarmEntry {};
struct AlarmSegment {};
struct AlarmDownloadRecord {};
struct GlobalButton {};
struct UserPassword {};
struct RegisterCopyItem {};
struct RegisterCopyGroup {};
