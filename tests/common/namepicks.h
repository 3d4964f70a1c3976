#pragma once
// Picks as a user makes them in an open window: with the keys, in the lists
// of its name boxes.
#include <QString>

class QComboBox;
class QWidget;

namespace namepicks {

// Picks `name` in `box` as a user does with the keys: gives the box the focus
// as Tab does (its window made active), opens its list with Alt+Down, moves
// to the entry whose text is `name` with Down and Up, picks it with Enter and
// lets the window settle (its handlers, the layouts). The keys go where the
// keyboard sends them: to the open list, else to the focus. Works for an
// EventComboBox, editable or not, as for a plain QComboBox. False, with the
// list closed by Escape and nothing picked, where the opened list (as the
// box's handlers may have refilled it) holds no such entry or the keys do
// not reach it; false too where the box does not show `name` once settled.
bool PickWithKeys(QComboBox* box, const QString& name);
// The two halves of PickWithKeys: the focus given to `box` as Tab gives it
// (false where it does not take it), and the pick in the box that has it.
bool FocusAsTab(QComboBox* box);
bool PickFocused(QComboBox* box, const QString& name);

// Whether `window` stands at its room on the screen: as wide or as high as
// its keeper's room (platform::KeepWithinScreen(window)->Room()), i.e. it had
// to shrink to the screen, so that names in it may be cut.
bool AtItsRoom(const QWidget* window);

} // namespace namepicks
