/*
 * Drives the global buttons dialog through its controls on a project held in memory, and compares
 * what the controls show with what the edited buttons hold. The fixture supplies a small address
 * table, a scripted key choice and helpers that find controls by number. Edits reach the dialog's
 * own list of buttons at once, while the project's list takes them over on accept(). Messages
 * collect in a shared recorder, which SetUp clears and tests clear again before steps whose
 * messages they count. The last test carries a stored button on through writing, reading and
 * reopening.
 */
#include "common/messagerecorder.h"
#include "common/testeditorcontext.h"
#include "model/panelkeys.h"
#include "model/projectfile.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"
#include "settings/globalbuttonrules.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cglobalkeyselectdlg.h"
#include "platform/gbk.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace globalbuttons;

namespace {

// The numbers double as Qt object names: Control() turns 1021 into "1021" and searches the dialog
// for it. A number changed here without the dialog makes the lookup fail.
enum Id {
    kKeyList = 1021,
    kAdd = 1142,
    kDelete = 1143,
    kFunctionBox = 1042,
    kStation = 1002,
    kTypeList = 1088,
    kGroupList = 1089,
    kNameList = 1211,
    kOff = 1018,
    kToggleRadio = 1019,
    kTarget = 1003,
    kFormat = 1092,
    kParameter = 1000,
    kCount = 1070,
    kStep = 1206,
    kStepSpin = 1208,
    kLimit = 1005,
    kJumpRadio = 1025,
    kCoilRadio = 1026,
    kRegisterRadio = 1027,
    kIncRadio = 1044,
    kDecRadio = 1045,
    kPassword = 1024,
    kLevel = 1207,
    kRs485 = 1223,
    kCom1 = 1222,
};

// This and the next two give the entries of the type list from the string table, so that Choose()
// can find them by their shown text.
QString Bit()
{
    return res::LoadString(61298);
}
QString Word16()
{
    return res::LoadString(61299);
}
QString Word32()
{
    return res::LoadString(61300);
}

// A device with a coil group X, a word.bit group M, 16-bit groups D (three
// consecutive addresses), W (a gap) and S, and a 32-bit group L.
struct GlobalButtonsDlgTest : testing::Test {
    void SetUp() override
    {
        // The recorder outlives a single test, so messages left by an earlier one would otherwise
        // be counted here.
        MessageRecorder::Instance().Reset();
        // An element is a name, an address and a bit: "M0.1" is bit 1 of address 0. After the
        // group name comes a flag that is 1 just for the coil group X, then the width in bits, 0
        // for bit groups. Tests depend on the order, because the first fitting group and its first
        // element are the default choice.
        doc.m_addressTable = {
            {{{"X0", 0, 0}, {"X1", 1, 0}}, "X", 1, 0, 0},
            {{{"M0.0", 0, 0}, {"M0.1", 0, 1}}, "M", 0, 0, 0},
            {{{"D0", 0, 0}, {"D1", 1, 0}, {"D2", 2, 0}}, "D", 0, 16, 0},
            {{{"W0", 0, 0}, {"W5", 5, 0}}, "W", 0, 16, 0},
            {{{"S0", 0, 0}}, "S", 0, 16, 0},
            {{{"L0", 0, 0}, {"L2", 2, 0}}, "L", 0, 32, 2},
        };
        doc.m_nDefaultPort = 0; // RS232
    }
    // Opens the dialog; Add takes the first key offered.
    void Open()
    {
        // A second Open() destroys the dialog before it, so references to that dialog's buttons
        // end here.
        dlg = std::make_unique<CGlobalButtonsDlg>(editor);
        // Stands in for running the key dialog: it fills the key list, accepts what is preselected
        // and reports OK. `keyChoices` counts how often Add got as far as asking.
        dlg->m_runKeyChoice = [this](CGlobalKeySelectDlg& choice) {
            ++keyChoices;
            choice.InitKeys(!doc.m_alarmRecords.empty());
            choice.accept();
            return int(platform::IDOK);
        };
        // show() returns at once, unlike exec(), so the test itself can go on to work the
        // controls.
        dlg->show();
    }
    // A dialog holding one new button with function radio `radio`.
    GlobalButton& OpenWith(int radio)
    {
        Open();
        Click(kAdd);
        Click(radio);
        // The reference points into the dialog's own list, so tests see later edits through it. It
        // is good for as long as that dialog and entry exist.
        return *dlg->Current();
    }
    template <class T> T* Control(int id) const
    {
        // The lookup needs the type as well as the number to match; a control of another class
        // gives nullptr too.
        T* c = dlg->findChild<T*>(QString::number(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    QString Text(int id) const { return Edit(id)->text(); }
    // setText() replaces the text in one change, so "65536" is judged whole and not digit by
    // digit. Setting the text already there signals no change.
    void Type(int id, const QString& text) const { Edit(id)->setText(text); }
    void Click(int id) const { Control<QAbstractButton>(id)->click(); }
    bool Checked(int id) const { return Control<QAbstractButton>(id)->isChecked(); }
    bool Enabled(int id) const { return Control<QWidget>(id)->isEnabled(); }
    // isVisibleTo() asks whether the control would show if the dialog did, so the answer doesn't
    // depend on the window being on screen.
    bool Shown(int id) const { return Control<QWidget>(id)->isVisibleTo(dlg.get()); }
    QComboBox* Combo(int id) const { return Control<QComboBox>(id); }
    void Choose(int id, const QString& text) const
    {
        QComboBox* combo = Combo(id);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex() does not send activated(), which Qt keeps for choices by the user, so
        // it is emitted by hand. That way choosing the entry already selected also reaches the
        // dialog.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QStringList Items(int id) const
    {
        QStringList items;
        for (int i = 0; i < Combo(id)->count(); ++i)
            items << Combo(id)->itemText(i);
        return items;
    }
    // The user opens the element list, highlights `name` and closes it.
    void PickName(const QString& name) const
    {
        auto* combo = Control<platform::EventComboBox>(kNameList);
        // The popup must open before the search: while closed, the list may hold just the button's
        // own name, as the register count test shows. The pick is taken when the popup closes, so
        // hidePopup() comes last.
        combo->showPopup();
        const int i = combo->findText(name);
        combo->setCurrentIndex(i);
        emit combo->highlighted(i);
        combo->hidePopup();
    }
    QStringList Messages() const { return MessageRecorder::Instance().texts; }

    // The order matters: `editor` refers to `doc` and the dialog to `editor`. Members are
    // destroyed in reverse, so the dialog goes first.
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    std::unique_ptr<CGlobalButtonsDlg> dlg;
    int keyChoices = 0;
};

} // namespace

TEST_F(GlobalButtonsDlgTest, AddedButtonSetsACoilOfTheFirstBitGroup)
{
    Open();
    // Without a button there is nothing to edit, so the controls start disabled and Add enables
    // them.
    EXPECT_FALSE(Enabled(kStation));
    EXPECT_FALSE(Enabled(kCoilRadio));
    Click(kAdd);
    ASSERT_EQ(dlg->Buttons().size(), 1u);
    const GlobalButton& b = dlg->Buttons()[0];
    EXPECT_EQ(b.keyCode, 22); // F1, the first free key
    EXPECT_EQ(Combo(kKeyList)->currentText(), res::LoadString(panelkeys::GlobalKeyTextId(22)));
    EXPECT_EQ(FunctionOf(b), kSetCoil);
    EXPECT_EQ(CoilActionOf(b), 0);
    EXPECT_EQ(b.station, 1);
    EXPECT_EQ(b.parameter, 65535);
    EXPECT_EQ(b.step, 0);
    EXPECT_EQ(b.limit, 0);
    EXPECT_EQ(b.dataFormat, 1);
    // The button stores the type's name as GBK bytes, whereas the list shows it as a QString.
    EXPECT_EQ(b.typeText, platform::LoadStringGbk(61298));
    EXPECT_EQ(b.group, "X");
    EXPECT_EQ(b.element, "X0");
    // The project's default port RS232 is the button's COM1.
    EXPECT_EQ(b.port, 1);
    EXPECT_TRUE(Checked(kCom1));
    EXPECT_TRUE(Enabled(kStation));
    EXPECT_EQ(Items(kTypeList), QStringList{Bit()});
    EXPECT_EQ(Items(kGroupList), (QStringList{"X", "M"}));
    EXPECT_TRUE(Shown(1017));
    EXPECT_FALSE(Shown(kParameter));
    EXPECT_EQ(Control<QGroupBox>(kFunctionBox)->title(), res::LoadString(61342));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GlobalButtonsDlgTest, AtMostSixteenButtons)
{
    Open();
    // Stops at 15 so that the sixteenth, the last one allowed, can be seen to pass without a
    // message.
    for (int i = 0; i < 15; ++i)
        Click(kAdd);
    ASSERT_EQ(keyChoices, 15);
    Click(kAdd);
    EXPECT_EQ(dlg->Buttons().size(), 16u);
    EXPECT_TRUE(Messages().isEmpty());
    Click(kAdd);
    EXPECT_EQ(dlg->Buttons().size(), 16u);
    EXPECT_EQ(keyChoices, 16); // no key choice for the 17th
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61292)});
    // Every key used once, in the order offered.
    EXPECT_EQ(dlg->Buttons()[1].keyCode, 16);
}

TEST_F(GlobalButtonsDlgTest, DeleteAsksAndSelectsTheButtonBefore)
{
    Open();
    // With no button to delete there is a plain notice with OK, not a question.
    Click(kDelete);
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61293)});
    EXPECT_EQ(MessageRecorder::Instance().flags, QList<int>{platform::MB_OK});

    Click(kAdd);
    Click(kAdd);
    Click(kAdd); // F1, F2, F3; F3 selected
    MessageRecorder::Instance().Reset();
    // The reply has to be set before the click, because the question is asked and answered inside
    // it.
    MessageRecorder::Instance().Answer(platform::IDNO);
    Click(kDelete);
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61297)});
    EXPECT_EQ(MessageRecorder::Instance().flags, QList<int>{platform::MB_YESNO});
    EXPECT_EQ(dlg->Buttons().size(), 3u);

    MessageRecorder::Instance().Answer(platform::IDYES);
    Click(kDelete);
    ASSERT_EQ(dlg->Buttons().size(), 2u);
    EXPECT_EQ(Combo(kKeyList)->count(), 2);
    // The third of three is gone, and index 1, the button before it, is selected in both the
    // dialog and the list.
    EXPECT_EQ(dlg->m_nSelected, 1);
    EXPECT_EQ(Combo(kKeyList)->currentIndex(), 1);

    // The first of two: the second moves up and is shown.
    Choose(kKeyList, res::LoadString(panelkeys::GlobalKeyTextId(22)));
    MessageRecorder::Instance().Answer(platform::IDYES);
    Click(kDelete);
    // The button with key 22 is gone; the one left has key 16, the second key offered.
    ASSERT_EQ(dlg->Buttons().size(), 1u);
    EXPECT_EQ(dlg->Buttons()[0].keyCode, 16);
    MessageRecorder::Instance().Answer(platform::IDYES);
    Click(kDelete);
    EXPECT_TRUE(dlg->Buttons().empty());
    EXPECT_EQ(Combo(kKeyList)->count(), 0);
    EXPECT_FALSE(Enabled(kStation));
    EXPECT_FALSE(Enabled(kRegisterRadio));
}

