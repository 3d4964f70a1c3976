/*
 * Drives the register property page through its edits, radios, check boxes and combos, and checks
 * what reaches the register element, the document's dirty flag and the texts shown. Controls are
 * looked up by their numeric id used as object name. The fixture builds a document, a page and a
 * register bound to D0; Load hands the register to the page, and edits made afterwards write
 * straight into that register. Table-driven tests call SetUp again for each row, so every row
 * starts from a fresh page and register. The last tests replace the address table and check the
 * combos, the element list and the layout against it.
 */
#include "common/layoutcheck.h"
#include "common/messagerecorder.h"
#include "common/ordinarynames.h"
#include "common/testeditorcontext.h"
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/czr24textdoc.h"
#include "model/recordio.h"
#include "pages/cregisterpage.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The element stores its type as GBK bytes, so the expected values are loaded as bytes too and
// compare without conversion. They are filled during static initialization, before a fixture
// exists.
const QByteArray kWord16 = platform::LoadStringGbk(61299); // "16位字元件"
const QByteArray kWord32 = platform::LoadStringGbk(61300);

// A register page on a document whose address table has a 16-bit group "D"
// (D0-D3 at 0-3), a 16-bit group "E" (E0 at 0, E5 at 5: no pairs) and a
// 32-bit group "DD"; the register as the canvas places it, bound to D0.
struct RegisterPageTest : testing::Test {
    // The order of these members matters: editor keeps to doc and page is built on editor, so doc
    // has to be constructed before both and destroyed after them.
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    std::unique_ptr<CRegisterPage> page;
    CRegisterElement reg;

    // Runs once before each test and again by hand for each table row. It replaces the page, so
    // pointers obtained from Control before the call are dead afterwards. It leaves m_elements,
    // m_presetRegisters and m_nMaxPasswordLevel alone; a test that sets those has to overwrite or
    // clear them itself.
    void SetUp() override
    {
        MessageRecorder::Instance().Reset();
        // Assigning a fresh element keeps the address of reg the same while dropping whatever the
        // previous row changed.
        reg = CRegisterElement();
        doc.m_addressTable = {
            {{{"D0", 0, 0}, {"D1", 1, 0}, {"D2", 2, 0}, {"D3", 3, 0}}, "D", 0, 16, 0},
            {{{"E0", 0, 0}, {"E5", 5, 0}}, "E", 0, 16, 0},
            {{{"DD0", 0, 0}, {"DD2", 2, 0}}, "DD", 0, 32, 2},
        };
        page = std::make_unique<CRegisterPage>(editor);
        reg.SetPos(0, 0);
        reg.SetSize(40, 16);
        reg.m_strType = kWord16;
        reg.m_strGroup = "D";
        reg.m_strElement = "D0";
    }
    // The page sees changes made directly on reg only through this call, so tests prepare the
    // register first and load it last. The dirty flag is cleared at the end, so a later 1 can only
    // come from the edits that follow.
    void Load()
    {
        page->SetElement(&reg);
        page->LoadFromElement();
        doc.m_bDirty = 0;
    }
    // The wanted widget class takes part in the search, so a base class such as QAbstractButton
    // finds check boxes and radios alike. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    template <class W> W* Control(int id) const
    {
        W* w = page->findChild<W*>(QString::number(id));
        EXPECT_TRUE(w) << "control " << id;
        return w;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    // setText replaces the whole text in one change, so the page sees "10" at once and never a
    // passing "1". It emits textChanged but not textEdited, and it also works on a disabled edit.
    void Type(int id, const QString& text) const { Edit(id)->setText(text); }
    // click() does nothing on a disabled button, so a control the page has switched off stays
    // untouched here, as it would for a user.
    void Click(int id) const { Control<QAbstractButton>(id)->click(); }
    void Choose(int id, int index) const
    {
        auto* combo = Control<platform::EventComboBox>(id);
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand after the index is in place.
        emit combo->activated(index);
    }
};

} // namespace

