// Simulated keys against the libmodbus controller: bindings carried out on
// the controller, register setting with its password, screen changes.
#include "common/messagerecorder.h"
#include "download/simkeyprocessor.h"
#include "download/simkeys.h"
#include "simtestutil.h"

#include <gtest/gtest.h>

namespace {
// Presses keys on a CSimulatorKeys built over a started simulation and checks the controller, the
// document and the recorded messages. ProcessKey carries out the binding of a key and returns 1
// when it has one, 0 otherwise; Press takes the key through register editing, password entry and
// screen changes as well. Screen, edit and password state can be read right after the key, but
// writes travel over the link, so Drain comes before a controller check. SetKey takes these same
// codes, while GlobalButton::keyCode numbers the keys differently.
enum { kUp = 2, kDown = 3, kEsc = 4, kSet = 5, kEnt = 6, kAlm = 7, kClr = 19 };
// The digits fill the codes 8 to 17, so '5' is 13, the code the function keys below are bound to.
int Digit(int d)
{
    return 8 + d;
}

// The code is in the global buttons' own numbering: 3 is ENT, 20 is '5' and 22 is F1, which Press
// knows as 6, 13 and 20.
GlobalButton Button(int code, int function, const QByteArray& group, const QByteArray& element)
{
    GlobalButton b;
    b.keyCode = code;
    // The function sits above the two lowest bits: 0 jumps, 1 << 2 = 4 sets a coil, 2 << 2 = 8
    // writes a register.
    b.flags = function << 2;
    b.group = group;
    b.element = element;
    b.station = 1;
    return b;
}
} // namespace

TEST(SimulatorKeys, BindingsActOnTheController)
{
    SimHarness h;
    TestProject& p = h.project;
    const int s1 = p.AddScreen(1);
    const int s2 = p.AddScreen(2);
    p.Register(s2, "R", "R9");
    // This key and a global button share '5' on purpose; coil 1 staying 0 shows that the global
    // button takes precedence.
    CFunctionKeyElement& key5 = p.Key(s1, CFunctionKeyElement::kSetCoil, "C", "C1");
    key5.SetKey(13);
    p.doc.m_globalButtons.push_back(Button(20, 1, "C", "C2")); // '5': set coil C2, ON
    GlobalButton jump = Button(3, 0, "", "");                  // ENT: jump to screen 2
    jump.jumpScreen = 2;
    p.doc.m_globalButtons.push_back(jump);
    GlobalButton write = Button(22, 2, "L", "L20"); // F1: 32-bit parameter
    write.registerCount = 2;
    write.parameter = 0x01020304;
    p.doc.m_globalButtons.push_back(write);
    ASSERT_TRUE(h.Start());
    CSimulatorKeys keys(h.sim);

    EXPECT_EQ(keys.ProcessKey(13), 1);
    EXPECT_EQ(keys.ProcessKey(20), 1);
    // The first F1 write keeps the word order in force when its key was pressed, even though the
    // flag changes before Drain.
    p.doc.m_bHighWordFirst = 1;
    write.element = "L30";
    // The list holds copies, so F1 now has two buttons, L20 and L30. Only the later one acts: a
    // second write to L20 would have left 0x0102 in register 20.
    p.doc.m_globalButtons.push_back(write);
    EXPECT_EQ(keys.ProcessKey(20), 1);
    ASSERT_TRUE(h.Drain());
    EXPECT_EQ(h.controller.Coil(2), 1) << "the global button acts";
    EXPECT_EQ(h.controller.Coil(1), 0) << "not the function key";
    EXPECT_EQ(h.controller.Register(20), 0x0304);
    EXPECT_EQ(h.controller.Register(21), 0x0102);
    EXPECT_EQ(h.controller.Register(30), 0x0102);
    EXPECT_EQ(h.controller.Register(31), 0x0304);

    EXPECT_EQ(keys.ProcessKey(kEnt), 1);
    EXPECT_EQ(p.doc.m_nCurrentScreen, 2) << "a global jump jumps";
    ASSERT_EQ(h.sim.Blocks().size(), 1u);
    // Screen 2 shows only R9, so a block starting at 9 means the read blocks were rebuilt for the
    // new screen.
    EXPECT_EQ(h.sim.Blocks()[0].start, 9);
    EXPECT_EQ(keys.ProcessKey(kAlm), 0);
    EXPECT_EQ(h.sim.m_bPasswordMode, 0) << "no binding asked for a password";
}

