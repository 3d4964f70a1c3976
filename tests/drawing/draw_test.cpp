/*
 * Lets panel elements draw themselves through a QPainter and compares the outcome with worked-out
 * positions, colours and pictures. The tests before the last one use Record, which has one element
 * paint on a recording device, and OfKind, which picks one sort of operation from the result. The
 * last test paints a whole screen into an image and samples its pixels. Panel coordinates are
 * scaled to the client rectangle and cut to whole pixels, which explains the uneven numbers in the
 * tables.
 */
#include "artifacts.h"
#include "recordingdevice.h"

#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "platform/gbk.h"
#include "platform/panelpictures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QRgb kInk = CPanelElement::kInk;
const QRgb kPaper = CPanelElement::kPaper;

// Drops the alpha byte, so that pen and brush colours can be compared with kInk and kPaper.
QRgb Rgb(const QColor& c) { return c.rgb() & 0xFFFFFF; }

// The canvas of the editor.
constexpr int kCanvasWidth = 486;
constexpr int kCanvasHeight = 178;

// Every call `element` makes drawing itself on a canvas of the client
// rectangle `client` (the panel at scale 1 by default).
std::vector<PaintOp> Record(CPanelElement& element, QRect client = QRect(0, 0, 192, 64))
{
    RecordingDevice device(kCanvasWidth, kCanvasHeight);
    QPainter painter(&device);
    // Right and bottom are left + width and top + height, one past the last pixel. QRect::right()
    // would give one less and change the scale.
    element.Draw(client.left(), client.top(), client.left() + client.width(), client.top() + client.height(), &painter);
    // Painting ends before the recorded operations are read.
    painter.end();
    return device.Ops();
}

const QRect kEditorCanvas(0, 0, kCanvasWidth, kCanvasHeight);

// Keeps the drawing order, which callers rely on when they take the first rectangle as the
// background and the next as the fill.
std::vector<PaintOp> OfKind(const std::vector<PaintOp>& ops, PaintOp::Kind kind)
{
    std::vector<PaintOp> out;
    for (const PaintOp& op : ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Target rectangle (L, T, R, B) of a picture.
QRectF Edges(int l, int t, int r, int b) { return QRectF(l, t, r - l, b - t); }

// Builds the expected image with the platform's own loader and stretcher, so a comparison checks
// the choice of picture and its size, not how good the scaling is.
QImage Stretched(int id, const QRectF& r) { return platform::StretchPicture(platform::LoadPicture(id), int(r.width()), int(r.height())); }

template <typename E> void Place(E& e, int x, int y, int w, int h)
{
    e.SetPos(x, y);
    e.SetSize(w, h);
}

} // namespace

TEST(ElementDrawing, PanelIsStretchedOverTheClientSize)
{
    // Origin and size are scaled and cut separately, then added. For x = 191 and width 1,
    // trunc(483.47) = 483 and trunc(2.53) = 2, so the right edge is 485 and not the canvas edge
    // 486.
    struct Case { QRect client; int x, y, w, h; QRectF expected; };
    const Case cases[] = {
        {kEditorCanvas, 10, 8, 16, 16, Edges(25, 22, 65, 66)},      // fx 2.53125, fy 2.78125
        {QRect(100, 100, 192, 64), 10, 8, 16, 16, Edges(10, 8, 26, 24)}, // left and top are not added
        {kEditorCanvas, 191, 63, 1, 1, Edges(483, 175, 485, 177)},
        {kEditorCanvas, 0, 0, 192, 64, Edges(0, 0, 486, 178)},
    };
    for (const Case& c : cases) {
        CIndicatorLampElement lamp;
        CFunctionKeyElement key;
        Place(lamp, c.x, c.y, c.w, c.h);
        Place(key, c.x, c.y, c.w, c.h);
        for (CPanelElement* e : {static_cast<CPanelElement*>(&lamp), static_cast<CPanelElement*>(&key)}) {
            const auto images = OfKind(Record(*e, c.client), PaintOp::Image);
            ASSERT_EQ(images.size(), 1u) << c.x << "," << c.y;
            EXPECT_EQ(images[0].rect, c.expected) << c.x << "," << c.y;
        }
    }
}

TEST(FunctionKeyDrawing, PictureFollowsInvisibleThenInverse)
{
    struct Case { bool inverse, invisible; platform::KeyLook look; };
    const Case cases[] = {
        {false, false, platform::kKeyNormal},
        {true, false, platform::kKeyInverse},
        {false, true, platform::kKeyInvisible},
        {true, true, platform::kKeyInvisible},
    };
    // Codes 0 and 23 are the ends of the range that has pictures; the next loop goes just past
    // both.
    for (const Case& c : cases)
        for (int code : {0, 11, 23}) {
            CFunctionKeyElement key;
            Place(key, 10, 8, 16, 16);
            key.SetKey(code);
            key.SetInverse(c.inverse);
            key.SetInvisible(c.invisible);
            const auto images = OfKind(Record(key, kEditorCanvas), PaintOp::Image);
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].image, Stretched(platform::KeyPictureId(code, c.look), images[0].rect))
                << "key " << code << " inverse " << c.inverse << " invisible " << c.invisible;
        }
    // A code out of range draws nothing at all, rather than some default picture.
    for (int code : {-1, 24, 99}) {
        CFunctionKeyElement key;
        Place(key, 10, 8, 16, 16);
        key.SetKey(code);
        EXPECT_TRUE(Record(key, kEditorCanvas).empty()) << code;
    }
}

