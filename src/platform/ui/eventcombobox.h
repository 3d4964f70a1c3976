#pragma once
#include <QComboBox>

namespace platform {

// A combo box that reports what its dialog handlers need, all from user
// actions only (filling or selecting from code reports nothing):
// - DropDown before the list opens (the handler may refill it),
// - CloseUp after the list has closed,
// - EditChange when the user types into the edit field,
// - SelChange when the selection moves, with the list open (highlighting an
//   entry) or closed (arrow keys or wheel on the closed box).
// A click on an entry of the open list reports SelChange (open) and CloseUp.
class EventComboBox : public QComboBox {
    Q_OBJECT
public:
    // An editable box has an edit field (drop-down style), else it is a
    // drop-down list.
    explicit EventComboBox(bool editable = false, QWidget* parent = nullptr);

    bool IsDroppedDown() const { return m_bDropped; }
    void showPopup() override;
    void hidePopup() override;

    // The selected entry's text, "" when none.
    QString SelectedText() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }
    // Empties the list and gives it `text` alone, selected.
    void SetOnly(const QString& text);

signals:
    void DropDown();
    void CloseUp();
    void EditChange(const QString& text);
    void SelChange(bool listOpen);

private:
    bool m_bDropped = false;
    bool m_bClosing = false; // the activation that follows a click in the list
};

} // namespace platform
