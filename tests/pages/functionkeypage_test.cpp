/*
 * Drives the function key property page as a user would and checks what lands in the key element,
 * in the page's controls and in the recorded messages. The fixture keeps one in-memory document; a
 * test puts a key into its element list, binds the page to it, then clicks, types or chooses
 * through numeric control ids. The page writes accepted input straight into the bound element, so
 * tests read the element right after each step. Refused input has to leave both the shown text and
 * the element as they were. The last test also sends an edited key through the project file and
 * back.
 */
#include "common/messagerecorder.h"
#include "common/testeditorcontext.h"
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/panelkeys.h"
#include "model/projectfile.h"
#include "pages/cfunctionkeypage.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Function radio buttons and their element functions.
constexpr int kJumpRadio = 1025, kCoilRadio = 1026, kRegisterRadio = 1027, kIncRadio = 1044, kDecRadio = 1045;
// Coil action radio buttons: ON, OFF, toggle.
constexpr int kOnRadio = 1017, kToggleRadio = 1019;
// Edits: station, jump screen, parameter, register count, step, limit.
constexpr int kStation = 1002, kJump = 1003, kParameter = 1000, kCount = 1070, kStep = 1206, kLimit = 1005;
constexpr int kKeyCombo = 1021, kTypeCombo = 1088, kGroupCombo = 1089, kNameCombo = 1211, kFormatCombo = 1092;

// A coil group, a word.bit group, the panel's internal bit group, a 16-bit
// group with a register pair at 10 and 11, and a 32-bit group.
AddressTable KeyTable()
{
    // X and W both have width 0 and differ in the 1 or 0 after the name, which tells a coil group
    // from a word.bit group.
    ElementGroup x{{{"X0", 0, 0}, {"X1", 1, 0}}, "X", 1, 0, 0};
    ElementGroup w{{{"W1.0", 1, 0}}, "W", 0, 0, 0};
    ElementGroup zrm{{{"M0", 0, 0}}, "ZR-M", 1, 0, 0};
    ElementGroup s{{{"S0", 0, 0}}, "S", 1, 0, 0};
    // D10 is the one register here with a direct successor. D11 has no D12 and D20 has no D21, so
    // a count of 2 works for D10 alone.
    ElementGroup d{{{"D10", 10, 0}, {"D11", 11, 0}, {"D20", 20, 0}}, "D", 0, 16, 0};
    ElementGroup n{{{"N0", 0, 0}}, "N", 0, 16, 0};
    ElementGroup l{{{"L0", 0x100, 0}, {"L2", 0x102, 0}}, "L", 0, 32, 2};
    // The order matters: X is the first bit group and D the first 16-bit group, and the tests
    // expect a key to land on X or on D10 when its function changes or it is loaded.
    return {x, w, zrm, s, d, n, l};
}

// The members depend on each other in declaration order: the editor takes the document and the
// page takes the editor. Destruction runs the other way, so the page goes first.
struct KeyPage : testing::Test {
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    std::unique_ptr<CFunctionKeyPage> page;

    void SetUp() override
    {
        // The recorder is a single shared instance, so messages left by an earlier test would
        // otherwise be counted in this one.
        MessageRecorder::Instance().Reset();
        doc.m_addressTable = KeyTable();
        page = std::make_unique<CFunctionKeyPage>(editor);
    }

    // A key on the current screen, as the canvas places it (set coil, '←').
    CFunctionKeyElement& AddKey(int keyCode = panelkeys::kLeft)
    {
        // The list entry shares ownership of the element, so the returned reference survives later
        // additions to the list but not a clear() of it.
        auto key = std::make_shared<CFunctionKeyElement>();
        key->SetPos(10, 10);
        key->SetSize(16, 16);
        key->SetKey(keyCode);
        // Format 1 is unsigned decimal; 0 is HEX and 2 is signed decimal.
        key->SetDataFormat(1);
        key->m_strType = platform::LoadStringGbk(61298);
        doc.GetElementList().push_back({kFunctionKey, key});
        return *key;
    }
    void Load(CFunctionKeyElement& key)
    {
        page->SetElement(&key);
        page->LoadFromElement();
        // Loading may itself change the key, for instance when its key code is taken. Clearing the
        // flag here means that a later value of 1 comes from an edit.
        doc.m_bDirty = 0;
    }
    // A key of `function` (a radio id) loaded and set to data format `format`.
    CFunctionKeyElement& RegisterKey(int radio, int format)
    {
        // The function has to be clicked before the format is chosen, because switching to a
        // register function sets the format back to unsigned.
        CFunctionKeyElement& key = AddKey();
        Load(key);
        Click(radio);
        Choose(kFormatCombo, format);
        return key;
    }

