// The screen keeper offscreen: a window opens within its screen with the
// frame it is assumed to have, and once its real frame is known the real
// one counts.
#include "platform/ui/screenroom.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMoveEvent>
#include <QScreen>
#include <gtest/gtest.h>

using platform::LeastFrame;

namespace {

QString Where(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Until the window is framed, its room is reckoned with a desktop's frame,
// not with the thin frame an offscreen or unframed parent reports.
TEST(ScreenKeeper, AWindowNotYetFramedLeavesRoomForADesktopsFrame)
{
    QWidget parent;
    parent.show();
    QDialog d(&parent);
    platform::KeepWithinScreen(&d);
    const QSize desk = parent.screen()->availableGeometry().size();
    const QMargins least = LeastFrame();
    EXPECT_EQ(platform::RoomOnScreen(&d), desk - QSize(least.left() + least.right(), least.top() + least.bottom()));
    EXPECT_GE(least.top(), 24) << "a title bar";
}

// A dialog opened over a parent at the bottom right of the screen is placed
// within it with the frame assumed; then the window manager frames it: a
// frame larger than the one assumed moves it within the screen (and makes
// it smaller where it must be), one smaller leaves it where it is.
TEST(ScreenKeeper, TheRealFrameOnceKnownWins)
{
    const struct {
        const char* name;
        QMargins assumed, real;
        QSize size;
    } cases[] = {
        {"a higher title bar and a bottom handle", {2, 2, 2, 2}, {4, 40, 4, 10}, {500, 400}},
        {"wider borders", {2, 2, 2, 2}, {30, 2, 30, 2}, {700, 300}},
        {"too tall for the real frame", {2, 2, 2, 2}, {4, 40, 4, 10}, {500, 590}},
        {"a thinner frame than assumed", {4, 40, 4, 10}, {1, 20, 1, 1}, {500, 400}},
    };
    QWidget parent;
    const QRect desk = parent.screen()->availableGeometry();
    parent.setGeometry(QRect(desk.bottomRight() - QPoint(300, 200), QSize(300, 200)));
    parent.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(&parent);
        d.resize(c.size);
        std::optional<QMargins> real; // not framed yet
        platform::ScreenKeeper* keeper = platform::KeepWithinScreen(&d);
        keeper->SetAssumedFrame(c.assumed);
        keeper->SetFrameReader([&real](const QWidget*) { return real; });
        d.show();
        const QRect placed = d.geometry();
        EXPECT_TRUE(desk.contains(placed.marginsAdded(c.assumed))) << Where(placed).toStdString();
        EXPECT_EQ(placed.marginsAdded(c.assumed).bottom(), desk.bottom()) << "against the bottom, as far as it goes";

        real = c.real;
        QMoveEvent framed(d.pos(), d.pos()); // as the window manager's placement reports it
        QCoreApplication::sendEvent(&d, &framed);
        EXPECT_EQ(keeper->Frame(), c.real);
        const QRect outer = d.geometry().marginsAdded(c.real);
        EXPECT_TRUE(desk.contains(outer)) << Where(outer).toStdString();
        if (desk.contains(placed.marginsAdded(c.real)))
            EXPECT_EQ(d.geometry(), placed);
    }
}
