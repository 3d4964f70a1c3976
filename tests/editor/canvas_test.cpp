/*
 * Drives the editor's canvas with clicks, keys and commands, then reads the outcome from the
 * document's element list, the selection flags, the modified flag and the property page shown.
 * Clicks are in canvas pixels, 486 by 178, while elements live on a panel of 192 by 64, so
 * expected positions are scaled down and truncated. The element list is also the stacking order:
 * its last entry is on top and is the one just placed or pressed. Each test begins with
 * NewProject, because the later steps count on an empty screen.
 */
#include "editorfixture.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "pages/cindicatorlamppage.h"

#include <QImage>

using namespace res;

namespace {

using Canvas = EditorFixture;

// Has no alpha byte, so grabbed pixels are masked with 0xFFFFFF before they are compared with it.
constexpr QRgb kInk = 0x323232;

QString ShownPage(CZR24TextView* view)
{
    // isVisibleTo(view) asks whether the page would show if the view did, so the answer does not
    // depend on the window being on screen. The first such page gives its object name, a number
    // such as "141"; with none the result is empty.
    for (CPropertyDlg* p : view->Pages())
        if (p->isVisibleTo(view))
            return p->objectName();
    return QString();
}

// The screen's own element list holds exactly the working list's objects.
bool RecordFollows(CZR24TextDoc* doc)
{
    const ElementList& a = doc->GetElementList();
    const ElementList& b = doc->FindScreen(doc->m_nCurrentScreen)->elements;
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b. Comparing pointers demands the same objects in the same order, not equal copies.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const ElementRef& x, const ElementRef& y) { return x.element == y.element; });
}

QImage White(QSize size)
{
    // A new QImage has uninitialised pixels, hence the fill. Format and opaque alpha match the
    // converted grabs it is compared with.
    QImage white(size, QImage::Format_RGB32);
    white.fill(0xFFFFFFFF);
    return white;
}

} // namespace

