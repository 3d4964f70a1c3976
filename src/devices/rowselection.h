#pragma once
// A grid's own multi-row selection: the list of selected rows in the order
// they were added (each row once) and its anchor, changed by clicks on the
// row-number column, by dragging over it and by the drag's automatic
// scrolling.
#include <vector>

// A click on `row`: plain, the row alone (anchor := row); with Shift the
// range from the anchor to the row (nothing while the list is empty); with
// Ctrl alone the row toggled (an added row becomes the anchor).
void SelectRowByClick(std::vector<int>& rows, int& anchor, int row, bool shift, bool ctrl);

// A drag to `row`: the range from the anchor towards the row, unless the
// pointer is in the scroll zone of the other direction. True when the
// number of selected rows changed.
bool SelectRowsByDrag(std::vector<int>& rows, int anchor, int row, bool scrollingUp, bool scrollingDown);

// The scroll zones of a drag: `y` the pointer, `firstTop` the top edge of the
// first visible row, `lastBottom` the bottom edge of the last of
// kDragVisibleRows rows from it, `top` the first visible row.
struct AutoScrollZone {
    bool down = false;
    bool up = false;
};
inline constexpr int kDragVisibleRows = 13;
AutoScrollZone AutoScrollZoneAt(int y, int firstTop, int lastBottom, int top, int rowCount);

// One tick of the drag's scrolling (down or up) over a grid of `rowCount`
// rows: a selection running against the scroll gives up its moving end,
// else the row beyond it is added unless it is off the grid or selected.
void StepAutoScroll(std::vector<int>& rows, bool down, int rowCount);
