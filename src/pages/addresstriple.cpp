/*
 * Keeps three combo boxes in step with the type, group, element name and width that the bound
 * pointers lead to. The fields hold GBK bytes and the combos hold QString, so text is converted on
 * each crossing. Bind comes before Load, which fills the combos from the fields; the selection,
 * typing and close-up handlers then carry the user's choice back. A choice higher up resets what
 * hangs on it: a new type picks a new group, and a new group a new name. While the name list is
 * open or text is being typed, the candidate waits in m_strPending until a handler takes or drops
 * it.
 */
#include "pages/addresstriple.h"

#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"
#include "pages/namechoices.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/eventcombobox.h"
#include "res/stringtable.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

using platform::FromGbk;
using platform::ToGbk;

namespace {
const QByteArray kInternalBitGroup = "ZR-M";
const QByteArray kInternalWordGroup = "ZR-D";

QByteArray FirstEntry(const platform::EventComboBox* combo)
{
    return combo->count() > 0 ? ToGbk(combo->itemText(0)) : QByteArray();
}
} // namespace

AddressTriple::AddressTriple(IEditorContext& editor, platform::EventComboBox* type, platform::EventComboBox* group,
                             platform::EventComboBox* element, Rules rules, std::function<void()> modified)
    : m_editor(editor), m_modified(std::move(modified)), m_type(type), m_group(group), m_element(element),
      m_rules(rules)
{
    OfferNameChoices();
}

void AddressTriple::SetModified()
{
    if (m_modified)
        m_modified();
    else
        m_editor.SetModified();
}

QByteArray AddressTriple::FirstTypeText() const
{
    return FirstEntry(m_type);
}

QByteArray AddressTriple::FirstGroupText() const
{
    return FirstEntry(m_group);
}

void AddressTriple::ReloadGroups(int width)
{
    const QSignalBlocker block(m_group);
    // Read before FillGroups clears the combo. The row is kept by position, not by name: row 5 of
    // a list that shrinks to 3 groups becomes row 2, and an empty list gives -1.
    const int selected = m_group->currentIndex();
    FillGroups(width);
    m_group->setCurrentIndex(std::min(selected, m_group->count() - 1));
}

int AddressTriple::WidthOfType(const QByteArray& typeText)
{
    if (typeText == platform::LoadStringGbk(61299))
        return 16;
    if (typeText == platform::LoadStringGbk(61300))
        return 32;
    // The bit type and any text that is neither of the two above both give 0.
    return 0;
}

void AddressTriple::FillGroups(int width)
{
    m_group->clear();
    m_group->addItems(NameChoicesOf(m_editor.Document().m_addressTable, {width}).groups->Names());
    OfferNameChoices();
}

void AddressTriple::OfferNameChoices()
{
    // The leading :: is needed, as this method hides the free function of the same name.
    if (!m_rules.nameWidths.isEmpty())
        ::OfferNameChoices(NameChoicesOf(m_editor.Document().m_addressTable, m_rules.nameWidths), m_group, m_element);
}

bool AddressTriple::FirstName(const QByteArray& group, QByteArray& name) const
{
    const AddressTable& table = m_editor.Document().m_addressTable;
    const int index = GroupIndexOf(table, group);
    // On false `name` is left untouched, so a caller must clear or replace it itself.
    if (index < 0 || table[index].elements.empty())
        return false;
    name = table[index].elements.front().name;
    return true;
}

bool AddressTriple::IsNameOfGroup(const QByteArray& name) const
{
    // Dereferences the group field, so callers test IsBound first.
    return IndexOfElement(ElementsOf(m_editor.Document().m_addressTable, *m_fields.group), name) >= 0;
}

void AddressTriple::Reset(int width, const QList<int>& typeIds)
{
    m_type->clear();
    m_group->clear();
    m_element->clear();
    for (int id : typeIds)
        m_type->addItem(res::LoadString(id));
    FillGroups(width);
    if (m_group->count() > 0) {
        const QByteArray group = ToGbk(m_group->itemText(0));
        // Entry 0 is what gets selected below, so the order decides which name shows: for "ZR-M"
        // with first name "X", this rule lists "0", "X", while zrmZeroEntry alone lists "X", "0".
        if (m_rules.zeroFirstForInternalGroups && (group == kInternalBitGroup || group == kInternalWordGroup))
            m_element->addItem(QStringLiteral("0"));
        QByteArray name;
        if (FirstName(group, name))
            m_element->addItem(FromGbk(name));
        if (m_rules.zrmZeroEntry && group == kInternalBitGroup)
            m_element->addItem(QStringLiteral("0"));
    }
    m_type->setCurrentIndex(m_type->count() ? 0 : -1);
    m_group->setCurrentIndex(m_group->count() ? 0 : -1);
    m_element->setCurrentIndex(m_element->count() ? 0 : -1);
}