    template <class W> W* Control(int id) const
    {
        // The page's controls carry their numeric id as object name, so an id such as 1002 is
        // looked up as "1002".
        W* w = page->findChild<W*>(QString::number(id));
        // A gtest ASSERT cannot be used in a function that returns a value, hence EXPECT and a
        // null return for a wrong id or widget type.
        EXPECT_TRUE(w) << "control " << id;
        return w;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    QString Text(int id) const { return Edit(id)->text(); }
    // Replaces the whole text at once, so the page judges the complete string and not its
    // beginnings: "65536" is not preceded by "6553".
    void Type(int id, const QString& text) const { Edit(id)->setText(text); }
    void Click(int id) const { Control<QAbstractButton>(id)->click(); }
    platform::EventComboBox* Combo(int id) const { return Control<platform::EventComboBox>(id); }
    void Choose(int id, int index) const
    {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand. This also lets a test choose the entry that is already selected.
        auto* combo = Combo(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void ChooseText(int id, const QString& text) const { Choose(id, Combo(id)->findText(text)); }
    // Asks whether the control would be visible if the page were, so the page need not be shown on
    // a screen.
    bool Shown(int id) const { return Control<QWidget>(id)->isVisibleTo(page.get()); }
    QStringList Items(int id) const
    {
        QStringList items;
        for (int i = 0; i < Combo(id)->count(); ++i)
            items << Combo(id)->itemText(i);
        return items;
    }
    // The user opens the element-name list, highlights `name` and closes it.
    void PickName(const QString& name) const
    {
        auto* combo = Combo(kNameCombo);
        // The name is looked up only after the list has opened, because the closed combo may hold
        // just the current name. Closing the list comes last, as that ends the user's choice.
        combo->show();
        combo->showPopup();
        const int i = combo->findText(name);
        combo->setCurrentIndex(i);
        emit combo->highlighted(i);
        combo->hidePopup();
    }
    QStringList Messages() const { return MessageRecorder::Instance().texts; }
};

QString KeyText(int code) { return res::LoadString(panelkeys::KeyTextId(code)); }

TEST_F(KeyPage, KeyListLeavesOutTheKeysOfTheScreen)
{
    // Both keys start on the same code, so each load has to settle a conflict with the other key.
    CFunctionKeyElement& first = AddKey(panelkeys::kEnt);
    CFunctionKeyElement& second = AddKey(panelkeys::kEnt); // the same key, as a file may hold it
    Load(first);
    // The full list has 24 keys. The other key's ENT is left out, which gives 23.
    EXPECT_EQ(Items(kKeyCombo).size(), 23);
    EXPECT_FALSE(Items(kKeyCombo).contains(KeyText(panelkeys::kEnt)));
    // Its own key is taken by the other: it moves to entry 0.
    EXPECT_EQ(Combo(kKeyCombo)->currentIndex(), 0);
    EXPECT_EQ(first.GetKey(), panelkeys::kLeft);

    // The first key has moved to the left arrow by now, so ENT is free again for the second key
    // and the left arrow is the entry that is missing.
    Load(second);
    EXPECT_FALSE(Items(kKeyCombo).contains(KeyText(panelkeys::kLeft)));
    EXPECT_EQ(second.GetKey(), panelkeys::kEnt);

    // Choosing a key stores it and marks the project modified.
    ChooseText(kKeyCombo, KeyText(panelkeys::kF1 + 1));
    EXPECT_EQ(second.GetKey(), panelkeys::kF1 + 1);
    EXPECT_EQ(doc.m_bDirty, 1);
}

TEST_F(KeyPage, SetAndAlmAreMissingWhileASettableRegisterOrAnAlarmExists)
{
    auto reg = std::make_shared<CRegisterElement>();
    reg->SetSettable(true);
    doc.GetElementList().push_back({kRegister, reg});
    doc.m_alarmRecords.resize(1);
    // The key holds SET itself, and even so SET is not kept for it while a settable register is on
    // the screen.
    CFunctionKeyElement& key = AddKey(panelkeys::kSet);
    Load(key);
    EXPECT_FALSE(Items(kKeyCombo).contains(KeyText(panelkeys::kSet)));
    EXPECT_FALSE(Items(kKeyCombo).contains(KeyText(panelkeys::kAlm)));
    // 24 keys less SET and ALM. With its own key gone, the element falls back to the first entry,
    // the left arrow.
    EXPECT_EQ(Items(kKeyCombo).size(), 22);
    EXPECT_EQ(key.GetKey(), panelkeys::kLeft);
}

TEST_F(KeyPage, FunctionButtonsShowTheirControls)
{
    CFunctionKeyElement& key = AddKey();
    // Starts from 0 so that the change to station 1 on the first click can be seen.
    key.SetStation(0);
    Load(key);
    // Some flags stand for several controls: station also covers the group list, count the format
    // list, and step the control 1203.
    struct Case {
        int radio, function, caption;
        bool station, coil, jump, parameter, count, step;
    };
    const Case cases[] = {
        {kJumpRadio, CFunctionKeyElement::kJump, 61341, false, false, true, false, false, false},
        {kCoilRadio, CFunctionKeyElement::kSetCoil, 61342, true, true, false, false, false, false},
        {kRegisterRadio, CFunctionKeyElement::kSetRegister, 61343, true, false, false, true, true, false},
        {kIncRadio, CFunctionKeyElement::kIncrement, 61344, true, false, false, false, true, true},
        {kDecRadio, CFunctionKeyElement::kDecrement, 61345, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        Click(c.radio);
        EXPECT_EQ(key.GetFunction(), c.function);
        EXPECT_EQ(Control<QGroupBox>(1042)->title(), res::LoadString(c.caption));
        EXPECT_EQ(Shown(kStation), c.station);
        EXPECT_EQ(Shown(kGroupCombo), c.station);
        EXPECT_EQ(Shown(kOnRadio), c.coil);
        EXPECT_EQ(Shown(kJump), c.jump);
        EXPECT_EQ(Shown(kParameter), c.parameter);
        EXPECT_EQ(Shown(kCount), c.count);
        EXPECT_EQ(Shown(kFormatCombo), c.count);
        EXPECT_EQ(Shown(kStep), c.step);
        EXPECT_EQ(Shown(1203), c.step);
        EXPECT_EQ(key.m_nStation, 1); // each change of function
        // Back to 0, so that the next pass proves its own reset and does not just find the 1 left
        // by this one.
        key.SetStation(0);
    }
}

TEST_F(KeyPage, StationZeroOnlyForASettingKeyOnACoilGroup)
{
    CFunctionKeyElement& key = AddKey();
    Load(key);
    ASSERT_EQ(key.m_strGroup, QByteArray("X")); // the first bit group, a coil group
    // Station 0 is accepted here because the new key sets a coil, its action is ON and X is a coil
    // group.
    Type(kStation, "0");
    EXPECT_EQ(key.m_nStation, 0);
    EXPECT_TRUE(Messages().isEmpty());

    Click(kToggleRadio); // a toggle needs a station: 0 becomes 1
    EXPECT_EQ(key.GetCoilAction(), 2);
    EXPECT_EQ(key.m_nStation, 1);
    // Drops the message raised by the toggle click, so that the counts below cover typed stations
    // only.
    MessageRecorder::Instance().Reset();
    // A valid station other than the default 1 shows that a refusal restores the previous value
    // and does not reset it.
    Type(kStation, "5");
    Type(kStation, "0");
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61241)});
    EXPECT_EQ(key.m_nStation, 5);
    EXPECT_EQ(Text(kStation), "5");

    // 255 is the highest station. The refusal adds a second message to the one for 0, and 5 stays.
    Type(kStation, "256");
    EXPECT_EQ(Messages().size(), 2);
    EXPECT_EQ(key.m_nStation, 5);
}

TEST_F(KeyPage, ToggleTakesNoStationZero)
{
    const struct {
        const char* station;
        int action; // radio
        int stationAfter;
        bool message;
    } cases[] = {
        {"0", kToggleRadio, 1, true},
        {"0", 1018, 0, false}, // OFF
        {"0", 1020, 0, false}, // momentary ON
        {"7", kToggleRadio, 7, false},
    };
    for (const auto& c : cases) {
        MessageRecorder::Instance().Reset();
        CFunctionKeyElement& key = AddKey(); // set coil on the coil group X, action ON
        Load(key);
        // The station is typed while the action is still ON, where 0 is allowed, so a message can
        // only come from the click that follows.
        Type(kStation, c.station);
        Click(c.action);
        EXPECT_EQ(key.m_nStation, c.stationAfter) << c.station << " " << c.action;
        EXPECT_EQ(Text(kStation), QString::number(c.stationAfter)) << c.station << " " << c.action;
        EXPECT_EQ(Messages(), c.message ? QStringList{res::LoadString(61241)} : QStringList())
            << c.station << " " << c.action;
    }
}

TEST_F(KeyPage, JumpScreenOutsideOneTo65535IsRefused)
{
    CFunctionKeyElement& key = AddKey();
    Load(key);
    Click(kJumpRadio);
    // Gives the refusals below a value to return to. Putting 300 back must not raise a message of
    // its own, which is why exactly one is expected for each text.
    Type(kJump, "300");
    EXPECT_EQ(key.m_nJumpScreen, 300);
    for (const char* text : {"0", "65536", "-2"}) {
        MessageRecorder::Instance().Reset();
        Type(kJump, text);
        EXPECT_EQ(Messages(), QStringList{res::LoadString(61237)}) << text;
        EXPECT_EQ(Text(kJump), "300") << text;
        EXPECT_EQ(key.m_nJumpScreen, 300) << text;
    }
    Type(kJump, "65535");
    EXPECT_EQ(key.m_nJumpScreen, 65535);
}

TEST_F(KeyPage, GroupsNAndSWarnUnderKr3AndAreApplied)
{
    doc.m_strDllName = "KR3-232.dll";
    CFunctionKeyElement& key = AddKey();
    Load(key);
    // The warning does not block the choice: the group and its first element are stored all the
    // same.
    ChooseText(kGroupCombo, "S");
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61405)});
    EXPECT_EQ(key.m_strGroup, QByteArray("S"));
    EXPECT_EQ(key.m_strElement, QByteArray("S0"));
    ChooseText(kGroupCombo, "S"); // already the key's group: the warning all the same
    EXPECT_EQ(Messages().size(), 2);

    // N is a 16-bit group, so the key needs a register function before the group list can offer
    // it.
    Click(kRegisterRadio);
    ChooseText(kGroupCombo, "N");
    EXPECT_EQ(Messages().size(), 3);
    EXPECT_EQ(key.m_strGroup, QByteArray("N"));

    // The driver name is matched with regard to case: with "kr3" in small letters, choosing N adds
    // no message and the count stays 3.
    doc.m_strDllName = "kr3-232.dll";
    ChooseText(kGroupCombo, "D");
    ChooseText(kGroupCombo, "N");
    EXPECT_EQ(Messages().size(), 3);
}

