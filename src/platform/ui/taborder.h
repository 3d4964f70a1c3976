#pragma once

class QEvent;
class QWidget;

namespace platform {

// Chains the Tab order of the controls under `container` in reading order, as
// its layouts place them: the items of a horizontal box left to right, of a
// vertical box top to bottom, of a grid row by row; a group box or any other
// container is read whole where it stands. Controls outside every layout
// follow in the order they were made. A control's own children (a combo's
// edit, a list's cell editor) are its own business. Call it once the
// container's controls and layouts are made; rows shown or hidden later keep
// their places. A window opens with the focus on its first control as it
// stands when the window shows, each time it shows; on its first showing a
// control given the focus before keeps it. Tab enters an exclusive group of
// buttons on its checked button, or on its first when none is checked,
// however the check was set; where that button is disabled or hidden, on the
// first that is not. So a window led by such a group opens on that button.
void SetReadingTabOrder(QWidget* container);

// Moves the focus to the next (or previous) control inside `scope` in the
// window's Tab order, wrapping around inside it, so that Tab cycles through a
// part of a window as through a dialog. False when `scope` holds no control
// that takes Tab.
bool FocusNextPrevInside(QWidget* scope, bool next);
// Moves the focus to the first control inside `scope` in the window's Tab
// order, wherever the focus is. False when `scope` holds no control that
// takes Tab.
bool FocusFirstInside(QWidget* scope);
// The same for the last control inside `scope`.
bool FocusLastInside(QWidget* scope);

// True for a key press of Tab or Shift+Tab, whatever the modifiers. A control
// that keeps Tab swallows it in its event handling, before Qt's own handling
// moves the focus on.
bool IsTabKeyPress(const QEvent* event);
// For a Tab key press: true when it moves backwards (Backtab or Shift+Tab).
bool IsBackwardTab(const QEvent* event);
// True for a key press of Ctrl+Tab or Ctrl+Shift+Tab.
bool IsCtrlTabKeyPress(const QEvent* event);

// The way out of a control that keeps Tab: on a press of Ctrl+Tab or
// Ctrl+Shift+Tab the focus leaves what is open inside `control` (a cell
// editor ends its edit as it loses the focus) for `control`, and the key goes
// on up from there as from any control that has no use for it: where a window
// leads Ctrl+Tab on by rules of its own (the main window's panes), it takes
// it; elsewhere the focus moves on to the next or previous control, as Tab
// and Shift+Tab leave any other control. True when `event` was such a press;
// it is then taken.
bool LeaveByCtrlTab(QWidget* control, QEvent* event);

} // namespace platform
