// The up/down ring of the screens through the tree's delete, the new-screen
// dialog and the copy command.
#include "editor/ccopyscreendlg.h"
#include "editor/cnewscreendlg.h"
#include "editor/cscreenpropertiesdlg.h"
#include "editor/screendialogs.h"
#include "treefixture.h"

#include <QLabel>
#include <QRadioButton>

using namespace treetest;

namespace {

// Drives the screen commands of the tree and their dialogs, then compares the document, the tree
// and the recorded messages. Screens form a ring through their up and down numbers: up leads to
// the next lower number, down to the next higher, and the ends wrap round. The document keeps the
// current screen's elements in a working list, which the commands write back to the record before
// they act. A dialog runs modally inside the command that opens it, so its script has to be
// registered with OnNextDialog before that command is called.
struct Targets {
    int screen, up, down;
};

} // namespace

TEST_F(Editor, DeleteRelinksTheRingAndShowsASurvivor)
{
    struct Case {
        std::initializer_list<int> screens;
        int deleted;
        std::vector<int> tree;
        int current;
        std::vector<Targets> targets;
    };
    // Deleting 3 from 1, 3, 7, 9 joins its neighbours: down of 1 becomes 7 and up of 7 becomes 1,
    // while 9 stays the up target of 1. The item below the deleted one is shown next, here 7, or
    // the one above when the last item goes. A screen left alone points to itself both ways.
    const Case cases[] = {
        {{1, 3, 7}, 3, {1, 7}, 7, {{1, 7, 7}, {7, 1, 1}}},
        {{1, 3, 7, 9}, 3, {1, 7, 9}, 7, {{1, 9, 7}, {7, 1, 9}}},
        {{1, 3, 7, 9}, 9, {1, 3, 7}, 7, {{7, 3, 1}, {1, 7, 3}}}, // the last item: the previous one is shown
        {{1, 3, 7, 9}, 1, {3, 7, 9}, 3, {{3, 9, 7}, {9, 7, 3}}}, // the first item
        {{4, 2}, 4, {2}, 2, {{2, 2, 2}}},
        {{4, 2}, 2, {4}, 4, {{4, 4, 4}}},
        // A project file may hold screen 0: the screen left may be it.
        {{0, 1}, 1, {0}, 0, {{0, 0, 0}}},
        {{0, 1}, 0, {1}, 1, {{1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delete " << c.deleted << " of " << c.screens.size());
        MakeScreens(c.screens);
        Select(c.deleted);
        // Cleared after the selection, so that only the delete can account for the flags being 1
        // at the end.
        doc.m_bDirty = 0;
        tree->m_bScreenDeleted = 0;
        messages.Reset();
        tree->OnDeleteScreen();
        // An assert, because the next line reads the first text and must not run on an empty list.
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], QStringLiteral("是否要删除%1号画面吗?").arg(c.deleted));
        EXPECT_EQ(TreeNumbers(), c.tree) << c.deleted;
        EXPECT_EQ(doc.FindScreen(c.deleted), nullptr);
        EXPECT_EQ(doc.m_nCurrentScreen, c.current);
        EXPECT_EQ(CCJTreeCtrl::GetItemData(tree->currentItem()), c.current + 9);
        for (const Targets& t : c.targets) {
            EXPECT_EQ(Up(t.screen), t.up) << c.deleted << " up of " << t.screen;
            EXPECT_EQ(Down(t.screen), t.down) << c.deleted << " down of " << t.screen;
        }
        EXPECT_EQ(doc.m_bDirty, 1);
        EXPECT_EQ(tree->m_bScreenDeleted, 1);
    }
}

TEST_F(Editor, DeletingTheOnlyScreenLeavesAnEmptyScreenOne)
{
    MakeScreens({5});
    doc.FindScreen(5)->port = 1;
    doc.m_elements = {Text("AB")};
    // The record and the working list now share one element. The weak pointer expires only if the
    // delete drops both references, so a leftover in either place fails the test.
    doc.FindScreen(5)->elements = doc.m_elements;
    std::weak_ptr<CPanelElement> element = doc.m_elements[0].element;
    tree->OnDeleteScreen();
    ASSERT_EQ(doc.m_screens.size(), 1u);
    const ScreenRecord& s = doc.m_screens[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.description, Gbk("画面1"));
    EXPECT_EQ(s.upScreen, 1);
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_EQ(s.port, 1); // the port option stays
    EXPECT_TRUE(s.elements.empty());
    EXPECT_TRUE(doc.m_elements.empty());
    EXPECT_TRUE(element.expired());
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
    EXPECT_EQ(TreeNumbers(), std::vector<int>{1});
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("画面1"));
}