TEST(FunctionKeyDrawing, HandTakesTheLeftHalf)
{
    // For width 17 both parts are trunc(21.5) = 21 pixels wide, so the hand ends at 46 while the
    // key begins at 45; the key is drawn second and covers the shared column. The right edge
    // becomes 66, not the 25 + 43 = 68 of an undivided key.
    struct Case { int width; QRectF hand, key; };
    const Case cases[] = {
        {16, Edges(25, 22, 45, 66), Edges(45, 22, 65, 66)},
        // Odd width: the hand takes trunc(17 x fx x 0.5) pixels, the key starts at trunc((x + 8) x fx).
        {17, Edges(25, 22, 46, 66), Edges(45, 22, 66, 66)},
    };
    for (const Case& c : cases) {
        CFunctionKeyElement key;
        Place(key, 10, 8, c.width, 16);
        key.SetKey(6);
        key.SetHandShape(true);
        const auto images = OfKind(Record(key, kEditorCanvas), PaintOp::Image);
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(images[0].rect, c.hand) << c.width;
        EXPECT_EQ(images[0].image, Stretched(platform::kHandPicture, c.hand));
        EXPECT_EQ(images[1].rect, c.key) << c.width;
        EXPECT_EQ(images[1].image, Stretched(platform::KeyPictureId(6, platform::kKeyNormal), c.key));
    }
}

TEST(LampDrawing, PictureForShapeLogicAndState)
{
    // Logic 1 lights the lamp for state 1 and leaves it dark for 0; logic 0 and 2 turn that round.
    // State 5 counts as set, so logic 2 shows dark there. Shape 2 is drawn round like shape 1.
    struct Case { int shape, logic, state, id; };
    const Case cases[] = {
        {1, 1, 1, platform::kLampRoundLit},   {1, 0, 1, platform::kLampRoundDark},
        {0, 1, 1, platform::kLampSquareLit},  {0, 0, 1, platform::kLampSquareDark},
        {1, 1, 0, platform::kLampRoundDark},  {1, 0, 0, platform::kLampRoundLit},
        {2, 2, 0, platform::kLampRoundLit},   {0, 2, 5, platform::kLampSquareDark}, // any other logic: lit when clear
    };
    for (const Case& c : cases) {
        CIndicatorLampElement lamp;
        Place(lamp, 10, 8, 16, 16);
        lamp.SetShape(c.shape);
        lamp.SetLogic(c.logic);
        lamp.SetState(c.state);
        const auto images = OfKind(Record(lamp, kEditorCanvas), PaintOp::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].image, Stretched(c.id, images[0].rect))
            << "shape " << c.shape << " logic " << c.logic << " state " << c.state << " wants " << c.id;
    }
}

