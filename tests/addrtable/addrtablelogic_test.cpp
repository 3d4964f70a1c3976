// The address-table editor's rules without windows: grid rows, read-back,
// deletes, cell filters, row selection, batch numbering, groups and names.
#include "addrtable/elementlists.h"
#include "devices/addresstablerows.h"
#include "devices/devicename.h"
#include "devices/newelements.h"
#include "devices/newgroup.h"
#include "devices/rowselection.h"

#include <gtest/gtest.h>

namespace {

// Defaults the tests lean on: the name is "G", so a request for group "G" finds it, and the
// interval is 1. Width 0 with coil flag 0 is the one pairing here whose addresses carry a bit.
ElementGroup Group(int width, int coilFlag, std::vector<AddressElement> elements = {})
{
    ElementGroup g;
    g.elements = std::move(elements);
    g.name = "G";
    g.width = width;
    g.coilFlag = coilFlag;
    g.interval = 1;
    return g;
}

// Goes through AddressText, so an expected string shows a bit only where the group's width and
// coil flag call for one. The blank goes in front of each later entry, which leaves none at the
// end.
QByteArray Addresses(const ElementGroup& g)
{
    QByteArray text;
    for (const AddressElement& e : g.elements)
        text += (text.isEmpty() ? "" : " ") + AddressText(g, e);
    return text;
}

TEST(AddressGridRows, ColumnWidthsAndFill)
{
    // The three widths add up to 398, two less than the 400 passed in.
    const AddressColumnWidths w = AddressColumnWidthsFor(400);
    EXPECT_EQ(w.number, 50);
    EXPECT_EQ(w.name, 220);
    EXPECT_EQ(w.address, 128);

    // "1A.3" only in a word.bit group; the bit of other groups is not shown.
    const AddressElement e{"X", 0x1A, 3};
    EXPECT_EQ(AddressText(Group(0, 0), e), "1A.3");
    EXPECT_EQ(AddressText(Group(0, 1), e), "1A");
    EXPECT_EQ(AddressText(Group(16, 0), e), "1A");
    EXPECT_EQ(AddressText(Group(32, 1), {"Y", 0xBEEF, 0}), "BEEF");

    // Three elements plus ten blank rows make 13. Row numbers count from 1 while the indexes count
    // from 0, and the bit is written as one hexadecimal digit, so bit 15 reads "F".
    const std::vector<AddressRow> rows = RowsOfGroup(Group(0, 0, {{"A", 0x100, 15}, {"B", 0, 0}, {"C", 0xF, 2}}));
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].address, "100.F");
    EXPECT_EQ(rows[1].address, "0.0");
    EXPECT_EQ(rows[2].number, "3");
    // The number cell has to be empty too: numbering stops at the last element.
    for (size_t r = 3; r < rows.size(); ++r)
        EXPECT_TRUE(rows[r].number.isEmpty() && rows[r].name.isEmpty() && rows[r].address.isEmpty()) << r;
    // An empty group still offers ten rows to type into.
    EXPECT_EQ(RowsOfGroup(Group(16, 1)).size(), 10u);

    // A full group gets no blank rows beyond the grid's limit.
    ElementGroup full = Group(16, 1, std::vector<AddressElement>(kMaxGridRows - 3));
    // The ten blank rows would bring this to kMaxGridRows + 7, so only three of them are added.
    EXPECT_EQ(RowsOfGroup(full).size(), size_t(kMaxGridRows));
}