TEST_F(GlobalButtonsDlgTest, StationAndTargetChecks)
{
    GlobalButton& b = OpenWith(kCoilRadio);
    // Allowed because X is a coil group and the action is not a toggle.
    Type(kStation, "0"); // a coil group, action ON
    EXPECT_EQ(b.station, 0);
    Click(kOff);
    Click(kToggleRadio); // a toggle needs a station: 0 becomes 1
    EXPECT_EQ(CoilActionOf(b), 2);
    EXPECT_EQ(b.station, 1);
    MessageRecorder::Instance().Reset();
    // The field already holds "1", so the refused "0" has a valid text to fall back to.
    Type(kStation, "1");
    Type(kStation, "0");
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61241)});
    EXPECT_EQ(Text(kStation), "1");
    Type(kStation, "256");
    EXPECT_EQ(Text(kStation), "1");
    EXPECT_EQ(b.station, 1);
    Type(kStation, "x"); // the standard prompt
    // Three since the reset: for "0", "256" and "x". Each time the last good station comes back.
    EXPECT_EQ(Messages().size(), 3);
    EXPECT_EQ(Text(kStation), "1");

    Click(kIncRadio);
    MessageRecorder::Instance().Reset();
    // Increment refuses station 0 whatever the coil action was.
    Type(kStation, "0");
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61241)});

    Click(kJumpRadio);
    EXPECT_TRUE(Shown(kTarget));
    EXPECT_FALSE(Shown(kStation));
    MessageRecorder::Instance().Reset();
    // The target runs from 1 to 65535. Both 0 and 65536 are refused, and the field and the button
    // keep the last value taken.
    Type(kTarget, "65535");
    EXPECT_EQ(b.jumpScreen, 65535);
    Type(kTarget, "0");
    Type(kTarget, "65536");
    EXPECT_EQ(Messages(), (QStringList{res::LoadString(61237), res::LoadString(61237)}));
    EXPECT_EQ(b.jumpScreen, 65535);
    EXPECT_EQ(Text(kTarget), "65535");
}

