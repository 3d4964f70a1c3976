#pragma once
// Rules of the register-copy groups that do not need a window: the element
// count a device allows, the current group of a group number, adding and
// deleting copy-to entries, and the rows of the copy-to list. Message
// results are string-table ids, 0 when the rule holds.
#include "model/panelrecords.h"

#include <QByteArray>
#include <vector>

namespace regcopy {

inline constexpr int kGroupNumbers = 3;      // "第一组" to "第三组"
inline constexpr int kMaxItems = 5;          // copy-to entries of one group
inline constexpr int kColumns = 6;           // of the copy-to list
inline constexpr int kFirstHeaderId = 61392; // headers 61392 to 61397

inline constexpr int kMsgEmptyName = 61398; // "组名或元件名不能为空!"
inline constexpr int kMsgGroupFull = 61409; // "已达最大组数!"

// Columns of the copy-to list.
enum Column { kRowColumn, kStationColumn, kGroupColumn, kStartColumn, kCountColumn, kPortColumn };

// The largest element count of a group on the device named `deviceName`
// (exact, case-sensitive): 16 for "MQ71" and "HK520", 4 for "DW520", else 10.
int MaxElementCount(const QByteArray& deviceName);
// 1 <= count <= MaxElementCount(deviceName).
bool ElementCountAccepted(const QByteArray& deviceName, int count);
// A controller station: 1 to 255.
bool StationAccepted(int station);

// The first group of `groups` numbered `groupNumber`; nullptr when there is
// none or no number is chosen (negative).
RegisterCopyGroup* CurrentGroup(std::vector<RegisterCopyGroup>& groups, int groupNumber);
const RegisterCopyGroup* CurrentGroup(const std::vector<RegisterCopyGroup>& groups, int groupNumber);

// Adds a copy-to entry. `candidate` is the group the entry would start:
// its number and source settings, and the new entry as its only item. An
// entry or a source without group or element name gives 61398; a group of
// that number with 5 entries already gives 61409; otherwise the entry is
// appended to that group, or the candidate is appended when there is none.
int AddItem(std::vector<RegisterCopyGroup>& groups, const RegisterCopyGroup& candidate);

// Removes entry `row` of `group` when there is one. True when `row` still
// names an entry afterwards (the one that followed).
bool DeleteItem(RegisterCopyGroup& group, int row);

// The copy-to list of `group` (none: no rows): per entry its row number
// from 1, station, group name, start element, the group's element count and
// port text.
std::vector<std::vector<QByteArray>> ListRows(const RegisterCopyGroup* group);

// "COM1" for port 1, "RS485" for any other; and back: 0 only for "RS485".
QByteArray PortText(int port);
int PortOfText(const QByteArray& text);

// Whether the current group takes over a newly chosen source group of
// `elementCount` elements: only a group with elements names a start element.
bool SourceGroupTakenOver(int elementCount);

} // namespace regcopy
