#pragma once
#include <QByteArray>
#include <QList>
#include <functional>

class IEditorContext;
namespace platform {
class EventComboBox;
}

// The element's fields that name its controller element by type, element
// group and element name of the device's address table.
struct AddressFields {
    QByteArray* type = nullptr;
    QByteArray* group = nullptr;
    QByteArray* element = nullptr;
    int* width = nullptr; // 0 bit, 16 or 32
};

// The address triple of a page or dialog: its type, group and element-name
// combos and their shared handling over the editor document's address table.
// The element-name combo normally holds only the element's name; the group's
// names are listed while it is dropped down. Every change of the bound fields
// runs the modified callback.
class AddressTriple {
public:
    // Page rules that differ from the shared ones.
    struct Rules {
        // A group change keeps the element's name when the new group is empty.
        bool keepNameOnEmptyGroup = false;
        // "0" (the panel's internal bit group "ZR-M") follows the first name.
        bool zrmZeroEntry = false;
        // "0" comes before the first name for the panel's internal groups
        // "ZR-M" (bits) and "ZR-D" (registers).
        bool zeroFirstForInternalGroups = false;
        // Groups "N" and "S" of the "KR3-232.dll" protocol bring message 61405.
        bool protocolWarning = true;
        // Load gives an element without a group or a name the first group of
        // its width and that group's first name. Without it Load only shows
        // the fields, and a type or group missing from the table leaves entry
        // 0 of its combo selected.
        bool fillOnLoad = true;
        // A typed name is stored when the list closes on it, not at once; a
        // close-up that takes nothing shows the element's name again.
        bool takeTypedOnCloseUp = false;
        // The data widths (0 bit, 16, 32) the owner may give its element:
        // the group box asks to be as wide as every group of these widths
        // needs, the element box as every element of them, so that a name
        // picked later reads whole. None: the boxes ask for what they list.
        QList<int> nameWidths;
    };

    // `modified` runs on each change of a bound field; none marks the
    // editor's project modified.
    AddressTriple(IEditorContext& editor, platform::EventComboBox* type, platform::EventComboBox* group,
                  platform::EventComboBox* element, Rules rules, std::function<void()> modified = {});

    // The fields of the page's element; nullptr fields when it has none.
    void Bind(const AddressFields& fields) { m_fields = fields; }
    bool IsBound() const { return m_fields.element != nullptr; }
    // A further check of a name chosen or typed: a refused name is not
    // stored; the combo shows the element's own name again (typing still
    // lists the group with the typed name selected).
    void SetNameCheck(std::function<bool(const QByteArray&)> check) { m_nameCheck = std::move(check); }

    // Fills the type combo with the string ids in `typeIds`, the group combo
    // with the groups of `width`, the name combo with the first group's first
    // name; entry 0 of each selected. The element is not touched.
    void Reset(int width, const QList<int>& typeIds);
    // Reset for the element's width, then selects its own type, group and name.
    void Load(const QList<int>& typeIds);

    // Entry 0 of the type or of the group combo as GBK; empty when none.
    QByteArray FirstTypeText() const;
    QByteArray FirstGroupText() const;
    // Offers the groups of `width` in the group combo again, keeping the
    // selected row where it still exists; the combo's signals are held.
    void ReloadGroups(int width);

    // Handlers. Type and group return true when the element's value changed,
    // so that the page can reset what else depends on it.
    bool OnSelChangeType();
    bool OnSelChangeGroup();
    void OnDropDownElement();
    void OnSelChangeElement(bool listOpen);
    void OnCloseUpElement();
    void OnEditChangeElement(const QString& text);
    // The focus left the name combo: a name typed and not taken gives way to
    // the element's own.
    void OnKillFocusElement();

    // Data width of a type text: 61298 bit 0, 61299 16, 61300 32.
    static int WidthOfType(const QByteArray& typeText);

private:
    // Fills the group box with the groups of `width`; the boxes are offered
    // the names of the table again.
    void FillGroups(int width);
    // Gives the group and element boxes the names of the groups of the
    // rules' widths as their choices.
    void OfferNameChoices();
    // First element name of the first group named `group`; false when it has none.
    bool FirstName(const QByteArray& group, QByteArray& name) const;
    bool IsNameOfGroup(const QByteArray& name) const;
    // Stores `name` unless the name check refuses it; the combo then holds
    // the element's name alone. False when refused.
    bool StoreName(const QByteArray& name);
    bool NameAccepted(const QByteArray& name) const { return !m_nameCheck || m_nameCheck(name); }
    void SetModified();

    IEditorContext& m_editor;
    std::function<void()> m_modified;
    std::function<bool(const QByteArray&)> m_nameCheck;
    platform::EventComboBox* m_type;
    platform::EventComboBox* m_group;
    platform::EventComboBox* m_element;
    Rules m_rules;
    AddressFields m_fields;
    QByteArray m_strPending; // the name highlighted or typed last
};
