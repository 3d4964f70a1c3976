/*
 * Edits a trend chart's sampling and size on top of the common chart page. Handlers save the old
 * value, read all widgets through UpdateData, and then either write to the element or restore what
 * they saved. Point count and width depend on each other: narrowing the chart drops points, and
 * changing the count recomputes the width and the preview samples.
 */
#include "pages/ctrendchartpage.h"

#include "model/cchartelement.h"
#include "model/czr24textdoc.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CTrendChartPage::CTrendChartPage(IEditorContext& editor, QWidget* parent)
    : CChartPage(editor, parent, chart::Kind::kTrend, QStringLiteral("折线图属性"),
                 Ids{1061, 1075, 1088, 1070, 1076, 1089, 1080, 1079, 1083, 1081, 1082})
{
    setObjectName(QStringLiteral("138"));
    m_editPoints = NewEdit(1015);
    m_editInterval = NewEdit(1024);
    AddLabelledRow(m_showGrid, 2, QStringLiteral("数据采集:"), m_editPoints, NewSpin(1023, m_editPoints, 2, 190))
        ->insertWidget(2, new QLabel(QStringLiteral("点"), this));
    AddLabelledRow(m_showGrid, 3, QStringLiteral("采样间隔:"), m_editInterval, NewSpin(1025, m_editInterval, 1, 65535))
        ->insertWidget(2, new QLabel(QStringLiteral("秒"), this));
    OnEditChanged(m_editPoints, &CTrendChartPage::OnChangeDataPoints);
    OnEditChanged(m_editInterval, &CTrendChartPage::OnChangeInterval);
    // OnChangeDataPoints leaves a refused number standing in the edit while the user types;
    // leaving the edit or pressing Enter replaces it with the last accepted value.
    connect(m_editPoints, &QLineEdit::editingFinished, this, [this] { UpdateData(false); });

    // Dialog initialisation: decimal chosen before any element.
    m_nFormat = 1;
    ResetAddressCombos(16);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

bool CTrendChartPage::ReadValues()
{
    // Reading stops at the first failure, so the fields after it keep their former values.
    return CChartPage::ReadValues() && ReadInt(m_editInterval, m_nSampleInterval) &&
           ReadInt(m_editPoints, m_nDataPoints);
}

void CTrendChartPage::ShowValues()
{
    CChartPage::ShowValues();
    ShowInt(m_editInterval, m_nSampleInterval);
    ShowInt(m_editPoints, m_nDataPoints);
}

void CTrendChartPage::LoadFromElement()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    m_nStation = e->m_nStation;
    m_nDataPoints = e->m_nDataPoints;
    m_nSampleInterval = e->m_nSampleInterval;
    m_nWidth = e->m_width;
    m_nHeight = e->m_height;
    m_nRegisterCount = e->m_nTrendRegisterCount;
    LoadAddressCombos();
    LoadFormat();
    LoadScaleTexts();
    RefreshPosition();
    m_strAddress = e->m_strAddress;
    UpdateData(false);
}

void CTrendChartPage::ScalesChanged()
{
    // Needs an element on the page, with its scales and point count already set, as the samples
    // are built from the element and not from the page. Signed values count only at 16 bits.
    CChartElement* e = ElementOfPage();
    e->m_samples =
        chart::PreviewSamples(e->m_nZeroScale, e->m_nFullScale, e->m_nDataPoints, e->m_bSigned && Bits() == 16);
}

void CTrendChartPage::OnChangeWidth()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    // Saved first because UpdateData overwrites both members, even when the new width is then
    // refused.
    const int width = m_nWidth, height = m_nHeight;
    const bool read = UpdateData(true);
    SetModified();
    if (!read || !chart::SideFits(m_nX, m_nWidth, kPanelWidth)) {
        m_nWidth = width;
        m_nHeight = height;
        return;
    }
    // The chart holds at most its width less 2 points. With 60 points and a new width of 50, drop
    // is 60 - 50 + 2 = 12, which leaves 48 points; samples are removed from the end.
    if (m_nWidth - 2 < e->m_nDataPoints) {
        const int drop = e->m_nDataPoints - m_nWidth + 2;
        for (int i = 0; i < drop && !e->m_samples.empty(); ++i)
            e->m_samples.pop_back();
        e->m_nDataPoints = m_nDataPoints = m_nWidth - 2;
    }
    e->SetSize(m_nWidth, m_nHeight);
    UpdateData(false);
    RefreshCanvas();
}

void CTrendChartPage::OnChangeDataPoints()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nDataPoints;
    if (!UpdateData(true)) {
        m_nDataPoints = old;
        UpdateData(false);
        RefreshCanvas();
        return;
    }
    // The read also took the width edit's content; the element's real width is put back as the
    // starting point for WidthForPoints.
    m_nWidth = e->m_width;
    if (!chart::PointsAccepted(m_nDataPoints, m_nX)) {
        m_nDataPoints = old;
        RefreshCanvas();
        return;
    }
    SetModified();
    // Must precede ScalesChanged, which takes the count from the element.
    e->m_nDataPoints = m_nDataPoints;
    ScalesChanged();
    m_nWidth = chart::WidthForPoints(m_nDataPoints, m_nX, m_nWidth);
    e->SetSize(m_nWidth, e->m_height);
    UpdateData(false);
    RefreshCanvas();
}

void CTrendChartPage::OnChangeInterval()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nSampleInterval;
    // The range check runs only after a successful read. Either way the edit is rewritten below,
    // so a refused interval disappears at once.
    if (UpdateData(true) && chart::IntervalAccepted(m_nSampleInterval)) {
        SetModified();
        e->m_nSampleInterval = m_nSampleInterval;
    } else {
        m_nSampleInterval = old;
    }
    UpdateData(false);
    RefreshCanvas();
}

void CTrendChartPage::TakeRegisterCount(CChartElement& e, int old)
{
    // A choice counts only for 16-bit data that now uses one register: 1 is accepted, 2 only if
    // HasNeighbourOf agrees, and anything else returns to `old`. In all other cases the count
    // becomes 1 whatever was chosen.
    if (e.m_nDataWidth == 16 && e.m_nTrendRegisterCount == 1) {
        const bool ok = m_nRegisterCount == 1 || (m_nRegisterCount == 2 && HasNeighbourOf(e.m_strElement, 1));
        if (ok)
            e.m_nTrendRegisterCount = m_nRegisterCount;
        else
            m_nRegisterCount = old;
    } else {
        e.m_nTrendRegisterCount = m_nRegisterCount = 1;
    }
}