TEST_F(GlobalButtonsDlgTest, ToggleTakesNoStationZero)
{
    const struct {
        const char* station;
        int action; // radio
        int stationAfter;
        bool message;
    } cases[] = {
        {"0", kToggleRadio, 1, true},
        {"0", kOff, 0, false},
        {"0", 1020, 0, false}, // momentary ON
        {"7", kToggleRadio, 7, false},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so no station or action carries over from the one before.
        GlobalButton& b = OpenWith(kCoilRadio); // a coil group, action ON
        Type(kStation, c.station);
        // Cleared after typing, so that just the messages caused by the action radio count.
        MessageRecorder::Instance().Reset();
        Click(c.action);
        EXPECT_EQ(b.station, c.stationAfter) << c.station << " " << c.action;
        EXPECT_EQ(Text(kStation), QString::number(c.stationAfter)) << c.station << " " << c.action;
        EXPECT_EQ(Messages(), c.message ? QStringList{res::LoadString(61241)} : QStringList())
            << c.station << " " << c.action;
    }
}

TEST_F(GlobalButtonsDlgTest, FunctionChangeRebuildsTheListsAndResetsThePassword)
{
    // Without a user the password box would refuse its tick, and the later checks would have
    // nothing to reset.
    doc.m_userPasswords = {{1, 2, "1111"}};
    doc.m_nMaxPasswordLevel = 2;
    GlobalButton& b = OpenWith(kRegisterRadio);
    EXPECT_EQ(Items(kTypeList), (QStringList{Word16(), Word32()}));
    EXPECT_EQ(Items(kGroupList), (QStringList{"D", "W", "S"}));
    EXPECT_EQ(b.group, "D");
    EXPECT_EQ(b.element, "D0");
    EXPECT_EQ(b.dataWidth, 16);
    EXPECT_EQ(Text(kParameter), "65535");
    EXPECT_TRUE(Shown(kParameter));
    EXPECT_FALSE(Shown(kStep));
    // Only the levels the users define are offered.
    EXPECT_EQ(Items(kLevel), (QStringList{"1级", "2级"}));
    Click(kPassword);
    EXPECT_TRUE(IsPasswordProtected(b));
    EXPECT_TRUE(Enabled(kLevel));
    Choose(kLevel, "2级");
    // The level is stored as the entry's index, so the second entry gives 1.
    EXPECT_EQ(b.passwordLevel, 1);
    // Moves the station off its default, so that the return to 1 after the function change can be
    // seen.
    Type(kStation, "7");

    Click(kCoilRadio);
    EXPECT_EQ(Items(kTypeList), QStringList{Bit()});
    EXPECT_EQ(b.group, "X");
    EXPECT_EQ(b.station, 1);
    EXPECT_FALSE(IsPasswordProtected(b));
    EXPECT_EQ(b.passwordLevel, 0);
    EXPECT_FALSE(Checked(kPassword));
    EXPECT_FALSE(Enabled(kLevel));

    Click(kIncRadio);
    EXPECT_EQ(Text(kStep), "1");
    // The limit is the end that the function counts towards: 65535 for an increment and 0 for a
    // decrement in unsigned 16-bit.
    EXPECT_EQ(Text(kLimit), "65535");
    EXPECT_EQ(b.limit, 65535);
    Click(kDecRadio);
    EXPECT_EQ(Text(kLimit), "0");
    EXPECT_EQ(Control<QGroupBox>(kFunctionBox)->title(), res::LoadString(61345));
}

