#pragma once
#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QTabBar>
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

// Places and sizes a top-level window as it opens: the first time it shows
// it takes its natural size (its size hint, where no size was given it), as
// far as its room on the screen it opens on allows, and it is moved within
// the screen, reckoned with the frame it is assumed to have while its own is
// not known (an offscreen or unframed window's frame is taken as no smaller
// than the assumed one). Once more where the window manager first frames
// it: a window whose real frame runs past the screen's edge is moved (and,
// where it must, made smaller) within it. After that the user and the
// window manager own it: a window maximized, restored, moved or resized
// stays as they leave it, whatever frame it is then given. A window shown
// again is moved within the screen again. Made as a child of the window.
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
    // The room the window has on the screen it opens on: the screen's
    // available size less Frame().
    QSize Room() const;

    // The frame `window` reports, nullopt while it has none.
    static std::optional<QMargins> ReportedFrame(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins Assumed() const;
    // The first time the window shows: its natural size within its room.
    void Open();
    // Makes the window no larger than its room with the frame `frame`, and
    // moves it within the screen.
    void Fit(const QMargins& frame);
    // Fits the window to its real frame the first time one is known.
    void FollowRealFrame();

    QWidget* m_window;
    std::optional<QMargins> m_assumed;
    FrameReader m_reader;
    bool m_opened = false;   // has shown once
    bool m_shown = false;    // is shown on its screen
    bool m_followed = false; // its first real frame has been fitted to
    bool m_fitting = false;
};

// Keeps `window` within its screen (see ScreenKeeper); the keeper it has
// already, if any.
ScreenKeeper* KeepWithinScreen(QWidget* window);

// The width of kNameChars characters in `w`'s font: the least a name box or
// a name label showing a longer name is given.
constexpr int kNameChars = 16;
int NameTextWidth(const QWidget* w);

// Makes `box` a box of names: it asks to be as wide as its longest entry,
// and may be given as little as a name of kNameChars characters, a longer
// name then shown cut, its whole text the box's tool tip; its drop-down list
// is as wide as its widest entry within the screen.
void MakeNameBox(QComboBox* box);

// A one-line label that shows a name: it asks for its whole text, and may be
// given as little as a name box's name (less where its text is shorter); a
// text cut to the width given shows an ellipsis, and its whole text is the
// label's tool tip. text() keeps the whole text.
class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The least width the label may be given for a longer text.
    int NameWidth() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The text as it fits the label's width.
    QString Shown() const;
    // The whole text as the tool tip where it is cut, none where not.
    void UpdateTip();
};

// A bar of tabs captioned with names: each tab asks for its whole caption,
// tabs that do not fit the bar are scrolled to, and a caption is cut only
// where its tab alone is wider than the bar, its whole caption then the
// tab's tool tip. The bar asks to be wide enough for its widest tab.
class NameTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit NameTabBar(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Whether tab `index` shows its caption cut.
    bool IsCut(int index) const;

protected:
    QSize minimumTabSizeHint(int index) const override;
    void tabLayoutChange() override;

private:
    // The width a tab may take: the bar's less its scroll buttons.
    int TabRoom() const;
};

} // namespace platform
