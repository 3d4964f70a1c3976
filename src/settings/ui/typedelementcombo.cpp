/*
 * Keeps an editable element list in step with what the user types. Text that names an element of
 * the current group becomes the accepted name at once and opens the list on that entry; other text
 * changes just the typed name. Selection changes and the close-up then settle which name stands,
 * falling back to the accepted one when nothing matches. Names are kept as GBK bytes and converted
 * at the widget.
 */
#include "settings/ui/typedelementcombo.h"

#include "pages/namechoices.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "settings/systemsettings.h"

#include <QLineEdit>

using platform::FromGbk;
using platform::ToGbk;

void ShowCompletedName(platform::EventComboBox* box, const QString& text, int entry, QByteArray& typed, int& completion)
{
    QLineEdit* edit = box->lineEdit();
    // Setting the text below drops any selection, so the caret to restore is taken from the
    // selection's end.
    const int caret = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    if (!box->IsDroppedDown()) {
        // Marks the list as opened by typing; OnCloseUp settles such a list differently from one
        // the user opened.
        completion = 1;
        box->showPopup();
        typed = ToGbk(text); // the drop-down may have taken the old entry
    }
    const bool blocked = box->blockSignals(true);
    if (entry < box->count())
        box->setCurrentIndex(entry);
    // Selecting the entry rewrites the edit line, so the user's text and caret are put back after
    // it.
    edit->setText(text);
    edit->setCursorPosition(caret);
    box->blockSignals(blocked);
}

void ListElements(platform::EventComboBox* box, const std::vector<AddressElement>& elements, int selected,
                  bool keepEdit)
{
    const bool blocked = box->blockSignals(true);
    // Read before clear(), which empties the edit line too.
    const QString edited = box->isEditable() ? box->lineEdit()->text() : QString();
    box->clear();
    box->addItems(NamesOf(elements));
    if (selected >= 0)
        box->setCurrentIndex(selected);
    if (keepEdit && box->isEditable())
        box->lineEdit()->setText(edited);
    box->blockSignals(blocked);
}

// `typed` is captured by reference: it must live until `box` or `context` is destroyed.
void TypedFollowsHighlight(platform::EventComboBox* box, QByteArray& typed, QObject* context)
{
    QObject::connect(box, &platform::EventComboBox::SelChange, context, [box, &typed](bool listOpen) {
        if (listOpen && box->SelectedIndex() >= 0)
            typed = ToGbk(box->SelectedText());
    });
}

TypedElementCombo::TypedElementCombo(platform::EventComboBox* box, QComboBox* groupList, const AddressTable& table,
                                     TypedNameState& state, std::function<void()> markModified, Rules rules,
                                     QObject* parent)
    : QObject(parent), m_box(box), m_groupList(groupList), m_table(table), m_state(state),
      m_markModified(std::move(markModified)), m_rules(std::move(rules))
{
    connect(box, &platform::EventComboBox::EditChange, this, &TypedElementCombo::OnEditChange);
    // Moving through the open list reports the entry under the highlight.
    connect(box, &platform::EventComboBox::SelChange, this, &TypedElementCombo::OnSelChange);
    // The platform sets a pick's index after the list has closed: the
    // close-up is handled once that has happened.
    connect(box, &platform::EventComboBox::CloseUp, this, &TypedElementCombo::OnCloseUp, Qt::QueuedConnection);
    if (m_rules.dropDownSetsTyped)
        connect(box, &platform::EventComboBox::DropDown, this, &TypedElementCombo::OnDropDown);
    connect(box, &platform::EventComboBox::KillFocus, this,
            [this] { m_box->ShowKept(FromGbk(m_rules.kept ? m_rules.kept() : m_state.accepted)); });
}

const std::vector<AddressElement>& TypedElementCombo::Elements() const
{
    return ElementsOf(m_table, m_groupList->currentIndex() >= 0 ? ToGbk(m_groupList->currentText()) : QByteArray());
}

// A name that is not in the list leaves the selection as it was.
void TypedElementCombo::SelectName(const QByteArray& name)
{
    const int entry = m_box->findText(FromGbk(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        m_box->setCurrentIndex(entry);
}

void TypedElementCombo::Fill()
{
    const auto& elements = Elements();
    ListElements(m_box, elements, 0, false);
    // An empty group keeps the previous accepted name.
    if (!elements.empty())
        m_state.accepted = elements.front().name;
}

void TypedElementCombo::OnEditChange(const QString& text)
{
    m_state.typed = ToGbk(text);
    const int k = IndexOfElement(Elements(), m_state.typed);
    // An incomplete name leaves the accepted one alone, so there is still a name to return to.
    if (k < 0)
        return;
    m_state.accepted = m_state.typed;
    ShowCompletedName(m_box, text, k, m_state.typed, m_state.completion);
}

void TypedElementCombo::OnSelChange(bool listOpen)
{
    // The open list's highlight, or the closed box's selection.
    const int selected = m_box->SelectedIndex();
    bool changed = false;
    // With no entry selected, the typed name decides: a match is accepted and selected, otherwise
    // the earlier name is selected again.
    if (selected < 0) {
        const int k = IndexOfElement(Elements(), m_state.typed);
        if (k >= 0) {
            changed = true;
            m_state.accepted = m_state.typed;
            m_box->setCurrentIndex(k);
        } else {
            SelectName(m_rules.revertOnSelChange ? m_rules.revertOnSelChange() : m_state.accepted);
        }
    } else if (!listOpen) {
        m_state.accepted = ToGbk(m_box->itemText(selected));
        changed = true;
        m_box->setCurrentIndex(selected);
    } else {
        m_state.typed = ToGbk(m_box->itemText(selected)); // only the typed name, while the list is open
    }
    // Runs for a mere highlight move or a revert too; `changed` is then false.
    if (m_rules.storeOnSelChange)
        m_rules.storeOnSelChange(changed);
    if (m_markModified)
        m_markModified();
}

void TypedElementCombo::OnCloseUp()
{
    const int selected = m_box->currentIndex();
    if (selected < 0)
        return;
    bool accepted = false;
    if (m_state.completion == 1) {
        const auto& elements = Elements();
        for (size_t k = 0; k < elements.size(); ++k) {
            // The typed name holds if its entry was picked or if it is still the accepted one.
            // Example: D5 is typed and accepted, then the highlight moves to D7, which makes D7
            // the typed name. Picking it selects its entry and D7 is accepted; if the index stays
            // on D5, neither test passes and D5 is restored.
            if (elements[k].name == m_state.typed && (int(k) == selected || m_state.typed == m_state.accepted)) {
                m_state.accepted = m_state.typed;
                m_box->setCurrentIndex(int(k));
                accepted = true;
                break;
            }
        }
        if (!accepted) {
            SelectName(m_state.accepted);
            m_box->setEditText(FromGbk(m_state.accepted));
        }
    } else if (ToGbk(m_box->itemText(selected)) != m_state.accepted) {
        // A pick in the open list: the selection change the list reports
        // once it has closed.
        OnSelChange(false);
    }
    // `accepted` is true just for a typed name that held; an ordinary pick has gone through
    // OnSelChange and gives false here.
    if (m_rules.closeUpStep)
        m_rules.closeUpStep(accepted);
    if (m_markModified)
        m_markModified();
    m_state.completion = 0;
}

void TypedElementCombo::OnDropDown()
{
    // Without a selection the typed text is kept, so OnSelChange can still look it up.
    if (m_box->currentIndex() >= 0)
        m_state.typed = ToGbk(m_box->currentText());
}