TEST_F(GlobalButtonsDlgTest, PasswordNeedsAUser)
{
    GlobalButton& b = OpenWith(kCoilRadio);
    Click(kPassword);
    // The project has no users, so the click brings a message and the box is unticked again.
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61331)});
    EXPECT_FALSE(Checked(kPassword));
    EXPECT_FALSE(IsPasswordProtected(b));
}

TEST_F(GlobalButtonsDlgTest, StoredPortOutsideTheTwoShowsRs485)
{
    GlobalButton stored = NewButton(3, 1);
    stored.port = 2;
    doc.m_globalButtons = {stored};
    Open();
    EXPECT_TRUE(Checked(kRs485));
    // Showing RS485 for the unknown port 2 must not write to the button; 2 stays until a radio is
    // clicked.
    EXPECT_EQ(dlg->Buttons()[0].port, 2);
    Click(kCom1);
    EXPECT_EQ(dlg->Buttons()[0].port, 1);
    Click(kRs485);
    EXPECT_EQ(dlg->Buttons()[0].port, 0);
}

TEST_F(GlobalButtonsDlgTest, ValueTextsFollowFormatAndKind)
{
    GlobalButton& b = OpenWith(kRegisterRadio);
    Choose(kFormat, "HEX");
    EXPECT_EQ(Text(kParameter), "FFFF");
    // One digit too many for 16 bits: the text before it comes back.
    Type(kParameter, "10000");
    EXPECT_EQ(Text(kParameter), "FFFF");
    Type(kParameter, "ff");
    EXPECT_EQ(Text(kParameter), "FF");
    EXPECT_EQ(b.parameter, 255);
    Type(kParameter, "ffff");
    EXPECT_EQ(Text(kParameter), "FFFF");
    Choose(kFormat, "有符号"); // the bits of FFFF
    EXPECT_EQ(Text(kParameter), "-1");
    // The change of format rereads the bits for display and leaves the stored number at 65535,
    // whereas the "-5" typed next is stored as -5.
    EXPECT_EQ(b.parameter, 65535);
    Type(kParameter, "-5");
    EXPECT_EQ(b.parameter, -5);
    // -5 has no unsigned form and becomes 0; going back to signed does not restore it.
    Choose(kFormat, "无符号");
    EXPECT_EQ(Text(kParameter), "0");
    Choose(kFormat, "有符号");
    EXPECT_EQ(Text(kParameter), "0");
    Type(kParameter, "32768");
    EXPECT_EQ(Text(kParameter), "0");
    // A lone minus and an empty text are accepted as they stand, and both store 0.
    Type(kParameter, "-");
    EXPECT_EQ(b.parameter, 0);
    Type(kParameter, "");
    EXPECT_EQ(b.parameter, 0);

    // Two registers: the wide range; back to one: pulled into 16 bits.
    Choose(kFormat, "无符号");
    Type(kCount, "2");
    EXPECT_EQ(b.registerCount, 2);
    Type(kParameter, "4294967295");
    // 4294967295 fills all 32 bits, which the signed field holds as -1.
    EXPECT_EQ(b.parameter, -1);
    Type(kParameter, "4294967296");
    EXPECT_EQ(Text(kParameter), "4294967295");
    // With two registers the large value is cut to the signed 32-bit top, and with one again to
    // the 16-bit top, 32767.
    Choose(kFormat, "有符号");
    EXPECT_EQ(Text(kParameter), "2147483647");
    Type(kCount, "1");
    EXPECT_EQ(Text(kParameter), "32767");
    EXPECT_EQ(b.parameter, 32767);
}