TEST(SimulatorKeys, AWordBitBindingWritesOnlyABitOfItsWord)
{
    // A device file may give a word.bit element any bit; a key or a button on
    // one outside 0-15 writes nothing.
    struct Case {
        int bit;
        uint16_t after;
    };
    const Case cases[] = {{3, 0x0108}, {16, 0x0100}, {-1, 0x0100}, {0x7FFFFFF0, 0x0100}};
    for (const Case& c : cases) {
        SimHarness h;
        TestProject& p = h.project;
        // Element 35 is B2.3 because each word takes 16 entries: 2 * 16 + 3. Only its bit is
        // replaced; the name stays.
        p.doc.m_addressTable[1].elements[35].bit = c.bit; // B2.3
        const int s = p.AddScreen(1);
        p.Key(s, CFunctionKeyElement::kSetCoil, "B", "B2.3").SetKey(13); // '5', ON
        p.doc.m_globalButtons.push_back(Button(22, 1, "B", "B2.3"));     // F1, ON
        ASSERT_TRUE(h.Start());
        CSimulatorKeys keys(h.sim);
        for (int key : {13, 20}) {
            // Bit 8 is set beforehand so that a write that loses the other bits shows: bit 3 must
            // give 0x0100 | 0x0008 = 0x0108. Setting it again for each key keeps the first key's
            // result from hiding the second's.
            h.controller.SetRegister(2, 0x0100);
            // The key counts as handled even when its bit is out of range and nothing is written.
            EXPECT_EQ(keys.ProcessKey(key), 1);
            ASSERT_TRUE(h.Drain());
            EXPECT_EQ(h.controller.Register(2), c.after) << "bit " << c.bit << ", key " << key;
        }
    }
}

TEST(SimulatorKeys, AFailedScreenChangeKeepsTheOldScreen)
{
    SimHarness h;
    TestProject& p = h.project;
    const int s1 = p.AddScreen(1, "One");
    const int s2 = p.AddScreen(2, "Two");
    p.Register(s1, "R", "R4");
    p.Screen(s1).downScreen = 7; // no such screen
    p.Screen(s1).upScreen = 2;
    p.Lamp(s2, "C", "absent");
    ASSERT_TRUE(h.Start());
    // A copy, so that it still holds the old blocks if the simulation replaces its own.
    const std::vector<ReadBlock> before = h.sim.Blocks();
    CSimulatorKeys keys(h.sim);

    // The two keys fail differently: down leads to a missing screen, up to one that exists but has
    // a lamp without a valid address. Up has to come last for the check after the loop.
    for (int key : {kDown, kUp}) {
        MessageRecorder::Instance().Reset();
        const int repaints = h.repaints;
        keys.Press(key);
        EXPECT_EQ(p.doc.m_nCurrentScreen, 1) << key;
        EXPECT_EQ(p.doc.GetElementList().size(), 1u) << key;
        ASSERT_EQ(h.sim.Blocks().size(), before.size()) << key;
        EXPECT_EQ(h.sim.Blocks()[0].start, before[0].start) << key;
        EXPECT_EQ(MessageRecorder::Instance().texts.last(), "控件元件地址不存在!") << key;
        EXPECT_EQ(h.repaints, repaints) << "no repaint after a failed change";
    }
    // The recorder was reset before each key, so this is the first message of the up key: the
    // lamp's own error comes before the general one.
    EXPECT_EQ(MessageRecorder::Instance().texts.first(), "Two上的灯地址有错!");
}