TEST(AddressGridRows, ReadBackVariants)
{
    const std::vector<AddressRow> rows = {
        {"1", "A", "10"},  {"2", " B ", "1.2"}, {"3", "C", ""},
        {"", "", "20"},    {"4", "D", "XYZ"},   {"", "", ""}, // blank rows between and after
        {"", "Late", "7"},                                    // a name typed into one of the last rows
    };
    // One way of reading the grid back and the names that must survive it, joined by single
    // blanks.
    struct Case {
        ReadBack how;
        QByteArray names;
    };
    // The name decides whether a row counts: "20" without a name is dropped in each variant.
    // LeaveTab keeps the blanks of " B ", which gives the double blanks in the first string, while
    // the other two trim them. D stays under Ok because "XYZ" is a text, though not a valid
    // address.
    const Case cases[] = {
        {ReadBack::LeaveTab, "A  B  C D Late"},
        {ReadBack::Save, "A B C D Late"},
        {ReadBack::Ok, "A B D Late"}, // a row without address is dropped
    };
    for (const Case& c : cases) {
        const std::vector<AddressElement> elements = ElementsOfRows(rows, c.how);
        EXPECT_EQ(Names(elements), c.names) << int(c.how);
    }
    // Nameless rows leave no gap, so the indexes here are not the row indexes: D from row 4
    // becomes element 3 and Late from row 6 becomes element 4.
    const std::vector<AddressElement> saved = ElementsOfRows(rows, ReadBack::Save);
    EXPECT_EQ(saved[1].address, 1);
    EXPECT_EQ(saved[1].bit, 2);
    EXPECT_EQ(saved[2].address, 0);  // empty address text
    EXPECT_EQ(saved[3].address, -1); // not hexadecimal
    EXPECT_EQ(saved[4].address, 7);
}

TEST(AddressGridRows, DeleteSelectedRows)
{
    struct Case {
        std::vector<int> rows;
        QByteArray left;
    };
    // Row numbers refer to the list as it was before the call, in whatever order they come. With
    // {12, 3, 4}, E3 and E4 must go; erasing 3 first and then 4 without allowing for the shift
    // would take E5 instead of E4.
    const Case cases[] = {
        {{12, 3, 4}, "E0 E1 E2 E5 E6 E7 E8 E9"}, // row 12 holds no element
        {{4, 3, 4}, "E0 E1 E2 E5 E6 E7 E8 E9"},  // a row listed twice goes once
        {{0, 9}, "E1 E2 E3 E4 E5 E6 E7 E8"},
        {{10, 11}, "E0 E1 E2 E3 E4 E5 E6 E7 E8 E9"},
    };
    for (const Case& c : cases) {
        // DeleteRows changes the list in place, so each case starts from ten new elements.
        std::vector<AddressElement> elements = Elements("E", 10);
        DeleteRows(elements, c.rows);
        EXPECT_EQ(Names(elements), c.left) << c.rows.front();
    }
}

TEST(AddressGridRows, CommitCellExtendsGroupWithBlanks)
{
    ElementGroup g = Group(0, 0, Elements("E", 3));
    // Row 5 lies beyond the three elements, so rows 3 and 4 are filled with nameless ones and an
    // element's index stays equal to its grid row.
    CommitCell(g, 5, kNameColumn, "New");
    ASSERT_EQ(g.elements.size(), 6u);
    // The three blanks before "New" are the separators around the two empty names.
    EXPECT_EQ(Names(g.elements), "E0 E1 E2   New");
    // Lower-case digits are read as well: "1a.f" gives address 0x1A and bit 15.
    CommitCell(g, 5, kAddressColumn, "1a.f");
    EXPECT_EQ(g.elements[5].address, 0x1A);
    EXPECT_EQ(g.elements[5].bit, 15);
    // A text without a point sets the bit to 0, even in a word.bit group like this one.
    CommitCell(g, 1, kAddressColumn, "20");
    EXPECT_EQ(g.elements[1].address, 0x20);
    EXPECT_EQ(g.elements[1].bit, 0);
    // Valid rows run from 0 to kMaxGridRows - 1. A commit on either side of that range is ignored
    // and must not grow the group.
    CommitCell(g, kMaxGridRows, kNameColumn, "Beyond");
    CommitCell(g, -1, kNameColumn, "Before");
    EXPECT_EQ(g.elements.size(), 6u);
}

TEST(AddressGridRows, TypingKeepsTenBlankRowsAfterLastName)
{
    // The count is the index of the last named row, plus one, plus ten: with E2 in row 2 that is 2
    // + 1 + 10 = 13.
    std::vector<AddressRow> rows = RowsOfGroup(Group(16, 1, Elements("E", 3))); // 13 rows
    EXPECT_EQ(RowCountAfterTyping(rows), 13);
    rows[12].name = "Last";
    // A name in row 12 asks for 12 + 1 + 10 = 23 rows. The function only returns the number; the
    // vector itself still has 13.
    EXPECT_EQ(RowCountAfterTyping(rows), 23);
    rows[12].name.clear();
    rows[5].name = "Mid";
    // The result can also go down: once row 12 is cleared, row 5 is the last named one and 16 rows
    // are enough.
    EXPECT_EQ(RowCountAfterTyping(rows), 16);
    // With the very last row named, ten more would pass the limit, so the count stays at
    // kMaxGridRows.
    std::vector<AddressRow> many(static_cast<size_t>(kMaxGridRows));
    many.back().name = "X";
    EXPECT_EQ(RowCountAfterTyping(many), kMaxGridRows);
}

