/*
 * Checks the arithmetic behind bar and trend charts on plain values, without a window or document.
 * Scale limits travel as 64-bit numbers, because an unsigned 32-bit limit such as 4294967295 does
 * not fit an int, and the data width and number format decide the range they are held to. The
 * geometry cases work on an area 192 wide and 64 high.
 */
#include "pages/chartvalues.h"

#include <gtest/gtest.h>

using namespace chart;
using platform::kHexNumber;
using platform::kSignedNumber;
using platform::kUnsignedNumber;

namespace {

TEST(ChartValues, BarTurnSwapsBetweenUprightAndLyingAndStaysInsideThePanel)
{
    // Directions 1 and 2 are upright, 3 and 4 lying, so only a change between the pairs swaps
    // width and height. In the first row 176 + 48 would end at 224, so x moves back to 192 - 48 =
    // 144. In the second 40 + 60 passes 64, so y becomes 4. In the third the new height of 100
    // exceeds the area and is cut to 64.
    const struct {
        Box before;
        int from, to;
        Box after;
    } cases[] = {
        {{176, 10, 16, 48}, 1, 4, {144, 10, 48, 16}}, {{10, 40, 60, 20}, 3, 1, {10, 4, 20, 60}},
        {{0, 0, 100, 20}, 4, 2, {0, 0, 20, 64}},      {{5, 5, 16, 48}, 1, 2, {5, 5, 16, 48}},
        {{5, 5, 48, 16}, 3, 4, {5, 5, 48, 16}},
    };
    for (const auto& c : cases) {
        const Box b = TurnBar(c.before, c.from, c.to);
        EXPECT_TRUE(b == c.after) << c.from << "->" << c.to << ": " << b.x << "," << b.y << " " << b.width << "x"
                                  << b.height;
    }
}

TEST(ChartValues, SixteenBitSignedScaleReadsTheSameFromTheFileAsInTheSession)
{
    // The file keeps the low 16 bits: -5 comes back as 65531.
    EXPECT_EQ(ReadScale(-5, true, 16), -5);
    // Bit 15 of 65531 is set, so the signed reading is 65531 - 65536 = -5.
    EXPECT_EQ(ReadScale(65531, true, 16), -5);
    EXPECT_EQ(ReadScale(65535, false, 16), 65535);
    EXPECT_EQ(ReadScale(-1, false, 32), 4294967295LL);
    EXPECT_EQ(ReadScale(-1, true, 32), -1);
    // So HEX makes both 0.
    EXPECT_EQ(ScalesOnHex({ReadScale(65531, true, 16), 100}, true, 16, Kind::kBar).zero, 0);
    EXPECT_EQ(ScalesOnHex({ReadScale(-5, true, 16), 100}, true, 16, Kind::kBar).zero, 0);
}

TEST(ChartValues, ScalesFollowTheFormatSwitches)
{
    // Limits outside the new range are clamped into it, and a full scale at the old maximum can
    // move to the new one: signed off at 16 bits turns -5 into 0 and 32767 into 65535. The chart
    // kinds differ: under HEX an unsigned trend keeps 32767 where a bar goes to 65535, and under
    // signed 32 a bar keeps 65535 where a trend goes to 2147483647.
    const struct {
        const char* what;
        Scales before;
        bool hex; // else the signed box toggled to `flag`
        bool flag;
        int bits;
        Kind kind;
        Scales after;
    } cases[] = {
        // HEX: flag is whether the chart was signed.
        {"bar hex unsigned 32767", {0, 32767}, true, false, 16, Kind::kBar, {0, 65535}},
        {"trend hex unsigned 32767 stays", {0, 32767}, true, false, 16, Kind::kTrend, {0, 32767}},
        {"trend hex signed 32767", {-5, 32767}, true, true, 16, Kind::kTrend, {0, 65535}},
        {"bar hex signed negative", {-5, -1}, true, true, 16, Kind::kBar, {0, 0}},
        {"hex 32 signed", {-7, 2147483647}, true, true, 32, Kind::kBar, {0, 4294967295LL}},
        {"hex 32 unsigned keeps", {7, 2147483647}, true, false, 32, Kind::kTrend, {7, 2147483647}},
        // Signed box.
        {"signed 16 on", {40000, 65535}, false, true, 16, Kind::kBar, {32767, 32767}},
        {"signed 32 on", {3000000000LL, 4294967295LL}, false, true, 32, Kind::kBar, {2147483647, 2147483647}},
        {"bar signed 32 on keeps 65535", {0, 65535}, false, true, 32, Kind::kBar, {0, 65535}},
        {"trend signed 32 on 65535", {0, 65535}, false, true, 32, Kind::kTrend, {0, 2147483647}},
        {"signed 16 off", {-5, 32767}, false, false, 16, Kind::kBar, {0, 65535}},
        {"signed 32 off", {-5, 2147483647}, false, false, 32, Kind::kTrend, {0, 4294967295LL}},
    };
    for (const auto& c : cases) {
        const Scales s =
            c.hex ? ScalesOnHex(c.before, c.flag, c.bits, c.kind) : ScalesOnSigned(c.before, c.flag, c.bits, c.kind);
        EXPECT_EQ(s.zero, c.after.zero) << c.what;
        EXPECT_EQ(s.full, c.after.full) << c.what;
    }
}

TEST(ChartValues, WidthChangeFitsTheScales)
{
    // The bits are the new width. A full scale at the old maximum follows to the new one, as 32767
    // to 2147483647; other values are only clamped, so 100 stays and -2147483648 becomes -32768.
    const struct {
        Scales before;
        platform::NumberFormat format;
        int bits;
        Scales after;
    } cases[] = {
        {{0, 32767}, kSignedNumber, 32, {0, 2147483647}},
        {{0, 2147483647}, kSignedNumber, 16, {0, 32767}},
        {{-2147483648LL, 5}, kSignedNumber, 16, {-32768, 5}},
        {{0, 65535}, kHexNumber, 32, {0, 4294967295LL}},
        {{70000, 4294967295LL}, kUnsignedNumber, 16, {65535, 65535}},
        {{0, 100}, kUnsignedNumber, 32, {0, 100}},
    };
    for (const auto& c : cases) {
        const Scales s = FitScales(c.before, c.format, c.bits);
        EXPECT_EQ(s.zero, c.after.zero) << c.before.zero << " " << c.format << " " << c.bits;
        EXPECT_EQ(s.full, c.after.full) << c.before.full << " " << c.format << " " << c.bits;
    }
}

TEST(ChartValues, SpinStepsStayInTheRangeAndInsideTheBound)
{
    const struct {
        qint64 v;
        int delta;
        platform::NumberFormat format;
        int bits;
        // Both bounds are inclusive: with lo at 10 the step from 11 to 10 is taken, the one from
        // 10 to 9 refused.
        qint64 lo, hi;
        bool step;
    } cases[] = {
        {0, -1, kUnsignedNumber, 16, 0, 65535, false},
        {65535, 1, kUnsignedNumber, 16, 0, 65535, false},
        {32767, 1, kSignedNumber, 16, -32768, 32767, false},
        {-32768, -1, kSignedNumber, 16, -32768, 0, false},
        {10, -1, kUnsignedNumber, 16, 10, 65535, false},
        {11, -1, kUnsignedNumber, 16, 10, 65535, true},
        {9, 1, kHexNumber, 16, 0, 9, false},
        {8, 1, kHexNumber, 16, 0, 9, true},
        {4294967294LL, 1, kUnsignedNumber, 32, 0, 4294967295LL, true},
    };
    for (const auto& c : cases) {
        qint64 v = c.v;
        EXPECT_EQ(StepScale(v, c.delta, c.format, c.bits, c.lo, c.hi), c.step) << c.v << " " << c.delta;
        EXPECT_EQ(v, c.step ? c.v + c.delta : c.v);
    }
}

TEST(ChartValues, PreviewSamplesFollowTheScales)
{
    // The result has one value more than the count asked for: the low scale, then points 2/3, 1/3,
    // 1/2 and 1/3 of the way up, rounded down. Half of 65535 gives 32767.
    EXPECT_EQ(PreviewSamples(0, 65535, 4, false), (std::vector<int>{0, 43690, 21845, 32767, 21845}));
    EXPECT_EQ(PreviewSamples(0, 300, 4, false), (std::vector<int>{0, 200, 100, 150, 100}));
    // One signed 16-bit register: 65531 is -5.
    EXPECT_EQ(PreviewSamples(65531, 7, 2, true), (std::vector<int>{-5, -5 + 8, -5 + 4}));
    // Unsigned 32-bit: the difference does not overflow.
    EXPECT_EQ(PreviewSamples(0, -1, 1, false), (std::vector<int>{0, int(quint32(1431655765u * 2))}));
}

TEST(ChartValues, TrendPointsWidthAndInterval)
{
    // A chart needs two units more than its points: x = 100 leaves 92 of 192, so 90 points fit and
    // 91 do not.
    EXPECT_FALSE(PointsAccepted(91, 100));
    EXPECT_TRUE(PointsAccepted(90, 100));
    EXPECT_FALSE(PointsAccepted(1, 0));
    EXPECT_EQ(WidthForPoints(90, 100, 56), 92);
    EXPECT_EQ(WidthForPoints(10, 100, 92), 92);
    EXPECT_EQ(WidthForPoints(50, 136, 56), 56); // right edge at 192: not widened
    EXPECT_FALSE(SideFits(0, 15, 192));
    EXPECT_TRUE(SideFits(176, 16, 192));
    EXPECT_FALSE(SideFits(176, 17, 192));
    EXPECT_FALSE(IntervalAccepted(0));
    EXPECT_FALSE(IntervalAccepted(65536));
    EXPECT_TRUE(IntervalAccepted(65535));
}

TEST(ChartValues, NeighboursInTheGroup)
{
    AddressTable table(1);
    table[0].name = "D";
    table[0].width = 16;
    table[0].elements = {{"D0", 0, 0}, {"D2", 2, 0}, {"D3", 3, 0}};
    // The numbers are an address and a distance, not list positions: distance 2 from D0 finds D2,
    // distance 1 looks for D1, which the group lacks.
    EXPECT_TRUE(HasNeighbour(table, "D", 0, 2));
    EXPECT_FALSE(HasNeighbour(table, "D", 0, 1));
    EXPECT_TRUE(HasNeighbour(table, "D", 2, 1));
    EXPECT_FALSE(HasNeighbour(table, "D", 3, 2));
    // -1 + 1 would hit D0, so the start address must itself be in the group.
    EXPECT_FALSE(HasNeighbour(table, "D", -1, 1)); // a name not in the group
    EXPECT_FALSE(HasNeighbour(table, "X", 0, 2));
    EXPECT_EQ(NeighbourPairs(table, "D"), (QList<QByteArray>{"D0,D2", "D2,D3"}));
}

} // namespace
