#pragma once
#include "pages/addresstriple.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

class IEditorContext;
namespace platform {
class EventComboBox;
}

// The group and element boxes of a preset editor: the chosen element (group
// and element name) and the element whose preset the dialog shows. Each time
// the chosen element really changes, the dialog's store step runs for the
// shown element, the chosen one becomes the shown one and the show step runs.
// A typed element name is completed on an exact match and taken when the
// list closes. The boxes are handled by the shared address triple; the
// element-type box belongs to the dialog. The boxes ask for the widest name
// of the groups of `widths`, the data widths of the dialog's types.
class PresetElementSelector : public QObject {
    Q_OBJECT
public:
    using StoreStep = std::function<void(const QByteArray& group, const QByteArray& element)>;
    using ShowStep = std::function<void()>;

    PresetElementSelector(IEditorContext& editor, platform::EventComboBox* type, platform::EventComboBox* group,
                          platform::EventComboBox* element, const QList<int>& widths, StoreStep store, ShowStep show,
                          QObject* parent = nullptr);

    // The opening step: the type box gets `typeIds` with entry `typeIndex`
    // selected, the group box the groups of `width`; the first group and its
    // first element are chosen and shown. Neither step runs.
    void Open(const QList<int>& typeIds, int typeIndex, int width);
    // A new element type: the group box offers the groups of `width`, the
    // first group and its first element are chosen. Without a group of that
    // width the boxes stay empty and the names stay (`keepNames`) or are
    // cleared. Neither step runs: the dialog calls StoreAndShow.
    void OfferGroups(int width, bool keepNames);
    // Runs the store step for the shown element, makes the chosen element the
    // shown one and runs the show step.
    void StoreAndShow();

    const QByteArray& Group() const { return m_strGroupName; }
    const QByteArray& Element() const { return m_strElementName; }
    const QByteArray& ShownGroup() const { return m_strPrevGroupName; }
    const QByteArray& ShownElement() const { return m_strPrevElementName; }

    // Handlers of the two boxes.
    void OnSelchangeElementGroup();
    void OnDropdownElementName();
    void OnEditchangeElementName(const QString& text);
    void OnSelchangeElementName(bool listOpen);
    void OnCloseupElementName();

private:
    // Stores and shows when the chosen element is not the one shown.
    void Commit();
    void FillBoxes(int width, bool keepNames);

    platform::EventComboBox* m_type;
    platform::EventComboBox* m_group;
    platform::EventComboBox* m_element;
    AddressTriple m_triple;
    StoreStep m_store;
    ShowStep m_show;
    QList<int> m_typeIds;
    QByteArray m_strType;
    int m_nWidth = 0;
    QByteArray m_strGroupName;
    QByteArray m_strElementName;
    QByteArray m_strPrevGroupName;
    QByteArray m_strPrevElementName;
};
