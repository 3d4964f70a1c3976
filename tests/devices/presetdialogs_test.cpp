// The two preset editors offscreen: the element boxes store the shown
// element before they show the next, the dynamic-text list in each value
// format, the register fields within the element's limits.
#include "common/testeditorcontext.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetelementselector.h"
#include "devices/ui/presetregisterdlg.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using platform::EventComboBox;

namespace {

// Each test gets a fresh document with one bit group (Q), one 16-bit group (D) and one 32-bit
// group (L). The dialogs are driven through their child controls, which are looked up by object
// name, and the results are read from the dialog's own presets after OnOK.
class PresetDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        doc.m_strDeviceName = "Dev";
        // D0 and D1 are neighbours at 10 and 11 while D9 stands apart at 20; the L elements lie
        // two addresses apart because each takes two registers.
        doc.m_addressTable = {
            ElementGroup{{{"Q0", 0, 0}, {"Q1", 1, 0}}, "Q", 1, 0, 1},
            ElementGroup{{{"D0", 10, 0}, {"D1", 11, 0}, {"D9", 20, 0}}, "D", 0, 16, 1},
            ElementGroup{{{"L0", 0x100, 0}, {"L2", 0x102, 0}}, "L", 0, 32, 2},
        };
    }

    template <class T> T* Child(QWidget* dlg, const char* id)
    {
        // A missing control is reported by its id, but the null still goes back to the caller.
        T* w = dlg->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // Chooses entry `index` of a closed drop-down list as the user does.
    void Choose(QWidget* dlg, const char* id, int index)
    {
        auto* box = Child<EventComboBox>(dlg, id);
        box->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand.
        emit box->activated(index);
    }
    // Types an element's name into the element box and closes its list.
    void TypeElement(QWidget* dlg, const QString& name)
    {
        auto* box = Child<EventComboBox>(dlg, "1089");
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), name);
        // The typed name is taken over when the list closes, not while typing, so without this the
        // dialog would keep the old element.
        box->hidePopup();
        // Lets any work queued by the closing list run before the caller looks at the dialog.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CPresetDynTextDlg> OpenDynText()
    {
        auto dlg = std::make_unique<CPresetDynTextDlg>(editor);
        dlg->OnInitDialog();
        dlg->resize(500, 400);
        dlg->show();
        return dlg;
    }
    std::unique_ptr<CPresetRegisterDlg> OpenRegister()
    {
        auto dlg = std::make_unique<CPresetRegisterDlg>(editor);
        dlg->OnInitDialog();
        dlg->show();
        return dlg;
    }

    // Lists the rows as value=text and skips those with both cells empty, so a value without a
    // text reads "0=" and a text without a value "=b". Gaps between rows don't show in the result.
    QList<QByteArray> Cells(CValueTextListCtrl* list)
    {
        QList<QByteArray> out;
        for (int r = 0; r < valuetext::kRows; ++r)
            if (!list->CellText(r, 1).isEmpty() || !list->CellText(r, 2).isEmpty())
                out << list->CellText(r, 1) + "=" + list->CellText(r, 2);
        return out;
    }
    void Press(CValueTextListCtrl* list, int row, int column)
    {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the list itself.
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Declared before editor, which is initialised from it.
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
};

// The entries must fit the arrays that PresetDynText already has, since nothing is resized here;
// count tells how many of them are filled.
PresetDynText DynPreset(const QByteArray& group, int address, int valueType,
                        std::vector<std::pair<int, QByteArray>> entries)
{
    PresetDynText p;
    p.group = group;
    p.address = address;
    p.valueType = valueType;
    p.count = int(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        p.values[i] = entries[i].first;
        p.texts[i] = entries[i].second;
    }
    return p;
}

} // namespace