TEST_F(RegisterPageTest, DigitsDecimalsAndIndentComposeThePreview)
{
    struct Case {
        const char* what;
        int width, indent;
        const char* digits;   // typed, or nullptr
        const char* decimals; // typed after, or nullptr
        const char* text;
        int pixels;
    };
    // Sixteen bits give five places, "12345", and thirty-two give ten, "1234567890". With indent 0
    // the digits come from the front; with indent 1 they come from the end, so three digits read
    // "345" or "890". Each character takes 8 pixels, the point included: "12.3" is 4 * 8 = 32.
    const Case cases[] = {
        {"3 digits 1 decimal", 16, 0, "3", "1", "12.3", 32},
        {"left 16-bit", 16, 1, "3", nullptr, "345", 24},
        {"left 32-bit", 32, 1, "3", nullptr, "890", 24},
        {"decimals raise the digits", 16, 0, "2", "3", "0.123", 40},
    };
    for (const Case& c : cases) {
        SetUp();
        reg.m_nDataWidth = c.width;
        reg.m_strType = c.width == 16 ? kWord16 : kWord32;
        reg.m_strGroup = c.width == 16 ? "D" : "DD";
        // D0 is not a name of the group DD, so the name is emptied for every row instead of being
        // left over from another group.
        reg.m_strElement.clear();
        reg.SetIndent(c.indent);
        Load();
        EXPECT_EQ(reg.GetText(), "12345") << c.what; // loading does not recompose
        if (c.digits)
            Type(1068, c.digits);
        // Decimals are typed after the digits because they can push the digit count up: 2 digits
        // followed by 3 decimals end as 3 digits and "0.123".
        if (c.decimals)
            Type(1069, c.decimals);
        EXPECT_EQ(reg.GetText(), c.text) << c.what;
        EXPECT_EQ(reg.m_width, c.pixels) << c.what;
        // Works the digit count out of the expected text: its length less the point, less the zero
        // in front of "0.". For "0.123" that is 5 - 1 - 1 = 3, for "12.3" it is 4 - 1 = 3.
        EXPECT_EQ(reg.m_nDigits, int(QByteArray(c.text).size() - QByteArray(c.text).count('.') -
                                     (QByteArray(c.text).startsWith("0.") ? 1 : 0)))
            << c.what;
        EXPECT_EQ(doc.m_bDirty, 1) << c.what;
    }
}

TEST_F(RegisterPageTest, DigitCountsBeyondTheWidthAreRefused)
{
    struct Case {
        int width;
        bool hex;
        const char* typed;
        int digits; // afterwards
    };
    // The limits are 5 and 10 decimal digits or 4 and 8 HEX digits for 16 and 32 bits, and 0 is
    // refused as well. A refused count falls back to the one before it, not to the limit: 11 on a
    // 32-bit register leaves 5, not 10.
    const Case cases[] = {
        {16, false, "6", 5},  {16, false, "0", 5}, {32, false, "10", 10},
        {32, false, "11", 5}, {16, true, "5", 4},  {32, true, "8", 8},
    };
    for (const Case& c : cases) {
        SetUp();
        reg.m_nDataWidth = c.width;
        reg.m_strType = c.width == 16 ? kWord16 : kWord32;
        reg.m_strGroup = c.width == 16 ? "D" : "DD";
        reg.m_strElement.clear();
        // This is the count a refused text returns to. It is set before Load so that the edit
        // starts out showing it.
        reg.m_nDigits = c.hex ? 4 : 5;
        reg.SetHex(c.hex);
        Load();
        Type(1068, c.typed);
        EXPECT_EQ(reg.m_nDigits, c.digits) << c.typed;
        EXPECT_EQ(Edit(1068)->text(), QString::number(c.digits)) << c.typed;
        // A refused digit count is put back silently, unlike a refused station number, which
        // brings up a message.
        EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    }
}

TEST_F(RegisterPageTest, IndentRadiosMoveTheDigitsAndMarkModified)
{
    reg.SetIndent(1);
    Load();
    // Three of five digits with indent 1 start at offset 5 - 3 = 2, which gives "345"; the other
    // radio moves the offset to 0 and the text to "123".
    Type(1068, "3");
    EXPECT_EQ(reg.GetText(), "345");
    // Typing the digits has already marked the document, so the flag is cleared again to make sure
    // the radio alone sets it.
    doc.m_bDirty = 0;
    Click(1196);
    EXPECT_EQ(reg.GetText(), "123");
    EXPECT_EQ(reg.GetIndent(), 0);
    EXPECT_EQ(doc.m_bDirty, 1);
    Click(1197);
    EXPECT_EQ(reg.GetText(), "345");
}

