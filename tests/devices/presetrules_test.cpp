// The rules of the preset editors over their working copies: dynamic-text
// rows stored and shown in each value format, register fields stored as the
// kinds the register page applies.
#include "devices/ui/presetdyntextrows.h"
#include "devices/ui/presetregisterfields.h"

#include <gtest/gtest.h>

using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;

namespace {

const AddressTable kTable = {
    ElementGroup{{{"M0", 0x20, 3}, {"M1", 0x20, 4}}, "WB", 0, 0, 1}, // word.bit addresses
    ElementGroup{{{"Q0", 7, 0}}, "Q", 1, 0, 1},
    ElementGroup{{{"D0", 10, 0}, {"D1", 11, 0}, {"D9", 20, 0}}, "D", 0, 16, 1},
    ElementGroup{{{"L0", 0x100, 0}}, "L", 0, 32, 2},
};

QList<QByteArray> Values(const presetdyntext::Rows& rows)
{
    QList<QByteArray> out;
    for (const auto& r : rows)
        if (!r.value.isEmpty() || !r.text.isEmpty())
            out << r.value + "=" + r.text;
    return out;
}

presetdyntext::Rows MakeRows(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    presetdyntext::Rows rows;
    int j = 0;
    for (const auto& c : cells)
        rows[size_t(j++)] = {c.first, c.second};
    return rows;
}

} // namespace

TEST(PresetDynTextRows, KeyOfAnElement)
{
    using presetdyntext::KeyOf;
    struct Case {
        const char* group;
        const char* element;
        int address, bit;
    } cases[] = {
        {"WB", "M1", 0x20, 4}, // the bit counts only in a group of word.bit addresses
        {"Q", "Q0", 7, 0},     {"D", "D1", 11, 0}, {"D", "nope", -1, 0}, {"none", "D1", -1, 0},
    };
    for (const Case& c : cases) {
        const presetdyntext::Key key = KeyOf(kTable, c.group, c.element);
        EXPECT_EQ(key.address, c.address) << c.group << c.element;
        EXPECT_EQ(key.bit, c.bit) << c.group << c.element;
    }
}

// A stored value is its 16 bits: it shows the same in every format, however
// it was typed, and after it was stored again.
TEST(PresetDynTextRows, ValuesShowTheSameInEveryFormat)
{
    using namespace presetdyntext;
    const Key key = KeyOf(kTable, "D", "D0");
    std::vector<PresetDynText> presets;
    StoreRows(presets, key, MakeRows({{"10", "a"}, {"-1", "b"}}), valuetext::kSignedMode, false, 2);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].values[1], 0xFFFF);
    int type = -1;
    EXPECT_EQ(Values(RowsOf(presets, key, valuetext::kHexMode, false, &type)), QList<QByteArray>({"A=a", "FFFF=b"}));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(Values(RowsOf(presets, key, valuetext::kUnsignedMode, false, nullptr)),
              QList<QByteArray>({"10=a", "65535=b"}));
    StoreRows(presets, key, RowsOf(presets, key, valuetext::kHexMode, false, nullptr), valuetext::kHexMode, false, 0);
    EXPECT_EQ(Values(RowsOf(presets, key, valuetext::kSignedMode, false, &type)), QList<QByteArray>({"10=a", "-1=b"}));
    EXPECT_EQ(type, 0);
}

TEST(PresetDynTextRows, StoringRows)
{
    using namespace presetdyntext;
    const Key key = KeyOf(kTable, "D", "D0");
    std::vector<PresetDynText> presets;
    // Rows without a text or without a value are dropped; the rest close up.
    StoreRows(presets, key, MakeRows({{"1", ""}, {"", "x"}, {"3", "c"}, {"-", "d"}, {"5", "e"}}),
              valuetext::kSignedMode, false, 2);
    EXPECT_EQ(Values(RowsOf(presets, key, valuetext::kSignedMode, false, nullptr)), QList<QByteArray>({"3=c", "5=e"}));
    // Another element gets its own preset; all rows empty removes one.
    StoreRows(presets, KeyOf(kTable, "D", "D1"), MakeRows({{"9", "z"}}), valuetext::kUnsignedMode, false, 1);
    StoreRows(presets, key, Rows(), valuetext::kUnsignedMode, false, 1);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].address, 11);
    // Nothing to store creates nothing.
    StoreRows(presets, key, Rows(), valuetext::kUnsignedMode, false, 1);
    EXPECT_EQ(presets.size(), 1u);
}