TEST_F(PresetDialogs, DynTextValuesInEachFormat)
{
    // The value 0xFFFF is the telling one: the same 16 bits must read -1 as signed and FFFF as
    // hex, and come back unchanged after switching.
    doc.m_presetDynTexts = {DynPreset("D", 10, 2, {{10, "a"}, {0xFFFF, "b"}})};
    auto dlg = OpenDynText();
    CValueTextListCtrl* list = dlg->List();
    EXPECT_EQ(Cells(list), QList<QByteArray>({"0="})) << "a bit element shows row 0 with 0";
    // Entry 1 of the type box leaves the bit elements for the word elements, where D0 comes up
    // with its preset and the preset's signed format.
    Choose(dlg.get(), "1131", 1);
    EXPECT_EQ(Child<EventComboBox>(dlg.get(), "1257")->currentIndex(), 2);
    EXPECT_EQ(Cells(list), QList<QByteArray>({"10=a", "-1=b"}));
    Choose(dlg.get(), "1257", 0);
    EXPECT_EQ(Cells(list), QList<QByteArray>({"A=a", "FFFF=b"}));
    EXPECT_EQ(list->m_nDisplayMode, valuetext::kHexMode);
    Choose(dlg.get(), "1257", 2);
    EXPECT_EQ(Cells(list), QList<QByteArray>({"10=a", "-1=b"}));
    // Chosen again, the element shows what was stored.
    TypeElement(dlg.get(), "D1");
    EXPECT_EQ(Cells(list), QList<QByteArray>());
    EXPECT_EQ(Child<EventComboBox>(dlg.get(), "1257")->currentIndex(), 1) << "no preset: unsigned";
    TypeElement(dlg.get(), "D0");
    EXPECT_EQ(Cells(list), QList<QByteArray>({"10=a", "-1=b"}));
    // D1 was shown as unsigned in between, so the stored type 2 also proves that its format did
    // not leak into D0's preset.
    dlg->OnOK();
    ASSERT_EQ(dlg->Presets().size(), 1u);
    EXPECT_EQ(dlg->Presets()[0].values[1], 0xFFFF);
    EXPECT_EQ(dlg->Presets()[0].valueType, 2);
}

TEST_F(PresetDialogs, DynTextCellsRefuseWhatTheyCannotHold)
{
    doc.m_presetDynTexts = {DynPreset("D", 10, 0, {{1, "a"}})};
    auto dlg = OpenDynText();
    Choose(dlg.get(), "1131", 1);
    CValueTextListCtrl* list = dlg->List();
    Press(list, 0, 2);
    CValueTextCellEdit* editor = list->OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Puts the cursor behind the "a" without selecting it, so the 23 typed characters are appended
    // and reach the limit of 24 bytes exactly.
    editor->end(false);
    QTest::keyClicks(editor, QString(23, 'x'));
    EXPECT_EQ(list->CellText(0, 2), "a" + QByteArray(23, 'x'));
    QTest::keyClicks(editor, "y");
    EXPECT_EQ(editor->text(), "a" + QString(23, 'x')) << "a 25th byte is put back";
    EXPECT_EQ(list->CellText(0, 2), "a" + QByteArray(23, 'x'));

    Press(list, 0, 1);
    editor = list->OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The preset's type 0 is hex, where four digits fill the 16 bits, so the fifth is refused and
    // FFFF stays.
    QTest::keyClicks(editor, "FFFF0");
    EXPECT_EQ(editor->text(), "FFFF");
    EXPECT_EQ(list->CellText(0, 1), "FFFF");

    // A text only beside a value.
    Press(list, 3, 2);
    ASSERT_NE(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->OpenEditor()->Row(), 0);
}

TEST_F(PresetDialogs, DynTextBitElementRows)
{
    auto dlg = OpenDynText();
    CValueTextListCtrl* list = dlg->List();
    EXPECT_EQ(list->m_nBitMode, 1);
    Press(list, 0, 1);
    EXPECT_EQ(list->OpenEditor(), nullptr) << "a bit element's values are fixed";
    // Row 1 was empty until now; clicking its text cell fills in the fixed value 1 that belongs to
    // the row.
    Press(list, 1, 2);
    EXPECT_EQ(list->CellText(1, 1), "1");
    ASSERT_NE(list->OpenEditor(), nullptr);
    QTest::keyClicks(list->OpenEditor(), "on");
    Press(list, 4, 2);
    // Q0's rows go with it when Q1 is chosen, and come back with Q0.
    TypeElement(dlg.get(), "Q1");
    EXPECT_EQ(Cells(list), QList<QByteArray>({"0="}));
    TypeElement(dlg.get(), "Q0");
    EXPECT_EQ(Cells(list), QList<QByteArray>({"0=", "1=on"}));
}

