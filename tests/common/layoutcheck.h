#pragma once
// Whether a window reads whole: every caption, combo entry and edit text of
// its shown controls fits the room the layout gives it, and every spin stands
// against its edit.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QComboBox;
class QHeaderView;
class QImage;
class QLineEdit;
class QWidget;

namespace layoutcheck {

// The longest text an edit accepts; an empty text when the edit is not known.
using LongestText = std::function<QString(const QLineEdit*)>;

// The controls under `root` (itself included) that do not read whole, one line
// each: a shown label, check box, radio button or combo box narrower than its
// text (a label's as a plain label measures it, a combo's longest entry as it
// draws it) needs, an edit narrower than its
// longest accepted text needs or of unknown longest text, a spin not standing
// against its edit's right edge at the edit's height, and any of them cut by
// an ancestor's edge; a shown column header's cuts (CutColumns). A scroll
// area's viewport does not cut: what lies beyond it can be scrolled into view.
QStringList CutControls(QWidget* root, const LongestText& longestText);

// The texts of a horizontal header's columns that do not read whole, one line
// each: its header texts and, in a table, its cell texts, each wider than its
// section or, placed as aligned, ending beyond the header's right edge (the
// view's viewport), so that it shows whole only when scrolled to.
QStringList CutColumns(const QHeaderView* header);

// The shown controls under `root` (itself included) that do not lie within
// their group box, one line each: a label, button, combo box, edit, spin,
// view, tab bar or group box running past the contents rectangle of its
// nearest ancestor group box (up to `root`), or lying under a shown group box
// that is not its own (a sibling's group drawn over it), and a combo box whose
// drop-down arrow is not its own to click: part of it is cut from view, or
// the widget under its middle is another. A control within a scroll area's viewport is checked
// only against the group boxes within the viewport.
QStringList OutsideGroups(QWidget* root);

// The names under `root` (itself included) whose hover shows the wrong
// thing, one line each: each shown one-line label, combo box (its current
// text) and tab of a tab bar is hovered, a real tooltip event sent at the
// middle of its part in view (of a tab's rectangle) to the widget under that
// point, as the mouse's goes; a line where one shown cut (a label narrower
// than its plain text needs, a combo text wider than TextRoom, a caption the
// bar has its style paint elided) shows anything but its whole text
// (a mnemonic's ampersand aside), and where one shown whole shows a tooltip.
// Each tooltip is hidden again after its hover.
QStringList WrongHoverTips(QWidget* root);

// The widest text `combo` shows whole, in px: the room the style gives a
// drop-down list's label, found by drawing it; the room an editable box's
// edit field shows a text in without scrolling it, found in an edit like it.
int TextRoom(const QComboBox* combo);

// Lets the layouts settle: a layout that grows asks its parent's layout in
// turn, one request a step.
void SettleLayouts();

// The longest of `texts` as the edit's font draws it.
QString WidestText(const QLineEdit* edit, const QStringList& texts);

// The first and last columns where `a` and `b` differ, (-1, -1) where
// nowhere.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b);

} // namespace layoutcheck