TEST(RegisterDrawing, CharacterCells)
{
    // In a 16-pixel row a character is 8 panel pixels wide, so width 40 holds 40 / 8 = 5; in a
    // 32-pixel row it holds 40 / 16 = 2. The cell is the right edge divided by that count and cut:
    // 101 / 5 = 20, 101 / 2 = 50.
    struct Case { int width, height, doubleSize; QByteArray text; std::vector<int> cells; int cellWidth; };
    const Case cases[] = {
        {40, 16, 0, "12345", {0, 20, 40, 60, 80}, 20}, // R = 101, five cells of 101 / 5
        {40, 32, 0, "12", {0, 50}, 50},                 // a 32-pixel row holds 16-pixel characters
        {4, 16, 0, "12", {0}, 20},                      // no whole character: 20 pixels, clipped at R = 10
        {40, 16, 0, platform::ToGbk(QStringLiteral("画1")), {0, 40}, 20}, // a double-byte character takes two
    };
    for (const Case& c : cases) {
        CRegisterElement reg;
        Place(reg, 0, 0, c.width, c.height);
        reg.SetDoubleSize(c.doubleSize);
        reg.SetText(c.text);
        const auto ops = Record(reg, kEditorCanvas);
        const auto texts = OfKind(ops, PaintOp::Text);
        // In the width 4 row the second character would start at 20, past the right edge at 10, so
        // one text is expected for two characters.
        ASSERT_EQ(texts.size(), c.cells.size()) << c.text.constData();
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].at.x(), c.cells[i]) << c.text.constData() << " cell " << i;
            EXPECT_EQ(Rgb(texts[i].pen.color()), kInk);
        }
        // Each character's cells are painted in the background colour first.
        const auto fills = OfKind(ops, PaintOp::Rect);
        ASSERT_EQ(fills.size(), c.cells.size());
        // 16 panel pixels give trunc(44.5) = 44, and 32 give 89.
        const int bottom = c.height == 16 ? 44 : 89;
        // The double-byte character is painted over its two cells at once, 2 x 20 = 40 pixels. The
        // recorded fill keeps the full cell width even in the width 4 row, where the element's
        // edge is at 10.
        const int firstWidth = c.text.startsWith('1') ? c.cellWidth : 2 * c.cellWidth;
        EXPECT_EQ(fills[0].rect, QRectF(0, 0, firstWidth, bottom)) << c.text.constData();
        EXPECT_EQ(Rgb(fills[0].brush.color()), kPaper);
    }
}

TEST(RegisterDrawing, InverseEmptyAndEditing)
{
    CRegisterElement reg;
    Place(reg, 0, 0, 40, 16);
    reg.SetInverse(true);
    // No text has been set yet, so the element must bring a text of its own; otherwise index 0
    // would not exist below.
    auto ops = Record(reg, kEditorCanvas);
    EXPECT_EQ(Rgb(OfKind(ops, PaintOp::Rect)[0].brush.color()), kInk);
    EXPECT_EQ(Rgb(OfKind(ops, PaintOp::Text)[0].pen.color()), kPaper);

    // With an empty text not even the background is painted.
    reg.SetText("");
    EXPECT_TRUE(Record(reg, kEditorCanvas).empty());

    // The cursor: 3 pixels wide under the character it counts from the right.
    reg.SetInverse(false);
    reg.SetText("12345");
    reg.m_bEditing = 1;
    // The line runs from right to left and starts as many cells in from the right edge as the
    // cursor says: for cursor 1 from 101 - 20 = 81 to 61. Its y is the bottom, 44, less 2. With
    // width 4 the cell is wider than the element, so the line ends at a negative x.
    struct Case { int width, doubleSize, cursor; QLineF line; };
    const Case cases[] = {
        {40, 0, 1, QLineF(81, 42, 61, 42)},  // R = 101, cells of 20
        {40, 0, 0, QLineF(101, 42, 81, 42)},
        {4, 0, 0, QLineF(10, 42, -10, 42)},  // no whole character: cells of 20
        {4, 1, 0, QLineF(10, 42, -30, 42)},  // or 40 with double size
    };
    // One register serves all rows, so width, double size and cursor are set anew in each.
    for (const Case& c : cases) {
        reg.SetSize(c.width, 16);
        reg.SetDoubleSize(c.doubleSize);
        reg.m_nCursor = c.cursor;
        const auto lines = OfKind(Record(reg, kEditorCanvas), PaintOp::Line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].line, c.line) << c.width << " " << c.doubleSize << " " << c.cursor;
        EXPECT_EQ(lines[0].pen.width(), 3);
        EXPECT_EQ(Rgb(lines[0].pen.color()), kInk);
    }
}