TEST_F(GlobalButtonsDlgTest, StepRefusesZeroAndItsSpinStopsAtOne)
{
    GlobalButton& b = OpenWith(kIncRadio);
    // None of these is a valid step, so the field falls back to "1" after each.
    for (const char* text : {"0", "00", "", "-5"}) {
        Type(kStep, text);
        EXPECT_EQ(Text(kStep), "1") << text;
    }
    Type(kStep, "3");
    auto* spin = Control<platform::TextSpinButton>(kStepSpin);
    // From 3 the spin goes to 2, then 1, and the third click has no effect, because 0 would be no
    // step.
    spin->StepBy(-1);
    spin->StepBy(-1);
    spin->StepBy(-1);
    EXPECT_EQ(Text(kStep), "1");
    EXPECT_EQ(b.step, 1);
    spin->StepBy(1);
    EXPECT_EQ(b.step, 2);

    Choose(kFormat, "有符号");
    EXPECT_EQ(Text(kLimit), "32767"); // an increment button
    Click(kDecRadio);
    Choose(kFormat, "有符号");
    // The limit now follows the decrement to the bottom of the signed range.
    EXPECT_EQ(Text(kLimit), "-32768");
    EXPECT_EQ(b.limit, -32768);
}

TEST_F(GlobalButtonsDlgTest, RegisterCountNeedsTheNextAddress)
{
    GlobalButton& b = OpenWith(kRegisterRadio); // D0
    // Refused on their own account, whatever address follows D0.
    for (const char* text : {"3", "0", "x"}) {
        Type(kCount, text);
        EXPECT_EQ(Text(kCount), "1") << text;
    }
    // D1 follows D0, so a second register is possible.
    Type(kCount, "2");
    EXPECT_EQ(b.registerCount, 2);
    // D2 is the last consecutive address: refused, D0 stays.
    PickName("D2");
    EXPECT_EQ(b.element, "D0");
    // After the refused pick the closed list is back to the button's own name.
    EXPECT_EQ(Items(kNameList), QStringList{"D0"});
    // Taken with two registers because D2 comes right after D1.
    PickName("D1");
    EXPECT_EQ(b.element, "D1");

    // A group change takes its first element and goes back to one register.
    Choose(kGroupList, "W");
    EXPECT_EQ(b.element, "W0");
    EXPECT_EQ(b.registerCount, 1);
    EXPECT_EQ(Text(kCount), "1");
    Type(kCount, "2"); // no W1
    EXPECT_EQ(b.registerCount, 1);

    Choose(kTypeList, Word32());
    EXPECT_EQ(Items(kGroupList), QStringList{"L"});
    EXPECT_EQ(b.group, "L");
    EXPECT_EQ(b.element, "L0");
    EXPECT_EQ(b.dataWidth, 32);
    Type(kCount, "2"); // never on a 32-bit element
    EXPECT_EQ(b.registerCount, 1);
}

