#pragma once
#include <QLatin1String>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace platform {

class EventComboBox;
class TextSpinButton;

// Names a dialog's control by its control id ("1237"): tests and the
// dialog's own look-ups find it by that name.
template <typename W> W* Named(W* w, const char* id)
{
    w->setObjectName(QLatin1String(id));
    return w;
}
template <typename W> W* Named(W* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

// Named controls made as children of `parent`. A spin edits a signed 32-bit
// text in `buddy` between `lo` and `hi`.
QLabel* NewLabel(QWidget* parent, int id, const QString& text);
QLineEdit* NewEdit(QWidget* parent, int id);
QCheckBox* NewCheck(QWidget* parent, int id, const QString& text);
EventComboBox* NewCombo(QWidget* parent, int id, bool editable = false);
TextSpinButton* NewSpin(QWidget* parent, int id, QLineEdit* buddy, int lo, int hi);

} // namespace platform
