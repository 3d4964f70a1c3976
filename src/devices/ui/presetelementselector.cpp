/*
 * Keeps two pairs of names in step with the group and element boxes: the chosen element and the
 * one whose preset is on display. Box signals go to the address triple, which updates the chosen
 * names, and the handlers then compare them with the shown ones. On a difference StoreAndShow
 * saves the shown element, moves the chosen names over and has the new element displayed. Open and
 * OfferGroups only fill the boxes and names, so the dialog has to trigger the display itself
 * afterwards.
 */
#include "devices/ui/presetelementselector.h"

#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"

#include <QSignalBlocker>

using platform::ToGbk;

namespace {
AddressTriple::Rules SelectorRules(const QList<int>& widths)
{
    AddressTriple::Rules rules;
    rules.keepNameOnEmptyGroup = true;
    rules.protocolWarning = false;
    rules.nameWidths = widths;
    return rules;
}
} // namespace

PresetElementSelector::PresetElementSelector(IEditorContext& editor, platform::EventComboBox* type,
                                             platform::EventComboBox* group, platform::EventComboBox* element,
                                             const QList<int>& widths, StoreStep store, ShowStep show, QObject* parent)
    : QObject(parent), m_type(type), m_group(group), m_element(element),
      m_triple(editor, type, group, element, SelectorRules(widths)), m_store(std::move(store)), m_show(std::move(show))
{
    // The triple works directly on these members. That is how its handlers change the chosen names
    // which Commit and OnSelchangeElementGroup compare right after calling it.
    m_triple.Bind({&m_strType, &m_strGroupName, &m_strElementName, &m_nWidth});
    // A pick in an open list sets its index once the list has closed: the
    // close-ups are handled after that.
    connect(group, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeElementGroup();
    });
    connect(group, &platform::EventComboBox::CloseUp, this, &PresetElementSelector::OnSelchangeElementGroup,
            Qt::QueuedConnection);
    connect(element, &platform::EventComboBox::DropDown, this, &PresetElementSelector::OnDropdownElementName);
    connect(element, &platform::EventComboBox::EditChange, this, &PresetElementSelector::OnEditchangeElementName);
    connect(element, &platform::EventComboBox::SelChange, this, &PresetElementSelector::OnSelchangeElementName);
    connect(element, &platform::EventComboBox::CloseUp, this, &PresetElementSelector::OnCloseupElementName,
            Qt::QueuedConnection);
    connect(element, &platform::EventComboBox::KillFocus, this, [this] { m_triple.OnKillFocusElement(); });
}

// Refills the boxes and chooses the first group with its first element. The shown names are left
// alone, so a following StoreAndShow still knows which element to store.
void PresetElementSelector::FillBoxes(int width, bool keepNames)
{
    const int typeIndex = m_type->currentIndex();
    m_triple.Reset(width, m_typeIds);
    {
        // The selected type is put back after the reset with signals blocked, so that restoring it
        // is not taken for a new choice of type.
        const QSignalBlocker block(m_type);
        m_type->setCurrentIndex(typeIndex);
    }
    m_strType = ToGbk(m_type->SelectedText());
    m_nWidth = width;
    if (m_group->count() == 0) {
        if (!keepNames) {
            m_strGroupName.clear();
            m_strElementName.clear();
        }
        return;
    }
    m_strGroupName = m_triple.FirstGroupText();
    if (m_element->count() > 0)
        m_strElementName = ToGbk(m_element->itemText(0));
    else if (!keepNames)
        m_strElementName.clear();
}

void PresetElementSelector::Open(const QList<int>& typeIds, int typeIndex, int width)
{
    m_typeIds = typeIds;
    m_triple.Reset(width, typeIds);
    m_type->setCurrentIndex(typeIndex);
    FillBoxes(width, false);
    m_strPrevGroupName = m_strGroupName;
    m_strPrevElementName = m_strElementName;
}

void PresetElementSelector::OfferGroups(int width, bool keepNames)
{
    FillBoxes(width, keepNames);
}

void PresetElementSelector::StoreAndShow()
{
    // The store step needs the old names, so it runs before they are overwritten; the show step
    // runs once both pairs agree. Either step may be an empty function and is then skipped.
    if (m_store)
        m_store(m_strPrevGroupName, m_strPrevElementName);
    m_strPrevGroupName = m_strGroupName;
    m_strPrevElementName = m_strElementName;
    if (m_show)
        m_show();
}

void PresetElementSelector::Commit()
{
    if (m_strElementName != m_strPrevElementName || m_strGroupName != m_strPrevGroupName)
        StoreAndShow();
}

void PresetElementSelector::OnSelchangeElementGroup()
{
    m_triple.OnSelChangeGroup();
    // A change can arrive here twice, from the selection and from the closing list. The second
    // time the names already agree and nothing is stored again.
    if (m_strGroupName != m_strPrevGroupName)
        StoreAndShow();
}

void PresetElementSelector::OnDropdownElementName()
{
    m_triple.OnDropDownElement();
}

void PresetElementSelector::OnEditchangeElementName(const QString& text)
{
    // A completed name is chosen but taken only when the list closes.
    m_triple.OnEditChangeElement(text);
}

void PresetElementSelector::OnSelchangeElementName(bool listOpen)
{
    m_triple.OnSelChangeElement(listOpen);
    // While the list is open the user may still be moving through it; OnCloseupElementName commits
    // the final choice.
    if (!listOpen)
        Commit();
}

void PresetElementSelector::OnCloseupElementName()
{
    m_triple.OnCloseUpElement();
    Commit();
}