TEST_F(GlobalButtonsDlgTest, TypeChangeDropsTheSecondRegister)
{
    GlobalButton& b = OpenWith(kRegisterRadio);
    Type(kCount, "2");
    ASSERT_EQ(b.registerCount, 2);
    // Going to 32 bits and back picks the first 16-bit group and element again, but the count of 2
    // is not brought back.
    Choose(kTypeList, Word32());
    Choose(kTypeList, Word16());
    // D0 again, but a change of type does not know its next address.
    EXPECT_EQ(b.element, "D0");
    EXPECT_EQ(b.registerCount, 1);
    EXPECT_EQ(Text(kCount), "1");
}

TEST_F(GlobalButtonsDlgTest, GroupChoice)
{
    GlobalButton& b = OpenWith(kCoilRadio);
    // Station 0 is valid for a coil group, so the choice of M below has something to correct.
    Type(kStation, "0");
    Choose(kGroupList, "M"); // bits inside words: no station 0
    EXPECT_EQ(b.station, 1);
    EXPECT_EQ(Text(kStation), "1");
    Choose(kGroupList, "X");
    Type(kStation, "0");
    Choose(kGroupList, "X");
    EXPECT_EQ(b.station, 0);
    // A change of group corrects the station silently, unlike switching to a toggle, which gives a
    // message.
    EXPECT_TRUE(Messages().isEmpty());

    doc.m_strDllName = "KR3-232.dll";
    Click(kRegisterRadio);
    Choose(kGroupList, "S");
    // For this device the choice of S brings a message, but it is a notice and not a refusal: the
    // group and its element are taken.
    EXPECT_EQ(Messages(), QStringList{res::LoadString(61405)});
    EXPECT_EQ(b.group, "S");
    EXPECT_EQ(b.element, "S0");
}

