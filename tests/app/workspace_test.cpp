/*
 * Checks three parts of the workspace separately: the shortening of tab captions, the layout of
 * the tab control, and the progress window opened through the view. The caption test brings its
 * own width function, so its results depend on no font. The other two build real widgets and read
 * back their geometry, texts and pointers. OpenProgress sets the view's two pointers to the
 * progress window and CloseProgress clears them, so the calls come in pairs.
 */
#include "app/ccooltabctrl.h"
#include "app/cmainframe.h"
#include "editor/cprogressdlg.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(TabCaption, ShortenedByWholeCharactersWithDots)
{
    // 6 pixels a byte.
    const auto width = [](const QByteArray& t) { return int(t.size()) * 6; };
    struct Case {
        QByteArray caption;
        int available;
        QByteArray shown;
    };
    // In the third case 8 bytes need 48 pixels and 6 need 36, while 4 need 24 and fit into 30. One
    // more character then comes off for the dots, which leaves one. In the last case ten cuts of 2
    // bytes take 40 down to 20, and the final 2 leave 18.
    const Case cases[] = {
        {"\xb9\xa4\xb3\xcc", 60, "\xb9\xa4\xb3\xcc"},            // fits: unchanged
        {"abcdefgh", 36, "abcd..."},                             // 8 -> 6 bytes fit, then 2 more off
        {"\xb9\xa4\xb3\xcc\xca\xfd\xbe\xdd", 30, "\xb9\xa4..."}, // double bytes only: whole characters
        {"a\xb9\xa4\xb3\xcc", 20, "a..."},                       // mixed: a cut never leaves half a character
        {QByteArray(40, 'x'), 6, QByteArray(18, 'x') + "..."},   // at most 10 cuts
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenTabCaption(c.caption, c.available, width), c.shown) << c.caption.toHex().constData();
}

TEST(TabControl, PageFillsThePageAreaAndTheActiveTabStays)
{
    CCoolTabCtrl tab;
    tab.Create(2, QRect(0, 0, 100, 100), nullptr, 125);
    QWidget page;
    tab.AddPage(&page, QStringLiteral("工程"));
    tab.UpdateTabs();
    // The sizes below follow from this resize, not from the 100 by 100 given to Create.
    tab.resize(200, 300);
    tab.show();
    EXPECT_EQ(tab.m_nActivePage, 0);
    // 2 pixels stay free at the left, top and right, and the tab row takes 23 at the bottom: 200 -
    // 4 = 196 and 300 - 2 - 23 = 275. The page lies 2 further in on each side.
    EXPECT_EQ(tab.GetPageRect(), QRect(2, 2, 196, 275));
    EXPECT_EQ(page.geometry(), QRect(4, 4, 192, 271)); // inside the 1-pixel frame
    EXPECT_TRUE(page.isVisible());
    // The tab row along the bottom, 6 pixels in from the left.
    EXPECT_EQ(tab.m_pages[0]->m_rcTab.left(), 6);
    EXPECT_EQ(tab.m_pages[0]->m_rcTab.top(), 300 - 23);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.m_pages[0]->m_rcTab.center());
    EXPECT_EQ(tab.m_nActivePage, 0);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(tab.objectName(), QStringLiteral("125"));
    // `page` is declared after `tab` and so destroyed before it; the control must not keep a
    // pointer to it.
    tab.m_pages[0]->m_pWnd = nullptr; // not owned: `page` lives on the stack
}

TEST(ProgressWindow, TakesTitleTextAndRangeOfItsOperation)
{
    CZR24TextDoc doc;
    CMainFrame frame(&doc);
    frame.OnCreate();
    auto* view = new CZR24TextView(&doc, &frame);
    frame.SetActiveView(view);
    struct Case {
        int title, text, maximum;
        const char* shownTitle;
        const char* shownText;
    };
    // The sums give three different maxima, 6, 14 and 67, so a range left over from the case
    // before would be noticed.
    const Case cases[] = {
        {61377, 61378, 3 + 3, "保存工程", "正在保存工程..."},
        {61375, 61376, 10 + 4, "打开工程", "正在打开工程..."},
        {61373, 61374, 4 * 3 + 55, "组态数据下载", "正在下载数据..."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->OpenProgress(c.title, c.text, c.maximum));
        CProgressDlg* dlg = view->m_pActiveProgress;
        ASSERT_EQ(dlg, view->m_pProgressDlg);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.shownTitle));
        EXPECT_EQ(dlg->m_textLine->text(), QString::fromUtf8(c.shownText));
        EXPECT_EQ(dlg->m_progressBar->minimum(), 0);
        EXPECT_EQ(dlg->m_progressBar->maximum(), c.maximum);
        view->CloseProgress();
        EXPECT_EQ(view->m_pProgressDlg, nullptr);
        EXPECT_EQ(view->m_pActiveProgress, nullptr);
    }
}
