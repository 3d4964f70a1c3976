#pragma once
// Panel-wide records kept in the project file: alarm list, global buttons,
// user passwords and register-copy groups. Texts are GBK bytes.
#include "model/addresstable.h"

#include <QByteArray>
#include <vector>

class CZR24TextDoc;

// One alarm: the bit element it watches and the text the panel shows.
struct AlarmEntry {
    QByteArray name;
    QByteArray text;
};

// A run of alarms over consecutive bit elements of one group. The last entry
// is always blank: the editor keeps it for typing the next alarm.
struct AlarmSegment {
    QByteArray station = "1";    // decimal text
    QByteArray port = "0";       // decimal text: 0 RS232, 1 RS485
    QByteArray group;            // bit group name
    QByteArray startIndex = "0"; // decimal position of the first element in the group
    int number = 1;              // 1 to 8
    std::vector<AlarmEntry> entries;
};

// One alarm segment as compiled for the panel.
struct AlarmDownloadRecord {
    int startAddress = 0;
    int station = 0;
    int count = 0;    // alarms: entries minus the blank one
    int startBit = 0; // only for word.bit groups (coil flag 0)
    int port = 0;
    int coilFlag = 0;
    int groupIndex = -1;
    std::vector<QByteArray> texts; // `count` alarm texts in entry order
};

// A panel key bound to an action on every screen.
struct GlobalButton {
    int flags = 0;  // bits 2-4 function, bits 5-7 coil action
    int flags2 = 0; // bit 2 password protected
    int station = 0;
    int registerCount = 1;
    int jumpScreen = 0;
    QByteArray group;
    QByteArray element;
    QByteArray typeText; // 61298, 61299 or 61300 by the width
    int dataWidth = 0;   // 0, 16 or 32
    int passwordLevel = 0;
    int parameter = 0;
    int step = 0;
    int limit = 0;
    int dataFormat = 0; // 0 HEX, 1 unsigned, 2 signed
    int keyCode = 0;    // 0 to 23
    int port = 0;       // 0 RS485, 1 COM1
};

// Password-protected bit of `GlobalButton::flags2`.
constexpr int kButtonPasswordBit = 0x04;

// The fields packed into a button's flags, read and written in one place
// for the editor and the simulator.
namespace globalbuttons {

// A button's function (flags bits 2-4), in the order of the dialog's radio
// buttons.
enum Function { kScreenJump = 0, kSetCoil = 1, kSetRegister = 2, kIncrement = 3, kDecrement = 4 };
// Coil actions (flags bits 5-7): 0 ON, 1 OFF, 2 toggle, 3 momentary ON,
// 4 momentary OFF.
constexpr int kToggle = 2;

int FunctionOf(const GlobalButton& b);
void SetFunction(GlobalButton& b, int function);
int CoilActionOf(const GlobalButton& b);
void SetCoilAction(GlobalButton& b, int action);
bool IsPasswordProtected(const GlobalButton& b);
// Setting the flag keeps the level; clearing it also resets the level to 0.
void SetPasswordProtected(GlobalButton& b, bool on);

// The function code of a function key element that acts as `function` does;
// -1 outside 0-4.
int ElementFunction(int function);

} // namespace globalbuttons

// A user with level 1 (low) to 3 (high) and a four-digit password. The
// password is a secret: it lives only in this record, the project file and
// the panel image, and is never logged.
struct UserPassword {
    int user = 0;
    int level = 0;
    QByteArray password;
};

// The highest level of `users`; 0 without users.
int MaxPasswordLevel(const std::vector<UserPassword>& users);

// String ids of the password-level list for the project's highest user level
// (0-3): "无密码" alone while there are no users, else the levels up to it.
// Empty for any other value.
std::vector<int> PasswordLevelIds(int maxLevel);

// The station numbers a controller can have.
inline constexpr int kMinStation = 1, kMaxStation = 255;

// One destination of a register-copy group.
struct RegisterCopyItem {
    int station = 0;
    int port = 0; // 0 RS485, 1 COM1
    QByteArray startElement;
    QByteArray group;
};

// A block of registers with the places it is copied to.
struct RegisterCopyGroup {
    int groupNumber = 0; // 0 to 2
    int station = 0;
    QByteArray startElement;
    int count = 0;
    QByteArray group;
    int port = 0; // 0 RS485, 1 COM1
    std::vector<RegisterCopyItem> items;
};

// The download record of `segment` over the device's address table; false
// (and `record` untouched) when the segment has no alarm. A group missing
// from the table gives group index -1, coil flag -1 and start address -1; a
// start index outside its group gives start address -1.
bool BuildAlarmRecord(const AddressTable& table, const AlarmSegment& segment, AlarmDownloadRecord& record);

// One record per segment of `segments` that has at least one alarm, in
// segment order.
std::vector<AlarmDownloadRecord> AlarmRecordsOf(const AddressTable& table, const std::vector<AlarmSegment>& segments);

// Replaces doc.m_alarmRecords with the records of doc.m_alarmSegments.
void RebuildAlarmRecords(CZR24TextDoc& doc);

// True when a function key of any screen, the working list's included, or a
// global button is bound to the 'ALM' key, which then belongs to the key
// rather than to the alarm list: the two exclude each other.
bool UsesAlmKey(const CZR24TextDoc& doc);

// After the users of the open project were edited: the working list is
// committed to the current screen, then every function key, register and
// global button whose password level is not below doc.m_nMaxPasswordLevel
// gets level 0 (a button also loses its password bit). Announced last, for
// the pages' level lists to follow m_nMaxPasswordLevel. False, with nothing
// changed, when the commit is refused (a held project).
[[nodiscard]] bool ClampPasswordLevels(CZR24TextDoc& doc);
// The same clamp after the users of a project were read into a fresh
// document, announced to nobody: the read's result tells the view.
[[nodiscard]] bool ClampReadPasswordLevels(CZR24TextDoc& doc);
