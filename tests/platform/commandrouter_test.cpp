/*
 * Checks that a router consults its command maps in the order they were added and puts the outcome
 * on QActions, and that checks of integers and limits report failures as message texts. The
 * routing tests share a fixture: each registers lambdas on `view` or `frame`, triggers an update
 * pass or Execute, then looks at the action or at what ran. The rules capture locals by reference,
 * so changing a local alters the next pass without registering anything again.
 */
#include "common/messagerecorder.h"
#include "platform/commandrouter.h"
#include "platform/ddxprompt.h"
#include "platform/ui/idlecommandupdater.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Two targets in routing order (a view before a frame) and three actions.
struct Routing : testing::Test {
    Routing()
    {
        router.AddTarget(&view);
        router.AddTarget(&frame);
        for (int id : {1, 2, 3})
            router.AddAction(id, new QAction(QString::number(id), &owner));
    }
    // Declared before the router and so destroyed after it: the actions, its children, outlive the
    // router holding them.
    QObject owner;
    CommandMap view, frame;
    CommandRouter router;
};
} // namespace

TEST_F(Routing, FirstRuleDecidesAndCommandsWithoutHandlerAreDisabled)
{
    bool editor = false;
    view.OnUpdate(1, [&](CCmdUI& c) { c.Enable(editor); });
    frame.OnUpdate(1, [](CCmdUI& c) { c.Enable(true); }); // shadowed by the view's rule
    frame.OnCommand(2, [] {});                            // handler, no rule: enabled
    router.UpdateCommandUI();
    EXPECT_FALSE(router.Action(1)->isEnabled());
    EXPECT_TRUE(router.Action(2)->isEnabled());
    EXPECT_FALSE(router.Action(3)->isEnabled()); // neither handler nor rule
    editor = true;
    router.UpdateCommandUI();
    EXPECT_TRUE(router.Action(1)->isEnabled());
}

TEST_F(Routing, ExecuteRunsTheFirstHandlerOnlyWhenEnabled)
{
    QStringList ran;
    bool enabled = false;
    view.OnCommand(1, [&] { ran << "view"; });
    frame.OnCommand(1, [&] { ran << "frame"; });
    view.OnUpdate(1, [&](CCmdUI& c) { c.Enable(enabled); });
    EXPECT_FALSE(router.Execute(1)); // a key for a disabled command does nothing
    enabled = true;
    EXPECT_TRUE(router.Execute(1));
    EXPECT_EQ(ran, QStringList{"view"});
    EXPECT_FALSE(router.Execute(3));
}

TEST_F(Routing, CheckMarkFollowsTheRule)
{
    int grid = 1;
    view.OnUpdate(2, [&](CCmdUI& c) { c.SetCheck(grid); });
    router.UpdateCommandUI();
    EXPECT_TRUE(router.Action(2)->isChecked());
    grid = 0;
    router.UpdateCommandUI();
    EXPECT_FALSE(router.Action(2)->isChecked());
}

TEST_F(Routing, PassRunsWhenTheLoopIdlesAndBeforeAMenuShows)
{
    bool on = false;
    view.OnUpdate(1, [&](CCmdUI& c) { c.Enable(on); });
    IdleCommandUpdater updater(router);
    // A new QAction starts enabled, so this pass disables it first; otherwise the check after the
    // loop would hold even if no idle pass ran.
    router.UpdateCommandUI();
    on = true;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(router.Action(1)->isEnabled());

    QMenu menu;
    updater.WatchMenu(&menu);
    // The loop has ended, so only the menu's signal can bring this change to the action.
    on = false;
    emit menu.aboutToShow();
    EXPECT_FALSE(router.Action(1)->isEnabled());
}

TEST(DataExchange, IntegersAndLimitsPromptWithTheStandardTexts)
{
    MessageRecorder& rec = MessageRecorder::Instance();
    int v = 7;
    struct Case { const char* text; bool ok; int value; };
    const Case cases[] = {{" 12 ", true, 12}, {"-3", true, -3}, {"+4", true, 4},
                          {"", false, 7},     {"1 2", false, 7}, {"0x10", false, 7},
                          {"2147483648", false, 7}};
    for (const Case& c : cases) {
        // Set again for each case, so a rejected text must leave the 7 in place.
        v = 7;
        EXPECT_EQ(DdxInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // One message for each rejected text: the empty one, "1 2", "0x10" and 2147483648, which is
    // one above the largest 32-bit int.
    EXPECT_EQ(rec.texts.count(QStringLiteral("请输入整数!")), 4);

    rec.Reset();
    EXPECT_FALSE(DdxUnsigned("-1", v));
    EXPECT_TRUE(DdvMinMax(255, 1, 255));
    EXPECT_FALSE(DdvMinMax(0, 1, 255));
    EXPECT_TRUE(DdvMaxChars(QByteArray(20, 'a'), 20));
    EXPECT_FALSE(DdvMaxChars(QByteArray(21, 'a'), 20));
    // The calls that succeed, 255 at the upper bound and exactly 20 bytes, must add no text.
    EXPECT_EQ(rec.texts, (QStringList{"请输入正整数!", "请输入1到255之间的整数!", "最多只能输入20个字符!"}));
}