TEST_F(RegisterPageTest, HexAndDecimalRadiosChangeDigitsAndSign)
{
    reg.SetSigned(true);
    reg.m_nRawUpper = 32767;
    Load();
    // Switching to HEX takes the sign and the decimals away and disables their controls, and the
    // digit count drops from 5 to 4, the most a 16-bit HEX value can have.
    Click(1080);
    EXPECT_TRUE(reg.IsHex());
    EXPECT_FALSE(reg.IsSigned());
    EXPECT_EQ(reg.m_nDigits, 4);
    EXPECT_EQ(reg.m_nDecimals, 0);
    EXPECT_EQ(reg.GetText(), "1234");
    EXPECT_FALSE(Control<QCheckBox>(1078)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(1078)->isEnabled());
    EXPECT_FALSE(Edit(1069)->isEnabled());
    // A signed 0..32767 widens to HEX 0..FFFF.
    EXPECT_EQ(Edit(1071)->text(), "FFFF");
    // Going back to decimal brings the five digits back but not the sign, as the preview without a
    // minus shows. The limit keeps its stored value: what read FFFF now reads 65535.
    Click(1079);
    EXPECT_FALSE(reg.IsHex());
    EXPECT_EQ(reg.m_nDigits, 5);
    EXPECT_EQ(reg.GetText(), "12345");
    EXPECT_TRUE(Control<QCheckBox>(1078)->isEnabled());
    EXPECT_EQ(Edit(1071)->text(), "65535");
}

TEST_F(RegisterPageTest, TypeSignednessAndCountRewriteTheRanges)
{
    // Signed on an unsigned 16-bit register.
    Load();
    EXPECT_EQ(Edit(1071)->text(), "65535");
    // 65535 does not fit a signed 16-bit value, so the maximum is cut to 32767. The preview gains
    // a minus, making six characters and 6 * 8 = 48 pixels.
    Click(1078);
    EXPECT_TRUE(reg.IsSigned());
    EXPECT_EQ(reg.m_nRawUpper, 32767);
    EXPECT_EQ(Edit(1071)->text(), "32767");
    EXPECT_EQ(reg.GetText(), "-12345");
    EXPECT_EQ(reg.m_width, 48);

    // Type 32 on the signed register.
    reg.m_nRawLower = -32768;
    Load();
    EXPECT_EQ(Edit(1005)->text(), "-32768");
    // Index 1 is the 32-bit type. D holds 16-bit registers, so the page moves to the group DD and
    // its first name. Five digits, the 16-bit maximum, become ten, and limits standing at the
    // 16-bit ends move to the 32-bit ends.
    Choose(1088, 1);
    EXPECT_EQ(reg.m_nDataWidth, 32);
    EXPECT_EQ(reg.m_strType, kWord32);
    EXPECT_EQ(reg.m_strGroup, "DD");
    EXPECT_EQ(reg.m_strElement, "DD0");
    EXPECT_EQ(reg.m_nDigits, 10);
    EXPECT_EQ(Edit(1071)->text(), "2147483647");
    EXPECT_EQ(Edit(1005)->text(), "-2147483648");
    // Returning to 16 bits shrinks the same values again: ten digits to five and 2147483647 to
    // 32767.
    Choose(1088, 0);
    EXPECT_EQ(reg.m_nDigits, 5);
    EXPECT_EQ(Edit(1071)->text(), "32767");

    // Register count 2 on an unsigned register with 0..65535.
    SetUp();
    Load();
    // D0 has D1 right after it, so a count of 2 is accepted and the pair holds 32 bits. The
    // maximum widens from 65535 to 4294967295, which the signed 32-bit field stores as -1.
    Type(1070, "2");
    EXPECT_EQ(reg.m_nRegisterCount, 2);
    EXPECT_EQ(reg.m_nRawUpper, -1);
    EXPECT_EQ(Edit(1071)->text(), "4294967295");
    EXPECT_EQ(reg.m_nDigits, 10);
    Type(1070, "1");
    EXPECT_EQ(reg.m_nRawUpper, 65535);
    EXPECT_EQ(reg.m_nDigits, 5);
}

