#include "platform/ui/screenroom.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The window `top` opens over, else `top` itself.
const QWidget* Underneath(const QWidget* top)
{
    return top->parentWidget() ? top->parentWidget()->window() : top;
}

QSize FrameOf(const QWidget* window)
{
    return window->frameGeometry().size() - window->size();
}

// The frame of `top`, or of the window it opens over while its own is not
// known yet.
QSize EstimatedFrame(const QWidget* top)
{
    const QSize frame = FrameOf(top);
    return frame.isNull() ? FrameOf(Underneath(top)) : frame;
}

} // namespace

QScreen* OpeningScreen(const QWidget* widget)
{
    return Underneath(widget->window())->screen();
}

QSize RoomOnScreen(const QWidget* widget)
{
    const QWidget* top = widget->window();
    return (OpeningScreen(top)->availableGeometry().size() - EstimatedFrame(top)).expandedTo(QSize(0, 0));
}

void KeepOnScreen(QWidget* window)
{
    const QRect desk = OpeningScreen(window)->availableGeometry();
    // A window's position is its frame's.
    QRect outer(window->pos(), window->size() + EstimatedFrame(window));
    outer.moveRight(std::min(outer.right(), desk.right()));
    outer.moveBottom(std::min(outer.bottom(), desk.bottom()));
    outer.moveLeft(std::max(outer.left(), desk.left()));
    outer.moveTop(std::max(outer.top(), desk.top()));
    window->move(outer.topLeft());
}

} // namespace platform
