/*
 * Each maker passes a new control through Named(), so an id of 1237 gives the object name "1237",
 * and a control given a parent is deleted with it.
 */
#include "platform/ui/namedcontrol.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace platform {

QLabel* NewLabel(QWidget* parent, int id, const QString& text)
{
    return Named(new QLabel(text, parent), id);
}

QLineEdit* NewEdit(QWidget* parent, int id)
{
    return Named(new QLineEdit(parent), id);
}

QCheckBox* NewCheck(QWidget* parent, int id, const QString& text)
{
    return Named(new QCheckBox(text, parent), id);
}

EventComboBox* NewCombo(QWidget* parent, int id, bool editable)
{
    return Named(new EventComboBox(editable, parent), id);
}

TextSpinButton* NewSpin(QWidget* parent, int id, QLineEdit* buddy, int lo, int hi)
{
    // Named() hands back the type it was given, so the spin's own setters can be called without a
    // cast.
    auto* spin = Named(new TextSpinButton(parent), id);
    spin->SetFormat(kSignedNumber, 32);
    spin->SetRange(lo, hi);
    spin->SetBuddy(buddy);
    return spin;
}

} // namespace platform