TEST(TextDrawing, CellsOnTheBackground)
{
    // Width 48 reaches trunc(121.5) = 121. Six cells give 121 / 6 = 20 pixels, and a Chinese
    // character takes two: 0, 40, then A at 80 and B at 100. In a 32-pixel row there are 48 / 16 =
    // 3 cells of 40, so the second character starts at 80 and A, at 160, falls outside.
    struct Case { bool dynamic; int width, height, entry; std::vector<int> cells; };
    const Case cases[] = {
        {false, 48, 16, 0, {0, 40, 80, 100}}, // R = 121: six cells of 20
        {false, 48, 32, 0, {0, 80}},           // three cells of 40, clipped at R = 121
        {true, 48, 16, 1, {0, 20}},
        {true, 48, 16, -1, {}},                // no current entry: an empty text
        {true, 48, 16, 2, {}},
    };
    for (const Case& c : cases) {
        CTextElement text(c.dynamic);
        Place(text, 0, 0, c.width, c.height);
        // Set on dynamic texts as well, where it must not show: they draw the current entry, here
        // entry 1 of two, in two cells. Entries -1 and 2 lie outside the list.
        text.SetText(platform::ToGbk(QStringLiteral("画面AB")));
        text.AddEntry("ON", "1");
        text.AddEntry("NO", "0");
        text.SetCurrentEntry(c.entry);
        const auto ops = Record(text, kEditorCanvas);
        // A dynamic text without a current entry still paints its background, so operation 0 must
        // exist in all rows.
        ASSERT_FALSE(ops.empty());
        // The rectangle less a pixel at top and bottom, in the background colour.
        const int bottom = c.height == 16 ? 44 : 89;
        EXPECT_EQ(ops[0].kind, PaintOp::Rect);
        EXPECT_EQ(ops[0].rect, QRectF(0, 1, 121, bottom - 2)) << c.width << "x" << c.height;
        EXPECT_EQ(Rgb(ops[0].brush.color()), kPaper);
        const auto texts = OfKind(ops, PaintOp::Text);
        ASSERT_EQ(texts.size(), c.cells.size()) << c.dynamic << " entry " << c.entry;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].at.x(), c.cells[i]) << "cell " << i;
    }

    // A register too narrow for one character falls back to cells of a fixed width; a text leaves
    // out even its background.
    CTextElement narrow;
    Place(narrow, 0, 0, 7, 16); // no whole character: nothing at all
    narrow.SetText("A");
    EXPECT_TRUE(Record(narrow, kEditorCanvas).empty());
}

// The bars are given no value, and their fill covers a third of the length. Upright bars leave 6
// pixels at the left for the scale, lying ones 6 at the bottom. The factor is slightly under a
// third, so a height of 30 fills 9 pixels, not 10.
TEST(BarDrawing, FillForEachDirection)
{
    // At scale 1 with W = R - L = 10; H = B - T is 30 or 60. A third is x * 0.3333333.
    struct Case { int direction, height, zero, full; QRectF body, fill; };
    // A third of the width 10 is 3.33. The right bar ends at 23.33, cut to 23, and the left bar
    // starts at 26.67, cut to 26, so one fill is 3 pixels wide and the other 4.
    const Case cases[] = {
        {CChartElement::kUp, 30, 0, 0xFFFF, GdiRect(26, 2, 30, 32), GdiRect(26, 23, 30, 32)},    // B - floor(9.999999)
        {CChartElement::kUp, 60, 0, 0xFFFF, GdiRect(26, 2, 30, 62), GdiRect(26, 43, 30, 62)},    // B - floor(19.999998)
        {CChartElement::kDown, 30, 0, 0xFFFF, GdiRect(26, 2, 30, 32), GdiRect(26, 2, 30, 11)},
        {CChartElement::kDown, 60, 0, 0xFFFF, GdiRect(26, 2, 30, 62), GdiRect(26, 2, 30, 21)},
        {CChartElement::kLeft, 30, 0, 0xFFFF, GdiRect(20, 2, 30, 26), GdiRect(26, 2, 30, 26)},   // R - 4
        {CChartElement::kRight, 30, 0, 0xFFFF, GdiRect(20, 2, 30, 26), GdiRect(20, 2, 23, 26)},  // L + 3
        {CChartElement::kUp, 30, 7, 7, GdiRect(26, 2, 30, 32), GdiRect(26, 2, 30, 32)},          // zero = full: all full
        {CChartElement::kRight, 30, 7, 7, GdiRect(20, 2, 30, 26), GdiRect(20, 2, 30, 26)},
    };
    for (const Case& c : cases) {
        CChartElement bar(false);
        Place(bar, 20, 2, 10, c.height);
        bar.SetBarDirection(c.direction);
        // Equal zero and full values leave no span to take a share of; such a bar is filled whole.
        bar.m_nZeroScale = c.zero;
        bar.m_nFullScale = c.full;
        const auto rects = OfKind(Record(bar), PaintOp::Rect);
        // The body comes first and the fill is drawn over it, so the order of the two matters.
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].rect, c.body) << "direction " << c.direction << " H " << c.height;
        EXPECT_EQ(Rgb(rects[0].brush.color()), kPaper);
        EXPECT_EQ(rects[1].rect, c.fill) << "direction " << c.direction << " H " << c.height << " zero " << c.zero;
        EXPECT_EQ(Rgb(rects[1].brush.color()), kInk);
        EXPECT_EQ(Rgb(rects[1].pen.color()), kInk);
        EXPECT_EQ(rects[1].pen.width(), 2);
    }
    // Values just outside the four directions draw nothing, not even the body or the ticks.
    for (int direction : {0, 5}) {
        CChartElement bar(false);
        Place(bar, 20, 2, 10, 30);
        bar.SetBarDirection(direction);
        EXPECT_TRUE(Record(bar).empty()) << direction;
    }
}