TEST(AddressCellFilter, AddressTexts)
{
    struct Case {
        AddressFilter filter;
        QByteArray typed;
        const char* shown; // nullptr: the keystroke is undone
    };
    // The filter sees half-typed texts, so "100." and "" must pass although neither is a finished
    // address. A word takes up to four hexadecimal digits, and word.bit adds at most one digit
    // after the point. Accepted texts come back in upper case.
    const Case cases[] = {
        {AddressFilter::Word, "1a", "1A"},
        {AddressFilter::Word, "FFFF", "FFFF"},
        {AddressFilter::Word, "FFFF0", nullptr},
        {AddressFilter::Word, "1.2", nullptr},
        {AddressFilter::Word, "1G", nullptr},
        {AddressFilter::Word, "", ""},
        {AddressFilter::WordBit, "100.f", "100.F"},
        {AddressFilter::WordBit, "1234.5", "1234.5"},
        {AddressFilter::WordBit, "100.", "100."},
        {AddressFilter::WordBit, "1234", "1234"},
        {AddressFilter::WordBit, "100.FF", nullptr},
        {AddressFilter::WordBit, ".1", nullptr},
        {AddressFilter::WordBit, "1.2.3", nullptr},
        {AddressFilter::WordBit, "12345", nullptr},
        {AddressFilter::WordBit, "12345.1", nullptr},
        {AddressFilter::WordBit, "1 .2", nullptr},
    };
    for (const Case& c : cases) {
        // An empty optional means refused, while an optional holding "" means an accepted empty
        // text. The null case needs its own branch below because a QByteArray built from nullptr
        // compares equal to "" and would blur the two.
        const std::optional<QByteArray> shown = FilterAddressText(c.typed, c.filter);
        if (c.shown)
            EXPECT_EQ(shown, std::optional<QByteArray>(c.shown)) << c.typed.data();
        else
            EXPECT_FALSE(shown) << c.typed.data();
    }
    // Word.bit only for bit groups with coil flag 0.
    EXPECT_EQ(AddressFilterOf(Group(0, 0)), AddressFilter::WordBit);
    EXPECT_EQ(AddressFilterOf(Group(0, 1)), AddressFilter::Word);
    EXPECT_EQ(AddressFilterOf(Group(16, 0)), AddressFilter::Word);
}