TEST_F(Editor, DeleteRefusedOrOnARoot)
{
    MakeScreens({1, 2});
    doc.m_elements = {Text("AB")};
    // Queued before the command, since the question is asked and answered inside OnDeleteScreen.
    messages.Answer(platform::IDNO);
    tree->OnDeleteScreen();
    EXPECT_EQ(TreeNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
    EXPECT_EQ(doc.m_elements.size(), 1u); // No reloads the same screen: its list written back first
    EXPECT_EQ(doc.m_bDirty, 0);

    // A root is told by its data, whatever a screen's description says.
    doc.FindScreen(2)->description = Gbk("画面");
    tree->SelectItem(tree->ScreensRoot());
    messages.Reset();
    tree->OnDeleteScreen();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("请选择要删除的画面!")});
    EXPECT_EQ(doc.m_screens.size(), 2u);
}

TEST(NewScreenProposal, NumberFollowsTheLastCreatedScreen)
{
    // Keeps the numbers in the order given, because the proposals depend on which screen was
    // created last, not on sorted order.
    const auto screens = [](std::initializer_list<int> numbers) {
        std::vector<ScreenRecord> list;
        for (int n : numbers) {
            list.emplace_back();
            list.back().number = n;
        }
        return list;
    };
    struct Case {
        std::initializer_list<int> numbers;
        int proposedNew, proposedCopy;
    };
    // For 1, 3, 2 the last created screen is 2. The new-screen proposal is then 3 although that
    // number is taken, while the copy proposal moves on to the free 4. At 65535 the first stays on
    // the limit and the second falls back to 65534.
    const Case cases[] = {
        {{1, 2, 5}, 6, 6},
        {{1, 3, 2}, 3, 4},       // creation order, not the greatest number
        {{65535}, 65535, 65534}, // never above the limit
        {{5, 1}, 2, 2},          // no screen greater than the one before it
        {{7}, 8, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screendlg::ProposeNewScreenNumber(screens(c.numbers)), c.proposedNew);
        EXPECT_EQ(screendlg::ProposeCopyTarget(screens(c.numbers)), c.proposedCopy);
    }
}