// Emptying every row removes the preset; an element shown without changes
// creates none.
TEST_F(PresetDialogs, DynTextEmptyRowsRemoveThePreset)
{
    doc.m_presetDynTexts = {DynPreset("D", 10, 1, {{1, "a"}, {2, "b"}}), DynPreset("D", 11, 1, {{5, "e"}})};
    auto dlg = OpenDynText();
    Choose(dlg.get(), "1131", 1);
    CValueTextListCtrl* list = dlg->List();
    // Leaves two half rows, "1=" and "=b". Only a row with both a value and a text is stored, so
    // D0 ends up with nothing to keep.
    list->SetCellText(0, 2, "");
    list->SetCellText(1, 1, "");
    Choose(dlg.get(), "1256", 0); // the group already chosen does nothing
    // Storing and reloading here would have dropped both half rows and left none, so two cells
    // show that the choice was ignored.
    EXPECT_EQ(Cells(list).size(), 2);
    // D9 has no preset and is left untouched; the single preset at the end shows that passing
    // through it added none.
    TypeElement(dlg.get(), "D9");
    TypeElement(dlg.get(), "D1");
    EXPECT_EQ(Cells(list), QList<QByteArray>({"5=e"}));
    dlg->OnOK();
    ASSERT_EQ(dlg->Presets().size(), 1u);
    EXPECT_EQ(dlg->Presets()[0].address, 11);
    EXPECT_TRUE(doc.m_presetDynTexts.size() == 2) << "the document keeps its presets until the caller takes them";
}

TEST_F(PresetDialogs, ElementBoxCompletesATypedName)
{
    auto dlg = OpenRegister();
    auto* box = Child<EventComboBox>(dlg.get(), "1089");
    EXPECT_EQ(box->count(), 1) << "the box holds the chosen element alone";
    // No element name matches "x", so the list stays closed.
    QTest::keyClicks(box->lineEdit(), "x");
    EXPECT_FALSE(box->IsDroppedDown());
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), "D9");
    EXPECT_TRUE(box->IsDroppedDown());
    // Typing a matching name fills the box with the whole D group, where D9 is entry 2.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(dlg->Selector().ShownElement(), "D0") << "taken only when the list closes";
    // The text is now "D9z", which names no element; on closing, the box falls back to the entry
    // matched before.
    QTest::keyClicks(box->lineEdit(), "z");
    box->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->lineEdit()->text(), "D9");
    EXPECT_EQ(dlg->Selector().ShownElement(), "D9");
}

TEST_F(PresetDialogs, RegisterDefaultsStoreNothing)
{
    auto dlg = OpenRegister();
    QWidget* d = dlg.get();
    EXPECT_EQ(Child<QLineEdit>(d, "1068")->text(), "5");
    EXPECT_EQ(Child<QLineEdit>(d, "1069")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(d, "1070")->text(), "1");
    EXPECT_EQ(Child<EventComboBox>(d, "1092")->currentText(), "无符号");
    EXPECT_EQ(Child<QLineEdit>(d, "1259")->text(), "65535");
    EXPECT_EQ(Child<QLineEdit>(d, "1260")->text(), "0");
    // Leaving D0 and then confirming D1 stores both elements, and since neither differs from its
    // defaults no preset results.
    TypeElement(d, "D1");
    dlg->OnOK();
    EXPECT_TRUE(dlg->Presets().empty());

    // A 32-bit element.
    Choose(d, "1131", 1);
    EXPECT_EQ(dlg->Selector().ShownElement(), "L0");
    EXPECT_EQ(Child<QLineEdit>(d, "1068")->text(), "10");
    EXPECT_EQ(Child<QLineEdit>(d, "1261")->text(), "4294967295");
    // Its register count stays 1 and its digits 10.
    QLineEdit* count = Child<QLineEdit>(d, "1070");
    count->selectAll();
    // An L element already spans two addresses, so a count of 2 is refused and the old text is put
    // back.
    QTest::keyClicks(count, "2");
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(Child<QLineEdit>(d, "1068")->text(), "10");
}

