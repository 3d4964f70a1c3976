/*
 * Checks the table that translates the panel's 24 keys between several numberings: element, file,
 * image and global codes, text ids and simulator buttons. The element key code is the hub; the
 * other codes are reached from it, and reverse lookups lead back to it.
 */
#include "model/panelkeys.h"
#include "res/stringtable.h"

#include <gtest/gtest.h>

using namespace panelkeys;

TEST(PanelKeys, CodesOfEveryKey)
{
    // By element key code: file code, image code, global code, text id.
    struct Case {
        int file, image, global, text;
    };
    // The row number is the element key code, so the order of rows matters. Row 0, for example, is
    // '←' with file code 1 and global code 11, and both reverse lookups must return 0.
    const Case cases[kKeyCount] = {
        {1, 3, 11, 61303},   {2, 8, 5, 61304},    {4, 14, 23, 61305},  {3, 19, 17, 61306}, // ← → ↑ ↓
        {0, 4, 13, 61302},   {5, 13, 1, 61308},   {6, 18, 3, 61309},   {7, 9, 9, 61310},   // ESC SET ENT ALM
        {8, 15, 18, 61311},  {9, 10, 12, 61312},  {10, 5, 6, 61313},   {11, 0, 0, 61314},  // 0 1 2 3
        {12, 16, 19, 61315}, {13, 11, 20, 61316}, {14, 6, 14, 61317},  {15, 1, 8, 61318},  // 4 5 6 7
        {16, 17, 2, 61319},  {17, 12, 21, 61320}, {18, 7, 15, 61321},  {19, 2, 7, 61307},  // 8 9 +/- CLR
        {20, 22, 22, 61322}, {21, 16, 16, 61323}, {22, 10, 10, 61324}, {23, 4, 4, 61325},  // F1-F4
    };
    for (int k = 0; k < kKeyCount; ++k) {
        const Case& c = cases[k];
        EXPECT_EQ(FileKeyCode(k), c.file) << k;
        EXPECT_EQ(ElementKeyOfFileCode(c.file), k) << k;
        EXPECT_EQ(ImageKeyCode(k), c.image) << k;
        EXPECT_EQ(GlobalKeyCode(k), c.global) << k;
        EXPECT_EQ(ElementKeyOfGlobalCode(c.global), k) << k;
        EXPECT_EQ(KeyTextId(k), c.text) << k;
        EXPECT_EQ(GlobalKeyTextId(c.global), c.text) << k;
        // The text names the key's face.
        EXPECT_EQ(res::LoadString(c.text), QStringLiteral("'%1'键").arg(QString::fromUtf8(KeyOf(k)->name))) << k;
    }
    EXPECT_EQ(GlobalKeyCode(kAlm), kGlobalAlm);
}

// The fallbacks differ by numbering. Image, global and text results lie outside the valid codes,
// but 0 from the two file code lookups is also a real key, so callers cannot detect an error by
// it.
TEST(PanelKeys, CodesOutsideTheKeys)
{
    for (int code : {-1, 24, 255}) {
        EXPECT_EQ(KeyOf(code), nullptr) << code;
        EXPECT_EQ(FileKeyCode(code), 0) << code;
        EXPECT_EQ(ElementKeyOfFileCode(code), 0) << code;
        EXPECT_EQ(ImageKeyCode(code), 0xFF) << code;
        EXPECT_EQ(GlobalKeyCode(code), -1) << code;
        EXPECT_EQ(ElementKeyOfGlobalCode(code), -1) << code;
        EXPECT_EQ(KeyTextId(code), 0) << code;
        EXPECT_EQ(GlobalKeyTextId(code), 0) << code;
    }
}

TEST(PanelKeys, SimulatorButtonsAreDistinct)
{
    // Each key has its own button and queued number 1-24.
    bool queued[kKeyCount + 1] = {};
    for (int k = 0; k < kKeyCount; ++k) {
        const int q = KeyOf(k)->simQueued;
        // Must stop the test on failure, since q indexes the array next. Slot 0 stays unused; 24
        // distinct numbers within 1-24 leave no gap.
        ASSERT_TRUE(q >= 1 && q <= kKeyCount) << k;
        EXPECT_FALSE(queued[q]) << k;
        queued[q] = true;
        EXPECT_EQ(ElementKeyOfSimCommand(KeyOf(k)->simCommand), k) << k;
        EXPECT_EQ(SimCommandOfQueued(q), KeyOf(k)->simCommand) << k;
    }
    EXPECT_EQ(KeyOf(kEsc)->simCommand, 1143);
    EXPECT_EQ(KeyOf(kF4)->simCommand, 1272);
    EXPECT_EQ(KeyOf(kUp)->simQueued, 1);
    EXPECT_EQ(ElementKeyOfSimCommand(1153), -1); // a button without a key
    EXPECT_EQ(SimCommandOfQueued(0), 0);
    EXPECT_EQ(SimCommandOfQueued(25), 0);
}
