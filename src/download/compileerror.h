#pragma once
#include <QString>

// Why the image could not be compiled: the message to show and, when the
// fault lies in an element, the element to show with it (GoToElement).
struct CompileError {
    int messageId = 0;
    QString text;          // the message's text, composed where the message names a screen
    int screenIndex = -1;  // row in the document's screen list, -1 none
    int elementIndex = -1; // index in that screen's element list, -1 none
    int elementType = -1;  // the element's type code

    bool Failed() const { return messageId != 0; }
    bool ShowsElement() const { return elementIndex >= 0; }
};

// The text of message `id` with `prefix` in front.
QString ComposeMessage(int id, const QString& prefix = QString());

// A failure with message `id`, naming no element.
CompileError MessageError(int id, const QString& prefix = QString());
// A failure with message `id` that shows element `element` of screen `screen`.
CompileError ElementError(int id, int screen, int element, int type, const QString& prefix = QString());
// A screen whose counts or offsets would not fit the bytes the panel keeps
// them in: message 61296 with the screen's number in front.
CompileError ScreenOverflow(int screenIndex, int screenNumber);