// A preset of the device file may hold more entries than the list shows:
// storing the list keeps them.
TEST(PresetDynTextRows, EntriesBeyondTheRowsAreKept)
{
    using namespace presetdyntext;
    const Key key = KeyOf(kTable, "D", "D0");
    PresetDynText p;
    p.group = "D";
    p.address = 10;
    p.valueType = 1;
    p.count = 40;
    for (int i = 0; i < 40; ++i) {
        p.values[size_t(i)] = i;
        p.texts[size_t(i)] = "t" + QByteArray::number(i);
    }
    std::vector<PresetDynText> presets = {p};
    Rows rows = RowsOf(presets, key, valuetext::kUnsignedMode, false, nullptr);
    EXPECT_EQ(rows[31].value, "31");
    rows[0] = {};
    StoreRows(presets, key, rows, valuetext::kUnsignedMode, false, 1);
    ASSERT_EQ(presets[0].count, 39);
    EXPECT_EQ(presets[0].values[30], 31);
    EXPECT_EQ(presets[0].values[38], 39);
    EXPECT_EQ(presets[0].texts[38], "t39");
    // With every row emptied the entries beyond them still make a preset.
    StoreRows(presets, key, Rows(), valuetext::kUnsignedMode, false, 1);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].count, 7);
}

// A bit element's row stands for its value: row 0 for 0, row 1 for 1.
TEST(PresetDynTextRows, BitElementRows)
{
    using namespace presetdyntext;
    const Key key = KeyOf(kTable, "Q", "Q0");
    std::vector<PresetDynText> presets;
    StoreRows(presets, key, MakeRows({{"0", ""}, {"1", "on"}}), valuetext::kUnsignedMode, true, 1);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].values[0], 1);
    EXPECT_EQ(Values(RowsOf(presets, key, valuetext::kUnsignedMode, true, nullptr)), QList<QByteArray>({"1=on"}));
    EXPECT_EQ(RowsOf(presets, key, valuetext::kUnsignedMode, true, nullptr)[1].text, "on");
    // Entries of other values are kept behind the rows.
    presets[0].count = 2;
    presets[0].values[1] = 7;
    presets[0].texts[1] = "seven";
    StoreRows(presets, key, MakeRows({{"0", "off"}, {"1", "on"}}), valuetext::kUnsignedMode, true, 1);
    ASSERT_EQ(presets[0].count, 3);
    EXPECT_EQ(presets[0].values[2], 7);
}

