#pragma once
#include <QString>

// Every message box of the program goes through ShowMessage. The production
// sink is a QMessageBox; tests install a sink that records the call and
// returns a scripted answer, so no test blocks on a modal window.
namespace platform {

// Buttons and icon, combinable as the original's message-box flags.
enum MessageFlags {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Answers.
enum MessageResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // Shows `text` with `flags`; returns the answer.
    virtual int Show(const QString& text, int flags) = 0;
};

// Installs the sink used from now on; nullptr restores the default (stderr, IDOK).
void SetMessageSink(IMessageSink* sink);
IMessageSink* MessageSink();

// Shows a text of the string table.
int ShowMessage(int id, int flags = MB_OK);
// Shows a composed text.
int ShowMessage(const QString& text, int flags = MB_OK);

} // namespace platform
