#include "pages/keyfunctionfields.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const int kCoilIds[5] = {1017, 1018, 1019, 1020, 1022};
const char* const kCoilTexts[5] = {"设定为ON", "设定为OFF", "取反", "瞬时ON", "瞬时OFF"};

void SetShown(const QList<QWidget*>& widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

platform::EventComboBox* NewCombo(QWidget* parent, int id, bool editable = false)
{
    auto* combo = new platform::EventComboBox(editable, parent);
    combo->setObjectName(QString::number(id));
    return combo;
}

} // namespace

QLabel* KeyFunctionFields::NewLabel(int id, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    return label;
}

QLineEdit* KeyFunctionFields::NewEdit(int id)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    return edit;
}

platform::TextSpinButton* KeyFunctionFields::NewSpin(int id, QLineEdit* buddy, int lo, int hi)
{
    auto* spin = new platform::TextSpinButton(this);
    spin->setObjectName(QString::number(id));
    spin->SetFormat(platform::kSignedNumber, 32);
    spin->SetRange(lo, hi);
    spin->SetBuddy(buddy);
    return spin;
}

KeyFunctionFields::KeyFunctionFields(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("1042"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto addRow = [&](QList<QWidget*>& role, QLabel* label, QWidget* field, QWidget* spin = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, spin ? 1 : 2);
        role << label << field;
        if (spin) {
            grid->addWidget(spin, row, 2);
            role << spin;
        }
        ++row;
    };
    station = NewEdit(1002);
    stationSpin = NewSpin(1011, station, 0, 255);
    addRow(stationRow, NewLabel(1048, QStringLiteral("局号:")), station, stationSpin);
    type = NewCombo(this, 1088);
    addRow(addressRows, NewLabel(1047, QStringLiteral("类型:")), type);
    group = NewCombo(this, 1089);
    addRow(addressRows, NewLabel(1062, QStringLiteral("元件组名:")), group);
    element = NewCombo(this, 1211, true);
    addRow(addressRows, NewLabel(1063, QStringLiteral("元件名称:")), element);

    auto* coils = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        coil[i] = new QRadioButton(QString::fromUtf8(kCoilTexts[i]), this);
        coil[i]->setObjectName(QString::number(kCoilIds[i]));
        coils->addButton(coil[i], i);
        grid->addWidget(coil[i], row++, 0, 1, 3);
        coilRow << coil[i];
    }

    target = NewEdit(1003);
    addRow(targetRow, NewLabel(1043, QStringLiteral("跳转至画面:")), target, NewSpin(1037, target, 1, 65535));

    format = NewCombo(this, 1092);
    format->addItems({QStringLiteral("HEX"), QStringLiteral("无符号"), QStringLiteral("有符号")});
    grid->addWidget(format, row++, 1, 1, 2);
    formatRow << format;

    parameter = NewEdit(1000);
    parameterSpin = NewSpin(1012, parameter, 0, 0);
    addRow(parameterRow, NewLabel(1046, QStringLiteral("参数:")), parameter, parameterSpin);
    count = NewEdit(1070);
    countSpin = NewSpin(1076, count, 1, 2);
    addRow(countRow, NewLabel(1176, QStringLiteral("寄存器个数:")), count, countSpin);

    auto* stepBox = new QGroupBox(QStringLiteral("加减值设定"), this);
    stepBox->setObjectName(QStringLiteral("1203"));
    auto* stepGrid = new QGridLayout(stepBox);
    step = NewEdit(1206);
    limit = NewEdit(1005);
    step->setMaxLength(11);
    limit->setMaxLength(11);
    stepSpin = NewSpin(1208, step, 1, 1);
    limitSpin = NewSpin(1031, limit, 0, 0);
    QLabel* stepLabel = NewLabel(1204, QStringLiteral("加/减值:"));
    QLabel* limitLabel = NewLabel(1205, QStringLiteral("上/下限:"));
    stepGrid->addWidget(stepLabel, 0, 0);
    stepGrid->addWidget(step, 0, 1);
    stepGrid->addWidget(stepSpin, 0, 2);
    stepGrid->addWidget(limitLabel, 1, 0);
    stepGrid->addWidget(limit, 1, 1);
    stepGrid->addWidget(limitSpin, 1, 2);
    grid->addWidget(stepBox, row++, 0, 1, 3);
    stepLimitRows << stepBox << stepLabel << step << stepSpin << limitLabel << limit << limitSpin;
}

void KeyFunctionFields::ShowFunction(int radio)
{
    if (radio < 0 || radio > 4)
        return;
    // Captions 61341 "画面" to 61345 "递减" follow the radio order.
    setTitle(res::LoadString(61341 + radio));
    const bool jump = radio == 0;
    const bool stepping = radio == 3 || radio == 4;
    SetShown(stationRow + addressRows, !jump);
    SetShown(coilRow, radio == 1);
    SetShown(targetRow, jump);
    SetShown(formatRow + countRow, radio >= 2);
    SetShown(parameterRow, radio == 2);
    SetShown(stepLimitRows, stepping);
}
