#pragma once

class QGridLayout;
class QWidget;
namespace platform {
class EventComboBox;
}

// The controls both preset editors lay out alike.
namespace presetdialog {

// A combo box named by its control id.
platform::EventComboBox* Combo(const char* id, bool editable, QWidget* parent);

// The element-type (1131), group (1256) and element-name (1089) boxes with
// their labels, in rows 0 to 2 of `grid`.
struct ElementBoxes {
    platform::EventComboBox* type;
    platform::EventComboBox* group;
    platform::EventComboBox* element;
};
ElementBoxes AddElementBoxes(QGridLayout* grid, QWidget* parent);

} // namespace presetdialog
