/*
 * Holds a working copy of the alarm segments and turns keys, presses and scrolling into changes of
 * the shown segment's rows, the current row, the top row and the editor flag. The row rules
 * themselves come from the alarms functions. Rows are expected to end in a blank one, which
 * becomes an alarm when its text is committed. Most actions first tidy or commit pending text,
 * then move, and finish with Normalize, because a removal can leave the row indices past the end.
 */
#include "settings/alarmgrid.h"

#include "model/numbertext.h"
#include "platform/message.h"
#include "settings/alarmrules.h"

#include <algorithm>

using namespace alarms;

namespace {
// Shown when the working copy is empty, so that the grid always has a row.
AlarmSegment& EmptySegment()
{
    // One shared object, reset on each call: anything written to it is lost the next time Shown()
    // falls back here.
    static AlarmSegment s;
    s = AlarmSegment{};
    s.entries.emplace_back();
    return s;
}
} // namespace

void AlarmGrid::Load(const std::vector<AlarmSegment>& segments, int current)
{
    m_segments = segments;
    // Each segment needs at least one row, since Enter and Press read rows.back() and Normalize
    // clamps to n - 1.
    for (AlarmSegment& s : m_segments)
        if (s.entries.empty())
            s.entries.emplace_back();
    // An index outside the copy selects segment 0, not the nearest end.
    m_nSegment = current >= 0 && current < int(m_segments.size()) ? current : 0;
    m_nTopRow = m_nCurrentRow = 0;
    m_bEditorOpen = false;
}

AlarmSegment& AlarmGrid::Shown()
{
    if (m_nSegment < 0 || m_nSegment >= int(m_segments.size()))
        return EmptySegment();
    return m_segments[size_t(m_nSegment)];
}

const ElementGroup* AlarmGrid::Group() const
{
    return FindGroup(*m_table, Shown().group);
}

int AlarmGrid::StartIndex() const
{
    return DecimalTextToInt(Shown().startIndex);
}

bool AlarmGrid::HasScrollBar() const
{
    return NeedsScrollBar(RowCount());
}

int AlarmGrid::ScrollMax() const
{
    return ScrollRange(RowCount());
}

int AlarmGrid::HitTestCell(int x, int y, int rows, int column0Width, int* column)
{
    if (column)
        *column = 0;
    // The header must be ruled out before the division, which rounds toward zero: y = 10 would
    // otherwise give row 0.
    if (x < 0 || x >= 303 || y < 20)
        return -1;
    // y = 20 to 39 is row 0 and y = 45 is row 1. A result equal to `rows` still counts as a hit,
    // so callers must check it against the row count, as Press does.
    const int k = (y - 20) / 20;
    if (k > rows)
        return -1;
    if (column)
        *column = x <= column0Width ? 0 : 1;
    return k;
}

void AlarmGrid::Normalize()
{
    const int n = RowCount();
    // Needs n >= 1, as std::clamp is undefined when its upper bound is below the lower. With 20
    // rows the top row is at most 3.
    m_nCurrentRow = std::clamp(m_nCurrentRow, 0, n - 1);
    m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, n - kVisibleRows));
}

void AlarmGrid::KeepCurrentVisible()
{
    // Current row 20 with top row 0 moves the top to 4, so that rows 4 to 20 show.
    if (m_nCurrentRow - m_nTopRow > kVisibleRows - 1)
        m_nTopRow = m_nCurrentRow - (kVisibleRows - 1);
    if (m_nCurrentRow < m_nTopRow)
        m_nTopRow = m_nCurrentRow;
}

bool AlarmGrid::LastTwoBlank() const
{
    const auto& rows = Rows();
    return rows.size() >= 2 && rows.back().text.isEmpty() && rows[rows.size() - 2].text.isEmpty();
}

int AlarmGrid::Commit()
{
    const int message = CommitLastRow(Shown().entries, Group(), StartIndex());
    if (message)
        platform::ShowMessage(message);
    return message;
}

int AlarmGrid::RemoveSurplus()
{
    return RemoveSurplusBlankRows(Shown().entries);
}

void AlarmGrid::OpenEditor()
{
    m_bEditorOpen = true;
    // Rises even when the editor is already open, so a move to another row counts as a new
    // opening.
    ++m_nEditorSerial;
}

void AlarmGrid::FocusLost()
{
    if (!m_bEditorOpen)
        return;
    // Surplus rows mean that the last row is blank, so there is nothing to commit and only the
    // view moves up.
    if (const int removed = RemoveSurplus()) {
        m_nTopRow = std::max(0, m_nTopRow - removed);
    } else if (Commit() != 0) {
        return; // the editor stays open on the emptied row
    }
    m_bEditorOpen = false;
    Normalize();
}

void AlarmGrid::CloseEditor()
{
    // A refused commit leaves the editor open in FocusLost; here it is closed regardless.
    FocusLost();
    m_bEditorOpen = false;
    Normalize();
}

void AlarmGrid::ShowSegment(int index)
{
    // Must come before the index changes, because the commit works on the shown segment.
    CloseEditor();
    if (index < 0 || index >= int(m_segments.size()))
        return;
    m_nSegment = index;
    m_nTopRow = m_nCurrentRow = 0;
}

int AlarmGrid::ChangeGroup(const QByteArray& name)
{
    CloseEditor();
    const ElementGroup* group = FindGroup(*m_table, name);
    // A missing or empty group skips the check; RenameRows then drops all alarms and leaves one
    // blank row.
    if (group && !group->elements.empty()) {
        if (const int message = CheckGroupChange(*group, RowCount())) {
            platform::ShowMessage(message);
            return message;
        }
    }
    AlarmSegment& s = Shown();
    s.group = name;
    s.startIndex = "0";
    RenameRows(s.entries, group, 0);
    Normalize();
    return 0;
}

