#pragma once
#include <QGroupBox>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace platform {
class EventComboBox;
class TextSpinButton;
} // namespace platform

// Group box 1042 with the fields of a key's function, as the function key
// page and the global-buttons dialog lay it out: station, element type,
// group and name, the five coil actions, the target screen, the data format,
// parameter, register count, and step and limit. Every control is named by
// its id; the rows each function shows are kept by role.
class KeyFunctionFields : public QGroupBox {
public:
    explicit KeyFunctionFields(QWidget* parent = nullptr);

    // The caption and the rows of a function, in the order of the function
    // radio buttons: 0 screen jump, 1 set coil, 2 set register, 3 increment,
    // 4 decrement. Nothing for any other value.
    void ShowFunction(int radio);

    // Function radio button `radio` (0-4) that chooses among these rows, named
    // by its id: "画面跳转" 1025, "设定线圈" 1026, "设定寄存器" 1027, "递增" 1044,
    // "递减" 1045. The caller places and groups it.
    static QRadioButton* NewFunctionRadio(int radio, QWidget* parent);

    QLineEdit* station;
    platform::TextSpinButton* stationSpin; // 0-255
    platform::EventComboBox* type;
    platform::EventComboBox* group;
    platform::EventComboBox* element; // editable
    QRadioButton* coil[5];            // ON, OFF, toggle, momentary ON, momentary OFF
    QLineEdit* target;
    QComboBox* format; // "HEX", "无符号", "有符号"
    QLineEdit* parameter;
    platform::TextSpinButton* parameterSpin;
    QLineEdit* count;
    platform::TextSpinButton* countSpin; // 1-2
    QLineEdit* step;
    platform::TextSpinButton* stepSpin;
    QLineEdit* limit;
    platform::TextSpinButton* limitSpin;

    // The controls of each row.
    QList<QWidget*> stationRow, addressRows, coilRow, targetRow, formatRow, parameterRow, countRow, stepLimitRows;
};