TEST(PresetDynTextRows, CellChecks)
{
    using namespace presetdyntext;
    EXPECT_TRUE(AcceptText(QByteArray(24, 'x')));
    EXPECT_FALSE(AcceptText(QByteArray(25, 'x')));
    struct Case {
        const char* value;
        int mode;
        bool accepted;
    } cases[] = {
        {"FFFF", valuetext::kHexMode, true},       {"FFFF0", valuetext::kHexMode, false},
        {"65535", valuetext::kUnsignedMode, true}, {"65536", valuetext::kUnsignedMode, false},
        {"-1", valuetext::kUnsignedMode, false},   {"-32768", valuetext::kSignedMode, true},
        {"32768", valuetext::kSignedMode, false},  {"-", valuetext::kSignedMode, true},
        {"", valuetext::kHexMode, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptValue(c.value, c.mode), c.accepted) << c.value << " mode " << c.mode;
}

namespace {

QByteArray Describe(const presetregister::Fields& f)
{
    return QByteArray::number(f.digits) + "/" + QByteArray::number(f.decimals) + " n" +
           QByteArray::number(f.registerCount) + " t" + QByteArray::number(f.valueType) + " " +
           QByteArray::number(f.ranges.rawLower) + ".." + QByteArray::number(f.ranges.rawUpper) + " " +
           QByteArray::number(f.ranges.engLower) + ".." + QByteArray::number(f.ranges.engUpper);
}

} // namespace

TEST(PresetRegisterFields, DefaultsOfAnElementWithoutPreset)
{
    using namespace presetregister;
    EXPECT_EQ(Describe(ShowPreset({}, "D", 10, 16, true)), QByteArray("5/0 n1 t1 0..65535 0..65535"));
    EXPECT_EQ(Describe(ShowPreset({}, "L", 0x100, 32, false)), QByteArray("10/0 n1 t1 0..-1 0..-1"));
    std::vector<PresetRegister> presets;
    StorePreset(presets, "D", 10, 16, ShowPreset({}, "D", 10, 16, true));
    EXPECT_TRUE(presets.empty());
}

// What a stored preset carries, by what differs from the element's defaults.
TEST(PresetRegisterFields, KindsOfStoredPresets)
{
    using namespace presetregister;
    struct Case {
        const char* name;
        int width;
        std::function<void(Fields&)> edit;
        int kind; // -1: no preset
    } cases[] = {
        {"range only", 16, [](Fields& f) { f.ranges.rawUpper = 4095; }, 1},
        {"digits only", 16, [](Fields& f) { f.digits = 4; }, 0},
        {"both", 16, [](Fields& f) { f.digits = 3, f.ranges.engUpper = 100; }, 2},
        {"decimals only", 16, [](Fields& f) { f.decimals = 1; }, 0},
        {"both back to defaults", 16, [](Fields& f) { f.digits = 4, f.digits = 5; }, -1},
        {"value type only", 16, [](Fields& f) { SetValueType(f, 16, kSignedNumber); }, 0},
        {"register count only", 16, [](Fields& f) { SetRegisterCount(f, 16, true, 2); }, 0},
        {"32-bit range only", 32, [](Fields& f) { f.ranges.rawLower = 5; }, 1},
        {"32-bit unchanged", 32, [](Fields&) {}, -1},
    };
    for (const Case& c : cases) {
        Fields f = DefaultFields(c.width);
        c.edit(f);
        std::vector<PresetRegister> presets;
        StorePreset(presets, "D", 10, c.width, f);
        if (c.kind < 0) {
            EXPECT_TRUE(presets.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(presets.size(), 1u) << c.name;
        EXPECT_EQ(presets[0].kind, c.kind) << c.name;
        // Shown again, the element has the fields it was stored with.
        EXPECT_EQ(Describe(ShowPreset(presets, "D", 10, c.width, true)), Describe(f)) << c.name;
        // And back to its defaults, the preset goes.
        StorePreset(presets, "D", 10, c.width, DefaultFields(c.width));
        EXPECT_TRUE(presets.empty()) << c.name;
    }
}

// Each preset shows its own fields over the element's defaults.
TEST(PresetRegisterFields, NothingCarriesOverFromTheElementShownBefore)
{
    using namespace presetregister;
    PresetRegister rangeOnly{1, "D", 1, 11, 0, 0, 1, 0, 4095, 0, 1000};
    PresetRegister digitsOnly{0, "D", 1, 10, 3, 1, 2, 0, 0, 0, 0};
    const std::vector<PresetRegister> presets = {digitsOnly, rangeOnly};
    EXPECT_EQ(Describe(ShowPreset(presets, "D", 10, 16, true)), QByteArray("3/1 n1 t2 0..32767 0..32767"));
    EXPECT_EQ(Describe(ShowPreset(presets, "D", 11, 16, false)), QByteArray("5/0 n1 t1 0..4095 0..1000"));
    // A 16-bit signed range of the file reads as the register shows it.
    PresetRegister negative{1, "D", 1, 12, 0, 0, 2, 0xFF9C, 100, 0, 0};
    EXPECT_EQ(Describe(ShowPreset({negative}, "D", 12, 16, false)), QByteArray("5/0 n1 t2 -100..100 0..0"));
    // What the element cannot take is held to what it can.
    PresetRegister wide{0, "D", 2, 20, 9, 9, 0, 0, 0, 0, 0};
    EXPECT_EQ(Describe(ShowPreset({wide}, "D", 20, 16, false)), QByteArray("4/0 n1 t0 0..65535 0..65535"));
}

TEST(PresetRegisterFields, EditsKeepTheLimitsOfTheElement)
{
    using namespace presetregister;
    // A 32-bit element keeps one register, its 32-bit digits and range.
    Fields f = DefaultFields(32);
    f.ranges.rawUpper = 100000;
    EXPECT_FALSE(SetRegisterCount(f, 32, true, 2));
    EXPECT_TRUE(SetRegisterCount(f, 32, true, 1));
    EXPECT_EQ(Describe(f), QByteArray("10/0 n1 t1 0..100000 0..-1"));

    // Two registers only with the next address in the group.
    f = DefaultFields(16);
    EXPECT_FALSE(SetRegisterCount(f, 16, false, 2));
    EXPECT_FALSE(SetRegisterCount(f, 16, true, 3));
    EXPECT_TRUE(SetRegisterCount(f, 16, true, 2));
    EXPECT_EQ(Describe(f), QByteArray("10/0 n2 t1 0..-1 0..-1"));
    f.ranges.rawLower = 70000;
    EXPECT_TRUE(SetRegisterCount(f, 16, true, 1));
    EXPECT_EQ(Describe(f), QByteArray("5/0 n1 t1 65535..65535 0..65535"));

    // Digits 1 to the maximum; decimals pull digits up and are pulled down.
    f = DefaultFields(16);
    EXPECT_FALSE(SetDigits(f, 16, 0));
    EXPECT_FALSE(SetDigits(f, 16, 6));
    EXPECT_TRUE(SetDecimals(f, 16, 3));
    EXPECT_TRUE(SetDigits(f, 16, 2));
    EXPECT_EQ(f.decimals, 2);
    EXPECT_TRUE(SetDecimals(f, 16, 4));
    EXPECT_EQ(f.digits, 4);
    EXPECT_FALSE(SetDecimals(f, 16, 6));
}

TEST(PresetRegisterFields, ValueTypeChanges)
{
    using namespace presetregister;
    // A signed raw minimum of -100 becomes 0 unsigned and stays 0 signed.
    Fields f = DefaultFields(16);
    SetValueType(f, 16, kSignedNumber);
    EXPECT_EQ(Describe(f), QByteArray("5/0 n1 t2 0..32767 0..32767"));
    f.ranges.rawLower = -100;
    SetValueType(f, 16, kUnsignedNumber);
    EXPECT_EQ(Describe(f), QByteArray("5/0 n1 t1 0..65535 0..65535"));
    SetValueType(f, 16, kSignedNumber);
    EXPECT_EQ(f.ranges.rawLower, 0);
    // HEX has no decimals and at most 4 digits; back in decimal the whole
    // HEX width becomes the whole decimal one.
    f.decimals = 2;
    SetValueType(f, 16, kHexNumber);
    EXPECT_EQ(Describe(f), QByteArray("4/0 n1 t0 0..65535 0..65535"));
    SetValueType(f, 16, kUnsignedNumber);
    EXPECT_EQ(f.digits, 5);
    f = DefaultFields(32);
    SetValueType(f, 32, kSignedNumber);
    EXPECT_EQ(Describe(f), QByteArray("10/0 n1 t2 0..2147483647 0..2147483647"));
}
