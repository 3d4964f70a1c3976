/*
 * Turns message flags into a modal box, its icon from bits 4 to 7 and its buttons from bits 0 to
 * 3, and the button pressed into an ID code.
 */
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

int QtMessageSink::Show(const QString& text, int flags)
{
    // The parent is null while no window of the application is active.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("VX4600"));
    box.setText(text);
    switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    // With no icon matched, nonzero button bits give a question mark, zero a warning.
    default: box.setIcon((flags & 0x0F) ? QMessageBox::Question : QMessageBox::Warning); break;
    }
    switch (flags & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // Blocks until the box closes; Ok takes the default branch.
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

} // namespace platform
