#pragma once
// The panel keys a new global button can be bound to.
#include "model/panelrecords.h"

#include <vector>

namespace globalkeys {

// The global key code a key choice starts with ('→').
constexpr int kDefaultKeyCode = 5;

// The global key codes on offer, in list order: F1-F4, the digits, the
// arrows, SET, ENT, +/-, CLR, ESC, then ALM while the project has no compiled
// alarm records; keys of `existing` buttons are left out.
std::vector<int> OfferedKeys(const std::vector<GlobalButton>& existing, bool hasAlarmRecords);

} // namespace globalkeys
