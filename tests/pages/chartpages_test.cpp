/*
 * Edits bar graphs and trend charts through their property pages and compares the chart's fields
 * with the texts the controls show. ChartFixture holds a document, an element and a page; a test
 * sets the chart's fields, calls Load() to hand them to the page, then types, clicks or chooses by
 * control number. Accepted input reaches the chart at once, while a refused text is put back
 * either at once or when the field loses focus, depending on the control. Some tests also pass a
 * chart through a record and back.
 */
#include "common/testeditorcontext.h"
#include "model/cchartelement.h"
#include "model/czr24textdoc.h"
#include "model/recordio.h"
#include "pages/cbargraphpage.h"
#include "pages/ctrendchartpage.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/textspinbutton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A page made standalone over a document whose address table has a 16-bit
// group "D" (D0, D1, D5) and a 32-bit group "W" (W0).
template <class Page> struct ChartFixture {
    // The document comes first, as the editor context refers to it; the page is made in the
    // constructor body, once the table has its groups.
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    std::unique_ptr<Page> page;
    CChartElement chart{std::is_same_v<Page, CTrendChartPage>};

    ChartFixture()
    {
        doc.m_addressTable.resize(2);
        doc.m_addressTable[0].name = "D";
        doc.m_addressTable[0].width = 16;
        // D1 follows D0, but neither D1 nor D5 has a next register: the two-register tests rely on
        // this gap.
        doc.m_addressTable[0].elements = {{"D0", 0, 0}, {"D1", 1, 0}, {"D5", 5, 0}};
        doc.m_addressTable[1].name = "W";
        doc.m_addressTable[1].width = 32;
        doc.m_addressTable[1].elements = {{"W0", 0, 0}};
        page = std::make_unique<Page>(editor);
    }
    template <class W> W* Control(int id) const
    {
        W* w = page->template findChild<W*>(QString::number(id));
        EXPECT_TRUE(w) << "control " << id;
        return w;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    QString Text(int id) const { return Edit(id)->text(); }
    void Choose(int id, int index) const
    {
        auto* combo = Control<platform::EventComboBox>(id);
        combo->setCurrentIndex(index);
        // Qt raises activated() for the user's choice, not for setCurrentIndex(), so it is emitted
        // by hand, after the index is set and the handler can read it.
        emit combo->activated(index);
    }
    void Click(int id) const { Control<QAbstractButton>(id)->click(); }
    void Load(int x, int y, int w, int h)
    {
        chart.SetPos(x, y);
        chart.SetSize(w, h);
        Load();
    }
    void Load()
    {
        page->SetElement(&chart);
        page->LoadFromElement();
        // Cleared last, so a flag found set later on comes from the test's own edit, not from
        // loading.
        doc.m_bDirty = 0;
    }
};
using BarFixture = ChartFixture<CBarGraphPage>;
using TrendFixture = ChartFixture<CTrendChartPage>;

TEST(BarGraphPage, DirectionTurnsTheBarInsideThePanel)
{
    // The combo index is the direction less one. Going between 1 or 2 and 3 or 4 swaps width and
    // height, then fits the bar into 192 x 64. Row one: 48 wide at x 176 would end at 224, so x
    // becomes 192 - 48 = 144. Row two: 60 high moves y from 40 to 4. Row three: 100 high is cut to
    // 64. Row four does not turn and keeps its size.
    const struct {
        int x, y, w, h, from, toIndex;
        int ex, ey, ew, eh;
    } cases[] = {
        {176, 10, 16, 48, 1, 3, 144, 10, 48, 16},
        {10, 40, 60, 20, 3, 0, 10, 4, 20, 60},
        {0, 0, 100, 20, 4, 1, 0, 0, 20, 64},
        {10, 10, 16, 48, 1, 1, 10, 10, 16, 48},
    };
    for (const auto& c : cases) {
        BarFixture f;
        f.chart.SetBarDirection(c.from);
        f.Load(c.x, c.y, c.w, c.h);
        f.Choose(1023, c.toIndex);
        EXPECT_EQ(f.chart.m_x, c.ex);
        EXPECT_EQ(f.chart.m_y, c.ey);
        EXPECT_EQ(f.chart.m_width, c.ew);
        EXPECT_EQ(f.chart.m_height, c.eh);
        EXPECT_EQ(f.chart.m_nDirection, c.toIndex + 1);
        EXPECT_EQ(f.Text(1040), QString::number(c.ew));
        EXPECT_EQ(f.Text(1029), QString::number(c.ex));
        EXPECT_TRUE(f.doc.m_bDirty);
    }
}

TEST(BarGraphPage, SizeStaysInsideThePanelAndShowsAgainOnFocusLoss)
{
    BarFixture f;
    // 176 + 16 is the panel's right edge at 192, so a width of 17 is refused.
    f.Load(176, 0, 16, 20);
    f.Edit(1040)->setText("17");
    EXPECT_EQ(f.chart.m_width, 16);
    EXPECT_EQ(f.Text(1040), "17"); // the typed text stays while typing
    emit f.Edit(1040)->editingFinished();
    EXPECT_EQ(f.Text(1040), "16");
    EXPECT_TRUE(f.doc.m_bDirty);
    f.Edit(1041)->setText("64");
    EXPECT_EQ(f.chart.m_height, 64);
}

TEST(BarGraphPage, ScaleTextsAreCheckedByFormatAndWidth)
{
    const struct {
        bool hex, isSigned;
        int type; // 0 16-bit, 1 32-bit
        const char* typed;
        bool accepted;
        // Counts for accepted rows only. The scale is kept in 32 bits, so an unsigned 4294967295
        // is stored as -1.
        qint32 stored;
    } cases[] = {
        {false, true, 0, "-32769", false, 0},
        {false, true, 0, "-32768", true, -32768},
        {false, true, 1, "-2147483648", true, qint32(0x80000000u)},
        {false, true, 1, "-2147483649", false, 0},
        {false, true, 1, "-9999999999", false, 0},
        {true, false, 0, "1FFFF", false, 0},
        {true, false, 0, "ffff", true, 65535},
        {true, false, 0, "100", true, 256},
        {false, false, 0, "", true, 0},
        {false, false, 0, "65536", false, 0},
        {false, false, 1, "4294967295", true, -1},
    };
    for (const auto& c : cases) {
        BarFixture f;
        f.chart.SetHex(c.hex);
        f.chart.SetSigned(c.isSigned);
        // No accepted row stores 100, so finding it again marks a refused text.
        f.chart.m_nFullScale = 100;
        if (c.type == 1) {
            f.chart.m_nDataWidth = 32;
            f.chart.m_strType = platform::ToGbk(QStringLiteral("32位字元件"));
        }
        f.Load(0, 0, 20, 20);
        const QString before = f.Text(1066);
        f.Edit(1066)->setText(c.typed);
        if (c.accepted) {
            EXPECT_EQ(f.chart.m_nFullScale, c.stored) << c.typed;
        } else {
            EXPECT_EQ(f.chart.m_nFullScale, 100) << c.typed;
            // A refused text is replaced at once by the one shown before, with the cursor at its
            // end.
            EXPECT_EQ(f.Text(1066), before) << c.typed;
            EXPECT_EQ(f.Edit(1066)->cursorPosition(), before.size());
        }
    }
}

TEST(BarGraphPage, RegisterCountNeedsANeighbourAndWidensTheScale)
{
    BarFixture f;
    f.chart.SetSigned(1);
    f.chart.m_nFullScale = 32767;
    f.chart.m_strGroup = "D";
    f.chart.m_strElement = "D5";
    f.Load(0, 0, 20, 20);
    // D5 has no D6 beside it, so the count goes back to 1 and the scale is left alone.
    f.Edit(1006)->setText("2");
    EXPECT_EQ(f.chart.m_nBarRegisterCount, 1);
    EXPECT_EQ(f.Text(1006), "1");
    EXPECT_EQ(f.Text(1066), "32767");

    // Set in the chart directly, so the page has to load again before the next edit.
    f.chart.m_strElement = "D0";
    f.Load();
    f.Edit(1006)->setText("2");
    EXPECT_EQ(f.chart.m_nBarRegisterCount, 2);
    // The full scale stood at the signed 16-bit limit and moves to the signed 32-bit one.
    EXPECT_EQ(f.Text(1066), "2147483647");
    EXPECT_EQ(f.chart.m_nFullScale, 2147483647);
    auto* names = f.Control<platform::EventComboBox>(1212);
    EXPECT_EQ(names->currentText(), "D0,D1");
    EXPECT_EQ(names->count(), 2);
}

TEST(BarGraphPage, TypeSelectionFitsTheScales)
{
    BarFixture f;
    f.chart.SetSigned(1);
    f.chart.m_nFullScale = 32767;
    f.chart.m_strType = platform::ToGbk(QStringLiteral("16位字元件"));
    f.Load(0, 0, 20, 20);
    // Index 1 is the 32-bit type. It moves the chart to group W and lifts the scale from 32767 to
    // 2147483647; index 0 brings the scale back within 16 bits.
    f.Choose(1064, 1);
    EXPECT_EQ(f.chart.m_nDataWidth, 32);
    EXPECT_EQ(f.chart.m_strGroup, "W");
    EXPECT_EQ(f.Text(1066), "2147483647");
    f.Choose(1064, 0);
    EXPECT_EQ(f.Text(1066), "32767");
    EXPECT_EQ(f.chart.m_nFullScale, 32767);
}

TEST(ChartPages, HexSwitchFollowsTheKindOfChart)
{
    {
        BarFixture f;
        f.chart.m_nFullScale = 32767;
        f.Load(0, 0, 20, 20);
        f.Click(1017);
        // On a bar graph the switch takes the full scale to FFFF, though 32767 was loaded.
        EXPECT_EQ(f.Text(1066), "FFFF");
        EXPECT_FALSE(f.Control<QCheckBox>(1022)->isEnabled());
        EXPECT_TRUE(f.chart.m_bHex);
        EXPECT_TRUE(f.doc.m_bDirty);
    }
    {
        TrendFixture f;
        f.chart.m_nFullScale = 32767;
        f.Load(0, 0, 56, 48);
        f.Click(1080);
        // An unsigned trend chart keeps its value: 32767 is 7FFF.
        EXPECT_EQ(f.Text(1066), "7FFF");
        EXPECT_EQ(f.chart.m_nFullScale, 32767);
    }
    {
        TrendFixture f;
        f.chart.SetSigned(1);
        f.chart.m_nFullScale = 32767;
        f.Load(0, 0, 56, 48);
        f.Click(1080);
        // A signed trend chart standing at its limit of 32767 goes to the hex limit.
        EXPECT_EQ(f.Text(1066), "FFFF");
    }
}

TEST(ChartPages, SignedZeroScaleMeansTheSameAfterSaveAndReopen)
{
    // The file keeps 16 bits of a one-register 16-bit scale.
    CChartElement saved(false);
    saved.SetSigned(1);
    // In 16 bits -5 is 0xFFFB; read back without its sign it would be 65531.
    saved.m_nZeroScale = -5;
    saved.m_nFullScale = 100;
    QByteArray bytes;
    RecordWriter w(bytes);
    AddressContext ctx;
    ctx.addressTableMode = false;
    ASSERT_TRUE(saved.WriteRecord(w, ctx));
    RecordReader r(bytes);
    // The record's first byte is the kind, 1 for a trend chart; it must be taken off before
    // ReadRecord(), which reads what follows.
    CChartElement reopened(r.U8() == 1);
    ASSERT_TRUE(reopened.ReadRecord(r, ctx));

    for (const CChartElement* source : {&saved, &reopened}) {
        BarFixture f;
        f.chart.Assign(*source);
        f.Load(0, 0, 20, 20);
        EXPECT_EQ(f.Text(1067), "-5");
        // The switch to hex turns the negative zero scale into 0, in the chart as well as in the
        // text.
        f.Click(1017);
        EXPECT_EQ(f.Text(1067), "0");
        EXPECT_EQ(f.chart.m_nZeroScale, 0);
    }
}

namespace {
struct ScaleTextsCase {
    bool wasSigned;
    bool wide; // a 32-bit element
    const char* zero;
    const char* full;
    const char* zeroAfter;
    const char* fullAfter;
};

// Types the scale texts of a chart, toggles its signed box and returns the
// texts then shown.
template <class Fixture> std::pair<QString, QString> ToggleSigned(const ScaleTextsCase& c, int signedBox)
{
    Fixture f;
    f.chart.SetSigned(c.wasSigned);
    if (c.wide) {
        f.chart.m_nDataWidth = 32;
        f.chart.m_strType = platform::ToGbk(QStringLiteral("32位字元件"));
    }
    f.Load(0, 0, 56, 48);
    // Typed rather than set in the chart, since only a typed text can have leading zeros that a
    // needless rewrite would lose: "007" would come back as "7".
    f.Edit(1067)->setText(c.zero);
    f.Edit(1066)->setText(c.full);
    f.Click(signedBox);
    return {f.Text(1067), f.Text(1066)};
}
} // namespace

TEST(ChartPages, SignedBoxRewritesOnlyTheScaleTextsItChanges)
{
    const ScaleTextsCase cases[] = {
        {false, false, "007", "65535", "007", "32767"}, // checked: the full scale beyond 32767
        {true, false, "-5", "0100", "0", "0100"},       // cleared: the negative zero scale
        {true, true, "-5", "0100", "0", "0100"},
        {false, false, "007", "00100", "007", "00100"}, // neither changes
    };
    for (const auto& c : cases) {
        const auto bar = ToggleSigned<BarFixture>(c, 1022);
        EXPECT_EQ(bar.first, c.zeroAfter) << c.zero << " " << c.full;
        EXPECT_EQ(bar.second, c.fullAfter) << c.zero << " " << c.full;
        const auto trend = ToggleSigned<TrendFixture>(c, 1083);
        EXPECT_EQ(trend.first, c.zeroAfter) << c.zero << " " << c.full;
        EXPECT_EQ(trend.second, c.fullAfter) << c.zero << " " << c.full;
    }
    // So does the widening to two registers.
    BarFixture f;
    f.chart.m_strGroup = "D";
    f.chart.m_strElement = "D0";
    f.Load(0, 0, 20, 20);
    f.Edit(1067)->setText("007");
    f.Edit(1066)->setText("65535");
    // Two registers lift 65535 to 4294967295, but 7 needs no change and keeps its zeros.
    f.Edit(1006)->setText("2");
    EXPECT_EQ(f.Text(1066), "4294967295");
    EXPECT_EQ(f.Text(1067), "007");
}

TEST(ChartPages, ScaleSpinsStepWithinTheirBounds)
{
    BarFixture f;
    f.chart.m_nZeroScale = 10;
    f.chart.m_nFullScale = 11;
    f.Load(0, 0, 20, 20);
    auto* fullSpin = f.Control<platform::TextSpinButton>(1014);
    auto* zeroSpin = f.Control<platform::TextSpinButton>(1021);
    fullSpin->StepBy(-1); // down to the zero scale, not below it
    fullSpin->StepBy(-1);
    EXPECT_EQ(f.Text(1066), "10");
    // Nor may the zero scale pass the full scale, which is now 10 as well.
    zeroSpin->StepBy(1);
    EXPECT_EQ(f.Text(1067), "10");
    fullSpin->StepBy(1);
    EXPECT_EQ(f.Text(1066), "11");
    EXPECT_EQ(f.chart.m_nFullScale, 11);

    TrendFixture t;
    t.chart.m_nZeroScale = 10;
    t.chart.m_nFullScale = 11;
    t.Load(0, 0, 56, 48);
    // The trend chart's full scale has no such floor and goes from 11 to 9, below the zero scale
    // of 10.
    t.Control<platform::TextSpinButton>(1081)->StepBy(-1);
    t.Control<platform::TextSpinButton>(1081)->StepBy(-1);
    EXPECT_EQ(t.chart.m_nFullScale, 9);
}

TEST(TrendChartPage, DataPointsAndWidthKeepEachOtherInStep)
{
    TrendFixture f;
    f.Load(100, 0, 56, 48);
    // The chart needs two columns more than it has points. From x 100 there are 92 columns, so 90
    // points fit, while 91 do not and the old 4 stay.
    f.Edit(1015)->setText("91");
    EXPECT_EQ(f.chart.m_nDataPoints, 4);
    f.Edit(1015)->setText("90");
    EXPECT_EQ(f.chart.m_nDataPoints, 90);
    EXPECT_EQ(f.chart.m_width, 92);
    EXPECT_EQ(f.chart.m_samples.size(), 91u);
    f.Edit(1015)->setText("10");
    EXPECT_EQ(f.chart.m_width, 92);

    f.Edit(1040)->setText("15");
    EXPECT_EQ(f.chart.m_width, 92);
    emit f.Edit(1040)->editingFinished();
    EXPECT_EQ(f.Text(1040), "92");

    TrendFixture n;
    n.chart.m_nDataPoints = 40;
    n.chart.m_samples.assign(41, 7);
    n.Load(0, 0, 42, 48);
    // The other way round: 30 columns leave 28 points, and the samples, one more than the points,
    // are cut to 29.
    n.Edit(1040)->setText("30");
    EXPECT_EQ(n.chart.m_width, 30);
    EXPECT_EQ(n.chart.m_nDataPoints, 28);
    EXPECT_EQ(n.chart.m_samples.size(), 29u);
    EXPECT_EQ(n.Text(1015), "28");
}

TEST(TrendChartPage, SampleIntervalOutsideItsRangeIsPutBack)
{
    for (const char* typed : {"0", "65536", "x"}) {
        TrendFixture f;
        f.Load(0, 0, 56, 48);
        // Here the text is put back at once, without waiting for the field to lose focus as the
        // width does.
        f.Edit(1024)->setText(typed);
        EXPECT_EQ(f.chart.m_nSampleInterval, 2) << typed;
        EXPECT_EQ(f.Text(1024), "2") << typed;
    }
    TrendFixture f;
    f.Load(0, 0, 56, 48);
    f.Edit(1024)->setText("65535");
    EXPECT_EQ(f.chart.m_nSampleInterval, 65535);
}

TEST(TrendChartPage, PreviewFollowsTheFullScale)
{
    TrendFixture f;
    f.Load(0, 0, 56, 48);
    // The samples are 0, two thirds, one third, a half and one third of the full scale, rounded
    // down: 65535 gives 43690, 21845 and 32767, and 300 gives 200, 100 and 150.
    EXPECT_EQ(f.chart.m_samples, (std::vector<int>{0, 43690, 21845, 32767, 21845}));
    f.Edit(1066)->setText("300");
    EXPECT_EQ(f.chart.m_samples, (std::vector<int>{0, 200, 100, 150, 100}));
}

TEST(TrendChartPage, RegisterCountRule)
{
    TrendFixture f;
    f.chart.m_strGroup = "D";
    f.chart.m_strElement = "D0";
    f.Load(0, 0, 56, 48);
    // 3 is refused; 2 is taken because D1 stands next to D0, and it lifts the full scale to the
    // unsigned 32-bit limit.
    f.Edit(1070)->setText("3");
    EXPECT_EQ(f.chart.m_nTrendRegisterCount, 1);
    f.Edit(1070)->setText("2");
    EXPECT_EQ(f.chart.m_nTrendRegisterCount, 2);
    EXPECT_EQ(f.Text(1066), "4294967295");
    // With two registers any accepted change gives one.
    f.Edit(1070)->setText("5");
    EXPECT_EQ(f.chart.m_nTrendRegisterCount, 1);
    EXPECT_EQ(f.Text(1070), "1");

    TrendFixture g;
    g.chart.m_strGroup = "D";
    g.chart.m_strElement = "D1"; // D2 does not exist
    g.Load(0, 0, 56, 48);
    g.Edit(1070)->setText("2");
    EXPECT_EQ(g.chart.m_nTrendRegisterCount, 1);
}

// The element's record written and read back over the fixture's table.
template <class Fixture> CChartElement Reopened(const Fixture& f)
{
    AddressContext ctx;
    // Points into the fixture's document, so the record is written and read against the same
    // table.
    ctx.table = &f.doc.m_addressTable;
    QByteArray bytes;
    RecordWriter w(bytes);
    EXPECT_TRUE(f.chart.WriteRecord(w, ctx));
    RecordReader r(bytes);
    CChartElement back(r.U8() == 1);
    EXPECT_TRUE(back.ReadRecord(r, ctx));
    return back;
}

TEST(ChartPages, EditedChartsComeBackFromTheFileWithEveryField)
{
    const int barControls[] = {1029, 1030, 1040, 1041, 1066, 1067, 1004, 1006};
    BarFixture bar;
    bar.Load(0, 0, 20, 40);
    bar.Edit(1029)->setText("30");
    bar.Edit(1041)->setText("50");
    bar.Choose(1023, 3); // right: 50 x 20
    bar.Edit(1004)->setText("7");
    bar.Choose(1065, 0);
    // The order of the next edits counts: 123456 needs two registers, and -100 needs the signed
    // box checked.
    bar.Edit(1006)->setText("2");
    bar.Click(1018);
    bar.Control<QCheckBox>(1022)->click();
    bar.Edit(1067)->setText("-100");
    bar.Edit(1066)->setText("123456");
    CChartElement back = Reopened(bar);
    EXPECT_EQ(back.m_x, 30);
    EXPECT_EQ(back.m_width, 50);
    EXPECT_EQ(back.m_height, 20);
    EXPECT_EQ(back.m_nDirection, 4);
    EXPECT_EQ(back.m_nStation, 7);
    EXPECT_EQ(back.m_nBarRegisterCount, 2);
    EXPECT_EQ(back.m_strGroup, "D");
    EXPECT_EQ(back.m_strElement, "D0");
    EXPECT_TRUE(back.m_bSigned);
    EXPECT_EQ(back.m_nZeroScale, -100);
    EXPECT_EQ(back.m_nFullScale, 123456);
    BarFixture again;
    again.chart.Assign(back);
    // Load() without numbers keeps the position and size that came from the record.
    again.Load();
    for (int id : barControls)
        EXPECT_EQ(again.Text(id), bar.Text(id)) << id;
    EXPECT_TRUE(again.Control<QCheckBox>(1022)->isChecked());
    EXPECT_EQ(again.Control<platform::EventComboBox>(1023)->currentIndex(), 3);

    const int trendControls[] = {1029, 1030, 1040, 1041, 1066, 1067, 1061, 1070, 1015, 1024};
    TrendFixture trend;
    trend.Load(10, 5, 56, 48);
    trend.Edit(1061)->setText("9");
    trend.Edit(1015)->setText("60");
    trend.Edit(1024)->setText("300");
    trend.Choose(1089, 0);
    // Hex comes first, so that "ABCD" is read as a number, 43981.
    trend.Click(1080);
    trend.Edit(1066)->setText("ABCD");
    CChartElement t = Reopened(trend);
    EXPECT_EQ(t.m_nStation, 9);
    EXPECT_EQ(t.m_nDataPoints, 60);
    EXPECT_EQ(t.m_width, 62);
    EXPECT_EQ(t.m_nSampleInterval, 300);
    EXPECT_TRUE(t.m_bHex);
    EXPECT_EQ(t.m_nFullScale, 0xABCD);
    EXPECT_EQ(t.m_strElement, "D0");
    TrendFixture tagain;
    tagain.chart.Assign(t);
    tagain.Load();
    for (int id : trendControls)
        EXPECT_EQ(tagain.Text(id), trend.Text(id)) << id;
    EXPECT_TRUE(tagain.Control<QRadioButton>(1080)->isChecked());
}

} // namespace
