#include "elementtestutil.h"

#include <gtest/gtest.h>

namespace {

class AddressTableQueries : public testing::Test {
protected:
    AddressTable table = TestTable();
};

TEST_F(AddressTableQueries, FindsTheFirstGroupOfAName)
{
    EXPECT_EQ(AddressOfElement(table, "D", "D100"), 100);
    EXPECT_EQ(BitOfElement(table, "W", "W1.3"), 3);
    EXPECT_EQ(BitOfElementIndex(table, "W", 0), 3);
    // DX lives only in the second group named "D", which is never searched.
    EXPECT_EQ(AddressOfElement(table, "D", "DX"), -1);
    EXPECT_EQ(BitOfElement(table, "D", "DX"), 0);
    EXPECT_EQ(GroupIndexOf(table, "D"), 1);
    EXPECT_EQ(GroupCoilFlag(table, "X"), 1);
    EXPECT_EQ(GroupCoilFlag(table, "W"), 0);
}

TEST_F(AddressTableQueries, MissingNamesGiveTheDefaults)
{
    EXPECT_EQ(AddressOfElement(table, "Q", "D0"), -1);
    EXPECT_EQ(AddressOfElement(table, "d", "D0"), -1); // case matters
    EXPECT_EQ(AddressOfElement(table, "D", "d0"), -1);
    EXPECT_EQ(BitOfElement(table, "Q", "X0"), 0);
    EXPECT_EQ(BitOfElementIndex(table, "Q", 0), 0);
    EXPECT_EQ(BitOfElementIndex(table, "W", 2), 0);
    EXPECT_EQ(BitOfElementIndex(table, "W", -1), 0);
    EXPECT_EQ(GroupIndexOf(table, ""), -1);
    EXPECT_EQ(GroupIndexOf(AddressTable(), "D"), -1);
    EXPECT_EQ(GroupCoilFlag(table, "Q"), -1);
}

// The index answers every name query as the table's own scan does: the
// first group of a name, the first element of a name in it, the defaults
// for what is missing.
TEST_F(AddressTableQueries, IndexAnswersAsTheScan)
{
    table[1].elements.push_back({"D100", 200, 0}); // a second "D100", never found
    table[2].elements.push_back({"", 9, 4});       // an element without a name
    const AddressIndex index(table);
    const QByteArray groups[] = {"X", "D", "W", "Q", "", "d"};
    const QByteArray elements[] = {"X0", "X1", "D0", "D100", "D300", "DX", "W1.3", "W1.0", "", "Q1"};
    for (const QByteArray& g : groups) {
        EXPECT_EQ(index.GroupIndexOf(g), GroupIndexOf(table, g)) << g.constData();
        EXPECT_EQ(index.GroupCoilFlag(g), GroupCoilFlag(table, g)) << g.constData();
        for (const QByteArray& e : elements) {
            EXPECT_EQ(index.AddressOfElement(g, e), AddressOfElement(table, g, e)) << g.constData() << e.constData();
            EXPECT_EQ(index.BitOfElement(g, e), BitOfElement(table, g, e)) << g.constData() << e.constData();
            const AddressIndex::Found found = index.Find(g, e);
            EXPECT_EQ(found.groupIndex, GroupIndexOf(table, g));
            EXPECT_EQ(found.element ? found.element->address : -1, AddressOfElement(table, g, e));
        }
    }
    EXPECT_EQ(index.AddressOfElement("D", "D100"), 100);
    EXPECT_EQ(index.BitOfElement("W", ""), 4);
    EXPECT_EQ(AddressIndex(AddressTable()).GroupIndexOf("D"), -1);
}

TEST_F(AddressTableQueries, NameOfAddressMatchesAddressAndBit)
{
    struct Case {
        int address, group, bit, mode;
        const char* name;
    } cases[] = {
        {0, 0, 0, 1, "X0"},   {0, 0, 0, 0, "X"},  {0, 0, 1, 1, ""},    // bit compared in a coil group too
        {1, 2, 3, 1, "W1.3"}, {1, 2, 0, 1, "W1.0"}, {1, 2, 0, 7, "W"},
        {100, 1, 0, 1, "D100"}, {7, 3, 0, 1, "DX"}, {7, 1, 0, 1, ""},
        {0, 0xFF, 0, 1, ""},  {0, -1, 0, 0, ""},  {0, 4, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOfAddress(table, c.address, c.group, c.bit, c.mode), QByteArray(c.name))
            << c.address << " " << c.group << " " << c.bit << " " << c.mode;
}

TEST_F(AddressTableQueries, AddressExistsByKindOnTheLow16Bits)
{
    EXPECT_TRUE(AddressExists(table, 0x10005, 1));
    EXPECT_TRUE(AddressExists(table, 7, 1)); // 32-bit group counts as a word group
    EXPECT_FALSE(AddressExists(table, 5, 0));
    EXPECT_TRUE(AddressExists(table, 1, 0));
    EXPECT_FALSE(AddressExists(table, 1, 1));
    EXPECT_FALSE(AddressExists(table, 2, 0));
}

TEST_F(AddressTableQueries, NewElementBindsToTheFirstGroupOfItsWidth)
{
    table[0].elements.clear(); // "X", the first bit group, is empty
    struct Case {
        int width;
        const char* group;
        const char* element;
        const char* boundGroup;
        const char* boundElement;
    };
    const Case cases[] = {
        {16, "", "", "D", "D0"},       {32, "", "", "D", "D0"}, // the first group named "D" is the 16-bit one
        {0, "", "", "X", ""},          {0, "W", "", "W", "W1.3"}, {16, "D", "D100", "D", "D100"},
        {16, "Y", "", "Y", ""},
    };
    for (const Case& c : cases) {
        QByteArray group = c.group, element = c.element;
        BindToFirstElement(table, c.width, group, element);
        EXPECT_EQ(group, QByteArray(c.boundGroup)) << c.width << " " << c.group;
        EXPECT_EQ(element, QByteArray(c.boundElement)) << c.width << " " << c.group;
    }
    QByteArray group, element;
    BindToFirstElement({}, 16, group, element);
    EXPECT_TRUE(group.isEmpty() && element.isEmpty());
}

} // namespace
