/*
 * Decides which elements a segment's alarms may use and keeps its rows in shape, alarms first and
 * one blank row last. Row i stands for element start + i of the group, so the checks compare
 * counts with the group's size and then test neighbouring elements. The Check functions change
 * nothing and return a message id; CommitLastRow and RenameRows write the names.
 */
#include "settings/alarmrules.h"

#include "model/numbertext.h"
#include "platform/gbk.h"

#include <algorithm>

namespace alarms {

bool ElementFollows(const ElementGroup& group, int index)
{
    if (index < 1 || index >= int(group.elements.size()))
        return false;
    const AddressElement& a = group.elements[size_t(index) - 1];
    const AddressElement& b = group.elements[size_t(index)];
    if (group.coilFlag == 1)
        return qint64(b.address) - a.address == 1;
    // Address 10 bit 15 and address 11 bit 0 give 16 + 0 - 15 = 1, so they follow each other.
    return 16 * (qint64(b.address) - a.address) + b.bit - a.bit == 1;
}

bool ElementsContiguous(const ElementGroup& group, int first, int count)
{
    if (count <= 0)
        return true;
    if (first < 0 || qint64(first) + count > qint64(group.elements.size()))
        return false;
    // Starts at first + 1, because the element before the run need not adjoin it.
    for (int j = first + 1; j < first + count; ++j)
        if (!ElementFollows(group, j))
            return false;
    return true;
}

int CheckStart(const ElementGroup* group, int start, int alarms)
{
    // A null group counts as empty, so the range test returns before `group` is dereferenced.
    const qint64 size = group ? qint64(group->elements.size()) : 0;
    if (start < 0 || start >= size || size < qint64(start) + alarms)
        return kMsgOutOfRange;
    if (alarms >= 2 && !ElementsContiguous(*group, start, alarms))
        return kMsgNotContiguous;
    return 0;
}

int CheckGroupChange(const ElementGroup& group, int rows)
{
    // With 6 rows and a group of 4 elements, 4 of the 5 alarms are checked; RenameRows drops the
    // fifth.
    const int kept = std::min(int(group.elements.size()), std::max(rows - 1, 0));
    return kept >= 2 && !ElementsContiguous(group, 0, kept) ? kMsgNotContiguous : 0;
}

int CheckCommit(const ElementGroup* group, int start, int rows)
{
    const qint64 size = group ? qint64(group->elements.size()) : 0;
    // Here `rows` includes the row about to become an alarm: start 3 with 4 rows needs 7 elements,
    // the last being element 6.
    if (start < 0 || size < qint64(start) + rows)
        return kMsgOutOfRange;
    if (rows > kMaxAlarms)
        return kMsgTooMany;
    // Only the newest element is compared with its neighbour; a first alarm has none in the
    // segment.
    if (rows > 1 && !ElementFollows(*group, start + rows - 1))
        return kMsgNotContiguous;
    return 0;
}

QByteArray CutText(const QByteArray& text)
{
    return platform::GbkLeft(text, kTextBytes);
}

void RenameRows(std::vector<AlarmEntry>& rows, const ElementGroup* group, int start)
{
    if (rows.empty())
        rows.emplace_back();
    const int size = group ? int(group->elements.size()) : 0;
    // Start 2 in a group of 5 leaves 3 elements, so of 5 alarms 3 are kept and 4 rows remain.
    const int available = std::max(size - std::max(start, 0), 0);
    const int alarms = int(rows.size()) - 1;
    const int kept = std::min(alarms, available);
    for (int i = 0; i < kept; ++i)
        rows[size_t(i)].name = group->elements[size_t(start + i)].name;
    if (kept < alarms) {
        rows.resize(size_t(kept) + 1);
        // After the resize this row still holds a dropped alarm's data, so it is reset to become
        // the blank row.
        rows.back() = AlarmEntry{};
    }
}

int RemoveSurplusBlankRows(std::vector<AlarmEntry>& rows)
{
    int removed = 0;
    // Only the tail is trimmed: blank alarms between filled ones stay, and one row is always left.
    while (rows.size() > 1 && rows.back().text.isEmpty() && rows[rows.size() - 2].text.isEmpty()) {
        rows[rows.size() - 2].name.clear();
        rows.pop_back();
        ++removed;
    }
    return removed;
}

int CommitLastRow(std::vector<AlarmEntry>& rows, const ElementGroup* group, int start, bool* appended)
{
    if (appended)
        *appended = false;
    if (rows.empty())
        rows.emplace_back();
    if (rows.back().text.isEmpty())
        return 0;
    const int n = int(rows.size());
    if (const int message = CheckCommit(group, start, n)) {
        // Emptying the text makes the last row blank again, so the segment keeps its shape after a
        // refusal.
        rows.back().text.clear();
        return message;
    }
    rows.back().name = group->elements[size_t(start + n - 1)].name;
    rows.emplace_back();
    if (appended)
        *appended = true;
    return 0;
}

std::vector<AlarmSegment> DefaultSegments(const QByteArray& group, int port)
{
    std::vector<AlarmSegment> segments;
    for (int i = 1; i <= kDefaultSegments; ++i) {
        AlarmSegment s;
        s.station = "1";
        s.port = QByteArray::number(port);
        s.group = group;
        s.startIndex = "0";
        s.number = i;
        s.entries.emplace_back();
        segments.push_back(std::move(s));
    }
    return segments;
}

int FirstUncompilableSegment(const AddressTable& table, const std::vector<AlarmSegment>& segments)
{
    for (size_t i = 0; i < segments.size(); ++i) {
        const AlarmSegment& s = segments[i];
        // With only the blank row there are no alarms, so a missing group does not matter.
        if (s.entries.size() < 2)
            continue;
        const ElementGroup* group = FindGroup(table, s.group);
        const int start = DecimalTextToInt(s.startIndex);
        // The blank row is not counted: start 2 with 4 rows needs 5 elements. Contiguity is not
        // tested here.
        if (!group || start < 0 || qint64(start) + qint64(s.entries.size()) - 1 > qint64(group->elements.size()))
            return int(i);
    }
    return -1;
}

} // namespace alarms