TEST_F(RegisterPageTest, RangeTextsAreCheckedAsTyped)
{
    struct Case {
        bool hex, isSigned;
        int width;
        const char* typed;
        const char* shown; // in the edit afterwards
        qint32 stored;
    };
    // A refused text gives way to the value shown before it, FFFF or 65535 here. An accepted one
    // stays as typed, so "ffff" is not turned into capitals. A lone "-" is the start of a number
    // and counts as 0. The smallest value is written as -2147483647 - 1 because 2147483648 does
    // not fit an int literal.
    const Case cases[] = {
        {true, false, 16, "10000", "FFFF", 65535},
        {true, false, 16, "ffff", "ffff", 65535},
        {true, false, 16, "1a", "1a", 26},
        {false, true, 32, "2147483648", "65535", 65535},
        {false, true, 32, "-2147483648", "-2147483648", qint32(-2147483647 - 1)},
        {false, true, 32, "-", "-", 0},
        {false, false, 32, "4294967295", "4294967295", -1},
        {false, false, 32, "4294967296", "65535", 65535},
    };
    for (const Case& c : cases) {
        SetUp();
        reg.SetHex(c.hex);
        reg.SetSigned(c.isSigned);
        reg.m_nDigits = c.hex ? 4 : 5;
        reg.m_nDataWidth = c.width;
        reg.m_strType = c.width == 16 ? kWord16 : kWord32;
        reg.m_strGroup = c.width == 16 ? "D" : "DD";
        reg.m_strElement.clear();
        // The raw maximum's edit is enabled while the register is settable, so this is the state
        // in which a user could type into it.
        reg.SetSettable(true);
        Load();
        Type(1071, c.typed);
        EXPECT_EQ(Edit(1071)->text(), c.shown) << c.typed;
        EXPECT_EQ(reg.m_nRawUpper, c.stored) << c.typed;
    }
}

TEST_F(RegisterPageTest, RangeSpinsStepInTheFormatAndStopAtTheLimit)
{
    reg.SetHex(true);
    reg.m_nDigits = 4;
    reg.SetSettable(true);
    Load();
    auto* spin = Control<platform::TextSpinButton>(1077);
    // The steps below only make sense from the upper end, so the test stops here if the maximum
    // does not start at FFFF.
    ASSERT_EQ(Edit(1071)->text(), "FFFF");
    spin->StepBy(1);
    EXPECT_EQ(Edit(1071)->text(), "FFFF");
    // The step is taken on the value and written back in HEX: FFFF less one is FFFE, while the
    // step up before it had no room and changed nothing.
    spin->StepBy(-1);
    EXPECT_EQ(Edit(1071)->text(), "FFFE");
    EXPECT_EQ(reg.m_nRawUpper, 0xFFFE);
    auto* minSpin = Control<platform::TextSpinButton>(1038);
    minSpin->StepBy(-1); // 0 stays
    EXPECT_EQ(Edit(1005)->text(), "0");
    // The step down from 0 was held, so a single step up gives exactly 1.
    minSpin->StepBy(1);
    EXPECT_EQ(reg.m_nRawLower, 1);
}

TEST_F(RegisterPageTest, ValueModeEnablesTheRangeEdits)
{
    Load();
    EXPECT_FALSE(Edit(1071)->isEnabled());
    EXPECT_FALSE(Edit(1167)->isEnabled());
    // Index 1 turns scaling on. Edits 1071 and 1005 hold the raw maximum and minimum, 1167 and
    // 1001 the engineering ones; with the register neither scaling nor settable all four are
    // disabled.
    Choose(1221, 1);
    EXPECT_TRUE(reg.IsScaling());
    for (int id : {1071, 1005, 1167, 1001})
        EXPECT_TRUE(Edit(id)->isEnabled()) << id;
    Choose(1221, 0);
    for (int id : {1071, 1005, 1167, 1001})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
}

