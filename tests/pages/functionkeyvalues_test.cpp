/*
 * Checks the rules behind a function key's values without a page, mostly with tables of cases.
 * Parameter, step and limit travel together as three texts: they are read from an element,
 * converted or clamped when format or width changes, and stored back as integers. The other tests
 * cover which keys a screen still offers, which stations are valid and when a key may use two
 * registers.
 */
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/functionkeyvalues.h"
#include "model/panelkeys.h"

#include <gtest/gtest.h>
#include <memory>

using namespace functionkey;
using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;
using platform::NumberFormat;

namespace {

constexpr int kInc = CFunctionKeyElement::kIncrement;
constexpr int kDec = CFunctionKeyElement::kDecrement;
constexpr int kSetReg = CFunctionKeyElement::kSetRegister;
constexpr int kCoil = CFunctionKeyElement::kSetCoil;

TEST(FunctionKeyValues, FormatChangeConvertsParameterAndStepAndDefaultsTheLimit)
{
    // The texts stand in the order parameter, step, limit. The old limit does not affect the
    // result: an increment key's "100" becomes FFFF in HEX, the 16-bit maximum.
    struct Case {
        NumberFormat from, to;
        int bits, function;
        ValueTexts before, after;
    };
    // Parameter and step have different lower bounds, so -5 becomes 0 but -7 as a step becomes 1.
    // Digits are read in the old format: "10" in HEX comes out as 16. Small HEX letters are
    // accepted too.
    const Case cases[] = {
        // A negative value has no HEX form: it becomes 0 (a step 1).
        {kSignedNumber, kHexNumber, 16, kSetReg, {"-1", "1", "-32768"}, {"0", "1", "0"}},
        {kSignedNumber, kHexNumber, 16, kInc, {"5", "-3", "100"}, {"5", "1", "FFFF"}},
        // Values above the signed maximum come out as the maximum.
        {kHexNumber, kSignedNumber, 16, kSetReg, {"FFFF", "7FFF", "0"}, {"32767", "32767", "-32768"}},
        {kUnsignedNumber, kSignedNumber, 16, kDec, {"40000", "2", "0"}, {"32767", "2", "-32768"}},
        {kHexNumber, kSignedNumber, 32, kInc, {"FFFFFFFF", "A", "0"}, {"2147483647", "10", "2147483647"}},
        {kSignedNumber, kUnsignedNumber, 32, kDec, {"-5", "-7", "-9"}, {"0", "1", "0"}},
        {kHexNumber, kUnsignedNumber, 16, kInc, {"ff", "10", "FFFF"}, {"255", "16", "65535"}},
        {kUnsignedNumber, kHexNumber, 32, kSetReg, {"4294967295", "16", "0"}, {"FFFFFFFF", "10", "0"}},
    };
    for (const Case& c : cases) {
        const ValueTexts got = ConvertFormat(c.before, c.from, c.to, c.bits, c.function);
        EXPECT_EQ(got.parameter, c.after.parameter) << c.before.parameter.constData() << " " << c.to;
        EXPECT_EQ(got.step, c.after.step) << c.before.step.constData() << " " << c.to;
        EXPECT_EQ(got.limit, c.after.limit) << c.function << " " << c.to;
    }
}

TEST(FunctionKeyValues, ChosenLimitOfADecrementKeyStopsAtMinus32767)
{
    // chosen is the limit set by picking the function, defaulted the one set by a format change.
    // They differ only in the first row, a signed 16-bit decrement.
    struct Case {
        int function;
        NumberFormat format;
        int bits;
        const char* chosen;
        const char* defaulted;
    };
    // Increment keys get the highest value of format and width, the other functions the lowest,
    // which is 0 in unsigned and HEX.
    const Case cases[] = {
        {kDec, kSignedNumber, 16, "-32767", "-32768"},
        {kDec, kSignedNumber, 32, "-2147483648", "-2147483648"},
        {kInc, kSignedNumber, 16, "32767", "32767"},
        {kInc, kUnsignedNumber, 32, "4294967295", "4294967295"},
        {kInc, kHexNumber, 16, "FFFF", "FFFF"},
        {kDec, kHexNumber, 32, "0", "0"},
        {kSetReg, kUnsignedNumber, 16, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenLimit(c.function, c.format, c.bits), QByteArray(c.chosen)) << c.function << " " << c.format;
        EXPECT_EQ(DefaultLimit(c.function, c.format, c.bits), QByteArray(c.defaulted)) << c.function << " " << c.format;
    }
}

TEST(FunctionKeyValues, NarrowingClampsParameterAndStepAndLeavesTheLimit)
{
    // The limit is passed through without being read, so even the text "x" comes back as it was.
    struct Case {
        NumberFormat format;
        ValueTexts before, after;
    };
    // Values inside the 16-bit range keep their text. Others move to the nearest bound of their
    // format: -40000 to -32768, and HEX 1FFFF to FFFF.
    const Case cases[] = {
        {kSignedNumber, {"-40000", "70000", "9"}, {"-32768", "32767", "9"}},
        {kUnsignedNumber, {"70000", "65535", "9"}, {"65535", "65535", "9"}},
        {kHexNumber, {"1FFFF", "FFFF", "9"}, {"FFFF", "FFFF", "9"}},
        {kSignedNumber, {"12", "3", "x"}, {"12", "3", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToBits(c.before, c.format, 16), c.after) << c.before.parameter.constData();
}

TEST(FunctionKeyValues, ShownAndStoredValuesFollowFormatAndWidth)
{
    CFunctionKeyElement key;
    key.m_nDataWidth = 16;
    key.m_nRegisterCount = 1;
    // 65535 has all 16 bits set, so one signed register shows it as -1, while two registers show
    // it as 65535.
    key.m_nParameter = 65535;
    key.m_nStep = 1;
    key.m_nLimit = -1;
    key.SetDataFormat(kSignedNumber);
    EXPECT_EQ(ShowValues(key), (ValueTexts{"-1", "1", "-1"}));
    key.SetDataFormat(kHexNumber);
    // The parameter is cut to the 16-bit width and gives FFFF, but the limit -1 is shown with all
    // of its 32 bits.
    EXPECT_EQ(ShowValues(key), (ValueTexts{"FFFF", "1", "FFFFFFFF"}));
    key.m_nRegisterCount = 2; // two registers hold a 32-bit value
    key.SetDataFormat(kSignedNumber);
    EXPECT_EQ(ShowValues(key), (ValueTexts{"65535", "1", "-1"}));

    // 4294967295 exceeds a signed int and is stored as the same 32 bits, -1. A lone "-" or an
    // empty text is stored as 0.
    StoreValues(key, {"4294967295", "2", "-"}, kUnsignedNumber);
    EXPECT_EQ(key.m_nParameter, -1);
    EXPECT_EQ(key.m_nStep, 2);
    EXPECT_EQ(key.m_nLimit, 0);
    StoreValues(key, {"ff", "7fffffff", ""}, kHexNumber);
    EXPECT_EQ(key.m_nParameter, 255);
    EXPECT_EQ(key.m_nStep, 0x7FFFFFFF);
    EXPECT_EQ(key.m_nLimit, 0);
}

TEST(FunctionKeyValues, KeyListLeavesOutTakenKeysSetAndAlm)
{
    auto self = std::make_shared<CFunctionKeyElement>();
    self->SetKey(panelkeys::kEnt);
    auto other = std::make_shared<CFunctionKeyElement>();
    other->SetKey(panelkeys::kLeft);
    auto settable = std::make_shared<CRegisterElement>();
    settable->SetSettable(true);
    auto plain = std::make_shared<CRegisterElement>();

    // With an empty screen, no own key and no alarms, nothing is left out, so this is the full
    // list in display order.
    const std::vector<int> all = AvailableKeys({}, nullptr, false);
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all.front(), panelkeys::kLeft);
    EXPECT_EQ(all[2], panelkeys::kDown); // before up, as the list shows them
    EXPECT_EQ(all[22], panelkeys::kEsc);
    EXPECT_EQ(all.back(), panelkeys::kAlm);

    struct Case {
        ElementList screen;
        bool alarms;
        std::vector<int> missing;
    };
    // self holds ENT and is passed as the key being edited, so ENT stays in the list while other's
    // left arrow goes. A register that is not settable leaves SET available.
    const Case cases[] = {
        {{{kFunctionKey, self}, {kFunctionKey, other}}, false, {panelkeys::kLeft}},
        {{{kRegister, settable}}, false, {panelkeys::kSet}},
        {{{kRegister, plain}}, true, {panelkeys::kAlm}},
        {{{kFunctionKey, other}, {kRegister, settable}}, true, {panelkeys::kLeft, panelkeys::kSet, panelkeys::kAlm}},
    };
    for (const Case& c : cases) {
        // Removing from the full list keeps its order, so the comparison checks the order as well.
        // Each key in missing must occur in it, because erasing at end() is undefined.
        std::vector<int> expected = all;
        for (int key : c.missing)
            expected.erase(std::find(expected.begin(), expected.end(), key));
        EXPECT_EQ(AvailableKeys(c.screen, self.get(), c.alarms), expected) << c.missing.size();
    }
}

TEST(FunctionKeyValues, StationZeroOnlyForCoilGroupsOfSettingKeys)
{
    struct Case {
        // The action matters only at station 0, where 2, the toggle, is not allowed for a coil
        // key.
        int station, coilFlag, function, action;
        bool valid;
    };
    // Stations 1 to 255 are valid without a coil group. Station 0 needs a coil flag of exactly 1,
    // so -1 fails like 0, and a function that sets a coil or register, so an increment key fails.
    const Case cases[] = {
        {0, 1, kCoil, 0, true},    {0, 1, kCoil, 2, false}, {0, 1, kSetReg, 0, true}, {0, 0, kCoil, 0, false},
        {0, 1, kInc, 0, false},    {0, -1, kSetReg, 0, false}, {1, 0, kInc, 0, true}, {255, 0, kDec, 2, true},
        {256, 1, kCoil, 0, false}, {-1, 1, kCoil, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidStation(c.station, c.coilFlag, c.function, c.action), c.valid)
            << c.station << " " << c.coilFlag << " " << c.function << " " << c.action;
}

TEST(FunctionKeyValues, TwoRegistersNeedTheSecondRegisterAndA16BitElement)
{
    // Second registers are found within the same group: D10 at 10 is followed by D11 at 11,
    // whereas nothing in D lies at 12.
    AddressTable table(1);
    table[0].name = "D";
    table[0].width = 16;
    table[0].elements = {{"D10", 10, 0}, {"D11", 11, 0}, {"D20", 20, 0}};
    EXPECT_TRUE(HasSecondRegister(table, "D", "D10"));
    EXPECT_FALSE(HasSecondRegister(table, "D", "D11"));
    // An unknown group or element name gives false, the same answer as a missing neighbour.
    EXPECT_FALSE(HasSecondRegister(table, "X", "D10"));
    EXPECT_FALSE(HasSecondRegister(table, "D", "Q"));

    // A count of 0 stands for a refused text.
    struct Case {
        const char* text;
        int width;
        bool second;
        int count;
    };
    // "2" needs both a 16-bit element and a second register, while "1" is accepted without one and
    // for 32 bits too. Empty text, letters, 0 and 3 are refused.
    const Case cases[] = {
        {"1", 16, false, 1}, {"2", 16, true, 2}, {"2", 16, false, 0}, {"2", 32, true, 0}, {"3", 16, true, 0},
        {"0", 16, true, 0},  {"", 16, true, 0},  {"x", 16, true, 0},  {"1", 32, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterCountOf(c.text, c.width, c.second), c.count) << c.text << " " << c.width;
}

} // namespace
