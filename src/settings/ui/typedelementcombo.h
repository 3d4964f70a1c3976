#pragma once
#include "model/addresstable.h"

#include <QByteArray>
#include <QObject>
#include <functional>

class QComboBox;
namespace platform {
class EventComboBox;
}

// What the owner of typed element-name combos keeps: the name typed (or
// highlighted in the open list), the accepted name and the completion flag
// (1 while the list was dropped by a completed name). Two combos of one
// dialog may share one set.
struct TypedNameState {
    QByteArray typed;
    QByteArray accepted;
    int completion = 0;
};

// Steps shared by the typed element-name boxes: this combo's, and those of
// owners that list the group only while the list is open.

// `text`, typed, names entry `entry` of the box's group: the list opens when
// closed (setting `completion` to 1 and `typed` to the text; the opening may
// refill it), the entry is selected and the edit keeps the typed text with
// its caret where it was.
void ShowCompletedName(platform::EventComboBox* box, const QString& text, int entry, QByteArray& typed,
                       int& completion);
// Lists `elements` in `box` without reports, entry `selected` selected when
// not negative; `keepEdit` keeps the edit's text (a completion opening the list).
void ListElements(platform::EventComboBox* box, const std::vector<AddressElement>& elements, int selected,
                  bool keepEdit);
// While the list is open, `typed` follows the entry it highlights.
void TypedFollowsHighlight(platform::EventComboBox* box, QByteArray& typed, QObject* context);

// An editable element combo paired with a group list: it holds the elements
// of the group the list names, in element order, and completes a typed name
// against them on an exact, case-sensitive match. Candidates always come
// from the address table (the first group of that name), and an element's
// index is its entry's index. The owner's differences are its rules.
class TypedElementCombo : public QObject {
    Q_OBJECT
public:
    struct Rules {
        // A drop-down makes the selected entry the typed name.
        bool dropDownSetsTyped = false;
        // The name selected when a selection change finds no entry; the
        // accepted name when unset.
        std::function<QByteArray()> revertOnSelChange;
        // Run after every selection change: `changed` when it set the
        // accepted name (no entry and the typed name matched, or an entry
        // chosen with the list closed), even to the name it had: two boxes
        // may share one accepted name.
        std::function<void(bool changed)> storeOnSelChange;
        // Run after every close-up that finds a selected entry: `accepted`
        // when it accepted the typed name.
        std::function<void(bool accepted)> closeUpStep;
        // The name the owner keeps, which the box shows once the focus has
        // left it; the accepted name when unset.
        std::function<QByteArray()> kept;
    };

    TypedElementCombo(platform::EventComboBox* box, QComboBox* groupList, const AddressTable& table,
                      TypedNameState& state, std::function<void()> markModified, Rules rules,
                      QObject* parent = nullptr);

    // The elements of the group the list names; entry 0 selected, and the
    // accepted name the first element's (unchanged for a group without).
    void Fill();
    // The elements the box offers.
    const std::vector<AddressElement>& Elements() const;

    void OnEditChange(const QString& text);
    // With the list open the entry is the highlighted one.
    void OnSelChange(bool listOpen);
    void OnCloseUp();
    void OnDropDown();

private:
    // Selects the entry named `name`; nothing when there is none.
    void SelectName(const QByteArray& name);

    platform::EventComboBox* m_box;
    QComboBox* m_groupList;
    const AddressTable& m_table;
    TypedNameState& m_state;
    std::function<void()> m_markModified;
    Rules m_rules;
};
