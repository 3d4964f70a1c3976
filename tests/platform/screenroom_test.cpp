// The screen keeper offscreen: a window opens at its natural size within its
// screen with the frame it is assumed to have, once its real frame is known
// the real one counts, and after that the window stays as the user and the
// window manager leave it.
#include "platform/ui/screenroom.h"

#include "platform/ui/namebox.h"
#include "platform/ui/namelabel.h"
#include "platform/ui/nametabbar.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using platform::EventComboBox;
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

// A keeper for `window` that reckons with `frame` always, as if the window
// manager had framed it so from the start.
platform::ScreenKeeper* KeepFramed(QWidget& window, const QMargins& frame)
{
    platform::ScreenKeeper* keeper = platform::KeepWithinScreen(&window);
    keeper->SetAssumedFrame(frame);
    keeper->SetFrameReader([frame](const QWidget*) { return frame; });
    return keeper;
}

// The tip a hover over `widget` at `pos` (its middle where not given)
// shows, "" where none shows.
QString HoverTip(QWidget* widget, std::optional<QPoint> pos = std::nullopt)
{
    // No tip from before, also none fading out.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label"))
            top->hide();
    // To the control under the pointer (a box's edit field), as a hover
    // comes; it goes on up from a control without a tip.
    const QPoint at = pos.value_or(widget->rect().center());
    QWidget* under = widget->childAt(at) ? widget->childAt(at) : widget;
    QHelpEvent hover(QEvent::ToolTip, under->mapFrom(widget, at), widget->mapToGlobal(at));
    QApplication::sendEvent(under, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

platform::NameSetPtr Names(const QStringList& names)
{
    return std::make_shared<platform::NameSet>(names);
}

EventComboBox* NewNameBox(bool editable = false)
{
    auto* box = new EventComboBox(editable);
    platform::MakeNameBox(box);
    return box;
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

// Each time a window shows it is fitted to the first real frame the window
// manager gives it, however late that comes; after that it stays as left.
TEST(ScreenKeeper, AWindowShownAgainFollowsItsLateFrame)
{
    const QMargins assumed(2, 2, 2, 2), real(4, 40, 4, 10);
    QWidget parent;
    const QRect desk = parent.screen()->availableGeometry();
    parent.setGeometry(QRect(desk.bottomRight() - QPoint(300, 200), QSize(300, 200)));
    parent.show();
    QDialog d(&parent);
    d.resize(500, 400);
    std::optional<QMargins> frame;
    platform::ScreenKeeper* keeper = platform::KeepWithinScreen(&d);
    keeper->SetAssumedFrame(assumed);
    keeper->SetFrameReader([&frame](const QWidget*) { return frame; });
    for (const char* showing : {"shown", "shown again", "shown once more"}) {
        SCOPED_TRACE(showing);
        frame.reset(); // not framed yet
        d.show();
        Settle();
        EXPECT_EQ(d.geometry().marginsAdded(assumed).bottom(), desk.bottom()) << "against the bottom";
        frame = real; // late
        Framed(d);
        EXPECT_TRUE(desk.contains(d.geometry().marginsAdded(real))) << Where(d.geometry()).toStdString();
        // After that the user owns it.
        d.move(d.x(), desk.bottom() - 50);
        const QRect moved = d.geometry();
        Framed(d);
        EXPECT_EQ(d.geometry(), moved);
        d.hide();
        Settle();
    }
}

// A widget whose natural size is set from outside, as names change.
class Growing : public QWidget {
public:
    void SetNatural(QSize natural)
    {
        m_natural = natural;
        updateGeometry();
    }
    QSize sizeHint() const override { return m_natural; }
    QSize minimumSizeHint() const override { return QSize(50, 50); }

private:
    QSize m_natural{300, 200};
};

// A window that grows takes its natural size within its room whenever that
// grows while it is shown, and never shrinks, also after a maximize and a
// restore; one the user has sized, or one that does not grow, stays as it
// is.
TEST(ScreenKeeper, AGrowingWindowFollowsItsNaturalSizeUntilTheUserSizesIt)
{
    // Offscreen, the window reports a frame thinner than a desktop's.
    const QMargins frame = LeastFrame();
    const struct {
        const char* name;
        bool grows, follows;
        std::function<void(QDialog&)> change; // after it opens
    } cases[] = {
        {"grows", true, true, [](QDialog&) {}},
        {"maximized and restored", true, true,
         [](QDialog& d) {
             d.showMaximized();
             Settle();
             d.showNormal();
         }},
        {"does not grow", false, false, [](QDialog&) {}},
        {"sized by the user", true, false, [](QDialog& d) { d.resize(d.width() - 20, d.height() + 10); }},
    };
    QWidget parent;
    parent.show();
    const QRect desk = parent.screen()->availableGeometry();
    const QSize room = desk.size() - Outside(frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(&parent);
        auto* names = new Growing;
        (new QVBoxLayout(&d))->addWidget(names);
        platform::KeepWithinScreen(&d)->SetGrows(c.grows);
        d.show();
        Settle();
        c.change(d);
        Settle();
        const QSize opened = d.size();
        for (const QSize natural : {QSize(500, 300), desk.size() * 1.5, QSize(200, 100)}) {
            SCOPED_TRACE(Where(QRect(QPoint(), natural)).toStdString());
            const QSize before = d.size();
            names->SetNatural(natural);
            Settle();
            if (c.follows) {
                EXPECT_EQ(d.size(), d.sizeHint().boundedTo(room).expandedTo(before)) << "grown, never shrunk";
            } else {
                EXPECT_EQ(d.size(), opened);
            }
            EXPECT_TRUE(desk.contains(d.geometry().marginsAdded(frame))) << Where(d.geometry()).toStdString();
        }
    }
}

// At its whole room a window's name labels keep their whole widest text and
// its name boxes give way, down to their least; a label that cannot fit the
// room even so yields as the boxes do.
TEST(ScreenKeeper, AtItsRoomTheNameLabelsReadWholeAndTheNameBoxesGiveWay)
{
    QWidget parent;
    parent.show();
    const int deskWidth = parent.screen()->availableGeometry().width();
    const struct {
        const char* name;
        int labelChars;
        bool whole;
    } cases[] = {
        {"a label that fits", 12, true},
        {"a label wider than the screen", 200, false},
    };
    for (const auto& c : cases)
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(c.name);
            // A row of a layout measures what it holds again only when told.
            SCOPED_TRACE(nested ? "in a row nested in the window's layout" : "in the window's layout");
            QDialog d(&parent);
            auto* row = new QHBoxLayout;
            if (nested)
                (new QVBoxLayout(&d))->addLayout(row);
            else
                d.setLayout(row);
            auto* label = new platform::NameLabel;
            label->setText(QStringLiteral("D0"));
            label->SetNameChoices(Names({QString(c.labelChars, QChar(0x5BC4))}));
            row->addWidget(label);
            QList<EventComboBox*> boxes;
            for (int i = 0; i < 2; ++i) {
                boxes << NewNameBox();
                boxes.back()->addItem(QString(30, QChar(0x4FDD)));
                row->addWidget(boxes.back());
            }
            // Room for the label whole and the boxes at their least, not for all
            // at their hints.
            label->KeepWhole(true);
            const int room = std::min(d.minimumSizeHint().width() + 20, deskWidth - 8);
            label->KeepWhole(false);
            ASSERT_LT(room, d.sizeHint().width());
            const int side = (deskWidth - room) / 2;
            KeepFramed(d, QMargins(side, 30, deskWidth - room - side, 4));
            d.show();
            Settle();
            EXPECT_LE(d.width(), room);
            for (EventComboBox* box : boxes) {
                EXPECT_LT(box->width(), box->sizeHint().width()) << "gives way";
                EXPECT_GE(box->width(), box->minimumSizeHint().width());
            }
            label->setText(QString(c.labelChars, QChar(0x5BC4))); // picked in the open window
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (c.whole) {
                EXPECT_EQ(label->width(), label->sizeHint().width());
                EXPECT_FALSE(label->IsCut());
            } else {
                EXPECT_LT(label->width(), label->sizeHint().width());
                EXPECT_EQ(label->minimumSizeHint().width(), label->NameWidth());
            }
        }
}

// Whether the name labels keep their whole widest text is decided again each
// time the window shows, from the choices and the room it has then: a label
// given a longer choice, or its window less room, while the window was hidden
// yields as the boxes do; one given a shorter choice reads whole again.
TEST(ScreenKeeper, TheLabelsKeptWholeAreDecidedEachTimeTheWindowShows)
{
    QWidget parent;
    parent.show();
    const int deskWidth = parent.screen()->availableGeometry().width();
    const QString fits(12, QChar(0x5BC4)), tooWide(200, QChar(0x5BC4));
    const struct {
        const char* name;
        QString first, then; // the label's choice as the window shows
        int lessRoom;        // the room taken off before it shows again
        bool whole;          // as it shows again
    } cases[] = {
        {"a longer choice", fits, tooWide, 0, false},
        {"a shorter choice", tooWide, fits, 0, true},
        {"less room", fits, fits, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog d(&parent);
        auto* row = new QHBoxLayout(&d);
        auto* label = new platform::NameLabel;
        label->setText(QStringLiteral("D0"));
        label->SetNameChoices(Names({fits}));
        row->addWidget(label);
        for (int i = 0; i < 2; ++i) {
            EventComboBox* box = NewNameBox();
            box->addItem(QString(30, QChar(0x4FDD)));
            row->addWidget(box);
        }
        // Room for the label whole with its short choice and the boxes at
        // their least, not for all at their hints.
        label->KeepWhole(true);
        const int wholeLeast = d.minimumSizeHint().width();
        label->KeepWhole(false);
        const auto giveRoom = [&](int room) {
            const int side = (deskWidth - room) / 2;
            KeepFramed(d, QMargins(side, 30, deskWidth - room - side, 4));
        };
        const int room = std::min(wholeLeast + 20, deskWidth - 8);
        ASSERT_LT(room, d.sizeHint().width());
        giveRoom(room);
        label->SetNameChoices(Names({c.first}));
        d.show();
        Settle();
        ASSERT_EQ(label->minimumSizeHint().width() == label->sizeHint().width(), c.first == fits);
        d.hide();
        Settle();

        label->SetNameChoices(Names({c.then}));
        giveRoom(room - c.lessRoom);
        d.show();
        Settle();
        EXPECT_LE(d.width(), room - c.lessRoom) << "within its room";
        EXPECT_EQ(label->minimumSizeHint().width() == label->sizeHint().width(), c.whole);
        if (c.whole) {
            label->setText(c.then); // picked in the open window
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            EXPECT_EQ(label->width(), label->sizeHint().width());
            EXPECT_FALSE(label->IsCut());
        }
    }
}

// A name box asks for the longest of its entries and its name choices, as
// either changes, may be given as little as a name of 16 characters, and
// keeps the place it is given, in a layout or placed by hand; at its hint it
// shows its names whole, at its least a long one cut.
TEST(NameBox, AsksForItsLongestEntryOrChoiceAndKeepsThePlaceGivenIt)
{
    const QString longName(30, QChar(0x4FDD)), longer(34, QChar(0x4FDD)), shortName = QStringLiteral("D0");
    QWidget window;
    EventComboBox* placed = NewNameBox();
    placed->setParent(&window);
    placed->setGeometry(10, 10, 120, placed->sizeHint().height());
    EventComboBox* inLayout = NewNameBox(true);
    auto* row = new QHBoxLayout;
    row->addWidget(inLayout);
    row->addStretch();
    auto* rows = new QVBoxLayout(&window);
    rows->addStretch();
    rows->addLayout(row);
    window.resize(800, 200);
    window.show();
    const int least = platform::NameTextWidth(placed);
    const struct {
        const char* name;
        QString entry;
        QStringList choices;
        QString widest;
    } cases[] = {
        {"a long entry", longName, {}, longName},
        {"a short entry", shortName, {}, QString()},
        {"a short entry, a long choice", shortName, {shortName, longName}, longName},
        {"a long entry, a longer choice", longName, {longer}, longer},
        {"choices set again, shorter", longName, {shortName}, longName},
        {"choices set again, none", shortName, {}, QString()},
    };
    for (EventComboBox* box : {placed, inLayout}) {
        SCOPED_TRACE(box == placed ? "placed" : "in a layout, editable");
        const int given = box->minimumSizeHint().width(); // whatever the entries
        EXPECT_GE(given, least);
        std::optional<int> shortHint; // with only short names
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            box->clear();
            box->addItems({shortName, c.entry});
            box->setCurrentIndex(1);
            platform::MakeNameBox(box, Names(c.choices));
            QTest::qWait(50); // a box adjusting to its contents resizes itself after 20 ms
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int needed = box->fontMetrics().horizontalAdvance(c.widest);
            if (c.widest.isEmpty()) {
                EXPECT_EQ(box->sizeHint().width(), shortHint.value_or(box->sizeHint().width()));
                shortHint = box->sizeHint().width();
            } else {
                EXPECT_GT(box->sizeHint().width(), std::max(needed, least)) << "asks for its longest name";
            }
            EXPECT_EQ(box->minimumSizeHint().width(), given);
            if (box == placed) {
                EXPECT_EQ(box->width(), 120) << "keeps the width it is placed at";
            } else {
                EXPECT_EQ(box->width(), box->sizeHint().width()) << "given its hint by the layout";
                // Whatever it may list reads whole at its hint.
                box->ShowKept(c.widest);
                EXPECT_EQ(HoverTip(box), QString());
                box->setFixedWidth(given);
                EXPECT_EQ(HoverTip(box), c.widest == longName || c.widest == longer ? c.widest : QString());
                box->setMinimumWidth(0);
                box->setMaximumWidth(QWIDGETSIZE_MAX);
            }
        }
    }
}

// A name label asks for the widest of its text and its choices and may be
// given as little as a name box's name, or its whole hint while its keeper
// keeps it whole.
TEST(NameLabel, AsksForItsWidestTextAndMayBeKeptWhole)
{
    platform::NameLabel label;
    const QString longText(30, QChar(0x5BC4)), longer(36, QChar(0x5BC4)), shortText = QStringLiteral("D0");
    const int least = label.NameWidth();
    const struct {
        const char* name;
        QString text;
        QStringList choices;
        QString widest;
    } cases[] = {
        {"a long text", longText, {}, longText},
        {"a short text", shortText, {}, shortText},
        {"a short text, a long choice", shortText, {shortText, longText}, longText},
        {"a long text, a longer choice", longText, {longer}, longer},
        {"choices set again, none", longText, {}, longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        label.setText(c.widest);
        const int widest = label.QLabel::sizeHint().width();
        label.setText(c.text);
        const int whole = label.QLabel::sizeHint().width();
        label.SetNameChoices(Names(c.choices));
        EXPECT_EQ(label.sizeHint().width(), widest);
        EXPECT_EQ(label.minimumSizeHint().width(), std::min(whole, least));
        label.KeepWhole(true);
        EXPECT_EQ(label.minimumSizeHint().width(), widest);
        label.KeepWhole(false);
    }
}

// A hover over a name shows its whole text where the widget shows it cut,
// and none where it shows it whole, however the text came there: set from
// code with the signals blocked, a refill of the list, typed, or the widget
// resized.
TEST(NameHover, ShowsACutNameWholeAndAWholeOneNone)
{
    const QString longName(30, QChar(0x4FDD)), shortName = QStringLiteral("D0");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    EventComboBox* box = NewNameBox();
    EventComboBox* editable = NewNameBox(true);
    auto* label = new platform::NameLabel;
    auto* bar = new platform::NameTabBar;
    bar->addTab(shortName);
    bar->addTab(shortName);
    for (QWidget* w : std::initializer_list<QWidget*>{box, editable, label, bar})
        column->addWidget(w, 0, Qt::AlignLeft);
    column->addStretch();
    window.resize(700, 300);
    window.show();
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void(const QString&)> show;
    };
    const auto kept = [&](EventComboBox* b) {
        return [&, b](const QString& name) {
            const QSignalBlocker block(b);
            b->clear();
            b->addItems({shortName, longName});
            b->ShowKept(name);
        };
    };
    const auto only = [](EventComboBox* b) { return [b](const QString& name) { b->SetOnly(name); }; };
    const Case cases[] = {
        {"a list selected from code", box, kept(box)},
        {"a list refilled", box, only(box)},
        {"an edit field set from code", editable, kept(editable)},
        {"an edit field refilled", editable, only(editable)},
        {"an edit field typed into", editable,
         [&](const QString& name) {
             editable->lineEdit()->clear();
             for (const QChar ch : name)
                 QTest::sendKeyEvent(QTest::Click, editable->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
         }},
        {"a label", label, [&](const QString& name) { label->setText(name); }},
        {"a tab", bar, [&](const QString& name) { bar->setTabText(0, name); }},
    };
    const int narrow = 150, wide = 650;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hover = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return HoverTip(c.widget, c.widget == bar ? std::optional<QPoint>(bar->tabRect(0).center()) : std::nullopt);
        };
        c.widget->setFixedWidth(narrow);
        for (const QString& name : {longName, shortName, longName}) {
            c.show(name);
            EXPECT_EQ(hover(), name == longName ? name : QString()) << name.size();
        }
        c.widget->setFixedWidth(wide);
        EXPECT_EQ(hover(), QString()) << "made wide";
        c.widget->setFixedWidth(narrow);
        EXPECT_EQ(hover(), longName) << "made narrow";
    }
    bar->setCurrentIndex(1); // scrolled to
    EXPECT_EQ(HoverTip(bar, bar->tabRect(1).center()), QString()) << "another tab";
}

// A name tab bar asks for every tab whole and may be made narrow; narrower
// than its tabs it scrolls them, a caption cut only where its tab alone is
// wider than the bar.
TEST(NameTabBar, AsksForEveryTabAndCutsOnlyATabWiderThanTheBar)
{
    struct Bar : platform::NameTabBar {
        using QTabBar::tabSizeHint;
    } bar;
    for (int i = 0; i < 8; ++i)
        bar.addTab(QString(12, QChar(0x4FDD + i)));
    int all = 0;
    for (int i = 0; i < bar.count(); ++i)
        all += bar.tabSizeHint(i).width();
    EXPECT_GE(bar.sizeHint().width(), all);
    EXPECT_LT(bar.minimumSizeHint().width(), bar.tabSizeHint(0).width() * 2) << "the window may be made narrow";
    const struct {
        const char* name;
        int width;
        bool cut;
    } cases[] = {
        {"at its hint", bar.sizeHint().width(), false},
        {"half as wide", bar.sizeHint().width() / 2, false},
        {"narrower than a tab", bar.tabSizeHint(0).width() / 2, true},
    };
    bar.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.resize(c.width, bar.sizeHint().height());
        Settle();
        for (int i = 0; i < bar.count(); ++i)
            EXPECT_EQ(bar.IsCut(i), c.cut) << i;
        const QRect current = bar.tabRect(bar.currentIndex());
        EXPECT_EQ(HoverTip(&bar, current.center()), c.cut ? bar.tabText(bar.currentIndex()) : QString());
    }
}

