/*
 * An event filter arms on each show of the dialog, and the application's next focus change to a
 * widget inside it disarms it, selecting the text if that widget is a line edit.
 */
#include "platform/ui/openingfocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>

namespace platform {

namespace {
// Armed by the dialog's showing, spent by the first focus inside it.
class OpeningFocus : public QObject {
public:
    explicit OpeningFocus(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        dialog->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!m_bArmed || !now || !m_dialog->isAncestorOf(now))
                return;
            // Disarmed before the type check, so a first focus on a button also uses it up.
            m_bArmed = false;
            if (auto* edit = qobject_cast<QLineEdit*>(now))
                edit->selectAll();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous shows come from the window system, as when a minimized window is restored.
        if (watched == m_dialog && event->type() == QEvent::Show && !event->spontaneous())
            m_bArmed = true;
        return false;
    }

private:
    QDialog* m_dialog;
    bool m_bArmed = false;
};
} // namespace

void SelectFirstEditOnOpen(QDialog* dialog)
{
    // The dialog is its parent and deletes it.
    new OpeningFocus(dialog);
}

} // namespace platform
