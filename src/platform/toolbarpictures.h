#pragma once
#include <QPixmap>

// The toolbar's button pictures (toolbar 128), drawn at start-up: 19 x 20
// pixels each (the toolbar's button image size) on a transparent ground.
namespace platform {

inline constexpr int kToolbarPictureWidth = 19;
inline constexpr int kToolbarPictureHeight = 20;

// The picture of toolbar command `id`; a plain frame for an id without its own.
QPixmap ToolbarPicture(int id);

} // namespace platform
