// The screen keeper offscreen: a window opens at its natural size within its
// screen with the frame it is assumed to have, once its real frame is known
// the real one counts, and after that the window stays as the user and the
// window manager leave it.
#include "platform/ui/screenroom.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using platform::LeastFrame;

namespace {

QString Where(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QSize Outside(const QMargins& m)
{
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// A widget that asks for `natural` and may be given as little as 50 x 50.
class Wanting : public QWidget {
public:
    explicit Wanting(QSize natural) : m_natural(natural) {}
    QSize sizeHint() const override { return m_natural; }
    QSize minimumSizeHint() const override { return QSize(50, 50); }

private:
    QSize m_natural;
};

// Tells the keeper of `window` that the window system reports a frame.
void Framed(QWidget& window)
{
    QMoveEvent framed(window.pos(), window.pos());
    QCoreApplication::sendEvent(&window, &framed);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Until the window is framed, its room is reckoned with a desktop's frame,
// not with the thin frame an offscreen or unframed parent reports.
TEST(ScreenKeeper, AWindowNotYetFramedLeavesRoomForADesktopsFrame)
{
    QWidget parent;
    parent.show();
    QDialog d(&parent);
    const platform::ScreenKeeper* keeper = platform::KeepWithinScreen(&d);
    const QSize desk = parent.screen()->availableGeometry().size();
    const QMargins least = LeastFrame();
    EXPECT_EQ(keeper->Room(), desk - Outside(least));
    EXPECT_GE(least.top(), 24) << "a title bar";
}

// A window opens at the size its contents ask for, beyond the two thirds of
// the screen a window takes by itself, as far as its room allows; one given
// a size by the program keeps it.
TEST(ScreenKeeper, AWindowOpensAtItsNaturalSizeWithinItsRoom)
{
    QWidget parent;
    parent.show();
    const QSize desk = parent.screen()->availableGeometry().size();
    const QSize room = desk - Outside(LeastFrame());
    const struct {
        const char* name;
        QSize natural;
        std::optional<QSize> given;
        QSize opens; // an empty size: the dialog's own size hint
    } cases[] = {
        {"wider and taller than two thirds of the screen", desk * 0.9, std::nullopt, QSize()},
        {"larger than the room", desk * 1.5, std::nullopt, room},
        {"given a size", desk * 0.9, QSize(300, 200), QSize(300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(&parent);
        (new QVBoxLayout(&d))->addWidget(new Wanting(c.natural));
        platform::KeepWithinScreen(&d);
        if (c.given)
            d.resize(*c.given);
        d.show();
        Settle();
        EXPECT_EQ(d.size(), c.opens.isEmpty() ? d.sizeHint() : c.opens);
        EXPECT_TRUE(d.screen()->availableGeometry().contains(d.geometry().marginsAdded(LeastFrame())))
            << Where(d.geometry()).toStdString();
    }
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
        Framed(d); // as the window manager's placement reports it
        EXPECT_EQ(keeper->Frame(), c.real);
        const QRect outer = d.geometry().marginsAdded(c.real);
        EXPECT_TRUE(desk.contains(outer)) << Where(outer).toStdString();
        if (desk.contains(placed.marginsAdded(c.real))) {
            EXPECT_EQ(d.geometry(), placed);
        }
    }
}

// Once the window has been framed, the user and the window manager own it:
// a window moved or resized past its room, maximized and restored, or given
// another frame (as a window manager does on a maximize and a restore) stays
// as they leave it; a restore brings back the size and place before.
TEST(ScreenKeeper, AfterItsFirstFrameTheWindowStaysAsLeft)
{
    const QMargins framed(4, 30, 4, 4), maximized(0, 24, 0, 0), other(8, 40, 8, 8);
    // Maximizes the window by `maximize`, the frame thinner meanwhile, and
    // restores it by `restore`.
    const auto maximizeAndRestore = [&](QDialog& d, std::optional<QMargins>& frame,
                                        const std::function<void()>& maximize, const std::function<void()>& restore) {
        maximize();
        frame = maximized;
        Settle();
        EXPECT_TRUE(d.isMaximized());
        EXPECT_EQ(d.geometry(), d.screen()->availableGeometry() - QMargins(2, 2, 2, 2))
            << Where(d.geometry()).toStdString();
        frame = framed;
        restore();
    };
    struct Case {
        const char* name;
        // Changes the window as the user or the window manager would, the
        // frame the window system reports then; the geometry it leaves.
        std::function<QRect(QDialog& d, std::optional<QMargins>& frame)> change;
    };
    const Case cases[] = {
        {"maximized and restored",
         [&](QDialog& d, std::optional<QMargins>& frame) {
             const QRect before = d.geometry();
             maximizeAndRestore(
                 d, frame, [&] { d.showMaximized(); }, [&] { d.showNormal(); });
             return before;
         }},
        {"maximized and restored by window state",
         [&](QDialog& d, std::optional<QMargins>& frame) {
             const QRect before = d.geometry();
             maximizeAndRestore(
                 d, frame, [&] { d.setWindowState(Qt::WindowMaximized); },
                 [&] { d.setWindowState(Qt::WindowNoState); });
             return before;
         }},
        {"moved past the screen's right edge, then maximized and restored",
         [&](QDialog& d, std::optional<QMargins>& frame) {
             d.move(d.screen()->availableGeometry().right() - 100, d.y());
             Settle();
             const QRect moved = d.geometry();
             maximizeAndRestore(
                 d, frame, [&] { d.showMaximized(); }, [&] { d.showNormal(); });
             return moved;
         }},
        {"made taller than its room, then framed anew",
         [&](QDialog& d, std::optional<QMargins>& frame) {
             d.resize(d.width(), d.screen()->availableGeometry().height());
             Settle();
             const QRect resized = d.geometry();
             EXPECT_EQ(resized.height(), d.screen()->availableGeometry().height());
             frame = other;
             Framed(d);
             return resized;
         }},
        {"moved past the screen's bottom edge, then framed anew",
         [&](QDialog& d, std::optional<QMargins>& frame) {
             d.move(d.x(), d.screen()->availableGeometry().bottom() - 50);
             Settle();
             const QRect moved = d.geometry();
             frame = other;
             Framed(d);
             return moved;
         }},
    };
    QWidget parent;
    parent.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(&parent);
        (new QVBoxLayout(&d))->addWidget(new Wanting(QSize(400, 300)));
        std::optional<QMargins> frame; // not framed as it opens
        platform::ScreenKeeper* keeper = platform::KeepWithinScreen(&d);
        keeper->SetFrameReader([&frame](const QWidget*) { return frame; });
        d.show();
        Settle();
        frame = framed; // the window manager frames it
        Framed(d);
        Settle();

        const QRect left = c.change(d, frame);
        Settle();
        EXPECT_FALSE(d.isMaximized());
        EXPECT_EQ(d.geometry(), left) << Where(d.geometry()).toStdString() << ", left " << Where(left).toStdString();
        // Whatever the window system reports next, the keeper leaves it.
        frame = other;
        Framed(d);
        Settle();
        EXPECT_EQ(d.geometry(), left) << Where(d.geometry()).toStdString();
    }
}

// A name box asks for its longest entry as its entries change, may be given
// as little as a name of 16 characters, shows a name cut only where it is
// given less than the name needs, the whole name then its tooltip, and
// keeps the place it is given, in a layout or placed by hand.
TEST(NameBox, AsksForItsLongestEntryAndKeepsThePlaceGivenIt)
{
    const QString longName(30, QChar(0x4FDD)), shortName = QStringLiteral("D0");
    QWidget window;
    auto* placed = new QComboBox(&window);
    platform::MakeNameBox(placed);
    placed->setGeometry(10, 10, 120, placed->sizeHint().height());
    auto* inLayout = new QComboBox;
    platform::MakeNameBox(inLayout);
    auto* row = new QHBoxLayout;
    row->addWidget(inLayout);
    row->addStretch();
    auto* rows = new QVBoxLayout(&window);
    rows->addStretch();
    rows->addLayout(row);
    window.resize(800, 200);
    window.show();
    const int least = platform::NameTextWidth(placed);
    for (QComboBox* box : {placed, inLayout}) {
        SCOPED_TRACE(box == placed ? "placed" : "in a layout");
        const int given = box->minimumSizeHint().width(); // whatever the entries
        EXPECT_GE(given, least);
        for (const QString& name : {longName, shortName, longName}) {
            SCOPED_TRACE(name.size());
            box->clear();
            box->addItems({shortName, name});
            box->setCurrentIndex(1);
            QTest::qWait(50); // a box adjusting to its contents resizes itself after 20 ms
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int needed = box->fontMetrics().horizontalAdvance(name);
            EXPECT_GT(box->sizeHint().width(), std::max(needed, least)) << "asks for its longest entry";
            EXPECT_EQ(box->minimumSizeHint().width(), given);
            if (box == placed) {
                EXPECT_EQ(box->width(), 120) << "keeps the width it is placed at";
                EXPECT_EQ(box->toolTip(), needed > 100 ? name : QString());
            } else {
                EXPECT_EQ(box->width(), box->sizeHint().width()) << "given its hint by the layout";
                EXPECT_EQ(box->toolTip(), QString());
            }
        }
    }
}

// A name label asks for its whole text and may be given as little as a name
// box's name; a text cut to the width it is given has its whole text as its
// tooltip, one shown whole none.
TEST(NameLabel, AsksForItsWholeTextAndCarriesACutOneAsItsTooltip)
{
    platform::NameLabel label;
    const QString longText(30, QChar(0x5BC4)), shortText = QStringLiteral("D0");
    const int least = label.NameWidth();
    for (const QString& text : {longText, shortText, longText}) {
        SCOPED_TRACE(text.size());
        label.setText(text);
        const int whole = label.QLabel::sizeHint().width();
        EXPECT_EQ(label.sizeHint().width(), whole);
        EXPECT_EQ(label.minimumSizeHint().width(), std::min(whole, least));
        for (const int width : {whole, std::min(whole, least)}) {
            label.resize(width, label.sizeHint().height());
            label.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(label.toolTip(), width < whole ? text : QString()) << width;
        }
    }
}
