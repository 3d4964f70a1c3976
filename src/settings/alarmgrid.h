#pragma once
#include "model/addresstable.h"
#include "model/panelrecords.h"

#include <QByteArray>
#include <vector>

// What the alarm grid decides, without its window: the working copy of the
// segments, the shown one, its top and current rows, whether the cell editor
// is open (always on the current row's text column) and the scroll bar the
// row count asks for. The grid widget paints this state and feeds it the
// user's keys, presses, wheel and scroll requests; messages go through the
// message seam.
class AlarmGrid {
public:
    // Scroll requests of the grid's own scroll bar.
    enum ScrollRequest { kLineUp, kLineDown, kPageUp, kPageDown, kTrack, kToTop, kToBottom, kOther };

    explicit AlarmGrid(const AddressTable& table) : m_table(&table) {}

    // A fresh working copy; `current` is clamped to the segments.
    void Load(const std::vector<AlarmSegment>& segments, int current);
    const std::vector<AlarmSegment>& Segments() const { return m_segments; }
    int CurrentSegment() const { return m_nSegment; }
    int SegmentCount() const { return int(m_segments.size()); }

    // The shown segment and its rows (alarms and the trailing blank row).
    AlarmSegment& Shown();
    const AlarmSegment& Shown() const { return const_cast<AlarmGrid*>(this)->Shown(); }
    const std::vector<AlarmEntry>& Rows() const { return Shown().entries; }
    int RowCount() const { return int(Rows().size()); }
    // The shown segment's group in the address table, nullptr when gone.
    const ElementGroup* Group() const;
    int StartIndex() const;

    int TopRow() const { return m_nTopRow; }
    int CurrentRow() const { return m_nCurrentRow; }
    bool EditorOpen() const { return m_bEditorOpen; }
    // The editor's visual row, -1 when it is closed.
    int EditorRow() const { return m_bEditorOpen ? m_nCurrentRow - m_nTopRow : -1; }
    // Counts every opening of an editor: a new one starts with its text selected.
    int EditorSerial() const { return m_nEditorSerial; }

    bool HasScrollBar() const;
    int ScrollMax() const;
    int ScrollPos() const { return 20 * m_nTopRow; }

    // Visual row under a point of the grid (the hit area is 303 pixels wide,
    // rows of 20 pixels below the 20-pixel header), up to `rows`; -1 outside.
    // `column` gets the header column under the point.
    static int HitTestCell(int x, int y, int rows, int column0Width, int* column);

    // Shows segment `index`; the open editor is committed and closed first.
    void ShowSegment(int index);
    // The shown segment moves to group `name` from its element 0; 61288 (shown)
    // when the alarms kept would not be contiguous, and nothing changes.
    int ChangeGroup(const QByteArray& name);
    // The shown segment starts at element `start`; 61289 or 61288 (shown) when
    // its alarms cannot run from there, and nothing changes.
    int ChangeStart(int start);
    // A station of 1 to 255 in decimal digits only; false leaves it.
    bool SetStation(const QByteArray& text);
    void SetPort(int port);

    // The editor's text as the user typed it: cut to 24 bytes, stored as the
    // current row's text; returns what was kept.
    QByteArray Type(const QByteArray& text);
    // Enter: the last row's checks; a new alarm moves the editor to the new
    // blank row, an alarm above it moves the editor one row down. Without an
    // editor: the current row is scrolled into view and pressed on its text.
    void Enter();
    // A press on visual row `row` (-1: no row), column `column`.
    void Press(int row, int column);
    // The editor lost the focus to something else than the grid's own moves.
    void FocusLost();
    // Down and Up keys and the wheel.
    void MoveDown();
    void MoveUp();
    // A request of the scroll bar; `trackPos` is the dragged position.
    void Scroll(ScrollRequest request, int trackPos = 0);

    // Segments with alarms on a group that is gone, or running past its end:
    // the first such index, -1 when OK may compile them all.
    int FirstUncompilable() const;

private:
    // The checks and appending of the last row; shows a failure's message.
    int Commit();
    // Removes surplus blank rows of the shown segment.
    int RemoveSurplus();
    // The focus loss of an open editor: commit or tidy, then closed.
    void CloseEditor();
    void OpenEditor();
    // Top and current row kept within the rows.
    void Normalize();
    // The top row follows the current row down when it leaves the view.
    void KeepCurrentVisible();
    bool LastTwoBlank() const;

    const AddressTable* m_table;
    std::vector<AlarmSegment> m_segments;
    int m_nSegment = 0;
    int m_nTopRow = 0;
    int m_nCurrentRow = 0;
    bool m_bEditorOpen = false;
    int m_nEditorSerial = 0;
};
