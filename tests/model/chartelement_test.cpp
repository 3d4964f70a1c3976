/*
 * Checks how a chart element, either a trend or a bar graph, is written to bytes, read back, fed
 * with samples and copied. The fixture tests write a chart through Written in table or numeric
 * mode, then compare sizes and raw bytes or pass the bytes to ReadBack and compare the fields. The
 * remaining tests work on the element directly, without a record. The expected byte strings and
 * sizes fix the stored layout, so a change to the writer has to be matched in the reader and here.
 */
#include "elementtestutil.h"
#include "model/cchartelement.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

class ChartRecord : public testing::Test {
protected:
    // Consumes the leading kind byte itself, since the element must be constructed as trend or bar
    // before ReadRecord parses the rest. Whatever out held before is replaced.
    bool ReadBack(const QByteArray& bytes, const AddressContext& ctx, CChartElement& out)
    {
        RecordReader r(bytes);
        out = CChartElement(r.U8() == 1);
        const bool ok = out.ReadRecord(r, ctx);
        // A refused record may stop part way, so leftover bytes count as an error only after a
        // successful read.
        if (ok) {
            EXPECT_EQ(r.Left(), 0);
        }
        return ok;
    }
    AddressTable table = TestTable();
};

TEST_F(ChartRecord, BodySizesFollowCountAndWidth)
{
    // Each size is 10 bytes up to the body plus the body. Two registers or a 32-bit width add 4
    // bytes, two for each scale limit: 9 becomes 13 for a trend, 7 becomes 11 for a bar. Having
    // both does not widen the limits again, as the last case shows.
    struct Case {
        bool trend;
        int count, width, size;
    } cases[] = {
        {true, 1, 16, 10 + 9}, {true, 2, 16, 10 + 13}, {true, 1, 32, 10 + 13},
        {false, 1, 16, 10 + 7}, {false, 2, 32, 10 + 11},
    };
    for (const Case& c : cases) {
        CChartElement chart(c.trend);
        (c.trend ? chart.m_nTrendRegisterCount : chart.m_nBarRegisterCount) = c.count;
        chart.m_nDataWidth = c.width;
        EXPECT_EQ(Written(chart, TableMode(table)).size(), c.size) << c.trend << c.count << c.width;
    }
}

TEST_F(ChartRecord, TrendBodyBytes)
{
    CChartElement chart(true);
    chart.m_nSampleInterval = 300;
    chart.m_nDataPoints = 6;
    chart.SetSigned(1);
    chart.m_nZeroScale = 0x10;
    chart.m_nFullScale = 0x2000;
    const QByteArray bytes = Written(chart, TableMode(table));
    // Byte order is mixed: the interval 300 (0x012C) is stored low byte first as 2C01, while the
    // limits 0x10 and 0x2000 are stored high byte first.
    EXPECT_EQ(bytes.mid(10), Hex("02 06 2C01 10 0010 2000"));
}

TEST_F(ChartRecord, BarGraphNumericAddress300)
{
    CChartElement bar(false);
    bar.m_strAddress = "300";
    bar.SetBarDirection(CChartElement::kLeft);
    const QByteArray bytes = Written(bar, NumericMode(table));
    ASSERT_EQ(bytes.size(), 1 + 9 + 7);
    // The address text "300" is stored as a number, 0x012C, high byte first, unlike the trend's
    // interval.
    EXPECT_EQ(bytes.mid(7, 3), Hex("01 2C 00"));
    EXPECT_EQ(bytes.mid(10), Hex("00 03 10 0000 FFFF"));
    CChartElement back;
    ASSERT_TRUE(ReadBack(bytes, NumericMode(table), back));
    EXPECT_EQ(back.m_strAddress, "300");
    EXPECT_EQ(back.GetBarDirection(), CChartElement::kLeft);
    // A third of the full scale: 65535 / 3 = 21845.
    EXPECT_EQ(back.m_nCurrentValue, 21845);
}

TEST_F(ChartRecord, EveryFieldSurvivesInTableMode)
{
    for (bool trend : {false, true}) {
        CChartElement chart(trend);
        chart.SetPos(20, 10);
        chart.SetSize(60, 40);
        chart.m_nStation = 5;
        chart.m_strGroup = "D";
        chart.m_strElement = "D300";
        chart.SetHex(1);
        chart.m_nDataWidth = 32;
        chart.m_nBarRegisterCount = 2;
        chart.m_nTrendRegisterCount = 2;
        // Limits of 70000 in size do not fit in 16 bits, so they survive only because this chart
        // stores them in four bytes.
        chart.m_nZeroScale = -70000;
        chart.m_nFullScale = 70000;
        chart.m_nDataPoints = 10;
        chart.m_nSampleInterval = 9;
        chart.SetBarDirection(CChartElement::kRight);

        CChartElement back;
        ASSERT_TRUE(ReadBack(Written(chart, TableMode(table)), TableMode(table), back));
        EXPECT_EQ(back.IsTrend(), trend);
        EXPECT_EQ(back.GetPos(), QPoint(20, 10));
        EXPECT_EQ(back.GetSize(), QSize(60, 40));
        EXPECT_EQ(back.m_nStation, 5);
        EXPECT_EQ(back.m_strGroup, "D");
        EXPECT_EQ(back.m_strElement, "D300");
        EXPECT_EQ(back.m_strType, platform::LoadStringGbk(61300));
        EXPECT_EQ(back.IsHex(), 1);
        EXPECT_EQ(back.m_nZeroScale, -70000);
        EXPECT_EQ(back.m_nFullScale, 70000);
        if (trend) {
            EXPECT_EQ(back.m_nTrendRegisterCount, 2);
            EXPECT_EQ(back.m_nDataPoints, 10);
            EXPECT_EQ(back.m_nSampleInterval, 9);
            // A trend holds one sample more than its data points: 10 + 1.
            EXPECT_EQ(back.m_samples.size(), 11u);
        } else {
            EXPECT_EQ(back.m_nBarRegisterCount, 2);
            EXPECT_EQ(back.GetBarDirection(), CChartElement::kRight);
        }
    }
}