TEST_F(PresetDialogs, RegisterPresetsByWhatChanged)
{
    // Kind 1 carries ranges only, so the zero digits in this preset are not applied and D9 shows
    // the default of 5 further down.
    doc.m_presetRegisters = {{1, "D", 1, 20, 0, 0, 1, 0, 4095, 0, 100}};
    auto dlg = OpenRegister();
    QWidget* d = dlg.get();
    QLineEdit* digits = Child<QLineEdit>(d, "1068");
    digits->selectAll();
    QTest::keyClicks(digits, "3");
    QLineEdit* rawMax = Child<QLineEdit>(d, "1259");
    rawMax->selectAll();
    // D0 now differs in digits and in range, which makes its preset kind 2.
    QTest::keyClicks(rawMax, "999");
    // D1: the digits alone; D9 holds a range-only preset and its own digits.
    TypeElement(d, "D1");
    EXPECT_EQ(digits->text(), "5");
    digits->selectAll();
    QTest::keyClicks(digits, "4");
    TypeElement(d, "D9");
    EXPECT_EQ(digits->text(), "5") << "nothing carries over from the element shown before";
    EXPECT_EQ(rawMax->text(), "4095");
    // Only the value type: kept.
    Choose(d, "1092", 2);
    dlg->OnOK();
    const std::vector<PresetRegister>& p = dlg->Presets();
    // A preset that exists is updated in its place and new ones go to the end: D9 came with the
    // document, then D0 and D1 follow in the order they were left.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].address, 20);
    EXPECT_EQ(p[0].kind, 1);
    EXPECT_EQ(p[0].valueType, 2);
    EXPECT_EQ(p[0].rawUpper, 4095);
    EXPECT_EQ(p[1].address, 10);
    EXPECT_EQ(p[1].kind, 2);
    EXPECT_EQ(p[1].digits, 3);
    EXPECT_EQ(p[1].rawUpper, 999);
    EXPECT_EQ(p[2].address, 11);
    EXPECT_EQ(p[2].kind, 0);
    EXPECT_EQ(p[2].digits, 4);
}

TEST_F(PresetDialogs, RegisterRangeTexts)
{
    auto dlg = OpenRegister();
    QWidget* d = dlg.get();
    Choose(d, "1092", 0);
    QLineEdit* rawMax = Child<QLineEdit>(d, "1259");
    EXPECT_EQ(rawMax->text(), "FFFF");
    EXPECT_FALSE(Child<QLineEdit>(d, "1069")->isEnabled()) << "HEX has no decimals";
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"ffff", "FFFF"}, {"10000", "1000"}, {"FFFE", "FFFE"}};
    for (const Case& c : cases) {
        rawMax->selectAll();
        QTest::keyClicks(rawMax, c.typed);
        EXPECT_EQ(rawMax->text(), c.shown) << c.typed;
    }
    auto* spin = Child<platform::TextSpinButton>(d, "1263");
    // The last case left FFFE, so the first step reaches the maximum FFFF and the second must stay
    // there instead of wrapping to 0.
    spin->StepBy(1);
    EXPECT_EQ(rawMax->text(), "FFFF");
    spin->StepBy(1);
    EXPECT_EQ(rawMax->text(), "FFFF");

    Choose(d, "1131", 1);
    Choose(d, "1092", 0);
    rawMax->selectAll();
    QTest::keyClicks(rawMax, "FFFFFFFF");
    EXPECT_EQ(rawMax->text(), "FFFFFFFF");
    // The limits are held as signed 32-bit numbers, so the full unsigned width, with all bits set,
    // reads as -1.
    EXPECT_EQ(dlg->Fields().ranges.rawUpper, -1);
}