TEST(NewScreenProposal, DefaultDescriptionFollowsTheNumber)
{
    const QByteArray prefix = Gbk("画面");
    struct Case {
        const char* description;
        const char* after; // number 6 -> 8
    };
    // A match rebuilds the whole text from the prefix and the new number, so the leading blanks
    // and the trailing letter disappear. Text that does not begin with the prefix, or has no
    // number after it, is returned unchanged.
    const Case cases[] = {
        {"画面6", "画面8"},     {"画面6a", "画面8"}, // its number part reads 6
        {"  画面6", "画面8"},                        // blanks before it
        {"画面5", "画面5"},                          // another number: typed by the user
        {"主画面6", "主画面6"}, {"画面", "画面"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screendlg::RenumberDescription(Gbk(c.description), prefix, 6, 8), Gbk(c.after)) << c.description;
}

TEST_F(Editor, NewScreenDialogLinksTheNewNumberBetweenItsNeighbours)
{
    struct Case {
        std::initializer_list<int> screens;
        int typed;
        int up, down;
        Targets neighbours[2]; // their changed targets
        std::vector<int> tree;
    };
    // Typing 4 among 1, 2, 5 puts it between 2 and 5, so only the down target of 2 and the up
    // target of 5 change. Typing 7 makes it the highest: its down target wraps to 1, and up of 1
    // becomes 7. Typing 1 below 3 and 5 wraps the other way, with 5 as its up target.
    const Case cases[] = {
        {{1, 2, 5}, 4, 2, 5, {{2, 1, 4}, {5, 4, 1}}, {1, 2, 4, 5}},
        {{1, 2, 5}, 7, 5, 1, {{5, 2, 7}, {1, 7, 2}}, {1, 2, 5, 7}},
        {{3, 5}, 1, 5, 3, {{3, 1, 5}, {5, 3, 1}}, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        MakeScreens(c.screens);
        doc.m_bDirty = 0;
        doc.m_nDefaultPort = 1;
        OnNextDialog([&](QDialog* dlg) {
            auto* newDlg = static_cast<CNewScreenDlg*>(dlg);
            // The last number plus one is the proposal only because these lists ascend and the
            // number after the last is free.
            EXPECT_EQ(newDlg->findChild<QLineEdit*>("1133")->text(), QString::number(*std::prev(c.screens.end()) + 1));
            SetEdit(dlg, "1133", QString::number(c.typed));
            // Read before OK is clicked: the default description has to follow the number as soon
            // as the edit changes.
            EXPECT_EQ(newDlg->findChild<QLineEdit*>("1001")->text(), QStringLiteral("画面%1").arg(c.typed));
            ClickOk(dlg);
        });
        tree->OnNewScreen();
        const ScreenRecord* added = doc.FindScreen(c.typed);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->upScreen, c.up);
        EXPECT_EQ(added->downScreen, c.down);
        EXPECT_EQ(added->port, 1);
        EXPECT_EQ(added->description, Gbk("画面") + QByteArray::number(c.typed));
        for (const Targets& t : c.neighbours) {
            EXPECT_EQ(Up(t.screen), t.up) << c.typed << " up of " << t.screen;
            EXPECT_EQ(Down(t.screen), t.down) << c.typed << " down of " << t.screen;
        }
        EXPECT_EQ(TreeNumbers(), c.tree);
        EXPECT_EQ(doc.m_nCurrentScreen, c.typed);
        EXPECT_EQ(CCJTreeCtrl::GetItemData(tree->currentItem()), c.typed + 9);
        EXPECT_EQ(doc.m_bDirty, 1);
    }
}

TEST_F(Editor, NewScreenDialogRefusals)
{
    MakeScreens({1, 3, 2}); // proposes 3, which exists
    struct Case {
        const char* number;
        QString description;
        QString message; // empty: accepted
    };
    // The limit counts GBK bytes, not characters: ten Chinese characters take 20 bytes and pass,
    // eleven take 22 and fail. The accepted case must stay last, because it creates screen 4 and
    // the other cases need that number free.
    const Case cases[] = {
        {"3", QStringLiteral("x"), QStringLiteral("3号画面已经存在!")},
        {"4", QString(11, QChar(0x753B)), QStringLiteral("不能多于10个汉字或20个字符！")}, // 22 bytes
        {"4", QString(21, QLatin1Char('a')), QStringLiteral("不能多于10个汉字或20个字符！")},
        {"4", QString(10, QChar(0x753B)), QString()}, // exactly 20 bytes
    };
    for (const Case& c : cases) {
        messages.Reset();
        bool stayedOpen = false;
        OnNextDialog([&](QDialog* dlg) {
            SetEdit(dlg, "1133", QString::fromLatin1(c.number));
            SetEdit(dlg, "1001", c.description);
            ClickOk(dlg);
            // Read inside the script, right after the click: an accepted dialog is already hidden
            // by then, a refused one still shows.
            stayedOpen = dlg->isVisible();
        });
        tree->OnNewScreen();
        EXPECT_EQ(stayedOpen, !c.message.isEmpty());
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    EXPECT_EQ(doc.FindScreen(4)->description, platform::ToGbk(QString(10, QChar(0x753B))));
}

TEST_F(Editor, ScreenLimitRefusesNewAndCopy)
{
    // Screen 1 and the loop's 2 to 256 make exactly 256 screens, so the limit itself is allowed
    // and one more is not.
    MakeScreens({1});
    for (int n = 2; n <= 256; ++n)
        doc.AddScreen(n, doc.DefaultScreenName(n));
    const std::function<void()> commands[] = {[&] { tree->OnNewScreen(); }, [&] { tree->OnCopyScreen(); }};
    for (const auto& command : commands) {
        messages.Reset();
        command(); // no dialog opens
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("最大画面数为256!")});
    }
    EXPECT_EQ(doc.m_screens.size(), 256u);
}