TEST_F(RegisterPageTest, SettableStationAndPassword)
{
    // A 'SET' key on the screen keeps the register from being settable.
    auto key = std::make_shared<CFunctionKeyElement>();
    key->SetKey(5);
    // The page has to look through the document's elements to find the conflict, so placing the
    // key there is enough; it is not handed to the page.
    doc.m_elements.push_back({kFunctionKey, key});
    Load();
    // The click would make the register settable. With the key present the page reports the
    // conflict, unchecks the box again and leaves the register as it was.
    Click(1023);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"同一画面SET功能键与寄存器的设定不能并存!"});
    EXPECT_FALSE(reg.IsSettable());
    EXPECT_FALSE(Control<QCheckBox>(1023)->isChecked());

    // Station 0 only while settable.
    doc.m_elements.clear();
    // The recorder collects messages, so it is emptied to let the next comparison see the station
    // message alone.
    MessageRecorder::Instance().Reset();
    Type(1061, "0");
    EXPECT_EQ(reg.m_nStation, 1);
    EXPECT_EQ(Edit(1061)->text(), "1");
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"请填入一个在1和255之间的整数!"});
    Click(1023);
    EXPECT_TRUE(reg.IsSettable());
    EXPECT_TRUE(Edit(1071)->isEnabled());
    // The same text that was refused above is accepted now, because the register has become
    // settable.
    Type(1061, "0");
    EXPECT_EQ(reg.m_nStation, 0);

    // The level list shows while the register is password protected and
    // offers the project's levels.
    doc.m_nMaxPasswordLevel = 2;
    // Loading again lets the page take up the new password level.
    Load();
    auto* levels = Control<platform::EventComboBox>(1207);
    // The page is never shown in this test, so isVisible would be false for every control.
    // isHidden tells whether the list itself has been hidden.
    EXPECT_TRUE(levels->isHidden());
    Click(1087);
    EXPECT_TRUE(reg.IsPasswordProtected());
    EXPECT_FALSE(levels->isHidden());
    EXPECT_EQ(levels->count(), 2);
    // The list index is the level itself: a maximum of 2 offers two entries, and the second one
    // stores level 1.
    Choose(1207, 1);
    EXPECT_EQ(reg.m_nUserLevel, 1);

    // Clearing "设定" drops the password and turns station 0 into 1.
    Click(1023);
    EXPECT_FALSE(reg.IsSettable());
    EXPECT_FALSE(reg.IsPasswordProtected());
    EXPECT_EQ(reg.m_nUserLevel, 0);
    EXPECT_EQ(reg.m_nStation, 1);
    EXPECT_EQ(Edit(1061)->text(), "1");
    EXPECT_TRUE(levels->isHidden());
}

TEST_F(RegisterPageTest, RegisterCountTwoNeedsASecondRegister)
{
    struct Case {
        const char* group;
        const char* element;
        const char* typed;
        int count;
    };
    // A pair needs a register at the very next address. D0 has D1; D3 is the last of its group; E0
    // would need address 1 but E5 comes next; E5 has nothing after it. A count of 3 is refused
    // whatever the register.
    const Case cases[] = {
        {"D", "D0", "2", 2}, {"D", "D3", "2", 1}, {"E", "E0", "2", 1}, {"E", "E5", "2", 1}, {"D", "D0", "3", 1},
    };
    for (const Case& c : cases) {
        SetUp();
        reg.m_strGroup = c.group;
        reg.m_strElement = c.element;
        Load();
        Type(1070, c.typed);
        EXPECT_EQ(reg.m_nRegisterCount, c.count) << c.element << " " << c.typed;
        // The edit is put back as well, so a refused 2 does not stay on screen beside a register
        // that still counts 1.
        EXPECT_EQ(Edit(1070)->text(), QString::number(c.count)) << c.element;
    }
    // Accepted: the name combo lists the group's pairs.
    SetUp();
    Load();
    Type(1070, "2");
    // After the count becomes 2 the combo offers pairs, and D0 is shown as the first half of
    // "D0,D1".
    auto* names = Control<platform::EventComboBox>(1212);
    EXPECT_EQ(names->itemText(0), "D0,D1");
    EXPECT_EQ(names->currentIndex(), 0);
    // Another group resets the count and the name.
    Choose(1089, 1);
    EXPECT_EQ(reg.m_strGroup, "E");
    EXPECT_EQ(reg.m_strElement, "E0");
    EXPECT_EQ(reg.m_nRegisterCount, 1);
    EXPECT_EQ(reg.m_strAddress, "0");
}