// Tab runs through the controls in the order of the dialog's layout.
TEST_F(PresetDialogs, TabOrder)
{
    // Follows the focus chain once round, back to the dialog itself, and keeps the enabled, named
    // widgets that Tab can reach.
    const auto chain = [](QWidget* dlg) {
        QStringList names;
        for (QWidget* w = dlg->nextInFocusChain(); w != dlg; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && w->isEnabled())
                names << w->objectName();
        return names.join(' ');
    };
    // The temporary dialog lives until the end of the full expression, long enough for the walk.
    EXPECT_EQ(chain(OpenDynText().get()), "1131 1256 1089 1257 1026 1 2");
    EXPECT_EQ(chain(OpenRegister().get()), "1131 1256 1089 1068 1069 1070 1092 1259 1260 1261 1262 1 2");
}

// A change of the element type stores the shown element by its own width
// first: a 32-bit element shown unchanged keeps no preset.
TEST_F(PresetDialogs, RegisterTypeChangeStoresTheShownElement)
{
    auto dlg = OpenRegister();
    QWidget* d = dlg.get();
    QLineEdit* digits = Child<QLineEdit>(d, "1068");
    digits->selectAll();
    QTest::keyClicks(digits, "3");
    Choose(d, "1131", 1);
    EXPECT_EQ(digits->text(), "10");
    // Going back stores L0. Its ten digits are the default only at 32 bits; measured against the
    // 16-bit default of 5 they would count as a change and leave a second preset.
    Choose(d, "1131", 0);
    EXPECT_EQ(digits->text(), "3") << "D0 shows what was stored for it";
    dlg->OnOK();
    ASSERT_EQ(dlg->Presets().size(), 1u);
    EXPECT_EQ(dlg->Presets()[0].address, 10);
    EXPECT_EQ(dlg->Presets()[0].digits, 3);
}

// A device without groups of a type: the boxes stay empty, the element shown
// before stays, and the presets of elements the dialogs never showed are kept.
TEST_F(PresetDialogs, DeviceWithoutGroupsOfAType)
{
    // Group X is not in the address table, so no dialog can show its presets; they have to pass
    // through untouched.
    doc.m_presetDynTexts = {DynPreset("D", 10, 1, {{7, "seven"}}), DynPreset("X", 5, 1, {{1, "x"}})};
    doc.m_presetRegisters = {{0, "X", 1, 5, 3, 0, 1, 0, 0, 0, 0}};
    doc.m_addressTable.erase(doc.m_addressTable.begin()); // no bit group
    auto dyn = OpenDynText();
    EXPECT_EQ(Child<EventComboBox>(dyn.get(), "1256")->count(), 0);
    Choose(dyn.get(), "1131", 1);
    EXPECT_EQ(Cells(dyn->List()), QList<QByteArray>({"7=seven"}));
    // With no bit group to move to, D0 stays the shown element, and OnOK stores its rows again as
    // they were.
    Choose(dyn.get(), "1131", 0);
    EXPECT_EQ(Child<EventComboBox>(dyn.get(), "1256")->count(), 0);
    EXPECT_EQ(dyn->Selector().ShownElement(), "D0");
    dyn->OnOK();
    EXPECT_EQ(dyn->Presets().size(), 2u);

    // With an empty table there is no element at all, and neither the type change nor OnOK may add
    // or drop a preset.
    doc.m_addressTable.clear();
    auto reg = OpenRegister();
    Choose(reg.get(), "1131", 1);
    reg->OnOK();
    ASSERT_EQ(reg->Presets().size(), 1u);
    EXPECT_EQ(reg->Presets()[0].group, "X");
}

// The project counts as modified once an element is chosen or a range text
// edited; opening the dialog alone leaves it as it was.
TEST_F(PresetDialogs, ProjectModifiedFlag)
{
    const std::function<void(QWidget*)> none = [](QWidget*) {};
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
        int dirty;
    } cases[] = {
        {"opened", none, 0},
        {"element chosen", [this](QWidget* d) { Choose(d, "1089", 0); }, 1},
        {"range typed",
         [](QWidget* d) { QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("1262")), "1"); }, 1},
    };
    for (const Case& c : cases) {
        // The cases share one document, so the flag is cleared before each dialog opens.
        doc.m_bDirty = 0;
        auto dlg = OpenRegister();
        c.act(dlg.get());
        EXPECT_EQ(doc.m_bDirty, c.dirty) << c.what;
    }
}