TEST(BarDrawing, ScaleTicks)
{
    // Returns the ticks in drawing order, and the comparisons below include that order: three long
    // ones, then two short ones.
    auto ticks = [](int direction) {
        CChartElement bar(false);
        Place(bar, 20, 2, 10, 30);
        bar.SetBarDirection(direction);
        std::vector<QLineF> lines;
        for (const PaintOp& op : OfKind(Record(bar), PaintOp::Line))
            lines.push_back(op.line);
        return lines;
    };
    // Left of the body: long at T, T + H / 2 and B - 1, short from L + 3 at the quarters.
    const std::vector<QLineF> left = {QLineF(20, 2, 26, 2), QLineF(20, 17, 26, 17), QLineF(20, 31, 26, 31),
                                      QLineF(23, 9, 26, 9), QLineF(23, 24, 26, 24)};
    // With T = 2 and H = 30 the quarters are 2 + 7 = 9 and 2 + 22 = 24, cut from 7.5 and 22.5. Up
    // and down bars share this scale; the direction changes the fill alone.
    EXPECT_EQ(ticks(CChartElement::kUp), left);
    EXPECT_EQ(ticks(CChartElement::kDown), left);
    // Below the body: long to B at L, L + W / 2 and R - 1, short to B - 3.
    const std::vector<QLineF> below = {QLineF(20, 26, 20, 32), QLineF(25, 26, 25, 32), QLineF(29, 26, 29, 32),
                                       QLineF(22, 26, 22, 29), QLineF(27, 26, 27, 29)};
    // With W = 10 the quarters are 20 + 2 = 22 and 20 + 7 = 27, cut from 2.5 and 7.5.
    EXPECT_EQ(ticks(CChartElement::kLeft), below);
    EXPECT_EQ(ticks(CChartElement::kRight), below);
}