TEST_F(KeyPage, InternalGroupsOfferZeroBeforeTheirFirstElement)
{
    // The page was built with the fixture's table, so its combos follow the new one only after
    // ResetAddressCombos. The argument is the element width, 0 for bits and 16 for registers.
    doc.m_addressTable = {{{{"M0", 0, 0}}, "ZR-M", 1, 0, 0}, {{{"R0", 0, 0}}, "ZR-D", 0, 16, 0}};
    page->ResetAddressCombos(0);
    EXPECT_EQ(Items(kTypeCombo), QStringList{res::LoadString(61298)});
    EXPECT_EQ(Items(kNameCombo), (QStringList{"0", "M0"}));
    page->ResetAddressCombos(16);
    // Both register types are listed although this table has no 32-bit group.
    EXPECT_EQ(Items(kTypeCombo), (QStringList{res::LoadString(61299), res::LoadString(61300)}));
    EXPECT_EQ(Items(kNameCombo), (QStringList{"0", "R0"}));
    EXPECT_EQ(Combo(kNameCombo)->currentIndex(), 0);
}

TEST_F(KeyPage, ValueEditsCheckTheirTextInTheKeysFormat)
{
    // For a refused text the stored column is not used; the test compares with the value held
    // before typing.
    struct Case {
        int radio, format, id;
        bool twoRegisters;
        const char* text;
        bool accepted;
        int stored;
    };
    // The limits depend on format and width. 65535 fits one unsigned register and 65536 does not,
    // while two registers reach 4294967295, which the signed field stores as -1. A lone "-" is
    // accepted as the start of a negative number and stored as 0.
    const Case cases[] = {
        {kRegisterRadio, 1, kParameter, false, "65535", true, 65535},
        {kRegisterRadio, 1, kParameter, false, "65536", false, 0},
        {kRegisterRadio, 1, kParameter, true, "4294967295", true, -1},
        {kRegisterRadio, 1, kParameter, true, "4294967296", false, 0},
        {kRegisterRadio, 2, kParameter, false, "-32768", true, -32768},
        {kRegisterRadio, 2, kParameter, false, "32768", false, 0},
        {kRegisterRadio, 2, kParameter, false, "-", true, 0},
        {kRegisterRadio, 0, kParameter, false, "ff", true, 255},
        {kRegisterRadio, 0, kParameter, false, "FFFFF", false, 0},
        {kRegisterRadio, 0, kParameter, true, "1G", false, 0},
        {kIncRadio, 2, kLimit, false, "-32769", false, 0},
        {kIncRadio, 2, kLimit, false, "-100", true, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        doc.GetElementList().clear();
        CFunctionKeyElement& key = RegisterKey(c.radio, c.format);
        if (c.twoRegisters) {
            // Two registers widen the value to 32 bits. This comes before the old text is read,
            // since a new count can change the values too.
            Type(kCount, "2"); // D10 and D11
            ASSERT_EQ(key.m_nRegisterCount, 2);
        }
        const QString before = Text(c.id);
        // A reference, so that it shows the field after typing, while old keeps a copy of the
        // earlier value.
        int& value = c.id == kParameter ? key.m_nParameter : key.m_nLimit;
        const int old = value;
        Type(c.id, c.text);
        EXPECT_EQ(Text(c.id), c.accepted ? QString(c.text) : before);
        EXPECT_EQ(value, c.accepted ? c.stored : old);
        if (!c.accepted) {
            // After a refusal the cursor stands behind the restored text, so the user can go on
            // typing at its end.
            EXPECT_EQ(Edit(c.id)->cursorPosition(), before.size());
        }
    }
}

TEST_F(KeyPage, StepZeroNegativeOrEmptyIsRefusedInEveryFormat)
{
    for (int format = 0; format < 3; ++format) {
        for (const char* text : {"0", "00", "-1", ""}) {
            SCOPED_TRACE(testing::Message() << format << " '" << text << "'");
            doc.GetElementList().clear();
            CFunctionKeyElement& key = RegisterKey(kIncRadio, format);
            // 7 differs from the default step 1, so the checks tell a restored step from one that
            // was reset.
            Type(kStep, "7");
            ASSERT_EQ(key.m_nStep, 7);
            Type(kStep, text);
            EXPECT_EQ(Text(kStep), "7");
            EXPECT_EQ(key.m_nStep, 7);
        }
    }
}

TEST_F(KeyPage, StepSpinStaysAtOrAboveOne)
{
    RegisterKey(kDecRadio, 1);
    auto* spin = Control<platform::TextSpinButton>(1208);
    ASSERT_EQ(Text(kStep), "1");
    // One down from 1 would be 0, which the step edit does not take, so the text stays.
    spin->StepBy(-1);
    EXPECT_EQ(Text(kStep), "1");
    spin->StepBy(1);
    EXPECT_EQ(Text(kStep), "2");
    // RegisterKey's result was not kept, so the key is fetched as the last entry of the list.
    EXPECT_EQ(static_cast<CFunctionKeyElement*>(doc.GetElementList().back().element.get())->m_nStep, 2);
}

TEST_F(KeyPage, FormatChangeConvertsTheShownValues)
{
    CFunctionKeyElement& key = RegisterKey(kRegisterRadio, 2);
    // HEX has no negative numbers, so -1 turns into 0 and not into FFFF.
    Type(kParameter, "-1");
    Choose(kFormatCombo, 0);
    EXPECT_EQ(Text(kParameter), "0");
    EXPECT_EQ(key.m_nParameter, 0);
    EXPECT_EQ(key.GetDataFormat(), 0);

    // FFFF is 65535, above the signed 16-bit maximum, so the change to signed gives 32767.
    Type(kParameter, "FFFF");
    Choose(kFormatCombo, 2);
    EXPECT_EQ(Text(kParameter), "32767");
    EXPECT_EQ(key.m_nParameter, 32767);
    // The limit is not converted but set to a default, which for a key that does not increment is
    // the lowest value of the format.
    EXPECT_EQ(Text(kLimit), "-32768");
}

TEST_F(KeyPage, IncrementAndDecrementButtonsResetStepAndLimit)
{
    CFunctionKeyElement& key = RegisterKey(kIncRadio, 1);
    Type(kStep, "5");
    Type(kLimit, "100");
    // Clicking a radio button that is already checked still counts as a choice and sets step and
    // limit anew: step 1 and, for an increment in unsigned 16 bits, the maximum 65535.
    Click(kIncRadio); // again
    EXPECT_EQ(Text(kStep), "1");
    EXPECT_EQ(Text(kLimit), "65535");
    EXPECT_EQ(key.m_nStep, 1);
    EXPECT_EQ(key.m_nLimit, 65535);

    Click(kDecRadio);
    Choose(kFormatCombo, 2);
    // The second click is needed because the format change has just set its own default of -32768.
    // Choosing the function stops one higher, at -32767.
    Click(kDecRadio); // again, now signed 16 bits
    EXPECT_EQ(Text(kLimit), "-32767");
    EXPECT_EQ(key.m_nLimit, -32767);
}

TEST_F(KeyPage, ARegisterFunctionBringsTheValuesToUnsigned16Bits)
{
    CFunctionKeyElement& key = AddKey();
    key.SetDataFormat(2);
    // None of the three values fits unsigned 16 bits or the step's minimum: -5 becomes 0, 100000
    // becomes 65535 and -3 becomes 1.
    key.m_nParameter = -5;
    key.m_nLimit = 100000;
    key.m_nStep = -3;
    Load(key);
    Click(kRegisterRadio);
    EXPECT_EQ(key.GetDataFormat(), 1);
    EXPECT_EQ(key.m_nDataWidth, 16);
    EXPECT_EQ(key.m_nRegisterCount, 1);
    EXPECT_EQ(key.m_strGroup, QByteArray("D"));
    EXPECT_EQ(key.m_strElement, QByteArray("D10"));
    EXPECT_EQ(Text(kParameter), "0");
    EXPECT_EQ(key.m_nParameter, 0);
    EXPECT_EQ(key.m_nLimit, 65535);
    EXPECT_EQ(key.m_nStep, 1);
    EXPECT_EQ(doc.m_bDirty, 1);
}

TEST_F(KeyPage, LimitIsDefaultedOnlyWhenCountOrTypeChanges)
{
    CFunctionKeyElement& key = RegisterKey(kIncRadio, 1);
    Type(kLimit, "500");
    // A refused count must not touch the limit, so the 500 typed before has to survive.
    Type(kCount, "3"); // refused
    EXPECT_EQ(Text(kCount), "1");
    EXPECT_EQ(Text(kLimit), "500");
    ChooseText(kGroupCombo, "N"); // the count stays 1
    EXPECT_EQ(key.m_strGroup, QByteArray("N"));
    EXPECT_EQ(Text(kLimit), "500");
    ChooseText(kTypeCombo, res::LoadString(61299)); // the same type
    EXPECT_EQ(Text(kLimit), "500");

    // Back to D, since N has a single register and could not take a count of 2.
    ChooseText(kGroupCombo, "D");
    Type(kLimit, "500");
    Type(kCount, "2"); // D10 and D11
    EXPECT_EQ(key.m_nRegisterCount, 2);
    // The count of 2 turns 16 bits into 32, so the increment limit goes to the new maximum. The
    // signed field holds 4294967295 as -1.
    EXPECT_EQ(Text(kLimit), "4294967295");
    EXPECT_EQ(key.m_nLimit, -1);

    Type(kLimit, "500");
    // Going from two 16-bit registers to one 32-bit element keeps the value at 32 bits, yet the
    // change of type alone sets the limit to its default again.
    ChooseText(kTypeCombo, res::LoadString(61300));
    EXPECT_EQ(key.m_strGroup, QByteArray("L"));
    EXPECT_EQ(key.m_nRegisterCount, 1);
    EXPECT_EQ(Text(kLimit), "4294967295");
    Type(kCount, "2"); // never for a 32-bit element
    EXPECT_EQ(key.m_nRegisterCount, 1);
}

TEST_F(KeyPage, RegisterCountTextLosesItsLeadingBlanks)
{
    const struct {
        const char* typed;
        const char* shown;
        int count;
    } cases[] = {
        {" 1", "1", 1},
        {"  2", "2", 2}, // D10 and D11
        {"\t1", "1", 1},
        {"1 ", "1 ", 1}, // only the leading ones
        {" 3", "1", 1},  // refused: the text before
        {" ", "1", 1},
    };
    for (const auto& c : cases) {
        // Choosing the register function sets the count to 1, so each row starts from the text "1"
        // that a refusal has to bring back.
        CFunctionKeyElement& key = RegisterKey(kRegisterRadio, 1);
        ASSERT_EQ(key.m_strElement, QByteArray("D10"));
        Type(kCount, c.typed);
        EXPECT_EQ(Text(kCount), c.shown) << '"' << c.typed << '"';
        EXPECT_EQ(key.m_nRegisterCount, c.count) << '"' << c.typed << '"';
    }
}

TEST_F(KeyPage, TwoRegisterKeyKeepsItsNameWithoutTheSecondRegister)
{
    CFunctionKeyElement& key = RegisterKey(kRegisterRadio, 1);
    Type(kCount, "2");
    ASSERT_EQ(key.m_nRegisterCount, 2);
    ASSERT_EQ(key.m_strElement, QByteArray("D10"));
    // D11 would need D12 as its partner. The refusal also shrinks the closed list back to the one
    // name in use.
    PickName("D11"); // no D12: refused
    EXPECT_EQ(key.m_strElement, QByteArray("D10"));
    EXPECT_EQ(Items(kNameCombo), QStringList{"D10"});

    // Typed: the list drops down with the name selected, but it is not stored.
    auto* name = Combo(kNameCombo);
    name->lineEdit()->clear();
    // These are real key events, one character after another, unlike Type, which sets the text in
    // one go.
    QTest::keyClicks(name->lineEdit(), "D20");
    EXPECT_TRUE(name->IsDroppedDown());
    EXPECT_EQ(name->currentText(), "D20");
    EXPECT_EQ(key.m_strElement, QByteArray("D10"));
    name->hidePopup();
    EXPECT_EQ(key.m_strElement, QByteArray("D10"));
    EXPECT_EQ(Items(kNameCombo), QStringList{"D10"});

    // With a single register no successor is needed, so D20 becomes a valid choice.
    Type(kCount, "1");
    PickName("D20");
    EXPECT_EQ(key.m_strElement, QByteArray("D20"));
}

TEST_F(KeyPage, PasswordLevelListShowsWhileTheKeyIsProtected)
{
    doc.m_nMaxPasswordLevel = 2;
    CFunctionKeyElement& key = AddKey();
    Load(key);
    EXPECT_FALSE(Shown(1207));
    Click(1024);
    EXPECT_TRUE(key.IsPasswordProtected());
    ASSERT_TRUE(Shown(1207));
    // A highest level of 2 gives two entries. The stored level is the entry's index, counted from
    // 0.
    EXPECT_EQ(Items(1207), (QStringList{res::LoadString(61381), res::LoadString(61382)}));
    Choose(1207, 1);
    EXPECT_EQ(key.m_nPasswordLevel, 1);
    Click(1024);
    EXPECT_EQ(key.m_nPasswordLevel, 0);
    EXPECT_FALSE(Shown(1207));
}

TEST_F(KeyPage, InvisibleKeyLosesHandDoubleSizeAndInverse)
{
    CFunctionKeyElement& key = AddKey();
    key.SetPos(180, 50);
    Load(key);
    // At 32 by 32 the key would end at 212 and 82. It moves to 160 and 32, so that its far edges
    // lie at 192 and 64.
    Click(1033); // double size: pulled back inside the panel
    EXPECT_EQ(key.GetPos(), QPoint(160, 32));
    EXPECT_EQ(key.GetSize(), QSize(32, 32));
    // With a width of 64 a key at 160 would end at 224, so x moves to 128 and the right edge is
    // 192 again.
    Click(1038); // hand: twice as wide
    EXPECT_EQ(key.GetSize(), QSize(64, 32));
    EXPECT_EQ(key.GetPos(), QPoint(128, 32));
    Click(1034);
    EXPECT_TRUE(key.IsInverse());
    // Turning invisible clears the three other options, brings the size back to 16 by 16 and locks
    // their check boxes until it is switched off.
    Click(1039);
    EXPECT_TRUE(key.IsInvisible());
    EXPECT_FALSE(key.IsHandShape() || key.IsInverse() || key.IsDoubleSize());
    EXPECT_EQ(key.GetSize(), QSize(16, 16));
    for (int id : {1033, 1034, 1038})
        EXPECT_FALSE(Control<QCheckBox>(id)->isEnabled() || Control<QCheckBox>(id)->isChecked()) << id;
    Click(1039);
    EXPECT_TRUE(Control<QCheckBox>(1038)->isEnabled());
}

TEST_F(KeyPage, EditedKeyComesBackFromTheProjectFile)
{
    doc.m_userPasswords = {{1, 3, "1234"}};
    doc.m_nMaxPasswordLevel = 3;
    CFunctionKeyElement& key = RegisterKey(kDecRadio, 2);
    ChooseText(kKeyCombo, KeyText(panelkeys::kF4 - 1));
    Type(kStation, "7");
    // The count comes before the limit for two reasons: -70000 needs 32 bits, and a new count
    // would overwrite a limit typed earlier.
    Type(kCount, "2");
    Type(kStep, "3");
    Type(kLimit, "-70000");
    Click(1034);
    Click(1038);
    // Protection has to be on before a level is chosen, as the level list shows only while the key
    // is protected.
    Click(1024);
    Choose(1207, 2);
    Type(1029, "20");
    // The page edits the working list, which has to be committed before the document is written.
    ASSERT_TRUE(doc.CommitWorkingList());

    QByteArray file;
    AddressContext ctx;
    ctx.table = &doc.m_addressTable;
    ASSERT_EQ(WriteProjectFile(doc, ctx, 1, file), 0);
    CZR24TextDoc back;
    ASSERT_EQ(ReadProjectFile(file, back, nullptr,
                              [](CZR24TextDoc& d) {
                                  d.m_addressTable = KeyTable();
                                  return 0;
                              }),
              0);
    ASSERT_EQ(back.GetElementList().size(), 1u);
    // The cast relies on the check above: the list holds one element, the function key that was
    // written.
    auto& read = static_cast<CFunctionKeyElement&>(*back.GetElementList()[0].element);
    EXPECT_EQ(read.GetKey(), panelkeys::kF4 - 1);
    EXPECT_EQ(read.GetFunction(), CFunctionKeyElement::kDecrement);
    EXPECT_EQ(read.m_nStation, 7);
    EXPECT_EQ(read.m_strGroup, QByteArray("D"));
    EXPECT_EQ(read.m_strElement, QByteArray("D10"));
    EXPECT_EQ(read.m_strType, platform::LoadStringGbk(61299));
    EXPECT_EQ(read.m_nDataWidth, 16);
    EXPECT_EQ(read.m_nRegisterCount, 2);
    EXPECT_EQ(read.GetDataFormat(), 2);
    EXPECT_EQ(read.m_nStep, 3);
    EXPECT_EQ(read.m_nLimit, -70000);
    EXPECT_TRUE(read.IsInverse());
    EXPECT_TRUE(read.IsHandShape());
    EXPECT_TRUE(read.IsPasswordProtected());
    EXPECT_EQ(read.m_nPasswordLevel, 2);
    EXPECT_EQ(read.GetPos(), key.GetPos());
    EXPECT_EQ(read.GetPos().x(), 20);
    // The hand shape doubles the width of the 16 by 16 key and leaves its height.
    EXPECT_EQ(read.GetSize(), QSize(32, 16));
}

} // namespace
