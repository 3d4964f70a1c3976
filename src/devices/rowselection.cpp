/*
 * Keeps a list of selected rows in step with clicks, drags and scroll ticks. The order of the list
 * carries meaning: its last entry is the moving end that StepAutoScroll extends or gives up, so a
 * drag builds its run from the anchor outwards. List and anchor belong to the caller, and nothing
 * is remembered here between calls.
 */
#include "devices/rowselection.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<int>& rows, int row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// from, from +- 1, ..., to.
std::vector<int> Run(int from, int to)
{
    std::vector<int> run;
    const int step = to >= from ? 1 : -1;
    for (int r = from;; r += step) {
        run.push_back(r);
        // The test follows the push, so a run from a row to itself still holds that row.
        if (r == to)
            break;
    }
    return run;
}

} // namespace

void SelectRowByClick(std::vector<int>& rows, int& anchor, int row, bool shift, bool ctrl)
{
    if (shift) {
        if (rows.empty())
            return;
        // The range is ascending either way, so anchor 5 and row 2 give 2, 3, 4, 5. The anchor
        // stays for the next Shift click.
        rows = row > anchor ? Run(anchor, row) : Run(row, anchor);
        return;
    }
    if (ctrl) {
        const auto at = std::find(rows.begin(), rows.end(), row);
        if (at != rows.end()) {
            rows.erase(at);
        } else {
            rows.push_back(row);
            anchor = row;
        }
        return;
    }
    anchor = row;
    rows = {row};
}

bool SelectRowsByDrag(std::vector<int>& rows, int anchor, int row, bool scrollingUp, bool scrollingDown)
{
    const size_t before = rows.size();
    if (row > anchor && !scrollingUp)
        rows = Run(anchor, row);
    else if (row <= anchor && !scrollingDown)
        rows = Run(anchor, row);
    return rows.size() != before;
}

AutoScrollZone AutoScrollZoneAt(int y, int firstTop, int lastBottom, int top, int rowCount)
{
    AutoScrollZone zone;
    zone.down = y >= lastBottom - 50 && top + kDragVisibleRows - 1 < rowCount;
    zone.up = y < firstTop + 5 && top > 0;
    return zone;
}

void StepAutoScroll(std::vector<int>& rows, bool down, int rowCount)
{
    if (rows.empty())
        return;
    const int last = rows.back();
    // With 3, 4, 5 selected, scrolling up runs against the selection and drops 5, while scrolling
    // down adds 6.
    const bool against = rows.size() >= 2 && (down ? last < rows[rows.size() - 2] : last > rows[rows.size() - 2]);
    if (against) {
        rows.pop_back();
        return;
    }
    const int next = down ? last + 1 : last - 1;
    if (next < 0 || next >= rowCount || Contains(rows, next))
        return;
    rows.push_back(next);
}
