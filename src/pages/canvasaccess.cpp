/*
 * Holds the active canvas in a QPointer, which reads as nullptr once the widget is destroyed.
 */
#include "pages/canvasaccess.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_canvas;
}

QWidget* ActiveCanvas() { return g_canvas; }
void SetActiveCanvas(QWidget* canvas) { g_canvas = canvas; }