// A sample's y is 48 - 48 * (sample - zero) / (full - zero). In the preview row 43690 is two
// thirds of 65535, so y = 48 - 32 = 16, and point 1 of 4 lies at x = 6 + 12.5, cut to 18. The
// points value counts steps, so 4 of them need 5 samples.
TEST(TrendDrawing, AxesAndCurve)
{
    // At scale 1 in (0, 0)-(56, 48): points at x = 6 + 50 * i / points.
    struct Case {
        const char* name;
        int zero, full, points, isSigned;
        std::vector<int> samples;
        std::vector<QPointF> curve;
    };
    // 0xFF9C as a signed 16-bit number is -100, so 0 lies halfway to 100, at y = 24. In the
    // unsigned row 9 - 10 wraps round to a huge value, hence the limit at -1048576. The low 16
    // bits of 0x10000 are zero, so that span vanishes just as 5 to 5 does; the later points then
    // sit at the top, whatever their sample.
    const Case cases[] = {
        {"preview", 0, 0xFFFF, 4, 0, {0, 43690, 21845, 32767, 21845},
         {{6, 48}, {18, 16}, {31, 32}, {43, 24}, {56, 32}}},
        // One signed 16-bit register: signed low 16 bits; point 0 signed 32-bit.
        {"signed", 0xFF9C, 100, 2, 1, {0xFF9C, 0, 100}, {{6, 48}, {31, 24}, {56, 0}}},
        // Unsigned: a sample below zero lies far above the chart (kept within 2^20).
        {"unsigned", 10, 20, 2, 0, {10, 15, 9}, {{6, 48}, {31, 24}, {56, -1048576}}},
        {"zero = full", 5, 5, 2, 0, {5, 7, 3}, {{6, 48}, {31, 0}, {56, 0}}},
        {"zero span in 16 bits", 0, 0x10000, 2, 1, {0, 7, 3}, {{6, 48}, {31, 0}, {56, 0}}},
        {"no samples", 0, 0xFFFF, 4, 0, {}, {}},
        {"no data points", 0, 0xFFFF, 0, 0, {0, 43690}, {}},
    };
    for (const Case& c : cases) {
        CChartElement trend(true);
        Place(trend, 0, 0, 56, 48);
        trend.m_nZeroScale = c.zero;
        trend.m_nFullScale = c.full;
        trend.m_nDataPoints = c.points;
        trend.SetSigned(c.isSigned);
        trend.m_samples = c.samples;
        const auto ops = Record(trend);
        ASSERT_FALSE(ops.empty()) << c.name;
        // Background outlined in the background colour, then the axes.
        EXPECT_EQ(ops[0].rect, GdiRect(0, 0, 56, 48)) << c.name;
        EXPECT_EQ(Rgb(ops[0].brush.color()), kPaper);
        EXPECT_EQ(Rgb(ops[0].pen.color()), kPaper);
        const auto lines = OfKind(ops, PaintOp::Polyline);
        // Without samples or without data points the axes remain and the curve's polyline is
        // missing. The assertion also guards lines[1] below.
        ASSERT_EQ(lines.size(), c.curve.empty() ? 1u : 2u) << c.name;
        // One stroke draws both axes: down at x = 6, then along the bottom.
        EXPECT_EQ(lines[0].points, QPolygonF({QPointF(6, 0), QPointF(6, 48), QPointF(56, 48)}));
        EXPECT_EQ(Rgb(lines[0].pen.color()), kInk);
        // The scale does not depend on the curve: the five ticks are there in rows without samples
        // too.
        EXPECT_EQ(OfKind(ops, PaintOp::Line).size(), 5u) << "ticks of " << c.name;
        if (!c.curve.empty()) {
            EXPECT_EQ(lines[1].points, QPolygonF(QList<QPointF>(c.curve.begin(), c.curve.end()))) << c.name;
        }
    }
}

TEST(PictureDrawing, StretchedIntoItsRectangle)
{
    CPictureElement picture;
    // Four bytes a pixel, with red at offset 2. The fourth byte stays 0, and the colours still
    // come out opaque, as the comparisons with qRgb below require.
    picture.m_pixels.assign(16 * 8 * 4, 0);
    for (int i = 0; i < 16 * 8; ++i)
        picture.m_pixels[size_t(i) * 4 + 2] = i % 16 < 8 ? 0xFF : 0x00; // left half red
    picture.SetPos(10, 8);
    picture.SetSize(16, 8);
    const auto images = OfKind(Record(picture, kEditorCanvas), PaintOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, Edges(25, 22, 65, 44));
    EXPECT_EQ(images[0].image, platform::StretchPicture(picture.m_bitmap, 40, 22));
    // The colour edge at column 8 of 16 lands at 8 * 40 / 16 = 20, so columns 19 and 21 lie on
    // either side of it.
    EXPECT_EQ(images[0].image.pixel(19, 10), qRgb(255, 0, 0));
    EXPECT_EQ(images[0].image.pixel(21, 10), qRgb(0, 0, 0));
}

namespace {

// One screen holding every kind of element, as the editor's canvas shows it.
struct Screen {
    // Held through shared pointers, so the references that Add returns stay valid when the vector
    // grows.
    std::vector<std::shared_ptr<CPanelElement>> elements;

    // The extra arguments go to the element's constructor; for texts a bool chooses static or
    // dynamic, for charts bar or trend.
    template <typename E, typename... Args> E& Add(int x, int y, int w, int h, Args... args)
    {
        auto e = std::make_shared<E>(args...);
        Place(*e, x, y, w, h);
        elements.push_back(e);
        return *e;
    }
};

// QRect::right() and bottom() name the last pixels inside, hence the <= in both loops. The area
// must lie within the image.
int CountInk(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == kInk;
    return n;
}

// Uses the element's own scaling, so a sample point follows the element when the layout in the
// test changes.
QPoint Centre(const CPanelElement& e)
{
    const CPanelElement::CanvasRect c = e.ToCanvas(0, 0, kCanvasWidth, kCanvasHeight);
    return QPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2);
}

} // namespace