// A control that takes every key it gets as its own, as a grid does.
class KeyEater : public QWidget {
public:
    KeyEater() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
};

// A control that keeps Tab and every other key, and leads on by Ctrl+Tab,
// as the address grid does.
class TabKeeper : public KeyEater {
protected:
    bool event(QEvent* e) override { return platform::LeaveByCtrlTab(this, e) || KeyEater::event(e); }
};

// An editor that keeps every Ctrl key for itself and hands Ctrl+Tab on up
// from its owner, as a grid's cell editor does.
class CellLike : public QLineEdit {
public:
    explicit CellLike(QWidget* owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && (static_cast<QKeyEvent*>(e)->modifiers() & Qt::ControlModifier)) {
            e->accept();
            return true;
        }
        if (platform::LeaveByCtrlTab(m_owner, e))
            return true;
        return QLineEdit::event(e);
    }

private:
    QWidget* m_owner;
};

// Refuses every key press on the widget it filters.
class KeyRefuser : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
};

// Ctrl+Tab and Ctrl+PgDn select the next tab, Ctrl+Shift+Tab and Ctrl+PgUp
// the one before, round from the last to the first, from any control of the
// bar's window, one that takes every key included; a filter on the bar may
// refuse the change.
TEST(NameTabBar, CtrlTabAndCtrlPageKeysChangeTheTabFromAnywhereInTheWindow)
{
    QDialog d;
    auto* column = new QVBoxLayout(&d);
    auto* bar = new platform::NameTabBar;
    for (const char* caption : {"HR0", "HR1", "HR2"})
        bar->addTab(QString::fromLatin1(caption));
    auto* grid = new KeyEater;
    column->addWidget(bar);
    column->addWidget(grid);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from, to;
    } cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {"Ctrl+Tab on the last", Qt::Key_Tab, Qt::ControlModifier, 2, 0},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1, 2},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {"Ctrl+Shift+Tab on the first", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0, 2},
        {"Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, 1},
        {"Ctrl+PgUp on the first", Qt::Key_PageUp, Qt::ControlModifier, 0, 2},
        {"PgDn", Qt::Key_PageDown, Qt::NoModifier, 0, 0},
    };
    KeyRefuser refuser;
    for (QWidget* focus : std::initializer_list<QWidget*>{grid, bar}) {
        SCOPED_TRACE(focus == grid ? "from a grid" : "from the bar");
        focus->setFocus();
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(refused ? "refused" : "");
            if (refused)
                bar->installEventFilter(&refuser);
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                bar->setCurrentIndex(c.from);
                QTest::keyClick(focus, c.key, c.modifiers);
                EXPECT_EQ(bar->currentIndex(), refused ? c.from : c.to);
                EXPECT_EQ(QApplication::focusWidget(), focus);
            }
            bar->removeEventFilter(&refuser);
        }
    }
    // A cell editor ends its edit on Ctrl+Tab, the tab changing; it keeps
    // Ctrl+PgDn.
    auto* cell = new CellLike(grid);
    cell->show();
    cell->setFocus();
    bar->setCurrentIndex(0);
    QTest::keyClick(cell, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(bar->currentIndex(), 0);
    QTest::keyClick(cell, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // With no other tab to select, Ctrl+Tab leads on from a control that
    // keeps Tab, and from its cell editor, as in a window without tabs: the
    // keyboard is never held there.
    delete cell;
    auto* keeper = new TabKeeper;
    auto* next = new QLineEdit;
    column->addWidget(keeper);
    column->addWidget(next);
    keeper->show();
    next->show();
    while (bar->count() > 1)
        bar->removeTab(1);
    for (const bool inCell : {false, true}) {
        SCOPED_TRACE(inCell ? "from its cell editor" : "from a control that keeps Tab");
        QWidget* focus = keeper;
        if (inCell) {
            focus = new CellLike(keeper);
            focus->show();
        }
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

namespace {

// Where a tip shows over the pointer at `pointer` (global), as long as it
// shows: a window the pointer comes to lie under takes it from the widget,
// and a tip hides as the pointer leaves the widget.
class TipsOverPointer : public QObject {
public:
    explicit TipsOverPointer(QPoint pointer) : m_pointer(pointer) { qApp->installEventFilter(this); }
    QStringList Places() const { return m_places; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("qtooltip_label")) {
            const auto* tip = static_cast<QWidget*>(watched);
            if (tip->isVisible() && tip->geometry().contains(m_pointer))
                m_places << Where(tip->geometry());
        }
        return false;
    }

private:
    QPoint m_pointer;
    QStringList m_places;
};

} // namespace

// A hover over a cut name while the tip of another still shows: the new tip
// shows beside the pointer and never lies over it on its way there, not even
// as the tip showing is made over for the new name (a tip that came to lie
// under the pointer would take it from the box and hide).
TEST(NameHover, ATipThatShowsForAnotherNameNeverComesUnderThePointer)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    EventComboBox* upper = NewNameBox();
    EventComboBox* lower = NewNameBox(true);
    const QString group(32, QChar(0x4FDD));                                  // 64 bytes
    const QString element = QString(499, QChar(0x5BC4)) + QLatin1Char('x'); // 999 bytes
    upper->addItem(group);
    lower->SetOnly(element);
    layout->addWidget(upper, 0, Qt::AlignLeft);
    layout->addSpacing(40); // the pointer comes down below the upper box's tip
    layout->addWidget(lower, 0, Qt::AlignLeft);
    for (EventComboBox* box : {upper, lower})
        box->setFixedWidth(150);
    window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    ASSERT_EQ(HoverTip(upper, QPoint(8, upper->height() / 2)), group);
    // The pointer comes to the lower box, under the upper box's tip, not on it.
    const QPoint at(58, lower->height() / 2);
    const QPoint pointer = lower->mapToGlobal(at);
    QRect shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
            shown = top->geometry();
    ASSERT_FALSE(shown.contains(pointer)) << Where(shown).toStdString();
    ASSERT_GE(pointer.x(), shown.left()) << Where(shown).toStdString();
    ASSERT_LE(pointer.x(), shown.right()) << Where(shown).toStdString();
    const TipsOverPointer over(pointer);
    QWidget* under = lower->childAt(at) ? lower->childAt(at) : lower;
    QHelpEvent hover(QEvent::ToolTip, under->mapFrom(lower, at), pointer);
    QApplication::sendEvent(under, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), element);
    EXPECT_EQ(over.Places().join(QLatin1Char(' ')).toStdString(), "");
}
