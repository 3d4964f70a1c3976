#pragma once
// Rules of the alarm list: which elements of a bit group an alarm segment may
// run over, how its rows are named, and how the trailing blank row becomes an
// alarm. Message results are string-table ids, 0 when the rule holds.
#include "model/addresstable.h"
#include "model/panelrecords.h"

#include <QByteArray>
#include <vector>

namespace alarms {

inline constexpr int kMaxAlarms = 32; // alarms a segment takes from the editor
inline constexpr int kTextBytes = 24; // bytes of one alarm text
inline constexpr int kDefaultSegments = 8;
inline constexpr int kVisibleRows = 17; // rows the grid shows at once
inline constexpr int kRowHeight = 20;

inline constexpr int kMsgNotContiguous = 61288; // "地址不连续,请另选一段!"
inline constexpr int kMsgOutOfRange = 61289;    // "超出地址表中地址范围!"
inline constexpr int kMsgTooMany = 61290;       // "每段报警数目最多32条,请另选择一段再行添加!"
// Our own text: OK refuses alarms while a function key or a global button
// holds the 'ALM' key.
inline constexpr char kMsgAlmKeyInUse[] = "'ALM'键已被功能键或全局按钮使用,不能设置报警!";

// Element `index` follows element `index` - 1: in a coil group its address is
// one more; in a word.bit group 16 x address + bit is one more (bit 15 of a
// word is followed by bit 0 of the next). False when either is outside the
// group.
bool ElementFollows(const ElementGroup& group, int index);

// Elements first to first + count - 1 exist and each follows the one before.
bool ElementsContiguous(const ElementGroup& group, int first, int count);

// A start index `start` for a segment of `alarms` alarms: 61289 when the
// group has fewer than start + alarms elements, 61288 when they are not
// contiguous, else 0.
int CheckStart(const ElementGroup* group, int start, int alarms);

// A change of a segment of `rows` rows (alarms and the blank row) to
// `group`, starting at its element 0: the alarms that the group can hold are
// kept, and they must be contiguous (61288), else 0.
int CheckGroupChange(const ElementGroup& group, int rows);

// The checks before the last row of a segment of `rows` rows starting at
// `start` becomes an alarm, in this order: its element must exist (61289),
// the segment may hold no more than 32 alarms (61290), its element must
// follow the one before (61288).
int CheckCommit(const ElementGroup* group, int start, int rows);

// An alarm text as the editor keeps it: at most 24 bytes, cut on a
// character boundary.
QByteArray CutText(const QByteArray& text);

// Rows 0 to n - 2 take the names of elements start to start + n - 2; the
// trailing blank row keeps its empty name. When the group has fewer elements
// than the segment has rows, the alarms beyond the group are dropped with
// their texts and one blank row ends the segment.
void RenameRows(std::vector<AlarmEntry>& rows, const ElementGroup* group, int start);

// While the last two rows both have empty texts, the one before last becomes
// the blank row and the last is removed. Returns the number removed.
int RemoveSurplusBlankRows(std::vector<AlarmEntry>& rows);

// Commit of the last row when its text is not empty: the checks; a failure
// clears its text and returns the message; otherwise the row takes its
// element's name and a new blank row is appended. 0 when nothing was to do.
int CommitLastRow(std::vector<AlarmEntry>& rows, const ElementGroup* group, int start, bool* appended = nullptr);

// The eight segments of a project without an alarm list: numbers 1 to 8,
// station "1", the port, the group, start index "0" and one blank row.
std::vector<AlarmSegment> DefaultSegments(const QByteArray& group, int port);

// Index of the first segment with alarms whose records the download cannot
// have (its group is gone from the table, or its alarms run past the group's
// end); -1 when every segment can be compiled.
int FirstUncompilableSegment(const AddressTable& table, const std::vector<AlarmSegment>& segments);

// Scroll relations of the grid: the bar exists from 18 rows on, its range is
// 0 to 20 x rows - 340, its position 20 x top row.
inline bool NeedsScrollBar(int rows)
{
    return rows > kVisibleRows;
}
inline int ScrollRange(int rows)
{
    return rows > kVisibleRows ? kRowHeight * (rows - kVisibleRows) : 0;
}

} // namespace alarms
