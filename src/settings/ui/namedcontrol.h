#pragma once
#include <QLatin1String>
#include <QWidget>

// Names a dialog's control by its control id ("1237"): tests and the
// dialog's own look-ups find it by that name.
template <typename W> W* Named(W* w, const char* id)
{
    w->setObjectName(QLatin1String(id));
    return w;
}