// Fills the 192 x 64 panel: keys, lamps and a register in the top row, texts, a register and the
// picture from the second, charts in the lower half. All elements share one painter, so a setting
// left behind by one would show up at once.
TEST(ScreenDrawing, EveryKindOnTheEditorCanvas)
{
    Screen screen;
    auto& esc = screen.Add<CFunctionKeyElement>(0, 0, 16, 16);
    auto& f1 = screen.Add<CFunctionKeyElement>(16, 0, 16, 16);
    f1.SetKey(20);
    f1.SetInverse(true);
    auto& three = screen.Add<CFunctionKeyElement>(32, 0, 16, 16);
    three.SetKey(11);
    three.SetInvisible(true);
    auto& enter = screen.Add<CFunctionKeyElement>(48, 0, 32, 16);
    enter.SetKey(6);
    enter.SetHandShape(true);
    CIndicatorLampElement* lamps[4];
    for (int i = 0; i < 4; ++i) {
        lamps[i] = &screen.Add<CIndicatorLampElement>(80 + 16 * i, 0, 16, 16);
        lamps[i]->SetShape(i < 2 ? 1 : 0);
        lamps[i]->SetLogic(i % 2 == 0 ? 1 : 0); // lit, dark, lit, dark
    }
    auto& value = screen.Add<CRegisterElement>(144, 0, 40, 16);
    value.m_bEditing = 1;
    value.m_nCursor = 2;
    auto& label = screen.Add<CTextElement>(0, 16, 64, 16, false);
    // Two Chinese characters and three letters take 7 of the 8 cells that a width of 64 holds; the
    // free cell is checked at the end.
    label.SetText(platform::ToGbk(QStringLiteral("画面ABC")));
    auto& state = screen.Add<CTextElement>(64, 16, 48, 16, true);
    state.AddEntry("ON", "1");
    state.SetInverse(true);
    auto& negative = screen.Add<CRegisterElement>(112, 16, 40, 16);
    negative.SetText("-0012");
    negative.SetInverse(true);
    auto& picture = screen.Add<CPictureElement>(152, 16, 32, 32);
    picture.m_pixels.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* px = picture.m_pixels.data() + (y * 32 + x) * 4;
            // A black edge one pixel wide surrounds a colour ramp. Red is constant inside it, so
            // the middle of the picture can be checked for 0xC0 after stretching.
            const bool frame = x == 0 || y == 0 || x == 31 || y == 31;
            px[0] = frame ? 0 : uint8_t(x * 8);   // blue
            px[1] = frame ? 0 : uint8_t(y * 8);   // green
            px[2] = frame ? 0 : 0xC0;             // red
        }
    // Set again now that the pixels are in place; Add already set it once, before they were
    // assigned.
    picture.SetSize(32, 32);
    CChartElement* bars[4];
    // Two upright places, then two lying ones, matched by index to directions 1 to 4.
    const QRect barPlaces[4] = {{0, 32, 16, 32}, {16, 32, 16, 32}, {32, 32, 40, 16}, {32, 48, 40, 16}};
    for (int i = 0; i < 4; ++i) {
        bars[i] = &screen.Add<CChartElement>(barPlaces[i].x(), barPlaces[i].y(), barPlaces[i].width(),
                                             barPlaces[i].height(), false);
        bars[i]->SetBarDirection(i + 1);
    }
    auto& trend = screen.Add<CChartElement>(72, 32, 56, 32, true);
    auto& full = screen.Add<CChartElement>(128, 32, 16, 32, false);
    full.m_nFullScale = full.m_nZeroScale;

    QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Conspicuous pen, brush and font, so that a setting an element fails to put back is caught
    // right after its Draw.
    const QPen pen(Qt::green, 5);
    const QBrush brush(Qt::blue, Qt::Dense3Pattern);
    const QFont font(QStringLiteral("DejaVu Sans"), 7);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.setFont(font);
    for (const auto& e : screen.elements) {
        e->Draw(0, 0, kCanvasWidth, kCanvasHeight, &painter);
        // Every element restores what it selected.
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.brush(), brush);
        EXPECT_EQ(painter.font(), font);
        EXPECT_FALSE(painter.hasClipping());
    }
    painter.end();
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    const QString path = SaveArtifact(canvas, QStringLiteral("screen_all_kinds"));
    EXPECT_FALSE(path.isEmpty());
    SaveArtifact(canvas.scaled(canvas.size() * 3), QStringLiteral("screen_all_kinds_x3"));

    // Masks the alpha byte, which an RGB32 image reports as 0xFF.
    auto at = [&](QPoint p) { return canvas.pixel(p) & 0xFFFFFF; };
    // Lamps: lit ones white in the middle, dark ones black.
    EXPECT_EQ(at(Centre(*lamps[0])), 0xFFFFFFu);
    EXPECT_EQ(at(Centre(*lamps[1])), 0x000000u);
    EXPECT_EQ(at(Centre(*lamps[2])), 0xFFFFFFu);
    EXPECT_EQ(at(Centre(*lamps[3])), 0x000000u);
    // Key faces: white under a normal key's rim, black under an inverse one's;
    // the rim itself survives the shrinking from 48 x 48 to 40 x 44.
    EXPECT_EQ(at(QPoint(Centre(esc).x(), 4)), 0xFFFFFFu);
    EXPECT_EQ(at(QPoint(Centre(f1).x(), 4)), 0x000000u);
    EXPECT_EQ(at(QPoint(Centre(esc).x(), 1)), 0x000000u);
    EXPECT_EQ(at(QPoint(1, Centre(esc).y())), 0x000000u);
    // The hand key: the hand's black cuff at the left, the key's rim in the right half.
    EXPECT_EQ(at(QPoint(124, Centre(enter).y())), 0x000000u);
    EXPECT_EQ(at(QPoint(182, 1)), 0x000000u);
    // Up bar in (0, 89)-(40, 178): filled from 178 - 29 = 149 down, empty above.
    EXPECT_EQ(at(QPoint(23, 165)), kInk);
    EXPECT_EQ(at(QPoint(23, 120)), kPaper);
    // 146 and 151 lie close to the fill's edge at 149 on either side, with room for its 2-pixel
    // outline.
    EXPECT_EQ(at(QPoint(23, 146)), kPaper);
    EXPECT_EQ(at(QPoint(23, 151)), kInk);
    // The bar with zero equal to full is full; the ticks stand left of each bar.
    EXPECT_EQ(at(Centre(full)), kInk);
    // 89 + 44 = 133 is the height of the middle long tick of the up bar, which starts at x = 0.
    EXPECT_EQ(at(QPoint(1, 89 + 89 / 2)), kInk);
    // Trend chart in (182, 89)-(323, 178): its vertical axis at L + 6.
    const auto chart = trend.ToCanvas(0, 0, kCanvasWidth, kCanvasHeight);
    // 72 * 2.53125 = 182.25, cut to 182. The chart's samples are taken relative to this edge, so a
    // wrong one stops the test.
    ASSERT_EQ(chart.left, 182);
    EXPECT_EQ(at(QPoint(chart.left + 6, 120)), kInk);
    EXPECT_EQ(at(QPoint(chart.left + 18, 100)), kPaper);
    // An inverse register's cells are dark; a static text shows its Chinese
    // characters in two cells each and the Latin letters after them.
    const auto cellsOf = [](const CPanelElement& e) { return e.ToCanvas(0, 0, kCanvasWidth, kCanvasHeight); };
    const auto reg = cellsOf(negative);
    EXPECT_EQ(at(QPoint(reg.left + 1, reg.top + 1)), kInk);
    const auto text = cellsOf(label);
    // 162 pixels over 8 cells give 20. Cells 0 to 3 hold the two Chinese characters, 4 to 6 the
    // letters.
    const int cw = (text.right - text.left) / 8;
    // Lower bounds instead of exact counts leave room for differences in how a font is rendered.
    EXPECT_GT(CountInk(canvas, QRect(text.left, text.top, 2 * cw, text.bottom - text.top)), 60);       // 画
    EXPECT_GT(CountInk(canvas, QRect(text.left + 4 * cw, text.top, cw, text.bottom - text.top)), 20);  // A
    EXPECT_EQ(CountInk(canvas, QRect(text.left + 7 * cw, text.top, cw, text.bottom - text.top)), 0);   // one cell free
    // The picture, enlarged: its black frame and its colours.
    const auto pic = cellsOf(picture);
    // The one-pixel frame widens to about 2.5 canvas pixels, so the outermost column must be
    // black.
    EXPECT_EQ(at(QPoint(pic.left, pic.top + 20)), 0x000000u);
    EXPECT_EQ(qRed(canvas.pixel(Centre(picture))), 0xC0);
    // GoogleTest writes the property to its XML report, where the image's path can then be found.
    RecordProperty("artifact", path.toStdString());
}
