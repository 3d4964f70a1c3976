/*
 * Translates between the key codes of the different parts through one constant table whose row
 * number is the element key code. Translations from an element key index the table through KeyOf,
 * which does the range check; those towards an element key search a column with Find. Codes of two
 * other parts are linked by chaining both steps, with -1 and then null carrying a failed search to
 * the final default.
 */
#include "model/panelkeys.h"

namespace panelkeys {

namespace {

// In element key order.
const PanelKey kKeys[kKeyCount] = {
    {"←", 1, 3, 11, 61303, 1001, 3},     {"→", 2, 8, 5, 61304, 1002, 4},
    {"↑", 4, 14, 23, 61305, 1141, 1},    {"↓", 3, 19, 17, 61306, 1142, 2},
    {"ESC", 0, 4, 13, 61302, 1143, 15},  {"SET", 5, 13, 1, 61308, 1144, 19},
    {"ENT", 6, 18, 3, 61309, 1003, 20},  {"ALM", 7, 9, kGlobalAlm, 61310, 1004, 18},
    {"0", 8, 15, 18, 61311, 1145, 5},    {"1", 9, 10, 12, 61312, 1146, 6},
    {"2", 10, 5, 6, 61313, 1147, 7},     {"3", 11, 0, 0, 61314, 1148, 8},
    {"4", 12, 16, 19, 61315, 1005, 9},   {"5", 13, 11, 20, 61316, 1006, 10},
    {"6", 14, 6, 14, 61317, 1149, 11},   {"7", 15, 1, 8, 61318, 1150, 12},
    {"8", 16, 17, 2, 61319, 1151, 13},   {"9", 17, 12, 21, 61320, 1152, 14},
    {"+/-", 18, 7, 15, 61321, 1007, 16}, {"CLR", 19, 2, 7, 61307, 1008, 17},
    {"F1", 20, 22, 22, 61322, 1269, 21}, {"F2", 21, 16, 16, 61323, 1270, 22},
    {"F3", 22, 10, 10, 61324, 1271, 23}, {"F4", 23, 4, 4, 61325, 1272, 24},
};

// The element key whose `column` equals `code`, or -1.
int Find(int PanelKey::*column, int code)
{
    // The first match wins, so only a column with unique codes can be searched. The image codes
    // are not unique: "4" and F2 both have 16.
    for (int k = 0; k < kKeyCount; ++k)
        if (kKeys[k].*column == code)
            return k;
    return -1;
}

} // namespace

const PanelKey* KeyOf(int elementKey)
{
    return elementKey >= 0 && elementKey < kKeyCount ? &kKeys[elementKey] : nullptr;
}

int FileKeyCode(int elementKey)
{
    const PanelKey* k = KeyOf(elementKey);
    return k ? k->fileCode : 0;
}

// The fallback 0 is also a real result, the left arrow, so a caller cannot recognise an unknown
// file code by it.
int ElementKeyOfFileCode(int fileCode)
{
    const int k = Find(&PanelKey::fileCode, fileCode);
    return k < 0 ? 0 : k;
}

int ImageKeyCode(int elementKey)
{
    const PanelKey* k = KeyOf(elementKey);
    return k ? k->imageCode : 0xFF;
}

int GlobalKeyCode(int elementKey)
{
    const PanelKey* k = KeyOf(elementKey);
    return k ? k->globalCode : -1;
}

int ElementKeyOfGlobalCode(int globalCode)
{
    return Find(&PanelKey::globalCode, globalCode);
}

int ElementKeyOfSimCommand(int command)
{
    return Find(&PanelKey::simCommand, command);
}

// Queued 15 finds row 4, ESC, and gives command 1143. An unknown number makes Find return -1,
// which KeyOf turns into null.
int SimCommandOfQueued(int queued)
{
    const PanelKey* k = KeyOf(Find(&PanelKey::simQueued, queued));
    return k ? k->simCommand : 0;
}

int KeyTextId(int elementKey)
{
    const PanelKey* k = KeyOf(elementKey);
    return k ? k->textId : 0;
}

// Global code 9 leads to element key 7 and so to text 61310; an unknown code passes on as -1 and
// ends as 0.
int GlobalKeyTextId(int globalCode)
{
    return KeyTextId(ElementKeyOfGlobalCode(globalCode));
}

} // namespace panelkeys