TEST_F(Editor, CopyOntoTheCurrentScreenIsRefused)
{
    MakeScreens({1, 2});
    // Set only in the working list. Finding one element in the record of screen 1 afterwards shows
    // that the list is written back even though the copy is refused.
    doc.m_elements = {Text("AB")};
    OnNextDialog([](QDialog* dlg) {
        SetEdit(dlg, "1136", QStringLiteral("1"));
        ClickOk(dlg);
    });
    tree->OnCopyScreen();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("复制画面号不能与当前画面号相同!")});
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
    EXPECT_EQ(doc.FindScreen(1)->elements.size(), 1u); // committed, nothing else
    EXPECT_TRUE(doc.FindScreen(2)->elements.empty());
}

TEST_F(Editor, CopyOntoAnExistingScreenAsksFirst)
{
    MakeScreens({1, 2, 5});
    doc.m_elements = {Text("AB", 3, 4), Text("")}; // the empty static text goes with the commit
    doc.FindScreen(5)->description = Gbk("旧");
    doc.FindScreen(5)->elements = {Text("old")};
    // Watches the element that only the target's record owns: it must survive the answer No and be
    // released once the copy replaces it.
    std::weak_ptr<CPanelElement> old = doc.FindScreen(5)->elements[0].element;
    // Used twice. The proposal is 6 both times, one above the last created screen 5, because the
    // refused copy adds no screen.
    const auto copyTo5 = [&] {
        OnNextDialog([](QDialog* dlg) {
            EXPECT_EQ(dlg->findChild<QLineEdit*>("1136")->text(), QStringLiteral("6"));
            SetEdit(dlg, "1136", QStringLiteral("5"));
            ClickOk(dlg);
        });
        tree->OnCopyScreen();
    };

    messages.Answer(platform::IDNO);
    copyTo5();
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("5号画面已存在,要替换它吗?")});
    EXPECT_EQ(doc.FindScreen(5)->description, Gbk("旧"));
    EXPECT_FALSE(old.expired());
    EXPECT_EQ(doc.m_nCurrentScreen, 1);

    copyTo5(); // Yes
    const ScreenRecord& target = *doc.FindScreen(5);
    ASSERT_EQ(target.elements.size(), 1u);
    EXPECT_TRUE(old.expired());
    const auto& copy = static_cast<const CTextElement&>(*target.elements[0].element);
    EXPECT_EQ(copy.GetText(), QByteArray("AB"));
    EXPECT_EQ(copy.GetPos(), QPoint(3, 4));
    EXPECT_NE(target.elements[0].element, doc.FindScreen(1)->elements[0].element); // a copy, not shared
    // The copy is separate from the source, but the working list and the record of the screen now
    // current share the same element.
    EXPECT_EQ(doc.m_elements[0].element, target.elements[0].element);
    // The target gets the default name for its own number, neither its old description nor that of
    // the source.
    EXPECT_EQ(target.description, Gbk("画面5"));
    EXPECT_EQ(target.upScreen, 2); // the targets stay
    EXPECT_EQ(doc.m_nCurrentScreen, 5);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("画面5"));
    EXPECT_EQ(TreeNumbers(), (std::vector<int>{1, 2, 5}));
}

