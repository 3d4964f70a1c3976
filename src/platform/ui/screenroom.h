#pragma once
#include <QSize>

class QScreen;
class QWidget;

namespace platform {

// The screen the window of `widget` opens on: a window over a parent (a
// dialog) opens over its parent, on the parent window's screen; any other on
// its own.
QScreen* OpeningScreen(const QWidget* widget);

// The room the window of `widget` has on the screen it opens on: the screen's
// available size less the window's frame, or its parent window's frame while
// its own is not known yet.
QSize RoomOnScreen(const QWidget* widget);

// Moves `window` so that it lies within the screen it opens on, its frame
// (as RoomOnScreen reckons it) included, as far as it fits.
void KeepOnScreen(QWidget* window);

} // namespace platform