TEST_F(Canvas, EveryToolCreatesItsElementWithItsDefaults)
{
    NewProject();
    struct Case {
        int command;
        int type;
        QSize size;
        const char* page;
    };
    // The order matters: the checks after the loop pick elements by their index in this table.
    const Case cases[] = {
        {ID_TOOL_LAMP, kIndicatorLamp, {16, 16}, "141"}, {ID_TOOL_FUNCTION_KEY, kFunctionKey, {16, 16}, "133"},
        {ID_TOOL_STATIC_TEXT, kText, {48, 16}, "134"},   {ID_TOOL_DYNAMIC_TEXT, kText, {80, 16}, "135"},
        {ID_TOOL_REGISTER, kRegister, {40, 16}, "136"},  {ID_TOOL_BAR_GRAPH, kChart, {16, 48}, "137"},
        {ID_TOOL_TREND_CHART, kChart, {56, 48}, "138"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Cleared each round, so the 1 expected below comes from this placement and not an earlier
        // one.
        doc->m_bDirty = 0;
        CPanelElement* e = Place(c.command, {25, 28}); // panel (9, 10)
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(doc->GetElementList().back().type, c.type);
        // 25 * 192 / 486 = 9.9 and 28 * 64 / 178 = 10.1, both truncated. Elements already at this
        // spot do not get in the way of a placement.
        EXPECT_EQ(e->GetPos(), QPoint(9, 10));
        EXPECT_EQ(e->GetSize(), c.size);
        EXPECT_FALSE(e->m_bSelected);
        // The index counts from 1, so the list's size names the last element, the one just placed.
        EXPECT_EQ(canvas->m_nDragIndex, int(doc->GetElementList().size()));
        // A tool serves for one element; 0 is the plain selecting state again.
        EXPECT_EQ(canvas->m_nTool, 0);
        EXPECT_EQ(doc->m_bDirty, 1);
        EXPECT_EQ(ShownPage(view), QString::fromLatin1(c.page));
    }
    const ElementList& list = doc->GetElementList();
    auto* lamp = static_cast<CIndicatorLampElement*>(list[0].element.get());
    EXPECT_EQ(lamp->GetLogic(), 1);

    auto* key = static_cast<CFunctionKeyElement*>(list[1].element.get());
    EXPECT_EQ(key->GetKey(), 0);
    EXPECT_EQ(key->GetFunction(), CFunctionKeyElement::kSetCoil);
    EXPECT_EQ(key->GetCoilAction(), 0);
    EXPECT_EQ(key->GetDataFormat(), 1);
    EXPECT_FALSE(key->IsInverse());
    EXPECT_EQ(key->IsDoubleSize(), 0);
    EXPECT_FALSE(key->IsInvisible());

    auto* text = static_cast<CTextElement*>(list[2].element.get());
    EXPECT_FALSE(text->IsDynamic());
    // Two bytes a character in the Chinese encoding: six bytes at 8 pixels each agree with the
    // 48-pixel width in the table, as ten do with 80 for the dynamic text.
    EXPECT_EQ(text->GetText(), QByteArray("\xce\xc4\xb1\xbe\xb4\xae")); // 文本串
    EXPECT_FALSE(text->IsInverse());

    auto* dyn = static_cast<CTextElement*>(list[3].element.get());
    EXPECT_TRUE(dyn->IsDynamic());
    // Stops here if there is no entry, since the next lines read entry 0.
    ASSERT_EQ(dyn->GetEntryCount(), 1);
    EXPECT_EQ(dyn->GetEntryText(0), QByteArray("\xb6\xaf\xcc\xac\xce\xc4\xb1\xbe\xb4\xae")); // 动态文本串
    EXPECT_EQ(dyn->GetEntryValue(0), QByteArray("0"));
    EXPECT_FALSE(dyn->IsHexFormat());

    auto* reg = static_cast<CRegisterElement*>(list[4].element.get());
    EXPECT_EQ(reg->GetText(), QByteArray("12345"));
    EXPECT_EQ(reg->m_nDigits, 5);
    EXPECT_EQ(reg->m_nDecimals, 0);
    EXPECT_EQ(reg->m_mode, 0);
    EXPECT_EQ(reg->GetIndent(), 0);

    // Both charts have the type kChart, so only IsTrend tells the bar graph from the trend chart.
    EXPECT_FALSE(static_cast<CChartElement*>(list[5].element.get())->IsTrend());
    EXPECT_TRUE(static_cast<CChartElement*>(list[6].element.get())->IsTrend());
    // The lamp's type text is entry 0 of its page's type combo after the
    // reset for bit width; its page then names the first bit group.
    EXPECT_EQ(lamp->m_strType, QByteArray("\xce\xbb\xd4\xaa\xbc\xfe")); // 位元件
    EXPECT_EQ(lamp->m_nDataWidth, 0);
}

TEST_F(Canvas, ElementsAtTheEdgesStayInsideThePanel)
{
    NewProject();
    struct Case {
        int command;
        QPoint click;
        QPoint pos;
    };
    // A 16-pixel lamp can reach x = 192 - 16 = 176. On the canvas that is 445.5, cut to 445, which
    // scales back to 175.8 and so gives 175. In the same way y goes from 48 to 133 to 47, and the
    // 48-wide text from 144 to 364 to 143.
    const Case cases[] = {
        {ID_TOOL_LAMP, {485, 177}, {175, 47}}, // clamped, then truncated to a canvas pixel
        {ID_TOOL_LAMP, {3, 3}, {1, 1}},
        {ID_TOOL_STATIC_TEXT, {480, 20}, {143, 7}}, // 48 wide
        {ID_TOOL_TREND_CHART, {480, 170}, {135, 15}},
    };
    for (const Case& c : cases) {
        CPanelElement* e = Place(c.command, c.click);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetPos(), c.pos) << c.click.x() << "," << c.click.y();
        EXPECT_LE(e->GetPos().x() + e->GetSize().width(), 192);
        EXPECT_LE(e->GetPos().y() + e->GetSize().height(), 64);
    }
}

TEST_F(Canvas, PressPicksTheLaterOfOverlappingElementsAndMovesItToTheEnd)
{
    NewProject();
    CPanelElement* first = Place(ID_TOOL_LAMP, {25, 28});  // panel (9, 10) .. (25, 26)
    CPanelElement* second = Place(ID_TOOL_LAMP, {45, 45}); // panel (17, 16) .. (33, 32)
    const QPoint overlap(55, 55);                          // panel (21, 19)
    const QPoint firstOnly(26, 30);

    Click(firstOnly);
    // A reference to the live list, so the checks below see each reordering without fetching it
    // again.
    ElementList& list = doc->GetElementList();
    EXPECT_EQ(list.back().element.get(), first);
    EXPECT_TRUE(first->m_bSelected);
    // The pressed element has moved to the end of the two, and the index, counted from 1, follows
    // it there.
    EXPECT_EQ(canvas->m_nDragIndex, 2);
    EXPECT_EQ(ShownPage(view), QStringLiteral("141"));
    EXPECT_EQ(view->m_pLampPage->Element(), first);
    EXPECT_TRUE(Enabled(ID_DELETE_ELEMENT));

    Click(overlap); // first is now the later one
    EXPECT_EQ(list.back().element.get(), first);
    EXPECT_FALSE(second->m_bSelected);
    // Panel (19, 28): below the first lamp, which ends at row 26, but still within the second.
    Click({50, 80}); // second alone
    EXPECT_EQ(list.back().element.get(), second);
    Click(overlap);
    EXPECT_EQ(list.back().element.get(), second);
    EXPECT_TRUE(second->m_bSelected);
    EXPECT_FALSE(first->m_bSelected);

    // Empty canvas: the screen page, no selection, no drag.
    Click({400, 150});
    EXPECT_FALSE(first->m_bSelected || second->m_bSelected);
    // -1 stands for no element, as the index of a real one starts at 1.
    EXPECT_EQ(canvas->m_nDragIndex, -1);
    EXPECT_EQ(ShownPage(view), QStringLiteral("140"));
    EXPECT_FALSE(Enabled(ID_DELETE_ELEMENT));
}

