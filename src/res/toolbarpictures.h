#pragma once
#include <QPixmap>

// The toolbar's button pictures (toolbar 128), drawn at start-up: 16 x 15
// pixels each on a transparent ground, in the toolbar's grey-and-primary style.
namespace res {

inline constexpr int kToolbarPictureWidth = 16;
inline constexpr int kToolbarPictureHeight = 15;

// The picture of toolbar command `id`; a plain frame for an id without its own.
QPixmap ToolbarPicture(int id);

} // namespace res