TEST(SimulatorKeys, SettingARegisterWritesTheControllerThroughItsPassword)
{
    SimHarness h;
    TestProject& p = h.project;
    const int s = p.AddScreen(1);
    p.Register(s, "R", "R1");
    p.Lamp(s, "C", "C0");
    p.Register(s, "R", "R2");
    CRegisterElement& reg = p.Register(s, "R", "R3"); // position 3
    reg.SetSettable(true);
    reg.SetSigned(true);
    reg.m_nDigits = 5;
    reg.SetPasswordProtected(true);
    // Levels here count from 0 but those of the users from 1, so index 2 needs a user of level 3.
    reg.m_nUserLevel = 2;
    p.doc.m_userPasswords = {{1, 1, "1111"}, {2, 3, "2345"}};
    h.controller.SetRegister(3, 5);
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(reg.GetText(), "+00005");
    CSimulatorKeys keys(h.sim);
    int beeps = 0;
    keys.beep = [&] { ++beeps; };

    keys.Press(kSet);
    EXPECT_EQ(keys.EditedRegister(), &reg);
    // The next search starts one past the register found at position 3.
    EXPECT_EQ(keys.m_nResumeIndex, 4);
    EXPECT_EQ(h.sim.m_bPasswordMode, 1);
    int repaints = h.repaints;
    keys.Press(kClr);
    EXPECT_EQ(h.repaints, repaints + 1) << "CLR without digits only repaints";
    for (int d : {1, 1, 1, 1})
        keys.Press(Digit(d));
    repaints = h.repaints;
    keys.Press(Digit(9));
    EXPECT_EQ(h.sim.m_nPasswordDigits, 4);
    EXPECT_EQ(keys.m_nPasswordValue, 1111) << "a fifth digit is ignored";
    EXPECT_EQ(h.repaints, repaints);
    keys.Press(kEnt);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"密码出错!"}) << "level 1 is below 高级 (index 2)";
    EXPECT_EQ(keys.m_bEditing, 0);

    // The search resumes at 4, past the last element, and has to wrap round to reach position 3
    // again.
    keys.Press(kSet);
    EXPECT_EQ(keys.EditedRegister(), &reg) << "the only settable register is chosen again";
    for (int d : {2, 3, 4, 5})
        keys.Press(Digit(d));
    keys.Press(kEnt);
    EXPECT_EQ(MessageRecorder::Instance().texts.size(), 1);
    EXPECT_EQ(reg.m_bEditing, 1);
    // Editing starts from zero, not from the 5 the controller holds.
    EXPECT_EQ(reg.GetText(), "+00000");

    // "+32768" is beyond a signed 16-bit register: nothing is written, the edit stays.
    reg.SetText("+32768");
    keys.Press(kEnt);
    EXPECT_EQ(reg.m_bEditing, 1);
    // Without draining, an unchanged 5 could just mean that a write was still on its way.
    ASSERT_TRUE(h.Drain());
    EXPECT_EQ(h.controller.Register(3), 5);
    EXPECT_EQ(reg.GetText(), "+32768") << "the poller leaves a register being set alone";

    // Five digits push out all five old ones, so the text needs no clearing first.
    for (int d : {3, 2, 7, 6, 8})
        keys.Press(Digit(d));
    // 32768 fits a signed register only as a negative number; -32768 is stored as 0x8000.
    keys.Press(18); // '+/-'
    EXPECT_EQ(reg.GetText(), "-32768");
    keys.Press(kEnt);
    EXPECT_EQ(reg.m_bEditing, 0);
    EXPECT_EQ(keys.m_bEditing, 0);
    ASSERT_TRUE(h.Drain());
    EXPECT_EQ(h.controller.Register(3), 0x8000);
    // With the edit closed the poller updates the register again, so the text now comes from a
    // read and not from the keys.
    ASSERT_TRUE(h.Cycles());
    EXPECT_EQ(reg.GetText(), "-32768") << "what the controller answers";
    EXPECT_GT(beeps, 10);

    // ALM sends the next search back to the start of the list.
    keys.Press(kAlm);
    EXPECT_EQ(keys.m_nResumeIndex, 0);
    EXPECT_EQ(h.sim.m_bAlarmShown, 1);
    keys.Press(kSet);
    EXPECT_EQ(keys.m_bEditing, 0) << "SET does nothing while the alarm lines show";
    keys.Press(kEsc);
    EXPECT_EQ(h.sim.m_bAlarmShown, 0);
}

TEST(SimulatorKeys, SetOnAScreenWithoutSettableRegistersChangesNothing)
{
    SimHarness h;
    const int s = h.project.AddScreen(1);
    h.project.Register(s, "R", "R1");
    ASSERT_TRUE(h.Start());
    CSimulatorKeys keys(h.sim);
    keys.Press(kSet);
    EXPECT_EQ(keys.m_bEditing, 0);
    EXPECT_EQ(keys.m_nResumeIndex, 0);
    EXPECT_EQ(h.sim.m_bPasswordMode, 0);
}