TEST_F(GlobalButtonsDlgTest, TypedNameIsTakenOnClosing)
{
    GlobalButton& b = OpenWith(kRegisterRadio);
    auto* name = Control<platform::EventComboBox>(kNameList);
    // Emptied first, then typed key by key, because the dialog reacts to the text after each key.
    // The list opens as the text comes to match a name.
    name->lineEdit()->clear();
    QTest::keyClicks(name->lineEdit(), "D2");
    EXPECT_TRUE(name->IsDroppedDown());
    EXPECT_EQ(name->currentText(), "D2");
    name->hidePopup();
    EXPECT_EQ(b.element, "D2");

    QTest::keyClicks(name->lineEdit(), "x"); // "D2x" names nothing: the list stays shut
    EXPECT_FALSE(name->IsDroppedDown());
    // "D1" opens the list and "9" turns the text into "D19", which no element has. Closing on it
    // must leave D2 in place.
    name->lineEdit()->clear();
    QTest::keyClicks(name->lineEdit(), "D1");
    ASSERT_TRUE(name->IsDroppedDown());
    QTest::keyClicks(name->lineEdit(), "9");
    EXPECT_EQ(b.element, "D2"); // a typed name is taken only as the list closes on it
    name->hidePopup();          // on "D19": nothing is taken, the button's name comes back
    EXPECT_EQ(b.element, "D2");
    EXPECT_EQ(name->currentText(), "D2");
}

TEST_F(GlobalButtonsDlgTest, OkStoresTheButtonsCancelLeavesTheProject)
{
    const GlobalButton before = NewButton(13, 1);
    doc.m_globalButtons = {before};
    Open();
    Click(kAdd);
    Click(kRegisterRadio);
    // Cleared after the edits, so what is checked is that reject() itself doesn't mark the
    // project.
    doc.m_bDirty = 0;
    dlg->reject();
    ASSERT_EQ(doc.m_globalButtons.size(), 1u);
    EXPECT_EQ(doc.m_globalButtons[0].keyCode, 13);
    EXPECT_EQ(doc.m_bDirty, 0);

    Open();
    Click(kAdd);
    PickName("X1"); // a pick marks the project modified at once
    EXPECT_EQ(doc.m_bDirty, 1);
    // Cleared again, so that the mark checked below can come just from accept().
    doc.m_bDirty = 0;
    dlg->accept();
    ASSERT_EQ(doc.m_globalButtons.size(), 2u);
    EXPECT_EQ(doc.m_globalButtons[1].element, "X1");
    EXPECT_EQ(doc.m_bDirty, 1);
}

TEST_F(GlobalButtonsDlgTest, SignedSingleRegisterSurvivesTheFile)
{
    GlobalButton& b = OpenWith(kRegisterRadio);
    Choose(kFormat, "有符号");
    Type(kParameter, "-5");
    ASSERT_EQ(b.dataWidth, 16);
    ASSERT_EQ(b.registerCount, 1);
    dlg->accept();

    QByteArray file;
    ASSERT_EQ(WriteProjectFile(doc, AddressContext(), 1, file), 0);
    // The record: flags, station, count, target, port, width, level, format,
    // key, address, bit, group, head byte, then the 16-bit values.
    GlobalButton only = doc.m_globalButtons[0];
    // Built by hand, byte by byte, so that the layout is checked apart from the code that writes
    // it. The target takes two bytes, low byte first, here 1; the group is stored as the index 2,
    // which is D after X and M.
    QByteArray record;
    record.append(char(only.flags)).append(char(only.flags2)).append(char(1)).append(char(1));
    record.append(char(1)).append(char(0)).append(char(only.port)).append(char(16)).append(char(0));
    record.append(char(2)).append(char(only.keyCode)).append(char(0)).append(char(0)).append(char(0));
    record.append(char(2)).append(char(doc.m_nButtonHeadByte));
    // -5 in 16 bits is FFFB, written low byte first as FB FF.
    record.append(QByteArray::fromHex("FBFF"));
    EXPECT_TRUE(file.contains(record));

    CZR24TextDoc back;
    // The record keeps numbers for group and address, not names, so the project read back is given
    // the same table.
    back.m_addressTable = doc.m_addressTable;
    ASSERT_EQ(ReadProjectFile(file, back, nullptr, [](CZR24TextDoc&) { return 0; }), 0);
    ASSERT_EQ(back.m_globalButtons.size(), 1u);
    TestEditorContext again(back);
    CGlobalButtonsDlg reopened(again);
    // In 16 bits the file can't tell -5 from 65531; the dialog has to use the signed format to
    // show "-5" again.
    EXPECT_EQ(reopened.findChild<QLineEdit*>(QStringLiteral("1000"))->text(), "-5");
    QByteArray saved;
    ASSERT_EQ(WriteProjectFile(back, AddressContext(), 1, saved), 0);
    // Writing the project read back must give the same bytes, so a round of load and save changes
    // nothing in the file.
    EXPECT_EQ(saved, file);
}