TEST_F(Canvas, DragIsClampedAndTheReleaseMarksModified)
{
    NewProject();
    CPanelElement* lamp = Place(ID_TOOL_LAMP, {101, 100}); // panel (39, 35)
    ASSERT_EQ(lamp->GetPos(), QPoint(39, 35));

    // Press and release at the same point: nothing changes.
    doc->m_bDirty = 0;
    Click({105, 105});
    EXPECT_EQ(doc->m_bDirty, 0);

    // Drag far past the top-left corner, then past the bottom-right one.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {105, 105});
    // The handler is called directly, so the points may lie far outside the widget and the flag
    // can say whether the button is still down.
    canvas->OnMouseMove({-400, -400}, true);
    EXPECT_EQ(lamp->GetPos(), QPoint(0, 0));
    canvas->OnMouseMove({900, 900}, true);
    // The panel less the lamp: 192 - 16 and 64 - 16.
    EXPECT_EQ(lamp->GetPos(), QPoint(176, 48));
    canvas->OnMouseMove({110, 105}, true); // 5 canvas pixels right: 1.97 panel pixels
    // The shift counts from the press at x = 105, not from the clamped position before it: 39 +
    // 1.97 is cut to 40, and y returns to 35.
    EXPECT_EQ(lamp->GetPos(), QPoint(40, 35));
    EXPECT_EQ(doc->m_bDirty, 0); // the drag itself does not mark
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {110, 105});
    EXPECT_EQ(doc->m_bDirty, 1);

    // A press on empty canvas forgets the earlier press point.
    doc->m_bDirty = 0;
    QTest::mousePress(canvas, Qt::LeftButton, {}, {400, 20});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {401, 22});
    // The release is at another point than the press, yet no element was picked up, so nothing
    // counts as moved.
    EXPECT_EQ(doc->m_bDirty, 0);

    // A drag that ends without a release being seen still marks modified.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {105, 105});
    canvas->OnMouseMove({150, 105}, true);
    // The same point with the button reported up: this alone has to end the drag and mark the
    // document.
    canvas->OnMouseMove({150, 105}, false);
    EXPECT_EQ(canvas->m_nDragIndex, -1);
    EXPECT_EQ(doc->m_bDirty, 1);
}

TEST_F(Canvas, ArrowKeysMoveTheSelectionInsideThePanel)
{
    NewProject();
    CPanelElement* lamp = Place(ID_TOOL_LAMP, {3, 3}); // panel (1, 1)
    doc->m_bDirty = 0;
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(lamp->GetPos(), QPoint(1, 1)); // a new element is not selected
    EXPECT_EQ(doc->m_bDirty, 0);

    Click({5, 5});
    struct Step {
        Qt::Key key;
        QPoint pos;
    };
    // Each repeated key runs into the edge: the second Left stays at x = 0 and the second Up at y
    // = 0.
    const Step steps[] = {{Qt::Key_Left, {0, 1}}, {Qt::Key_Left, {0, 1}},  {Qt::Key_Up, {0, 0}},
                          {Qt::Key_Up, {0, 0}},   {Qt::Key_Right, {1, 0}}, {Qt::Key_Down, {1, 1}}};
    for (const Step& s : steps) {
        doc->m_bDirty = 0;
        QTest::keyClick(view, s.key);
        EXPECT_EQ(lamp->GetPos(), s.pos) << s.key;
        // Expected after every step, including those that the edge holds in place.
        EXPECT_EQ(doc->m_bDirty, 1);
    }
    // Puts the lamp straight into the bottom-right limit, so both keys below have nowhere to go.
    lamp->SetPos(176, 48);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lamp->GetPos(), QPoint(176, 48));
}

