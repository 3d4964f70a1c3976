/*
 * Builds the CompileError values, each function filling in more of the location on top of
 * MessageError.
 */
#include "download/compileerror.h"

#include "res/stringtable.h"

QString ComposeMessage(int id, const QString& prefix)
{
    return prefix + res::LoadString(id);
}

CompileError MessageError(int id, const QString& prefix)
{
    CompileError e;
    e.messageId = id;
    e.text = ComposeMessage(id, prefix);
    return e;
}

CompileError ElementError(int id, int screen, int element, int type, const QString& prefix)
{
    CompileError e = MessageError(id, prefix);
    e.screenIndex = screen;
    e.elementIndex = element;
    e.elementType = type;
    return e;
}

// The row locates the screen and the number goes into the text. elementIndex stays -1, so
// ShowsElement() is false and no element is selected.
CompileError ScreenOverflow(int screenIndex, int screenNumber)
{
    CompileError e = MessageError(61296, QStringLiteral("画面%1").arg(screenNumber));
    e.screenIndex = screenIndex;
    return e;
}
