#pragma once
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTabBar>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QScreen;
class QShortcut;
class QWidget;

namespace platform {

class EventComboBox;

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

// The width of kNameChars characters in `w`'s font: the least a name box or
// a name label showing a longer name is given.
constexpr int kNameChars = 16;
int NameTextWidth(const QWidget* w);

// Makes `box` a box of names: it asks to be as wide as its longest entry
// (and its name choices, see SetNameChoices), and may be given as little as
// a name of kNameChars characters, a longer name then shown cut; a hover
// over a cut name shows its whole text, over a whole one none; its drop-down
// list is as wide as its widest entry within the screen.
void MakeNameBox(QComboBox* box);

// The names the name box `box` may list in its window besides its entries
// (the elements of every group it may be given, every group of its kind): it
// asks, as its size hint, to be as wide as the widest of its entries and
// these, so that a name picked later reads whole where the window has room.
// Its least width stays kNameChars characters. Setting them again replaces
// them.
void SetNameChoices(EventComboBox* box, const QStringList& names);

// A one-line label that shows a name: it asks for its whole text, or for
// the widest of its name choices where that is wider, and may be given as
// little as a name box's name (less where its text is shorter), unless its
// window's keeper keeps it whole; a text cut to the width given shows an
// ellipsis, and a hover over it shows its whole text. text() keeps the
// whole text.
class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The least width the label may be given for a longer text.
    int NameWidth() const;
    // The texts the label may hold in its window: it asks for the widest.
    void SetNameChoices(const QStringList& texts);
    // Whether the label may be given no less than its size hint (its whole
    // widest text); set by its window's keeper each time the window shows.
    void KeepWhole(bool whole);
    // Whether the label shows its text cut.
    bool IsCut() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text as it fits the label's width.
    QString Shown() const;

    QStringList m_choices;
    bool m_whole = false;
};

// The tab a key selects in a bar of tabs: 1 for the next (Ctrl+Tab,
// Ctrl+PgDn), -1 for the one before (Ctrl+Shift+Tab, Ctrl+PgUp), 0 for any
// other key.
int TabChangeStep(const QKeyEvent& key);

// A bar of tabs captioned with names: it asks for every tab whole, tabs
// that do not fit the bar are scrolled to, and a caption is cut only where
// its tab alone is wider than the bar; a hover over a cut caption shows it
// whole. Ctrl+Tab and Ctrl+PgDn select the next tab, Ctrl+Shift+Tab and
// Ctrl+PgUp the one before (wrapping round), from anywhere in the bar's
// window: each reaches the bar as its own key press, so that a filter on
// the bar may refuse the change. Where the bar has no other tab to select,
// the key goes to the control that has the focus, as if the bar were not
// there (Ctrl+Tab then leads on from a control that keeps Tab).
class NameTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit NameTabBar(QWidget* parent = nullptr);

    // Whether tab `index` shows its caption cut.
    bool IsCut(int index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QSize minimumTabSizeHint(int index) const override;

private:
    // The width a tab may take: the bar's less its scroll buttons.
    int TabRoom() const;
    // The tab `step` tabs from the current one that may be selected,
    // wrapping round and past those that cannot; -1 where there is none.
    int Stepped(int step) const;
    // Hands a key that changes the tab to the bar as its own key press.
    void TakeKey(QKeyCombination key);

    QList<QShortcut*> m_shortcuts;
};

} // namespace platform
