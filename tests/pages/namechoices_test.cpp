// The name choices are gathered again whenever a name of the table changes,
// also to one of the same length, and kept while none does.
#include "pages/namechoices.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

// The two groups differ in width, 16 against 0, so a request for width 16 finds the first group
// alone until a case changes the second. The Chinese name takes 5 characters of 2 bytes in GBK, 10
// bytes, which is what lets "Word-HR0xy" replace it at equal length.
AddressTable Table()
{
    AddressTable table(2);
    table[0].name = platform::ToGbk(QString::fromUtf8("保持寄存器"));
    table[0].width = 16;
    table[1].name = "Coil";
    table[1].width = 0;
    for (const char* name : {"HR0", "HR1", "HR2"})
        table[0].elements.push_back({name, 0, 0});
    table[1].elements.push_back({"C0", 0, 0});
    return table;
}

} // namespace

TEST(NameChoices, FollowEveryChangeOfTheTablesNames)
{
    const struct {
        const char* what;
        void (*change)(AddressTable&);
        QStringList groups, elements; // of the word groups, after the change
    } cases[] = {
        {"a copy of the table", [](AddressTable&) {}, {QString::fromUtf8("保持寄存器")}, {"HR0", "HR1", "HR2"}},
        {"an element renamed, as long as before", [](AddressTable& t) { t[0].elements[1].name = "HRX"; },
         {QString::fromUtf8("保持寄存器")}, {"HR0", "HRX", "HR2"}},
        {"a group renamed, as long as before", [](AddressTable& t) { t[0].name = "Word-HR0xy"; },
         {"Word-HR0xy"}, {"HR0", "HR1", "HR2"}},
        {"a group's width changed", [](AddressTable& t) { t[1].width = 16; }, {QString::fromUtf8("保持寄存器"), "Coil"},
         {"HR0", "HR1", "HR2", "C0"}},
        {"an element added", [](AddressTable& t) { t[0].elements.push_back({"HR3", 0, 0}); },
         {QString::fromUtf8("保持寄存器")}, {"HR0", "HR1", "HR2", "HR3"}},
    };
    const AddressTable original = Table();
    const NameChoices before = NameChoicesOf(original, {16});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the original's names back as the latest gathered ones, so that each row is measured
        // against them and not against the table the row before it left behind.
        NameChoicesOf(original, {16}); // the original's, gathered again where it changed
        AddressTable table = original;
        c.change(table);
        const NameChoices after = NameChoicesOf(table, {16});
        EXPECT_EQ(after.groups->Names(), c.groups);
        EXPECT_EQ(after.elements->Names(), c.elements);
        // Only the first row gets here, since each of the others alters one of the two lists. The
        // comparison is of the pointers: an equal list that had been gathered anew would fail.
        if (c.elements == before.elements->Names() && c.groups == before.groups->Names()) {
            EXPECT_EQ(after.elements, before.elements) << "kept while no name changes";
        }
    }
}
