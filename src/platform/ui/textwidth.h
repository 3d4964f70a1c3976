#pragma once
#include <QStringList>
#include <limits>

class QComboBox;
class QLineEdit;

namespace platform {

// The width `edit` needs to show the widest of `texts` whole in its font and
// style: the text, the frame and margins, and the caret after it.
int EditWidthFor(const QLineEdit* edit, const QStringList& texts);

// Keeps `combo` at least as wide as its longest entry needs, whatever it is
// filled with later, but no wider than `most` for that. Unlike the combo's
// own adjustment to its contents this leaves the geometry to the layout.
void FitComboToEntries(QComboBox* combo, int most = std::numeric_limits<int>::max());

} // namespace platform