TEST_F(Editor, CopyOntoANewNumberLinksItIntoTheRing)
{
    MakeScreens({1, 2, 5});
    doc.m_elements = {Text("AB")};
    OnNextDialog([](QDialog* dlg) {
        SetEdit(dlg, "1136", QStringLiteral("3"));
        ClickOk(dlg);
    });
    tree->OnCopyScreen();
    // Number 3 is free, so there is nothing to replace and no question is asked.
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(TreeNumbers(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Up(3), 2);
    EXPECT_EQ(Down(3), 5);
    EXPECT_EQ(Down(2), 3);
    EXPECT_EQ(Up(5), 3);
    EXPECT_EQ(doc.FindScreen(3)->elements.size(), 1u);
    EXPECT_EQ(doc.m_nCurrentScreen, 3);
    EXPECT_EQ(doc.m_bDirty, 1);
}

TEST_F(Editor, SwitchWritesTheWorkingListBackAndLoadsTheChosenScreen)
{
    MakeScreens({1, 2});
    doc.m_elements = {Text("AB")};
    // Set so that the write-back can be seen to clear the selection before the element is stored
    // with screen 1.
    doc.m_elements[0].element->m_bSelected = 1;
    doc.FindScreen(2)->elements = {Text("CD")};
    Select(2);
    EXPECT_EQ(doc.m_nCurrentScreen, 2);
    ASSERT_EQ(doc.FindScreen(1)->elements.size(), 1u);
    EXPECT_EQ(doc.FindScreen(1)->elements[0].element->m_bSelected, 0);
    ASSERT_EQ(doc.m_elements.size(), 1u);
    EXPECT_EQ(doc.m_elements[0].element, doc.FindScreen(2)->elements[0].element);
    // Changing screens writes the list back but does not count as an edit of the project.
    EXPECT_EQ(doc.m_bDirty, 0);

    // The keys follow the current screen's targets, not the tree's order.
    doc.FindScreen(2)->downScreen = 2;
    doc.FindScreen(2)->upScreen = 1;
    // The down target of screen 2 is now itself, so the key stays there. In the ring as
    // MakeScreens linked it, the key would have led to 1.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(doc.m_nCurrentScreen, 2);
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
}

TEST_F(Editor, ScreenPropertiesWriteTheCurrentRecordOnlyWhenValid)
{
    MakeScreens({1, 2, 5});
    Select(2);
    struct Case {
        const char* up;
        QString description;
        int port;        // radio clicked: 0 RS232, 1 RS485
        QString message; // empty: accepted
    };
    // Each refused case has one bad field beside valid ones, so a dialog that stored fields as it
    // checked them would be caught.
    const Case cases[] = {
        {"0", QStringLiteral("x"), 1, QStringLiteral("请输入1到65535之间的整数!")},
        {"5", QString(21, QLatin1Char('a')), 1, QStringLiteral("不能多于10个汉字或20个字符！")},
        {"5", QStringLiteral("主画面"), 1, QString()},
    };
    for (const Case& c : cases) {
        messages.Reset();
        // The dialog is not executed: OnOK is called directly, and the result stays at its initial
        // Rejected unless the input is accepted.
        CScreenPropertiesDlg dlg(*frame);
        EXPECT_EQ(dlg.findChild<QLabel*>("1105")->text(), QStringLiteral("画面号:2"));
        // Screen 2 starts with up target 1. Reading 1 again in the third case shows that the
        // refused 5 before it was not stored.
        EXPECT_EQ(dlg.findChild<QLineEdit*>("1053")->text(), QStringLiteral("1"));
        SetEdit(&dlg, "1053", QString::fromLatin1(c.up));
        SetEdit(&dlg, "1052", c.description);
        dlg.findChild<QRadioButton*>(c.port ? "1018" : "1200")->setChecked(true);
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected) << c.up;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.texts.value(0), c.message);
        }
    }
    const ScreenRecord& s = *doc.FindScreen(2);
    EXPECT_EQ(s.upScreen, 5);
    EXPECT_EQ(s.downScreen, 5);
    EXPECT_EQ(s.description, Gbk("主画面"));
    EXPECT_EQ(s.port, 1);
    // The port belongs to the screen, so setting it on screen 2 must leave screen 1 alone.
    EXPECT_EQ(doc.FindScreen(1)->port, 0);
}
