#pragma once
#include <QMargins>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class QScreen;
class QWidget;

namespace platform {

// The screen the window of `widget` opens on: a window over a parent (a
// dialog) opens over its parent, on the parent window's screen; any other on
// its own.
QScreen* OpeningScreen(const QWidget* widget);

// The frame a window is taken to have until the window manager has framed
// it: at least a title bar and borders, as a desktop gives a dialog, and no
// less than the frame of the window it opens over.
QMargins LeastFrame();

// Places and sizes a top-level window as it opens: the first time it shows
// it takes its natural size (its size hint, where no size was given it), as
// far as its room on the screen it opens on allows, and it is moved within
// the screen, reckoned with the frame it is assumed to have while its own is
// not known (an offscreen or unframed window's frame is taken as no smaller
// than the assumed one). Once more where the window manager first frames it
// after each show: a window whose real frame runs past the screen's edge is
// moved (and, where it must, made smaller) within it. After that the user
// and the window manager own it: a window maximized, restored, moved or
// resized stays as they leave it, whatever frame it is then given. A window
// shown again is moved within the screen again. Each time it shows, the
// window's name labels keep their whole widest text where the window fits
// its room so, its name boxes giving way (see NameLabel::KeepWhole). Made as
// a child of the window.
class ScreenKeeper : public QObject {
    Q_OBJECT
public:
    // The window's frame as its window system reports it; nullopt while the
    // window has not been framed.
    using FrameReader = std::function<std::optional<QMargins>(const QWidget*)>;

    explicit ScreenKeeper(QWidget* window);

    // The frame assumed while the window's own is not known; by default the
    // component-wise larger of LeastFrame() and the frame of the window it
    // opens over.
    void SetAssumedFrame(const QMargins& frame) { m_assumed = frame; }
    // Where the real frame comes from; by default the window's
    // frameGeometry() about its geometry().
    void SetFrameReader(FrameReader reader) { m_reader = std::move(reader); }
    // A window whose names depend on more than its device: while shown, it
    // grows within its room whenever its natural size grows (a name it shows
    // needs more), unless it is maximized or full screen or the user has
    // sized it (a resize the keeper or the layout did not make).
    void SetGrows(bool grows) { m_grows = grows; }

    // The frame the window's room is reckoned with: until the window has
    // shown, the assumed frame or the one its window system reports,
    // whichever is larger on each side; after, the reported one where there
    // is one.
    QMargins Frame() const;
    // The room the window has on the screen it opens on: the screen's
    // available size less Frame().
    QSize Room() const;

    // The frame `window` reports, nullopt while it has none.
    static std::optional<QMargins> ReportedFrame(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Assumed() const;
    // The room the window has on its screen with the frame `frame`.
    QSize RoomWith(const QMargins& frame) const;
    // The frame the window is sized and placed with when the keeper sizes
    // it: the assumed frame or the reported one, whichever is larger on each
    // side, so that a thin frame (an offscreen one) gains it nothing a
    // desktop's would take.
    QMargins SizingFrame() const;
    // The room the window has with SizingFrame().
    QSize SizingRoom() const;
    // The first time the window shows: its natural size within its room.
    void Open();
    // Makes the window no larger than its room with the frame `frame`, and
    // moves it within the screen.
    void Fit(const QMargins& frame);
    // Fits the window to its real frame the first time one is known after
    // it shows.
    void FollowRealFrame();
    // Lets the name labels keep their whole widest text where the window's
    // least size then fits its room.
    void KeepLabelsWhole();
    // Notes a resize of the shown window: one the keeper or the layout did
    // not make is the user's.
    void NoteResize();
    // Grows the window within its room to its natural size.
    void Grow();

    QWidget* m_window;
    std::optional<QMargins> m_assumed;
    FrameReader m_reader;
    bool m_opened = false;   // has shown once
    bool m_shown = false;    // is shown on its screen
    bool m_followed = false; // its first real frame since it showed has been fitted to
    bool m_fitting = false;
    bool m_grows = false;
    bool m_growDue = false;
    bool m_userSized = false;
    QSize m_kept; // the size the window was last given while not maximized
};

// Keeps `window` within its screen (see ScreenKeeper); the keeper it has
// already, if any.
ScreenKeeper* KeepWithinScreen(QWidget* window);

} // namespace platform
