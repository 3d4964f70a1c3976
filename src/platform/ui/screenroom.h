#pragma once
#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

class QComboBox;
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

// Keeps a top-level window within the screen it opens on, its frame
// included. Each time the window shows it is made no larger than its room
// there and moved within the screen, reckoned with the frame it is assumed
// to have while its own is not known (an offscreen or unframed window's
// frame is taken as no smaller than the assumed one); once the window
// manager has framed it, or changes the frame, the real frame counts: a
// window whose frame then runs past the screen's edge is moved (and, where
// it must, made smaller) within it. Made as a child of the window.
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

    // The frame the window's room is reckoned with: until the window has
    // shown, the assumed frame or the one its window system reports,
    // whichever is larger on each side; after, the reported one where there
    // is one.
    QMargins Frame() const;

    // The frame `window` reports, nullopt while it has none.
    static std::optional<QMargins> ReportedFrame(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Assumed() const;
    // Makes the window no larger than its room with the frame `frame`, and
    // moves it within the screen.
    void Fit(const QMargins& frame);
    // Once a real frame is known, or it changed, fits the window to it.
    void FollowRealFrame();

    QWidget* m_window;
    std::optional<QMargins> m_assumed;
    FrameReader m_reader;
    bool m_shown = false;
    std::optional<QMargins> m_followed; // the real frame fitted to last
    bool m_fitting = false;
};

// Keeps `window` within its screen (see ScreenKeeper); the keeper it has
// already, if any.
ScreenKeeper* KeepWithinScreen(QWidget* window);

// The room the window of `widget` has on the screen it opens on: the screen's
// available size less the window's frame (as its ScreenKeeper reckons it, or
// LeastFrame() and the parent window's frame where it has none).
QSize RoomOnScreen(const QWidget* widget);

// Makes `box` a box of names: as wide as a name of kNameChars characters
// whatever its entries, a longer name shown cut, and its drop-down list as
// wide as its widest entry within the screen.
constexpr int kNameChars = 16;
void MakeNameBox(QComboBox* box);

// A one-line label that shows a name: no wider than a name box's name
// (less where its text is shorter), a longer text shown cut with an
// ellipsis; text() keeps the whole text.
class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The widest the label asks for.
    int NameWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