// Access is granted when the user's level, counted from 1, is greater than the register's index,
// counted from 0: index 1 refuses level 1 and admits level 2.
TEST(SimulatorKeys, ARegisterOpensToAUserAtOrAboveItsLevel)
{
    SimHarness h;
    const int s = h.project.AddScreen(1);
    CRegisterElement& reg = h.project.Register(s, "R", "R3");
    reg.SetSettable(true);
    reg.SetPasswordProtected(true);
    ASSERT_TRUE(h.Start());
    CSimulatorKeys keys(h.sim);
    struct Case {
        int registerLevel; // index in the level lists: 0 低级, 1 中级, 2 高级
        int userLevel;     // 1 to 3
        bool granted;
    };
    const Case cases[] = {
        {0, 1, true}, {1, 1, false}, {1, 2, true}, {2, 2, false}, {2, 3, true},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        reg.m_nUserLevel = c.registerLevel;
        // The single user is replaced after Start, so the passwords have to be looked up in the
        // document at entry time.
        h.project.doc.m_userPasswords = {{1, c.userLevel, "0042"}};
        keys.Press(kSet);
        ASSERT_EQ(h.sim.m_bPasswordMode, 1) << c.registerLevel << "/" << c.userLevel;
        for (int d : {0, 0, 4, 2})
            keys.Press(Digit(d));
        keys.Press(kEnt);
        EXPECT_EQ(reg.m_bEditing, c.granted ? 1 : 0) << c.registerLevel << "/" << c.userLevel;
        EXPECT_EQ(MessageRecorder::Instance().texts, c.granted ? QStringList{} : QStringList{"密码出错!"})
            << c.registerLevel << "/" << c.userLevel;
        // Closes an edit that was granted, so that the next SET asks for a password again.
        keys.Press(kEsc);
    }
}

TEST(SimulatorKeys, AProtectedBindingWritesOnlyAfterAnEntitledPassword)
{
    SimHarness h;
    TestProject& p = h.project;
    const int s = p.AddScreen(1);
    CFunctionKeyElement& key5 = p.Key(s, CFunctionKeyElement::kSetCoil, "C", "C1"); // ON
    key5.SetKey(13);
    key5.SetPasswordProtected(true);
    key5.m_nPasswordLevel = 1; // 中级
    GlobalButton f1 = Button(22, 2, "R", "R7"); // F1: set register
    f1.parameter = 0x1234;
    // The flag must be set before push_back, which stores a copy of the button.
    globalbuttons::SetPasswordProtected(f1, true);
    p.doc.m_globalButtons.push_back(f1);
    p.doc.m_userPasswords = {{1, 1, "1111"}, {2, 2, "2222"}};
    ASSERT_TRUE(h.Start());
    CSimulatorKeys keys(h.sim);
    auto type = [&](const char* digits) {
        for (const char* c = digits; *c; ++c)
            keys.Press(Digit(*c - '0'));
    };
    struct Case {
        const char* what;
        const char* password; // nullptr: ESC instead of ENT
        int coil;             // after the key
        bool refused;
    };
    // The rows share one controller and a set coil stays set, so the entitled user has to come
    // last.
    const Case cases[] = {
        {"no user has it", "9999", 0, true},
        {"a user below the key's level", "1111", 0, true},
        {"ESC cancels", nullptr, 0, false},
        {"an entitled user", "2222", 1, false},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        keys.Press(13); // '5'
        EXPECT_EQ(h.sim.m_bPasswordMode, 1) << c.what;
        // The password mode is the same as for a register, but here it guards a binding, so no
        // register is being edited.
        EXPECT_EQ(keys.EditedRegister(), nullptr) << c.what;
        if (c.password) {
            type(c.password);
            keys.Press(kEnt);
        } else {
            type("2");
            keys.Press(kEsc);
        }
        EXPECT_EQ(h.sim.m_bPasswordMode, 0) << c.what;
        ASSERT_TRUE(h.Drain()) << c.what;
        EXPECT_EQ(h.controller.Coil(1), c.coil) << c.what;
        EXPECT_EQ(MessageRecorder::Instance().texts, c.refused ? QStringList{"密码出错!"} : QStringList{}) << c.what;
    }

    // A protected global button at 低级: a level-1 user may.
    keys.Press(20); // F1
    EXPECT_EQ(h.sim.m_bPasswordMode, 1);
    // Draining before the password is typed shows that the key alone has sent nothing.
    ASSERT_TRUE(h.Drain());
    EXPECT_EQ(h.controller.Register(7), 0);
    type("1111");
    keys.Press(kEnt);
    ASSERT_TRUE(h.Drain());
    EXPECT_EQ(h.controller.Register(7), 0x1234);
}
