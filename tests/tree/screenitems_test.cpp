// The screen items as a project's open and File New leave them.
#include "treefixture.h"

using namespace treetest;

namespace {

// Checks how screen records become tree items, first when the whole list is rebuilt, then when it
// is reset to one screen. The helper makes bare records, which go straight into the document in an
// unsorted order, so the sorting seen in the tree is the rebuild's own work.
ScreenRecord Screen(int number, const char* description)
{
    ScreenRecord s;
    s.number = number;
    s.description = description;
    return s;
}

} // namespace

TEST_F(Editor, RebuildOrdersTheItemsByNumberAndSelectsTheCurrentScreen)
{
    // Screens of one number (a damaged file) stand as insertion one by one
    // puts them: the later one first.
    doc.m_screens = {Screen(5, "e"), Screen(1, "a"), Screen(9, ""), Screen(1, "b"), Screen(3, "c")};
    // With current 7, which no record has, the rebuild returns null yet still selects "c", the
    // last record of the list though not the last item of the tree.
    const struct {
        int current;
        QString selected;
        bool found;
    } cases[] = {{9, QStringLiteral("画面9"), true}, {1, QStringLiteral("b"), true}, {7, QStringLiteral("c"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        doc.m_nCurrentScreen = c.current;
        QTreeWidgetItem* returned = tree->RebuildScreenItems(doc);
        QStringList texts;
        for (int i = 0; i < tree->ScreensRoot()->childCount(); ++i)
            texts << tree->ScreensRoot()->child(i)->text(0);
        EXPECT_EQ(texts, (QStringList{"b", "a", "c", "e", QStringLiteral("画面9")}));
        EXPECT_EQ(TreeNumbers(), (std::vector<int>{1, 1, 3, 5, 9}));
        EXPECT_TRUE(tree->ScreensRoot()->isExpanded());
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), c.selected);
        EXPECT_EQ(tree->m_strClickedText, c.selected);
        EXPECT_EQ(returned, c.found ? tree->currentItem() : nullptr);
    }
}

TEST_F(Editor, ResetLeavesTheLastItemAloneAndSelected)
{
    doc.m_screens = {Screen(1, "a"), Screen(2, "b"), Screen(3, "c")};
    doc.m_nCurrentScreen = 2;
    tree->RebuildScreenItems(doc);
    // Fetched before the reset so the pointer can show that this very item is kept and renamed.
    // Its data becomes 10, screen 1 plus 9.
    QTreeWidgetItem* last = tree->ScreenItem(3);
    frame->ResetScreenTree(QStringLiteral("画面1"));
    QTreeWidgetItem* root = tree->ScreensRoot();
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0), last);
    EXPECT_EQ(tree->currentItem(), last);
    EXPECT_EQ(last->text(0), QStringLiteral("画面1"));
    EXPECT_EQ(CCJTreeCtrl::GetItemData(last), 10);
}