TEST(AddressCellFilter, NameTexts)
{
    struct Case {
        QByteArray typed;
        bool accepted;
    };
    // Names are raw bytes, so a two-byte GBK character passes. Refused are ";" and "=", the words
    // "END:" and "LIST:" with their colon, and blanks at the ends; a blank inside is fine. Exactly
    // kMaxCellBytes still fits.
    const Case cases[] = {
        {"X0", true},
        {" X0", false},     // the device file keeps no blank at either end
        {"X0 ", false},
        {"X 0", true},
        {"\xD4\xAA", true}, // GBK "元"
        {"A;B", false},
        {"A=B", false},
        {"END:", false},
        {"LIST:x", false},
        {QByteArray(kMaxCellBytes, 'a'), true},
        {QByteArray(kMaxCellBytes + 1, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptedNameText(c.typed), c.accepted) << c.typed.left(20).data();
}

TEST(RowSelection, Clicks)
{
    // Both variables carry over from click to click, so the calls below build on each other and
    // cannot be reordered. The two flags are Shift, then Ctrl.
    std::vector<int> rows;
    int anchor = 0;
    // The starting anchor 0 must not count here, or rows 0 to 5 would be selected.
    SelectRowByClick(rows, anchor, 5, true, false); // Shift with nothing selected
    EXPECT_TRUE(rows.empty());
    SelectRowByClick(rows, anchor, 7, false, false);
    // The range is listed upwards even when the click is above the anchor. The anchor stays at 7,
    // so the next Shift click spans 7 to 9 and drops 3 to 6.
    SelectRowByClick(rows, anchor, 3, true, false);
    EXPECT_EQ(rows, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(anchor, 7);
    SelectRowByClick(rows, anchor, 9, true, true); // Shift wins over Ctrl
    EXPECT_EQ(rows, (std::vector<int>{7, 8, 9}));

    SelectRowByClick(rows, anchor, 8, false, true); // Ctrl removes, anchor stays
    EXPECT_EQ(rows, (std::vector<int>{7, 9}));
    EXPECT_EQ(anchor, 7);
    SelectRowByClick(rows, anchor, 2, false, true); // Ctrl adds and anchors
    // Added rows go to the end and the list is not sorted.
    EXPECT_EQ(rows, (std::vector<int>{7, 9, 2}));
    EXPECT_EQ(anchor, 2);
    SelectRowByClick(rows, anchor, 4, false, false);
    EXPECT_EQ(rows, (std::vector<int>{4}));
}

TEST(RowSelection, DragAndAutoScroll)
{
    std::vector<int> rows{5};
    // The arguments after the list are the anchor row, the row under the mouse, and whether the
    // mouse is in the upper or lower scroll zone. The list runs from the anchor towards the mouse,
    // so an upward drag gives descending rows; StepAutoScroll relies on the last entry being the
    // moving end.
    EXPECT_TRUE(SelectRowsByDrag(rows, 5, 8, false, false));
    EXPECT_EQ(rows, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_FALSE(SelectRowsByDrag(rows, 5, 9, true, false)); // in the upper zone: kept
    EXPECT_TRUE(SelectRowsByDrag(rows, 5, 3, false, false));
    EXPECT_EQ(rows, (std::vector<int>{5, 4, 3}));
    // In a scroll zone the drag returns false and leaves the selection to the auto-scroll ticks.
    EXPECT_FALSE(SelectRowsByDrag(rows, 5, 2, false, true));

    // Held in the lower zone: one more row per tick; back up it shrinks to
    // the anchor before it grows upward.
    rows = {5, 6};
    for (int i = 0; i < 3; ++i)
        StepAutoScroll(rows, true, 20);
    EXPECT_EQ(rows, (std::vector<int>{5, 6, 7, 8, 9}));
    // From {5, 6, 7, 8, 9}, four ticks up take away 9, 8, 7 and 6. With only the anchor 5 left,
    // the fifth tick adds 4.
    for (int i = 0; i < 5; ++i)
        StepAutoScroll(rows, false, 20);
    EXPECT_EQ(rows, (std::vector<int>{5, 4}));

    // Never off the grid, never a row twice.
    rows = {19};
    StepAutoScroll(rows, true, 20);
    EXPECT_EQ(rows, (std::vector<int>{19}));
    rows = {0};
    StepAutoScroll(rows, false, 20);
    EXPECT_EQ(rows, (std::vector<int>{0}));
    rows = {5, 3, 4}; // Ctrl-clicks: the row after 4 is already selected
    StepAutoScroll(rows, true, 20);
    EXPECT_EQ(rows, (std::vector<int>{5, 3, 4}));
    // An empty selection has no end to move, so a tick must leave it empty.
    rows.clear();
    StepAutoScroll(rows, true, 20);
    EXPECT_TRUE(rows.empty());

    // Mouse height, first visible row and row count, with the scroll directions expected for them.
    struct Zone {
        int y, top, rowCount;
        bool down, up;
    };
    // Visible rows from y 0 to 260 (13 rows of 20).
    const Zone zones[] = {
        {210, 0, 30, true, false}, {209, 0, 30, false, false}, {210, 0, 12, false, false},
        {4, 3, 30, false, true},   {4, 0, 30, false, false},   {5, 3, 30, false, false},
    };
    for (const Zone& z : zones) {
        // The view spans 0 to 260. Downward scrolling begins at 210, 50 above the lower edge, and
        // needs rows below the view: 12 rows all fit, so nothing scrolls. Upward scrolling applies
        // at 4 but no longer at 5, and needs a first visible row above 0.
        const AutoScrollZone zone = AutoScrollZoneAt(z.y, 0, 260, z.top, z.rowCount);
        EXPECT_EQ(zone.down, z.down) << z.y << " " << z.top;
        EXPECT_EQ(zone.up, z.up) << z.y << " " << z.top;
    }
}

TEST(BatchElements, NumberingAndAddresses)
{
    struct Case {
        ElementGroup group;
        NewElementSpec request;
        QByteArray names;
        QByteArray addresses;
    };
    // Bit addresses run to F and then carry into the next word; the interval counts words, so with
    // 2 the step after 100.F is 102.0. Name numbers follow the chosen base, so hexadecimal F is
    // followed by 10. Without a start number the names are equal, and four "M" are still created
    // although the callback agrees to replacing: names made in the same batch do not count as
    // existing.
    const Case cases[] = {
        {Group(0, 0), {"G", "M", "100.E", "", kDecimalBase, 4, 1}, "M M M M", "100.E 100.F 101.0 101.1"},
        {Group(0, 0), {"G", "M", "100.E", "", kDecimalBase, 4, 2}, "M M M M", "100.E 100.F 102.0 102.1"},
        {Group(16, 1), {"G", "D", "10", "0", kDecimalBase, 3, 2}, "D0 D1 D2", "10 12 14"},
        {Group(16, 1), {"G", "X", "0", "F", kHexBase, 3, 1}, "XF X10 X11", "0 1 2"},
        {Group(0, 1), {"G", "X", "0", "7", kOctalBase, 3, 1}, "X7 X10 X11", "0 1 2"},
        {Group(16, 1), {"G", " Y ", "5", "", kDecimalBase, 1, 1}, "Y", "5"},
        // Word groups with coil flag 0 step whole words.
        {Group(16, 0), {"G", "W", "1", "1", kDecimalBase, 2, 1}, "W1 W2", "1 2"},
    };
    for (const Case& c : cases) {
        // The cases are const and the call changes the group, so it works on a copy.
        ElementGroup g = c.group;
        InsertNewElements(
            g, c.request, [](const QByteArray&) { return true; }, kMaxGridRows);
        EXPECT_EQ(Names(g.elements), c.names) << c.request.startAddress.data();
        EXPECT_EQ(Addresses(g), c.addresses) << c.request.startAddress.data();
    }

    // Beyond FFFF nothing is created.
    ElementGroup words = Group(16, 1);
    // Four are asked for, but only FFFE and FFFF fit; the batch is cut short, not refused as a
    // whole.
    InsertNewElements(
        words, {"G", "D", "FFFE", "0", kDecimalBase, 4, 1}, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(Addresses(words), "FFFE FFFF");
    // Nor beyond the grid's limit of elements.
    ElementGroup nearlyFull = Group(16, 1, Elements("E", 5));
    // The last argument limits the group's total, not the batch: five elements are there, so two
    // of the four are added.
    InsertNewElements(
        nearlyFull, {"G", "N", "0", "0", kDecimalBase, 4, 1}, [](const QByteArray&) { return true; }, 7);
    EXPECT_EQ(nearlyFull.elements.size(), 7u);
}

TEST(BatchElements, PositionAndReplacement)
{
    // Insert at 2; E5 exists and is replaced in place, the others go after E1.
    std::vector<QByteArray> asked;
    ElementGroup g = Group(16, 1, Elements("E", 8));
    InsertNewElements(
        g, {"G", "E", "100", "4", kDecimalBase, 3, 1},
        [&](const QByteArray& name) {
            asked.push_back(name);
            return name == "E5";
        },
        kMaxGridRows);
    // The callback is asked once for each existing name, in batch order.
    EXPECT_EQ(asked, (std::vector<QByteArray>{"E4", "E5", "E6"}));
    EXPECT_EQ(Names(g.elements), "E0 E1 E2 E3 E4 E5 E6 E7"); // No to E4 and E6: nothing new
    // E4 was declined but still used up address 100, so E5 gets 101.
    EXPECT_EQ(g.elements[5].address, 0x101);
    // A declined element keeps its old address.
    EXPECT_EQ(g.elements[4].address, 4);

    ElementGroup h = Group(16, 1, Elements("E", 8));
    InsertNewElements(
        h, {"G", "N", "100", "0", kDecimalBase, 2, 1}, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(Names(h.elements), "N0 N1 E0 E1 E2 E3 E4 E5 E6 E7"); // position 0: before all
    ElementGroup k = Group(16, 1, Elements("E", 3));
    // The eighth value is the number of elements that stay in front of the new ones; left out, it
    // is 0 and the new ones come first.
    NewElementSpec atTwo{"G", "N", "100", "0", kDecimalBase, 2, 1, 2};
    InsertNewElements(
        k, atTwo, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(Names(k.elements), "E0 E1 N0 N1 E2");
    // Replacing an element among the kept first ones updates it there.
    NewElementSpec replaceFirst{"G", "E", "AA", "0", kDecimalBase, 1, 1, 3};
    // E0 exists at index 0, so it takes the new address there and is not moved to position 3.
    InsertNewElements(
        k, replaceFirst, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(Names(k.elements), "E0 E1 N0 N1 E2");
    EXPECT_EQ(k.elements[0].address, 0xAA);
    // Count 0 creates nothing.
    NewElementSpec none{"G", "Z", "1", "0", kDecimalBase, 0, 1, 0};
    InsertNewElements(
        k, none, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(k.elements.size(), 5u);
    // Of two elements of one name the first is replaced.
    ElementGroup twice = Group(16, 1, {{"E0", 1, 0}, {"F", 2, 0}, {"E0", 3, 0}});
    // Only the first E0 takes AB; the second keeps 3 and no element is added.
    InsertNewElements(
        twice, {"G", "E", "AB", "0", kDecimalBase, 1, 1, 3}, [](const QByteArray&) { return true; }, kMaxGridRows);
    EXPECT_EQ(Addresses(twice), "AB 2 3");
}

TEST(BatchElements, StartNumberAndChecks)
{
    EXPECT_TRUE(IsNumberingInRange("65535", kDecimalBase, 1));
    EXPECT_FALSE(IsNumberingInRange("65535", kDecimalBase, 2)); // start + count > 65,536: 61278
    EXPECT_TRUE(IsNumberingInRange("FFFF", kHexBase, 1));
    EXPECT_FALSE(IsNumberingInRange("8", kOctalBase, 1));
    // A digit outside the base is refused, not skipped or cut off.
    EXPECT_FALSE(IsNumberingInRange("1A", kDecimalBase, 1));
    // An empty start number means names without numbers, so the count cannot push them out of
    // range.
    EXPECT_TRUE(IsNumberingInRange("", kDecimalBase, 10000));
    // Octal 100000000000 is 2 to the power 33, which is 0 in 32 bits. With count 0 the sum would
    // then pass, so the overflow has to be caught while reading the digits.
    EXPECT_FALSE(IsNumberingInRange("100000000000", kOctalBase, 0)); // would wrap to 0
    EXPECT_EQ(ConvertNumberBase("15", kDecimalBase, kHexBase), "F");
    EXPECT_EQ(ConvertNumberBase("F", kHexBase, kOctalBase), "17");
    // Empty stays empty and must not turn into "0", which would switch numbering on.
    EXPECT_EQ(ConvertNumberBase("", kHexBase, kOctalBase), "");

    // Here the value counts and not the length: "0FFFF" has five digits but fits, while "10000" is
    // one above FFFF. The cell filter is stricter and refuses a fifth digit.
    EXPECT_TRUE(IsStartAddressTyped("ffff.f"));
    EXPECT_TRUE(IsStartAddressTyped("0FFFF"));
    EXPECT_FALSE(IsStartAddressTyped("10000"));
    EXPECT_FALSE(IsStartAddressTyped("1G"));

    const AddressTable groups = {Group(0, 0), Group(16, 1)};
    // Renaming the second group gives one word.bit group "G" and one word group "D", so the same
    // address text can be tried against both kinds.
    AddressTable named = groups;
    named[1].name = "D";
    struct Case {
        NewElementSpec request;
        bool batch;
        int expected;
    };
    // 61233 stands for a wrong form and 61230 for a wrong digit: in "G", "1.23" has one bit digit
    // too many, while "1.G" has the right form but no valid bit. An empty address is refused in
    // "G" and allowed in "D". The batch case fails because its start number is empty.
    const Case cases[] = {
        {{"G", "M", "1.2", ""}, false, 0},      {{"G", "", "1.2", ""}, false, 61206},
        {{"", "M", "1.2", ""}, false, 61206},   {{"Q", "M", "1.2", ""}, false, 61283},
        {{"G", "M", "1.2", ""}, true, 61410},   {{"G", "M", "1", ""}, false, 61233}, // word.bit needs "."
        {{"G", "M", "", ""}, false, 61233},     {{"G", "M", "1.2.3", ""}, false, 61233},
        {{"G", "M", "1.23", ""}, false, 61233}, {{"G", "M", "1.G", ""}, false, 61230},
        {{"D", "M", "1.2", ""}, false, 61233}, // no "." elsewhere
        {{"D", "M", "", ""}, false, 0},         {{"D", "M", "1Z", ""}, false, 61230},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewElement(c.request, c.batch, named), c.expected)
            << c.request.groupName.data() << " " << c.request.startAddress.data();
}

TEST(NewGroup, ChecksAndLimits)
{
    AddressTable groups(1);
    groups[0].name = "D";
    struct Case {
        QString name;
        int expected;
    };
    // Group names are stricter than element names: a Chinese character is refused here. The emoji
    // takes two QChars, so it is tried alone and between letters. Duplicates are compared with
    // case, so "d" is free beside "D".
    const Case cases[] = {
        {"", 61231},    {QStringLiteral("组"), 61279}, {QStringLiteral("😀"), 61279}, {QStringLiteral("a😀b"), 61279},
        {"A;B", 61279}, {" M", 61279}, // the device file would not read it back
        {"D", 61280},   {"d", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewGroup(c.name, groups), c.expected) << c.name.toStdString();

    // The check runs before the group is added, so a table of 250 still accepts one more and a
    // table of 251 does not.
    AddressTable many(250);
    for (size_t i = 0; i < many.size(); ++i)
        many[i].name = "G" + QByteArray::number(int(i));
    EXPECT_EQ(CheckNewGroup("New", many), 0); // the 251st
    many.emplace_back();
    many.back().name = "G250";
    EXPECT_EQ(CheckNewGroup("New", many), 61277); // the 252nd

    // The first three members go into MakeNewGroup, the other three are what the group must hold.
    struct Made {
        int kind, coilChoice, interval;
        int width, coilFlag, madeInterval;
    };
    // The coil choice is the reverse of the flag: choice 0 gives flag 1 and choice 1 gives flag 0.
    // An interval of 2 survives only for double words; bit and word groups get 1 whatever was
    // passed.
    const Made made[] = {
        {kBitKind, 0, 2, 0, 1, 1},         {kBitKind, 1, 2, 0, 0, 1},         {kWordKind, 0, 2, 16, 1, 1},
        {kDoubleWordKind, 0, 2, 32, 1, 2}, {kDoubleWordKind, 0, 1, 32, 1, 1},
    };
    for (const Made& m : made) {
        const ElementGroup g = MakeNewGroup("N", m.kind, m.coilChoice, m.interval);
        EXPECT_EQ(g.width, m.width) << m.kind;
        EXPECT_EQ(g.coilFlag, m.coilFlag) << m.kind;
        EXPECT_EQ(g.interval, m.madeInterval) << m.kind;
        EXPECT_TRUE(g.elements.empty());
    }
}

TEST(DeviceNamePrompt, Checks)
{
    const std::vector<QByteArray> known = {"FX2N"};
    struct Case {
        QByteArray name;
        int expected;
    };
    // The refused characters are those Windows does not allow in file names, and ".." would name
    // the parent folder. An empty name and one already known have codes of their own.
    const Case cases[] = {
        {"", 61281},    {"a/b", 61327},  {"a\\b", 61327}, {"a:b", 61327}, {"a?b", 61327},
        {"a>b", 61327}, {"a<b", 61327},  {"a|b", 61327},  {"a*b", 61327}, {"a\"b", 61327},
        {"..", 61327},  {"FX2N", 61282}, {"fx2n", 0}, // case counts
        {"New", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSaveAsDeviceName(c.name, known), c.expected) << c.name.data();
    EXPECT_EQ(CheckSaveAsDeviceName("FX2N", {}), 0); // the list is empty until the device selection ran
}

} // namespace