void AddressTriple::Load(const QList<int>& typeIds)
{
    if (!IsBound())
        return;
    Reset(*m_fields.width, typeIds);
    const bool fill = m_rules.fillOnLoad;
    const int type = m_type->findText(FromGbk(*m_fields.type), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Reset has already selected entry 0. With fillOnLoad a type missing from the list gives -1
    // and clears that selection; without it entry 0 stays.
    if (type >= 0 || fill)
        m_type->setCurrentIndex(type);
    if (m_fields.group->isEmpty() && m_group->count() > 0) {
        m_group->setCurrentIndex(0);
        if (fill)
            *m_fields.group = ToGbk(m_group->itemText(0));
    } else {
        const int group = m_group->findText(FromGbk(*m_fields.group), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (group >= 0 || fill)
            m_group->setCurrentIndex(group);
    }
    if (!fill) {
        if (!m_fields.element->isEmpty())
            m_element->SetOnly(FromGbk(*m_fields.element));
        return;
    }
    QByteArray first;
    // A name the element already has is shown as it is, even if its group does not list it; only
    // an empty one is replaced.
    if (FirstName(*m_fields.group, first)) {
        if (m_fields.element->isEmpty())
            *m_fields.element = first;
        m_element->SetOnly(FromGbk(*m_fields.element));
    }
}

bool AddressTriple::OnSelChangeType()
{
    if (!IsBound() || m_type->currentIndex() < 0)
        return false;
    const QByteArray text = ToGbk(m_type->SelectedText());
    // Choosing the same type again must not throw away the group and name already set.
    if (text == *m_fields.type)
        return false;
    *m_fields.type = text;
    *m_fields.width = WidthOfType(text);
    // The width has to be stored first, since it decides which groups are listed: a change from
    // bit to 61299 sets 16 and lists the 16-bit groups.
    FillGroups(*m_fields.width);
    m_group->setCurrentIndex(m_group->count() ? 0 : -1);
    *m_fields.group = ToGbk(m_group->SelectedText());
    QByteArray name;
    if (!FirstName(*m_fields.group, name))
        name.clear();
    *m_fields.element = name;
    m_element->SetOnly(FromGbk(name));
    SetModified();
    return true;
}

bool AddressTriple::OnSelChangeGroup()
{
    if (!IsBound() || m_group->currentIndex() < 0)
        return false;
    const QByteArray group = ToGbk(m_group->SelectedText());
    // Tested before the comparison below, so the message also comes when the same group is picked
    // again.
    if (m_rules.protocolWarning && m_editor.Document().m_strDllName == "KR3-232.dll" && (group == "N" || group == "S"))
        platform::ShowMessage(61405, platform::MB_OK);
    const bool changed = group != *m_fields.group;
    if (changed) {
        // Looked up by the new group, as the field still holds the old one here.
        QByteArray name;
        if (FirstName(group, name))
            *m_fields.element = name;
        else if (!m_rules.keepNameOnEmptyGroup)
            m_fields.element->clear();
        m_element->SetOnly(FromGbk(*m_fields.element));
        SetModified();
    }
    *m_fields.group = group;
    return changed;
}

void AddressTriple::OnDropDownElement()
{
    if (!IsBound())
        return;
    // Saved because clear() also empties the edit line; it is put back below when the element's
    // name is not in the list.
    const QString typed = m_element->currentText();
    m_element->clear();
    const AddressTable& table = m_editor.Document().m_addressTable;
    const int index = GroupIndexOf(table, *m_fields.group);
    if (index >= 0)
        m_element->addItems(NamesOf(table[index].elements));
    m_element->setCurrentIndex(
        m_element->findText(FromGbk(*m_fields.element), Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (m_element->currentIndex() < 0 && m_element->isEditable())
        m_element->setEditText(typed);
}

bool AddressTriple::StoreName(const QByteArray& name)
{
    const bool accepted = NameAccepted(name);
    if (accepted)
        *m_fields.element = name;
    // Runs after a refusal too: the field is then unchanged, so the combo returns to the old name.
    m_element->SetOnly(FromGbk(*m_fields.element));
    return accepted;
}

void AddressTriple::OnSelChangeElement(bool listOpen)
{
    if (!IsBound())
        return;
    if (m_element->currentIndex() < 0) {
        // With no row selected, a pending name of the group is taken; otherwise storing the
        // element's own name again just restores the display.
        StoreName(IsNameOfGroup(m_strPending) ? m_strPending : *m_fields.element);
        return;
    }
    // Moving through the open list only notes the highlighted name; OnCloseUpElement decides
    // whether it is stored.
    if (listOpen) {
        m_strPending = ToGbk(m_element->SelectedText());
        return;
    }
    if (StoreName(ToGbk(m_element->SelectedText())))
        SetModified();
}

void AddressTriple::OnCloseUpElement()
{
    if (!IsBound() || m_element->currentIndex() < 0)
        return;
    // The highlighted row must match the pending name, as text typed since may differ from it.
    // Otherwise the element's name is shown again, except that without takeTypedOnCloseUp a
    // pending name found in the group stays in the box.
    if (ToGbk(m_element->SelectedText()) == m_strPending && IsNameOfGroup(m_strPending))
        StoreName(m_strPending);
    else if ((m_rules.takeTypedOnCloseUp || !IsNameOfGroup(m_strPending)) && m_element->isEditable())
        m_element->setEditText(FromGbk(*m_fields.element));
    SetModified();
}

void AddressTriple::OnKillFocusElement()
{
    if (IsBound())
        m_element->ShowKept(FromGbk(*m_fields.element));
}

void AddressTriple::OnEditChangeElement(const QString& text)
{
    if (!IsBound())
        return;
    m_strPending = ToGbk(text);
    if (!IsNameOfGroup(m_strPending))
        return;
    // Stored at each keystroke that completes a name: if the group has both "X1" and "X10", typing
    // "X10" stores "X1" on the way.
    if (!m_rules.takeTypedOnCloseUp && NameAccepted(m_strPending)) {
        *m_fields.element = m_strPending;
        SetModified();
    }
    QLineEdit* edit = m_element->lineEdit();
    // Listing and selecting rewrite the edit text, which can move the caret to the end and disturb
    // typing in the middle of a name.
    const int caret = edit->cursorPosition();
    m_element->showPopup(); // unless open: lists the group with the element's name selected
    m_element->setCurrentIndex(m_element->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_strPending = ToGbk(text); // opening highlighted the element's name
    edit->setCursorPosition(caret);
}
