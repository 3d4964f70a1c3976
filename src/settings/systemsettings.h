#pragma once
// Rules of the panel's system settings that do not need a window: the
// ranges of its numbers, the control register pair and the enable rule of
// the screen-exchange controls.
#include "model/addresstable.h"
#include "model/panelrecords.h" // the station limits

#include <QByteArray>
#include <vector>

class CZR24TextDoc;

namespace syssettings {

inline constexpr int kMinScreen = 1, kMaxScreen = 65535;
inline constexpr int kMinTimeout = 100, kMaxTimeout = 1000;
// The label asks for 4 digits and the panel keeps 16 bits.
inline constexpr int kMinPassword = 0, kMaxPassword = 9999;
inline constexpr int kSaverTimeCodes = 9; // entries of the saver box; code 9 has none

// "对应  " followed by the name of element p (the register the controller
// writes the screen to), "" when p is outside the list.
QByteArray AutoSwitchText(const std::vector<AddressElement>& list, int p);
// The prefix followed by the name of element p + 1 (the register the panel
// reports its screen to), "" when p is the last or outside the list.
QByteArray ReportText(const std::vector<AddressElement>& list, int p);

// Which screen-exchange controls are enabled: with either flag set the group
// box, the element box and the port; the station only in address-table mode.
struct ControlEnables {
    bool group = false;
    bool element = false;
    bool port = false;
    bool station = false;
};
ControlEnables ControlRule(bool autoSwitch, bool report, bool addressTableMode);

// The values of the dialog.
struct SystemSettings {
    int station = 1;
    int homeScreen = 1;
    int saverScreen = 1;
    int saverMode = -1; // 0 show a screen, 1 backlight off
    int saverTime = 0;  // 0 to 9
    int autoSwitch = 0;
    int report = 0;
    int clearAfterSwitch = 0;
    int encrypt = 0;
    int port = -1; // control-register port: 0 RS232, 1 RS485
    int password = 0;
    int timeout = 300;
    QByteArray group;
    QByteArray element;
};

// The first value outside its range: the id of the field's control (1061
// station, 1118 home screen, 1122 saver screen, 1250 password, 1251 time-out)
// and its limits; 0 when every value is in range.
struct RangeFault {
    int control = 0;
    int min = 0;
    int max = 0;
};
RangeFault CheckRanges(const SystemSettings& s);

// What the dialog's OK stores itself: the control register's group and
// element, clear-after-switch, encryption, time-out and password.
void StoreDialogValues(const SystemSettings& s, CZR24TextDoc& doc);
// What its opener copies after OK: saver mode, saver screen, home screen,
// saver time code, station, auto-switch flag, control-register port and
// report flag; the project is marked modified.
void StoreOpenerValues(const SystemSettings& s, CZR24TextDoc& doc);

} // namespace syssettings
