#pragma once
class QWidget;

// The active view's screen canvas, or nullptr before the editor exists. The
// view registers its canvas when it creates it.
QWidget* ActiveCanvas();
void SetActiveCanvas(QWidget* canvas);