TEST_F(RegisterPageTest, PresetsOfTheElementsAddressApplyWithinThePagesLimits)
{
    struct Case {
        const char* what;
        PresetRegister preset;
        int digits, decimals, count;
        bool hex, isSigned, scaling;
        RegisterRanges ranges;
    };
    // Builds a preset for group D, taking the address from the name: "D3" gives 3. The limits are
    // the same odd values each time, so a row expecting {1000, -5, 100, -1} shows that the
    // preset's ranges were taken, and full limits show that they were not.
    auto preset = [](int kind, const char* element, int count, int valueType, int digits, int decimals) {
        PresetRegister p;
        p.kind = kind;
        p.group = "D";
        p.address = QByteArray(element).mid(1).toInt();
        p.registerCount = count;
        p.valueType = valueType;
        p.digits = digits;
        p.decimals = decimals;
        p.rawUpper = 1000;
        p.rawLower = -5;
        p.engUpper = 100;
        p.engLower = -1;
        return p;
    };
    // Kind 0 sets the digits, kind 1 the ranges, which also turns scaling on, and kind 2 both.
    // Value types 0, 1 and 2 are HEX, unsigned and signed. Values are held to the page's limits: 6
    // HEX digits with 3 decimals become 4 and 0. For D3 the count of 2 is refused, so 9 digits are
    // cut to the 5 of a single register. A preset for D1 leaves D0 alone.
    const Case cases[] = {
        {"digits and full range", preset(0, "D0", 1, 1, 3, 1), 3, 1, 1, false, false, false, {65535, 0, 65535, 0}},
        {"signed", preset(0, "D0", 1, 2, 4, 0), 4, 0, 1, false, true, false, {32767, 0, 32767, 0}},
        {"ranges", preset(1, "D0", 1, 2, 0, 0), 5, 0, 1, false, true, true, {1000, -5, 100, -1}},
        {"both over a pair", preset(2, "D0", 2, 1, 8, 2), 8, 2, 2, false, false, true, {1000, -5, 100, -1}},
        {"HEX without decimals", preset(0, "D0", 1, 0, 6, 3), 4, 0, 1, true, false, false, {65535, 0, 65535, 0}},
        {"other address", preset(0, "D1", 1, 1, 2, 1), 5, 0, 1, false, false, false, {65535, 0, 65535, 0}},
        {"pair refused", preset(0, "D3", 2, 1, 9, 0), 5, 0, 1, false, false, false, {65535, 0, 65535, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        doc.m_presetRegisters = {c.preset};
        // Only this row's preset belongs to D3, so the register has to move there; on D0 it would
        // not match and the row would pass without testing the refusal.
        if (QByteArray(c.what) == "pair refused")
            reg.m_strElement = "D3";
        Load();
        // Loading alone does not apply a preset; it takes this separate call, made once the page
        // has its element.
        page->ApplyPresetRegister();
        EXPECT_EQ(reg.m_nDigits, c.digits) << c.what;
        EXPECT_EQ(reg.m_nDecimals, c.decimals) << c.what;
        EXPECT_EQ(reg.m_nRegisterCount, c.count) << c.what;
        EXPECT_EQ(reg.IsHex(), c.hex) << c.what;
        EXPECT_EQ(reg.IsSigned(), c.isSigned) << c.what;
        EXPECT_EQ(reg.IsScaling(), c.scaling) << c.what;
        EXPECT_EQ(reg.m_nRawUpper, c.ranges.rawUpper) << c.what;
        EXPECT_EQ(reg.m_nRawLower, c.ranges.rawLower) << c.what;
        EXPECT_EQ(reg.m_nEngUpper, c.ranges.engUpper) << c.what;
        EXPECT_EQ(reg.m_nEngLower, c.ranges.engLower) << c.what;
        EXPECT_EQ(Edit(1068)->text(), QString::number(c.digits)) << c.what;
        // Applying a preset does not count as an edit, so the document stays unmodified even when
        // digits and ranges change.
        EXPECT_EQ(doc.m_bDirty, 0) << c.what;
    }
    // A HEX register takes no preset.
    SetUp();
    doc.m_presetRegisters = {preset(0, "D0", 1, 1, 3, 1)};
    reg.SetHex(true);
    // Four digits is also what the register must keep: had the preset been applied, it would show
    // 3.
    reg.m_nDigits = 4;
    Load();
    page->ApplyPresetRegister();
    EXPECT_EQ(reg.m_nDigits, 4);
}

TEST_F(RegisterPageTest, EditedRegisterComesBackFromItsRecord)
{
    reg.SetPos(10, 20);
    Load();
    Type(1068, "4");
    Type(1069, "2");
    // The order of the edits matters from here on: the sign comes before the negative limits, and
    // settable comes before station 0, which is refused otherwise.
    Click(1078); // signed
    Click(1023); // settable
    Type(1061, "0");
    Click(1197); // left indent
    Choose(1221, 1);
    Type(1005, "-100");
    Type(1071, "500");
    Type(1167, "50");
    Type(1001, "-10");
    Click(1033); // double size
    Click(1034); // inverse

    QByteArray bytes;
    RecordWriter out(bytes);
    AddressContext ctx;
    // The context carries the address table, so group and name can be matched against it when the
    // record is written and read.
    ctx.table = &doc.m_addressTable;
    ASSERT_TRUE(reg.WriteRecord(out, ctx));
    // A new element, so whatever the checks below find in it has come through the bytes and not
    // from reg.
    CRegisterElement back;
    RecordReader in(bytes);
    ASSERT_TRUE(back.ReadRecord(in, ctx));
    // From here the page edits back, while reg keeps the values from before writing and serves as
    // the reference.
    page->SetElement(&back);
    page->LoadFromElement();

    EXPECT_EQ(back.GetPos(), reg.GetPos());
    EXPECT_EQ(back.GetSize(), reg.GetSize());
    EXPECT_EQ(back.GetText(), reg.GetText());
    EXPECT_EQ(back.m_nDigits, 4);
    EXPECT_EQ(back.m_nDecimals, 2);
    EXPECT_EQ(back.m_nStation, 0);
    EXPECT_EQ(back.m_strGroup, "D");
    EXPECT_EQ(back.m_strElement, "D0");
    EXPECT_EQ(back.m_strType, kWord16);
    // Only the mode bits inside the mask are compared; the others are left out of the round trip
    // check.
    EXPECT_EQ(back.m_mode & 0x9F, reg.m_mode & 0x9F);
    EXPECT_EQ(back.GetIndent(), 1);
    EXPECT_EQ(back.IsDoubleSize(), 1);
    // The 16-bit values mean what they meant before.
    EXPECT_EQ(back.m_nRawLower, -100);
    // The record holds 16 bits per limit, where -10 is 65526. It has to be read as signed again or
    // the minimum would come back as a large positive number.
    EXPECT_EQ(back.m_nEngLower, -10);
    EXPECT_EQ(Edit(1005)->text(), "-100");
    EXPECT_EQ(Edit(1071)->text(), "500");
    EXPECT_EQ(Edit(1001)->text(), "-10");
    EXPECT_TRUE(Control<QCheckBox>(1078)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(1023)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(1197)->isChecked());
    // A pair keeps the reopened -100.
    Type(1070, "2");
    // Widening to a pair must not disturb -100: it is no longer the bit pattern 65436, which 32
    // bits would take as positive.
    EXPECT_EQ(back.m_nRegisterCount, 2);
    EXPECT_EQ(back.m_nRawLower, -100);
    EXPECT_EQ(Edit(1005)->text(), "-100");
}

TEST_F(RegisterPageTest, ResetAfterADeviceChangeShowsTheNewTableOnly)
{
    Load();
    doc.m_addressTable = {
        {{{"Y0", 0, 0}}, "Y", 1, 0, 0}, {{{"W7", 7, 0}, {"W8", 8, 0}}, "W", 0, 16, 0}, {{{"V0", 0, 0}}, "V", 0, 16, 0}};
    // Only the combos are rebuilt, for 16-bit registers; the loaded register is not touched.
    page->ResetAddressCombos(16);
    auto* type = Control<platform::EventComboBox>(1088);
    auto* group = Control<platform::EventComboBox>(1089);
    auto* name = Control<platform::EventComboBox>(1212);
    // Both types stay on offer although the new table has no 32-bit group.
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_EQ(type->itemText(0), "16位字元件");
    // Y has width 0 and is not listed, which leaves W and V, with W and its first name W7
    // selected.
    EXPECT_EQ(group->count(), 2);
    EXPECT_EQ(group->currentText(), "W");
    EXPECT_EQ(name->currentText(), "W7");
    // The register keeps its group and name until it is loaded again.
    EXPECT_EQ(reg.m_strGroup, "D");
    EXPECT_EQ(reg.m_strElement, "D0");
    EXPECT_EQ(doc.m_bDirty, 0);
}

TEST_F(RegisterPageTest, ElementNamesComeFromTheGroupAndPairsNeedTheirSecondRegister)
{
    Load();
    auto* names = Control<platform::EventComboBox>(1212);
    // Stands in for a user typing: the text goes into the combo's own line edit and EditChange is
    // then emitted by hand with the same text.
    auto typeName = [names](const QString& text) {
        names->lineEdit()->setText(text);
        emit names->EditChange(text);
    };
    // A prefix changes nothing; the exact name is taken and lists the group.
    typeName("D");
    EXPECT_EQ(reg.m_strElement, "D0");
    EXPECT_EQ(doc.m_bDirty, 0);
    typeName("D2");
    EXPECT_EQ(reg.m_strElement, "D2");
    EXPECT_EQ(doc.m_bDirty, 1);
    EXPECT_EQ(names->count(), 4);
    // Closing the list shrinks it from the group's four names to the one in use.
    names->hidePopup();
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentText(), "D2");

    // Two registers: the list holds pairs, a pick takes the pair's first name.
    Type(1070, "2");
    ASSERT_EQ(reg.m_nRegisterCount, 2);
    names->showPopup();
    // Four names in a row make three overlapping pairs: D0,D1, then D1,D2, then D2,D3. The bound
    // D2 selects the last one.
    EXPECT_EQ(names->count(), 3);
    EXPECT_EQ(names->currentText(), "D2,D3");
    // Moving the index alone sends no activated signal, so the choice is taken over when the popup
    // closes.
    names->setCurrentIndex(0);
    names->hidePopup();
    EXPECT_EQ(reg.m_strElement, "D0");
    EXPECT_EQ(names->currentText(), "D0,D1");
    // D3 has no register after it: typing it leaves the name alone.
    typeName("D3");
    EXPECT_EQ(reg.m_strElement, "D0");
    // Closing the list after a refused name must not store it either, so the binding is checked
    // again.
    names->hidePopup();
    EXPECT_EQ(reg.m_strElement, "D0");
}

// With each device's names, at the size the page asks for and at the least it
// may be given: every control lies within its group box, a click at the
// element box's arrow opens its list, a cut name carries its whole text as
// its tooltip; at the size it asks for, the names read whole.
TEST_F(RegisterPageTest, NamesHoldTheirGroupsAtEverySize)
{
    for (const ordinarynames::Device& d : ordinarynames::kDevices) {
        SCOPED_TRACE(d.name);
        SetUp();
        ordinarynames::PutFirst(doc.m_addressTable, d);
        // The page made by SetUp was built on the D, E and DD table, so it is made anew once the
        // device's groups are in place.
        page = std::make_unique<CRegisterPage>(editor);
        const ElementGroup& words = *std::find_if(doc.m_addressTable.begin(), doc.m_addressTable.end(),
                                                  [](const ElementGroup& g) { return g.width == 16; });
        // Binding to the first 16-bit group puts one of the device's own names into the element
        // box.
        reg.m_strGroup = words.name;
        reg.m_strElement = words.elements.front().name;
        Load();
        const QStringList names = ordinarynames::Names(d);
        auto* box = Control<platform::EventComboBox>(1212);
        ASSERT_EQ(box->currentText(), platform::FromGbk(reg.m_strElement));
        for (const bool least : {false, true}) {
            SCOPED_TRACE(least ? "least size" : "size asked for");
            // The page is measured at the size it asks for first and at its smallest allowed size
            // second.
            page->resize(least ? page->minimumSizeHint() : page->sizeHint());
            page->show();
            // Showing and resizing post events, so they are handled here before any geometry is
            // read.
            QApplication::processEvents();
            QStringList faults = layoutcheck::OutsideGroups(page.get()) + layoutcheck::WrongHoverTips(page.get());
            // At the smallest size names may be cut, as their tooltips carry the whole text. At
            // the full size a cut name is a fault. Names are searched for with their quotes, so a
            // short name does not match inside a longer one.
            if (!least)
                for (const QString& line :
                     layoutcheck::CutControls(page.get(), [](const QLineEdit* e) { return e->text(); }))
                    for (const QString& name : names)
                        if (line.contains(QLatin1Char('"') + name + QLatin1Char('"')))
                            faults << line;
            // Joining the faults makes a failure print all of them at once instead of a bare
            // count.
            EXPECT_EQ(faults.join('\n').toStdString(), "");
            // The click lands on the widget under the arrow, as a user's does.
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            // initFrom fills in only what any widget has. Being editable is particular to a combo
            // box, and a style may place the arrow differently for it, so it is set by hand.
            opt.editable = true;
            const QPoint arrow = box->mapTo(
                page.get(),
                box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box).center());
            // childAt returns the topmost child at the point, so if another control covered the
            // arrow, it would receive the click and the list would stay closed.
            QWidget* hit = page->childAt(arrow);
            ASSERT_NE(hit, nullptr);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(page.get(), arrow));
            EXPECT_TRUE(box->view()->isVisible()) << "a click at the arrow opens the list";
            // The popup is closed before the page is hidden, so the next size starts with a closed
            // list.
            box->hidePopup();
            page->hide();
        }
    }
}
