// The typed element-name combo: completion of a typed name against the
// paired group's elements, moving through the open list, the close-up, and
// the owner's store and close-up steps.
#include "platform/ui/eventcombobox.h"
#include "settings/ui/typedelementcombo.h"
#include "settingsfixture.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Drives a TypedElementCombo through real key events and popup calls on an editable box paired
// with a group box. SetUp fills the address table and selects group D; Make then builds the combo
// over those boxes and fills it. Make has to come first in a test, because combo is null until
// then. Results are read back from the box, from the shared name state and from the count of
// modified calls.
class TypedElementComboTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillSettingsDevice(doc);
        groups.addItems({"D", "E"});
        groups.setCurrentIndex(0);
        box.show();
    }

    // A combo with the picker's rules, or the given ones.
    TypedElementCombo& Make(TypedElementCombo::Rules rules = {})
    {
        combo = std::make_unique<TypedElementCombo>(
            &box, &groups, doc.m_addressTable, state, [this] { ++modified; }, std::move(rules));
        combo->Fill();
        return *combo;
    }

    void Type(const QString& text)
    {
        // Typing sends one key at a time, so "D2" reaches the combo first as "D" and then as "D2".
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), text);
    }

    CZR24TextDoc doc;
    QComboBox groups;
    platform::EventComboBox box{true};
    TypedNameState state;
    // Declared after the boxes, the document and the state it works on, so it is destroyed before
    // them.
    std::unique_ptr<TypedElementCombo> combo;
    int modified = 0;
};

} // namespace

TEST_F(TypedElementComboTest, FillsFromThePairedGroup)
{
    Make();
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), "D0");
    EXPECT_EQ(state.accepted, "D0");
    // D0 is no element of E, so the refill accepts E's first name, E5; E6 follows at index 1.
    groups.setCurrentIndex(1);
    combo->Fill();
    EXPECT_EQ(box.itemText(1), "E6");
    EXPECT_EQ(state.accepted, "E5");

    doc.m_addressTable[4].elements.clear(); // E without elements
    combo->Fill();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(state.accepted, "E5") << "a group without elements keeps the accepted name";
}

TEST_F(TypedElementComboTest, CompletesOnlyAFullExactName)
{
    Make();
    Type("D");
    EXPECT_FALSE(box.IsDroppedDown()) << "a beginning selects nothing";
    Type("d2");
    EXPECT_FALSE(box.IsDroppedDown()) << "another letter case does not match";
    // The "D" alone matches nothing; the "2" completes the exact name, third in D0, D1, D2 and so
    // index 2.
    Type("D2");
    EXPECT_TRUE(box.IsDroppedDown());
    EXPECT_EQ(state.completion, 1);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.lineEdit()->text(), "D2");
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 2) << "the caret stays where it was";
    EXPECT_EQ(state.accepted, "D2");

    // Moving through the open list changes only the typed name; closing
    // accepts the entry under the selection.
    box.view()->setCurrentIndex(box.model()->index(1, 0));
    EXPECT_EQ(state.typed, "D1");
    EXPECT_EQ(state.accepted, "D2");
    // The view's highlight and the box's current index are separate; closing accepts the latter,
    // here D1.
    box.setCurrentIndex(1);
    box.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.accepted, "D1");
    EXPECT_EQ(state.completion, 0);
    EXPECT_GT(modified, 0) << "a choice marks the project modified";
}

TEST_F(TypedElementComboTest, OwnerStepsRun)
{
    std::vector<bool> stores, closeUps;
    TypedElementCombo::Rules rules;
    rules.dropDownSetsTyped = true;
    rules.storeOnSelChange = [&](bool changed) { stores.push_back(changed); };
    rules.closeUpStep = [&](bool accepted) { closeUps.push_back(accepted); };
    rules.revertOnSelChange = [] { return QByteArray("D1"); };
    Make(std::move(rules));

    box.setCurrentIndex(2);
    combo->OnSelChange(false);
    EXPECT_EQ(state.accepted, "D2");
    // With no current entry and a typed name that is no element, only the revert name is left to
    // select.
    box.setCurrentIndex(-1);
    state.typed = "nothing";
    combo->OnSelChange(false);
    EXPECT_EQ(box.currentIndex(), 1) << "the owner's revert name";
    // One entry for each OnSelChange call: true for the move from D0 to D2, false for the revert
    // to D1.
    EXPECT_EQ(stores, (std::vector<bool>{true, false}));

    box.showPopup();
    EXPECT_EQ(state.typed, "D1") << "a drop-down takes the current entry";
    box.hidePopup();
    QCoreApplication::processEvents();
    // The list was opened and closed on the same entry, so the close-up step runs once, with
    // false.
    EXPECT_EQ(closeUps, std::vector<bool>{false});
}