TEST_F(ChartRecord, TrendReadGivesThePreviewCurve)
{
    CChartElement back;
    ASSERT_TRUE(ReadBack(Written(CChartElement(true), TableMode(table)), TableMode(table), back));
    // With limits 0 and 65535 the curve runs through 0, 2/3, 1/3, 1/2 and 1/3 of the span; the
    // half, 32767.5, is cut to 32767.
    EXPECT_EQ(back.m_samples, (std::vector<int> {0, 43690, 21845, 32767, 21845}));
    EXPECT_EQ(back.m_nCurrentValue, 21845);

    // A signed chart of one 16-bit register computes on the signed 16 bits.
    CChartElement chart(true);
    chart.SetSigned(1);
    chart.m_nZeroScale = -300;
    chart.m_nFullScale = 300;
    chart.m_nDataPoints = 2;
    ASSERT_TRUE(ReadBack(Written(chart, TableMode(table)), TableMode(table), back));
    // The span is 600, so the points are -300, -300 + 400 and -300 + 200.
    EXPECT_EQ(back.m_samples, (std::vector<int> {-300, 100, -100}));
}

TEST_F(ChartRecord, TrendWithoutDataPointsIsRefused)
{
    CChartElement chart(true);
    chart.m_nDataPoints = 0;
    CChartElement back;
    // Writing accepts zero data points; it is ReadRecord that turns the record down.
    EXPECT_FALSE(ReadBack(Written(chart, TableMode(table)), TableMode(table), back));
}

TEST(ChartElement, DefaultsAndDirection)
{
    CChartElement trend(true);
    EXPECT_EQ(trend.m_samples, (std::vector<int> {0, 43690, 21845, 32767, 21845}));
    EXPECT_EQ(trend.m_nCurrentValue, 0x5555);
    // A trend rejects a direction by returning false and stays at kUp.
    EXPECT_FALSE(trend.SetBarDirection(CChartElement::kDown));
    EXPECT_EQ(trend.GetBarDirection(), CChartElement::kUp);
    CChartElement bar(false);
    EXPECT_TRUE(bar.SetBarDirection(CChartElement::kDown));
    EXPECT_EQ(bar.GetBarDirection(), CChartElement::kDown);
}

TEST(ChartElement, PushSampleClampsAndKeepsTheLastPoints)
{
    // Value and limits are first interpreted by width and sign, then the value is clamped. For
    // example, 0xFF00 as signed 16 bits is -256 and rises to the zero of -50, but unsigned it is
    // 65280 and stays below 0x10000.
    struct Case {
        int hex, isSigned, zero, full, value, width, current;
    } cases[] = {
        {1, 0, 0, 100, 500, 16, 500},           // HEX: unclamped
        {0, 0, 0, 100, 500, 16, 100},
        {0, 0, 10, 100, 5, 32, 10},
        {0, 0, 0, 100, -1, 32, 100},            // unsigned 32: 0xFFFFFFFF is large
        {0, 1, -50, 50, -1, 32, -1},
        {0, 1, -50, 50, 0xFF00, 16, -50},       // signed 16 bits: -256
        {0, 1, 0xFF9C, 100, 50, 16, 50},        // a zero of -100 as the project file gives it
        {0, 1, 0xFF9C, 100, 0xFF00, 16, -100},
        {0, 0, 0, 0x10000, 0xFF00, 16, 0xFF00}, // unsigned 16 bits
        {0, 0, 0, 100, 50, 8, 0x5555},          // other width: unchanged
    };
    for (const Case& c : cases) {
        CChartElement chart(false);
        chart.SetHex(c.hex);
        chart.SetSigned(c.isSigned);
        chart.m_nZeroScale = c.zero;
        chart.m_nFullScale = c.full;
        chart.PushSample(c.value, c.width);
        EXPECT_EQ(chart.m_nCurrentValue, c.current) << c.value;
    }

    CChartElement trend(true);
    for (int v = 1; v <= 8; ++v)
        trend.PushSample(v, 16);
    // Eight pushes into a window of five drop the oldest from the front, preset curve included.
    EXPECT_EQ(trend.m_samples, (std::vector<int> {4, 5, 6, 7, 8}));
    trend.m_nDataPoints = 1;
    trend.PushSample(9, 16);
    // Lowering the data points to 1 makes the next push cut the window to two, dropping several
    // old samples at once.
    EXPECT_EQ(trend.m_samples, (std::vector<int> {8, 9}));
}

TEST(ChartElement, CopyCarriesTheChartButNotColoursOrAddressText)
{
    CChartElement chart(true);
    chart.PushSample(7, 16);
    chart.m_strAddress = "4";
    chart.m_crFore = 0x123456;
    chart.m_nStation = 8;
    // Starts as a bar, so the check on IsTrend shows that CopyTo carries the kind across too.
    CChartElement copy(false);
    chart.CopyTo(copy);
    EXPECT_TRUE(copy.IsTrend());
    EXPECT_EQ(copy.m_samples, chart.m_samples);
    EXPECT_EQ(copy.m_nStation, 8);
    EXPECT_EQ(copy.m_strAddress, "0");
    EXPECT_EQ(copy.m_crFore, 0x323232u);
}

} // namespace
