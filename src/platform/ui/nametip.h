#pragma once

class QWidget;

namespace platform {

// A hover over `widget` (a name box, a name label or a name tab bar) shows
// the whole text of the name it shows cut there, worked out as the hover
// comes, whatever set the text, and no tip over a name it shows whole.
void ShowCutNameOnHover(QWidget* widget);

} // namespace platform