int AlarmGrid::ChangeStart(int start)
{
    CloseEditor();
    const ElementGroup* group = Group();
    // The trailing blank row is not an alarm, hence the - 1.
    if (const int message = CheckStart(group, start, RowCount() - 1)) {
        platform::ShowMessage(message);
        return message;
    }
    AlarmSegment& s = Shown();
    s.startIndex = QByteArray::number(start);
    RenameRows(s.entries, group, start);
    Normalize();
    return 0;
}

bool AlarmGrid::SetStation(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // The cap keeps a long digit string from overflowing and still fails the range test below.
        value = std::min(value * 10 + (c - '0'), 1000);
    }
    if (value < 1 || value > 255)
        return false;
    Shown().station = text;
    return true;
}

void AlarmGrid::SetPort(int port)
{
    Shown().port = port == 1 ? "1" : "0";
}

QByteArray AlarmGrid::Type(const QByteArray& text)
{
    const QByteArray kept = CutText(text);
    auto& rows = Shown().entries;
    // Stored at once, so the blank-row tests and Commit see the typed text without asking the
    // editor.
    if (m_nCurrentRow >= 0 && m_nCurrentRow < int(rows.size()))
        rows[size_t(m_nCurrentRow)].text = kept;
    return kept;
}

void AlarmGrid::Enter()
{
    // Without an editor Enter opens one on the current row, brought into
    // view, as a press on its text does.
    if (!m_bEditorOpen) {
        // After scrolling, the current row may lie above the top row; Press would ignore the
        // negative visual row.
        KeepCurrentVisible();
        Press(m_nCurrentRow - m_nTopRow, 1);
        return;
    }
    auto& rows = Shown().entries;
    const int n = int(rows.size());
    // Checked even when the last row is blank: with 5 alarms on a group of 5 elements, n is 6 and
    // Enter on any row gives the message without moving.
    if (const int message = CheckCommit(Group(), StartIndex(), n)) {
        rows.back().text.clear();
        platform::ShowMessage(message);
        return;
    }
    if (!rows.back().text.isEmpty()) {
        // The same checks have just passed, so this appends a row, and the old count n is its
        // index.
        Commit();
        m_nCurrentRow = n; // the new blank row
        KeepCurrentVisible();
        OpenEditor();
    } else if (m_nCurrentRow < n - 1) {
        ++m_nCurrentRow;
        KeepCurrentVisible();
        OpenEditor();
    }
    Normalize();
}

void AlarmGrid::Press(int row, int column)
{
    if (row < 0)
        return;
    const int removed = RemoveSurplus();
    const int n = RowCount();
    if (m_nTopRow + row >= n) {
        if (m_bEditorOpen && removed > 0) {
            m_nTopRow = std::max(0, m_nTopRow - removed);
            m_bEditorOpen = false;
        }
        Normalize();
        return;
    }
    // Taken from the old top row, so the shift below changes the view and not the row chosen: top
    // 5 and row 3 press row 8, even if the top then becomes 4.
    const int pressed = m_nTopRow + row;
    const int previous = m_nCurrentRow;
    if (removed > 0 && pressed != m_nCurrentRow)
        m_nTopRow -= std::min(m_nTopRow, removed);
    m_nCurrentRow = pressed;
    if (!Rows().back().text.isEmpty() && Commit() != 0) {
        // The editor stays on the row it was typing in, now emptied.
        m_nCurrentRow = previous;
        Normalize();
        return;
    }
    if (column == 1)
        OpenEditor();
    else
        m_bEditorOpen = false;
    KeepCurrentVisible();
    Normalize();
}

void AlarmGrid::MoveDown()
{
    if (LastTwoBlank())
        CloseEditor();
    // Counted after CloseEditor, which may have removed rows.
    if (m_nCurrentRow + 1 >= RowCount())
        return;
    if (m_bEditorOpen)
        Commit();
    ++m_nCurrentRow;
    if (m_nCurrentRow - m_nTopRow > kVisibleRows - 1)
        ++m_nTopRow;
    OpenEditor();
    Normalize();
}

void AlarmGrid::MoveUp()
{
    if (LastTwoBlank())
        CloseEditor();
    // A current row scrolled out above the view takes neither branch, so nothing moves.
    if (m_nCurrentRow > m_nTopRow && m_nCurrentRow > 0) {
        // The result is not tested: a refused last row is already emptied and its message shown,
        // and the move goes ahead.
        if (m_bEditorOpen)
            Commit();
        --m_nCurrentRow;
    } else if (m_nCurrentRow == m_nTopRow && m_nTopRow > 0) {
        if (m_bEditorOpen)
            Commit();
        --m_nCurrentRow;
        --m_nTopRow;
    } else {
        return;
    }
    OpenEditor();
    Normalize();
}

void AlarmGrid::Scroll(ScrollRequest request, int trackPos)
{
    CloseEditor();
    const int n = RowCount();
    switch (request) {
    case kLineUp:
        if (m_nTopRow > 0)
            --m_nTopRow;
        break;
    case kLineDown:
        if (m_nTopRow < n - kVisibleRows)
            ++m_nTopRow;
        break;
    case kTrack:
        // Rounds pixels to the nearest row, 20 to a row: 49 gives 2 and 50 gives 3. Normalize caps
        // the result.
        m_nTopRow = (std::max(trackPos, 0) + 10) / 20;
        break;
    default: // page steps of size 0, top, bottom, thumb position: the rows stay
        break;
    }
    Normalize();
}

int AlarmGrid::FirstUncompilable() const
{
    return FirstUncompilableSegment(*m_table, m_segments);
}