TEST_F(Canvas, DeleteKeyAndCommandUpdateTheScreenRecord)
{
    NewProject();
    CPanelElement* a = Place(ID_TOOL_LAMP, {25, 28});
    Place(ID_TOOL_REGISTER, {200, 100});
    // Placing does not select, so a click has to come before the delete key can act on the lamp.
    Click({26, 30});
    ASSERT_TRUE(a->m_bSelected);
    doc->m_bDirty = 0;
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(doc->GetElementList().size(), 1u);
    // A removal has to reach both the working list and the screen's own record, or the two would
    // disagree.
    EXPECT_TRUE(RecordFollows(doc));
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_EQ(ShownPage(view), QStringLiteral("140"));
    // The page must let go of the element, as its pointer would otherwise refer to one that has
    // left the document. The test's own pointer is not used after the delete either.
    EXPECT_EQ(view->m_pLampPage->Element(), nullptr);

    Click({205, 105});
    ASSERT_TRUE(Enabled(ID_DELETE_ELEMENT));
    doc->m_bDirty = 0;
    Run(ID_DELETE_ELEMENT);
    EXPECT_TRUE(doc->GetElementList().empty());
    EXPECT_TRUE(RecordFollows(doc));
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_EQ(ShownPage(view), QStringLiteral("140"));
}

TEST_F(Canvas, RightPressDropsTheTool)
{
    NewProject();
    Run(ID_TOOL_REGISTER);
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kToolRegister);
    QTest::mouseClick(canvas, Qt::RightButton, {}, {50, 50});
    EXPECT_EQ(canvas->m_nTool, CPaneCtrl::kSelect);
    // A left click with a tool still active would place a register here; an empty list shows that
    // the right press really dropped it.
    Click({50, 50});
    EXPECT_TRUE(doc->GetElementList().empty());
}

TEST_F(Canvas, GridDotsAndSelectionFrame)
{
    NewProject();
    // Converted to RGB32 so that whole images can be compared with White, which uses the same
    // format.
    QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(486, 178));
    int dots = 0;
    QImage marked = image;
    for (int r = 1; r < 8; ++r)
        for (int c = 1; c < 24; ++c) {
            // Multiplying before dividing keeps the rounding from adding up: column 23 is at 23 *
            // 486 / 24 = 465, where 23 steps of 20 would give 460.
            const int x = c * 486 / 24, y = 178 * r / 8;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    EXPECT_EQ(image.pixel(x + dx, y + dy) & 0xFFFFFF, kInk) << x << "," << y;
                    // Each 3 by 3 dot is painted over in the copy, so anything left that is not
                    // white was drawn outside the dots.
                    marked.setPixel(x + dx, y + dy, 0xFFFFFFFF);
                }
            ++dots;
        }
    // 7 rows of 23: the grid has dots only at inner crossings, none on the canvas border.
    EXPECT_EQ(dots, 161);
    // Nothing else is drawn on the empty white surface.
    EXPECT_EQ(marked, White(image.size()));

    g_bShowGrid = 0;
    image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image, White(image.size()));

    // A selected element gets a dotted frame along its canvas rectangle.
    CPanelElement* bar = Place(ID_TOOL_BAR_GRAPH, {101, 28});
    Click({105, 35});
    ASSERT_TRUE(bar->m_bSelected);
    const QRect r = canvas->ElementCanvasRect(*bar);
    image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int paper = 0, ink = 0;
    // QRect::bottom() is the last row inside the rectangle, hence <=. A dotted line needs plenty
    // of both colours down the left edge; a solid one would leave no paper.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb p = image.pixel(r.left(), y) & 0xFFFFFF;
        paper += p == 0xFFFFFF;
        ink += p == kInk;
    }
    EXPECT_GT(paper, 10);
    EXPECT_GT(ink, 10);
}

TEST_F(Canvas, KeysOfThePagesStayWithThePages)
{
    NewProject();
    CPanelElement* lamp = Place(ID_TOOL_LAMP, {101, 100});
    Click({105, 105});
    ASSERT_TRUE(lamp->m_bSelected);
    const QPoint pos = lamp->GetPos();

    // Down in the page's X edit is the edit's own (its spin steps X); the
    // canvas does not move the element down.
    auto* x = view->m_pLampPage->findChild<QWidget*>(QStringLiteral("1029"));
    ASSERT_NE(x, nullptr);
    x->setFocus();
    QTest::keyClick(x, Qt::Key_Down);
    // Only y is compared, because the key may well have stepped X; the position is then read again
    // as the new starting point.
    EXPECT_EQ(lamp->GetPos().y(), pos.y());
    const QPoint afterPage = lamp->GetPos();

    // With the view focused every key-down goes to the canvas, accelerators included.
    view->setFocus();
    doc->m_bDirty = 0;
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(lamp->GetPos(), afterPage + QPoint(0, 1));
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier); // the grid's accelerator
    // 1 is the value with the dots shown, so the canvas has taken the key and the grid has not
    // been switched off.
    EXPECT_EQ(g_bShowGrid, 1);
}
