/*
 * Checks the resource tables behind the commands: prompt and tip texts, accelerator keys and
 * toolbar pictures. The tests of buttons walk the ids of ToolbarButtons(), where 0 stands for no
 * button and is passed over.
 */
#include "platform/toolbarpictures.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace res;

TEST(CommandTable, PromptAndTipSplitAtTheLineFeed)
{
    struct Case { int id; const char* prompt; const char* tip; };
    // Covers a tip that differs from its prompt, a prompt without a tip, two equal texts, and a
    // command with neither.
    const Case cases[] = {
        {ID_FILE_SAVE_AS, "另存为...", "Save As"},
        {ID_DEVICE, "设备选择", ""},
        {ID_NEW_SCREEN, "新建画面", "新建画面"},
        {ID_TOOLBAR_32846, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandPrompt(c.id), QString::fromUtf8(c.prompt)) << c.id;
        EXPECT_EQ(CommandTip(c.id), QString::fromUtf8(c.tip)) << c.id;
    }
}

TEST(CommandTable, EveryToolbarButtonButTheLastHasATip)
{
    for (int id : ToolbarButtons()) {
        if (id != 0 && id != ID_TOOLBAR_32846) {
            EXPECT_FALSE(CommandTip(id).isEmpty()) << id;
        }
    }
}

TEST(CommandTable, KeysAreTheAcceleratorTableOnly)
{
    // The key names in menu texts are only text: the working keys come from
    // the accelerator table, where Ctrl+D, Ctrl+A, ... do not appear.
    QSet<QString> keys;
    for (const Accelerator& a : Accelerators())
        keys.insert(QString::fromLatin1(a.keys));
    EXPECT_TRUE(keys.contains("Ctrl+W"));
    EXPECT_TRUE(keys.contains("F4"));
    EXPECT_FALSE(keys.contains("Ctrl+D"));
    EXPECT_FALSE(keys.contains("Ctrl+A"));
    // The set drops duplicates, so a key listed twice would leave it smaller than the table.
    EXPECT_EQ(keys.size(), int(Accelerators().size())); // no key bound twice
}

TEST(ToolbarPictures, EachButtonHasItsOwnPicture)
{
    QSet<QByteArray> seen;
    for (int id : ToolbarButtons()) {
        if (id == 0)
            continue;
        const QImage img = platform::ToolbarPicture(id).toImage();
        // Stops the test at a picture of the wrong size, such as a null one, before its bytes are
        // read.
        ASSERT_EQ(img.size(), QSize(platform::kToolbarPictureWidth, platform::kToolbarPictureHeight));
        // This constructor copies the pixels, so the entry in `seen` stays valid after `img` is
        // gone.
        const QByteArray bits(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        EXPECT_FALSE(seen.contains(bits)) << id;
        seen.insert(bits);
    }
}
