#pragma once
#include "platform/ui/namewidth.h"

#include <QComboBox>
#include <QFont>
#include <optional>

namespace platform {

// A combo box that reports what its dialog handlers need, all from user
// actions only (filling or selecting from code reports nothing):
// - DropDown before the list opens (the handler may refill it),
// - CloseUp after the list has closed,
// - EditChange when the user types into the edit field,
// - SelChange when the selection moves, with the list open (the user
//   highlighting an entry; the opening itself reports none) or closed (arrow
//   keys or wheel on the closed box),
// - KillFocus when the focus leaves the box (not for its own list), after
//   the close-up of a list closed on the way out has been handled.
// A pick in the open list (a click, Enter) reports SelChange (open), then
// CloseUp once the picked entry is selected.
// While the list is open it highlights the entry selected from code or on an
// edit change. An editable box completes nothing itself; while its list is
// open the keyboard stays with the edit field (the list keeps the keys that
// move through it, pick or close it). Alt+Up closes the open list as Alt+Down
// does. Tab and Backtab in the open list pick as Enter does and then move the
// focus on.
class EventComboBox : public QComboBox {
    Q_OBJECT
public:
    // An editable box has an edit field (drop-down style), else it is a
    // drop-down list.
    explicit EventComboBox(bool editable = false, QWidget* parent = nullptr);

    bool IsDroppedDown() const { return m_bDropped; }
    // Sizes the box for names (see MakeNameBox): it asks, as its size hint,
    // to be as wide as the widest of its entries and `choices` (names it may
    // list later), from the measure of names, and no less than kNameChars
    // characters; an edit field asks for room to lay out the widest whole.
    // Its sizes are worked out again once its entries, font or style change.
    void SizeForNames(NameSetPtr choices);
    bool IsSizedForNames() const { return m_bNames; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    void hidePopup() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

    // The selected entry, -1 when none; while the list is open the entry it
    // highlights.
    int SelectedIndex() const;
    // The selected entry's text, "" when none.
    QString SelectedText() const;
    // Empties the list and gives it `text` alone, selected.
    void SetOnly(const QString& text);
    // The box shows `text`, the name its owner keeps, in place of what was
    // typed: its entry is selected, none where the box does not list it.
    void ShowKept(const QString& text);

signals:
    void DropDown();
    void CloseUp();
    void EditChange(const QString& text);
    void SelChange(bool listOpen);
    void KillFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The open list highlights the selected entry, as code selected it.
    void ShowSelectedInList();
    void ReportCloseUp();
    // Tab or Backtab in the open list.
    void LeaveListByTab(bool forward);

    bool m_bDropped = false;
    bool m_bClosing = false; // the activation that follows a pick in the list
    bool m_bPicking = false; // the list's event under way may pick an entry
    bool m_bCloseUpDue = false;
    bool m_bHiding = false; // the box is being hidden
    bool m_bNames = false;
    NameSetPtr m_choices;
    // The box's size for its widest name, and for kNameChars characters.
    struct NameSizes {
        QSize widest, least;
    };
    // Its sizes in its font and style now.
    const NameSizes& SizesForNames() const;
    // How the box lays out a tab in the text it shows.
    Tabs NameTabs() const;
    mutable std::optional<NameSizes> m_nameSizes;
    mutable QFont m_nameFont; // their font
};

} // namespace platform
