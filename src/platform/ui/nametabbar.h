#pragma once
#include <QList>
#include <QTabBar>

class QKeyEvent;
class QShortcut;

namespace platform {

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
    // A caption's width is the measure of names'.
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    // The width of tab `index`'s caption whole, from the measure of names.
    int CaptionWidth(int index) const;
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
