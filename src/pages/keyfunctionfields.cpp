/*
 * Lays out the fields of a key's function in a three-column grid and switches which of its rows
 * show. The constructor places each control and files it in a list by role; ShowFunction then only
 * sets the visibility of those lists, so a control left out of them would show for every function.
 * Nothing is hidden until ShowFunction is first called. Zero-height items added last keep the
 * columns from changing width with the rows shown.
 */
#include "pages/keyfunctionfields.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/namebox.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>

namespace {

// Parallel tables: an index pairs a caption with its control id. The ids have gaps, so they can't
// be computed from the index: coil action 4 is 1022, not 1021.
const int kFunctionIds[5] = {1025, 1026, 1027, 1044, 1045};
const char* const kFunctionTexts[5] = {"画面跳转", "设定线圈", "设定寄存器", "递增", "递减"};
const int kCoilIds[5] = {1017, 1018, 1019, 1020, 1022};
const char* const kCoilTexts[5] = {"设定为ON", "设定为OFF", "取反", "瞬时ON", "瞬时OFF"};

void SetShown(const QList<QWidget*>& widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

// The width a widget asks for in its column, shown or hidden, and no height:
// an empty item, so that its row takes no room and no spacing.
class WidthOf : public QLayoutItem {
public:
    explicit WidthOf(QWidget* widget) : m_widget(widget) {}

    QSize sizeHint() const override
    {
        // Asks the widget itself, because a layout's own item for a hidden widget reports no size.
        if (!m_widget || m_widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            return QSize(0, 0);
        // A hint of 60 with a minimum width of 80 gives 80, so fixed and minimum widths count as
        // well.
        const int width = std::clamp(m_widget->sizeHint().width(), m_widget->minimumWidth(), m_widget->maximumWidth());
        return QSize(width, 0);
    }
    QSize minimumSize() const override { return QSize(0, 0); }
    QSize maximumSize() const override { return QSize(QWIDGETSIZE_MAX, 0); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return true; }
    void setGeometry(const QRect& r) override { m_rect = r; }
    QRect geometry() const override { return m_rect; }

private:
    // The grid owns this item but not the widget; the pointer turns null when the widget is
    // destroyed, and the hint then falls to zero.
    QPointer<QWidget> m_widget;
    QRect m_rect;
};

// Keeps each column of `grid` as wide as its widgets ask, whichever of them
// show: the rows of one function keep their width while another's show.
void KeepColumnsForHiddenRows(QGridLayout* grid)
{
    // The row and the item count are both read before anything is added, so all the new items
    // share one row below the rest and the loop doesn't visit them.
    const int below = grid->rowCount();
    for (int i = 0, n = grid->count(); i < n; ++i) {
        QWidget* widget = grid->itemAt(i)->widget();
        // Nested layouts, such as an edit with its spin, have no widget and are passed over.
        if (!widget)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        // The same column span is kept: a coil button across three columns gets an item across
        // three. The grid takes ownership of the item.
        grid->addItem(new WidthOf(widget), below, column, 1, columns);
    }
}

} // namespace

KeyFunctionFields::KeyFunctionFields(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("1042"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // With a spin, the layout places the spin's buddy while `field` is only filed in the role
    // list, so both must be the same edit.
    auto addRow = [&](QList<QWidget*>& role, QLabel* label, QWidget* field, platform::TextSpinButton* spin = nullptr) {
        grid->addWidget(label, row, 0);
        role << label << field;
        if (spin) {
            grid->addLayout(platform::EditWithSpin(spin->Buddy(), spin), row, 1, 1, 2);
            role << spin;
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
        ++row;
    };
    station = platform::NewEdit(this, 1002);
    stationSpin = platform::NewSpin(this, 1011, station, 0, 255);
    addRow(stationRow, platform::NewLabel(this, 1048, QStringLiteral("局号:")), station, stationSpin);
    type = platform::NewCombo(this, 1088);
    addRow(addressRows, platform::NewLabel(this, 1047, QStringLiteral("类型:")), type);
    group = platform::NewCombo(this, 1089);
    addRow(addressRows, platform::NewLabel(this, 1062, QStringLiteral("元件组名:")), group);
    element = platform::NewCombo(this, 1211, true);
    platform::MakeNameBox(group);
    platform::MakeNameBox(element);
    addRow(addressRows, platform::NewLabel(this, 1063, QStringLiteral("元件名称:")), element);

    auto* coils = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        coil[i] = new QRadioButton(QString::fromUtf8(kCoilTexts[i]), this);
        platform::Named(coil[i], kCoilIds[i]);
        // The button group makes the five exclusive and gives each its index in `coil` as group
        // id.
        coils->addButton(coil[i], i);
        grid->addWidget(coil[i], row++, 0, 1, 3);
        coilRow << coil[i];
    }

    target = platform::NewEdit(this, 1003);
    // This spin has no member of its own; it is reached through targetRow or by its id.
    addRow(targetRow, platform::NewLabel(this, 1043, QStringLiteral("跳转至画面:")), target, platform::NewSpin(this, 1037, target, 1, 65535));

    format = platform::NewCombo(this, 1092);
    format->addItems({QStringLiteral("HEX"), QStringLiteral("无符号"), QStringLiteral("有符号")});
    grid->addWidget(format, row++, 1, 1, 2);
    formatRow << format;

    parameter = platform::NewEdit(this, 1000);
    parameterSpin = platform::NewSpin(this, 1012, parameter, 0, 0);
    addRow(parameterRow, platform::NewLabel(this, 1046, QStringLiteral("参数:")), parameter, parameterSpin);
    count = platform::NewEdit(this, 1070);
    countSpin = platform::NewSpin(this, 1076, count, 1, 2);
    addRow(countRow, platform::NewLabel(this, 1176, QStringLiteral("寄存器个数:")), count, countSpin);

    auto* stepBox = new QGroupBox(QStringLiteral("加减值设定"), this);
    stepBox->setObjectName(QStringLiteral("1203"));
    auto* stepGrid = new QGridLayout(stepBox);
    // Made as children of the outer box, these controls move to stepBox when its grid takes them
    // in, so the outer grid sees stepBox as one item.
    step = platform::NewEdit(this, 1206);
    limit = platform::NewEdit(this, 1005);
    // Eleven characters leave room for a minus sign and ten digits, as in -2147483648.
    step->setMaxLength(11);
    limit->setMaxLength(11);
    stepSpin = platform::NewSpin(this, 1208, step, 1, 1);
    limitSpin = platform::NewSpin(this, 1031, limit, 0, 0);
    QLabel* stepLabel = platform::NewLabel(this, 1204, QStringLiteral("加/减值:"));
    QLabel* limitLabel = platform::NewLabel(this, 1205, QStringLiteral("上/下限:"));
    stepGrid->addWidget(stepLabel, 0, 0);
    stepGrid->addLayout(platform::EditWithSpin(step, stepSpin), 0, 1);
    stepGrid->addWidget(limitLabel, 1, 0);
    stepGrid->addLayout(platform::EditWithSpin(limit, limitSpin), 1, 1);
    grid->addWidget(stepBox, row++, 0, 1, 3);
    stepLimitRows << stepBox << stepLabel << step << stepSpin << limitLabel << limit << limitSpin;
    // As wide as the rows of any function need, the name boxes as wide as
    // their names though the function shown jumps to a screen: a function
    // that shows them later reads whole.
    KeepColumnsForHiddenRows(grid);
}

void KeyFunctionFields::ShowFunction(int radio)
{
    if (radio < 0 || radio > 4)
        return;
    // Captions 61341 "画面" to 61345 "递减" follow the radio order.
    setTitle(res::LoadString(61341 + radio));
    const bool jump = radio == 0;
    const bool stepping = radio == 3 || radio == 4;
    // Set register (2), for example, shows station, address, format, count and parameter;
    // increment (3) shows step and limit in place of the parameter.
    SetShown(stationRow + addressRows, !jump);
    SetShown(coilRow, radio == 1);
    SetShown(targetRow, jump);
    SetShown(formatRow + countRow, radio >= 2);
    SetShown(parameterRow, radio == 2);
    SetShown(stepLimitRows, stepping);
}

QRadioButton* KeyFunctionFields::NewFunctionRadio(int radio, QWidget* parent)
{
    // `radio` indexes both tables unchecked, so the caller must keep it within 0 to 4.
    return platform::Named(new QRadioButton(QString::fromUtf8(kFunctionTexts[radio]), parent), kFunctionIds[radio]);
}
