#pragma once

class QDialog;

namespace platform {

// Each time `dialog` opens, the text of the edit that takes the focus first
// is selected, so that typing replaces it. When the first focus goes to
// another kind of control nothing is selected.
void SelectFirstEditOnOpen(QDialog* dialog);

} // namespace platform
