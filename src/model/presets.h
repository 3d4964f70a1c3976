#pragma once
// The device's preset files: dynamic texts and register display settings.
#include <QByteArray>
#include <vector>

struct PresetDynText {};
struct PresetRegister {};
