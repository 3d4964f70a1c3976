#include "model/cchartelement.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Signed 32-bit arithmetic that wraps like the panel's.
int Add(int a, int b) { return int(uint32_t(a) + uint32_t(b)); }
int Sub(int a, int b) { return int(uint32_t(a) - uint32_t(b)); }

template <typename T> T Clamped(T v, T lower, T upper)
{
    if (v > upper)
        v = upper;
    if (v < lower)
        v = lower;
    return v;
}

// The painter's Rectangle(l, t, r, b): outlined with the pen and filled with
// the brush, a one-pixel pen covering exactly [l, r) x [t, b).
void Rectangle(QPainter* dc, int l, int t, int r, int b) { dc->drawRect(QRectF(l, t, r - l - 1, b - t - 1)); }

QPen SolidPen(QRgb colour) { return QPen(QColor(colour), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The scale ticks on the left of a vertical bar or chart, ending at L + 6.
void TicksLeft(QPainter* dc, int l, int t, int b)
{
    const int h = b - t;
    for (int y : {t, t + h / 2, b - 1})
        dc->drawLine(l, y, l + 6, y);
    for (int y : {t + h / 4, t + 3 * h / 4})
        dc->drawLine(l + 3, y, l + 6, y);
}

// The scale ticks below a horizontal bar, starting at B - 6.
void TicksBelow(QPainter* dc, int l, int r, int b)
{
    const int w = r - l;
    for (int x : {l, l + w / 2, r - 1})
        dc->drawLine(x, b - 6, x, b);
    for (int x : {l + w / 4, l + 3 * w / 4})
        dc->drawLine(x, b - 6, x, b - 3);
}

// The share of a bar the editor fills.
constexpr double kPreviewShare = 0.3333333;

// A number as a chart reads it: unsigned 32-bit, or signed from its low 16
// bits or from all 32.
qint64 Read(int v, bool isSigned, bool short16)
{
    return !isSigned ? qint64(uint32_t(v)) : short16 ? qint64(int16_t(v)) : qint64(v);
}

// A coordinate computed in floating point, truncated toward zero. A sample
// far off the scale lands far outside the chart: it is kept within 2^20
// pixels, which a painter handles and which draws the same inside the chart.
int Truncate(double v)
{
    constexpr double kLimit = 1 << 20;
    return int(std::isnan(v) ? 0.0 : v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

} // namespace

CChartElement::CChartElement(bool trend) : m_bTrend(trend ? 1 : 0)
{
    const int span = Sub(m_nFullScale, m_nZeroScale);
    m_samples = {0, Add(m_nZeroScale, 2 * span / 3), Add(m_nZeroScale, span / 3), Add(m_nZeroScale, span / 2),
                 Add(m_nZeroScale, span / 3)};
}

void CChartElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    DrawChart(left, top, right, bottom, dc, m_nFullScale != m_nZeroScale ? kPreviewShare : 1.0, true);
}

void CChartElement::DrawLive(int left, int top, int right, int bottom, QPainter* dc)
{
    DrawChart(left, top, right, bottom, dc, LiveShare(), false);
}

double CChartElement::LiveShare() const
{
    const qint64 zero = Reading(m_nZeroScale), full = Reading(m_nFullScale);
    if (full == zero)
        return 0;
    return std::clamp(double(Reading(m_nCurrentValue) - zero) / double(full - zero), 0.0, 1.0);
}

void CChartElement::DrawChart(int left, int top, int right, int bottom, QPainter* dc, double share, bool preview) const
{
    dc->save();
    dc->setBrush(QColor(m_crFore));
    dc->setPen(SolidPen(m_crBack));
    const QRect rect = ToCanvas(left, top, right, bottom).Rect();
    if (m_bTrend)
        DrawTrend(dc, rect);
    else
        DrawBar(dc, rect, m_nDirection, share, preview);
    dc->restore();
}

void CChartElement::DrawBar(QPainter* dc, const QRect& rect, int direction, double share, bool preview) const
{
    if (direction < kUp || direction > kRight)
        return;
    const int l = rect.left(), t = rect.top(), r = l + rect.width(), b = t + rect.height();
    const int h = b - t, w = r - l;
    const bool vertical = direction == kUp || direction == kDown;
    // The body, then the part that is filled: edges left, top, right, bottom.
    const int body[4] = {vertical ? l + 6 : l, t, r, vertical ? b : b - 6};
    int fill[4] = {body[0], body[1], body[2], body[3]};
    // The filled part's inner edge, truncated toward zero. R - share x W
    // truncated fills a bar to the left up to a pixel beyond its share: the
    // preview keeps that, the live bar fills whole pixels in from R as the
    // other directions do from their edges.
    switch (direction) {
    case kUp: fill[1] = b - int(std::floor(h * share)); break;
    case kDown: fill[3] = int(t + h * share); break;
    case kLeft: fill[0] = preview ? int(r - w * share) : r - int(w * share); break;
    default: fill[2] = int(l + w * share); break;
    }
    dc->save();
    dc->setPen(SolidPen(m_crFore));
    dc->setBrush(QColor(m_crBack));
    Rectangle(dc, body[0], body[1], body[2], body[3]);
    dc->setBrush(QColor(m_crFore));
    if (preview || (fill[0] < fill[2] && fill[1] < fill[3]))
        Rectangle(dc, fill[0], fill[1], fill[2], fill[3]);
    if (vertical)
        TicksLeft(dc, l, t, b);
    else
        TicksBelow(dc, l, r, b);
    dc->restore();
}

void CChartElement::DrawTrend(QPainter* dc, const QRect& rect) const
{
    const int l = rect.left(), t = rect.top(), r = l + rect.width(), b = t + rect.height();
    dc->save();
    dc->setBrush(QColor(m_crBack));
    Rectangle(dc, l, t, r, b);
    dc->setPen(SolidPen(m_crFore));
    dc->drawPolyline(QPolygon({QPoint(l + 6, t), QPoint(l + 6, b), QPoint(r, b)}));
    TicksLeft(dc, l, t, b);

    // The curve. Without data points the samples have no spacing: the curve
    // is only its start, which draws nothing, as without samples.
    if (m_nDataPoints <= 0) {
        dc->restore();
        return;
    }
    const bool short16 = m_bSigned && ShortScales();
    QPolygon curve;
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const int s = m_samples[i];
        double above, span; // the sample and the full scale above the zero scale
        if (short16) {
            above = int16_t(s) - int16_t(m_nZeroScale);
            span = int16_t(m_nFullScale) - int16_t(m_nZeroScale);
        } else if (m_bSigned && i == 0) {
            above = Sub(s, m_nZeroScale);
            span = Sub(m_nFullScale, m_nZeroScale);
        } else {
            above = uint32_t(Sub(s, m_nZeroScale));
            span = uint32_t(Sub(m_nFullScale, m_nZeroScale));
        }
        const int x = l + 6 + int(qint64(r - l - 6) * qint64(i) / m_nDataPoints);
        const int y = span == 0 ? (i == 0 ? b : t) : Truncate(b - above / span * (b - t));
        curve << QPoint(x, y);
    }
    if (curve.size() > 1)
        dc->drawPolyline(curve);
    dc->restore();
}

bool CChartElement::SetBarDirection(int direction)
{
    if (m_bTrend)
        return false;
    m_nDirection = direction;
    return true;
}

void CChartElement::PushSample(int value, int width)
{
    if (m_bHex) {
        m_nCurrentValue = value;
    } else if (width == 16 || width == 32) {
        // A signed chart takes a 16-bit value as a signed 16-bit one.
        m_nCurrentValue =
            int(Clamped(Read(value, m_bSigned, width == 16), Reading(m_nZeroScale), Reading(m_nFullScale)));
    }
    if (!m_bTrend)
        return;
    const size_t keep = size_t(qMax(m_nDataPoints + 1, 1));
    while (m_samples.size() >= keep)
        m_samples.erase(m_samples.begin());
    m_samples.push_back(m_nCurrentValue);
}

qint64 CChartElement::Reading(int v) const
{
    return Read(v, m_bSigned && !m_bHex, ShortScales());
}

void CChartElement::MakePreview()
{
    if (!m_bTrend) {
        m_nCurrentValue = Sub(m_nFullScale, m_nZeroScale) / 3;
        return;
    }
    m_nCurrentValue = Add(m_nZeroScale, Sub(m_nFullScale, m_nZeroScale) / 3);
    int zero, third, half;
    if (m_bSigned && ShortScales()) {
        const int z = int16_t(m_nZeroScale);
        const int span = int(int16_t(m_nFullScale)) - z;
        zero = z;
        third = span / 3;
        half = span / 2;
    } else {
        const uint32_t span = uint32_t(m_nFullScale) - uint32_t(m_nZeroScale);
        zero = m_nZeroScale;
        third = int(span / 3);
        half = int(span / 2);
    }
    m_samples.clear();
    m_samples.push_back(zero);
    m_samples.push_back(Add(zero, Add(third, third)));
    for (int i = 1; i < m_nDataPoints; ++i)
        m_samples.push_back(Add(zero, i % 2 ? third : half));
}

bool CChartElement::WriteRecord(RecordWriter& out, const AddressContext& ctx) const
{
    out.U8(m_bTrend ? 1 : 0);
    out.U8(RegisterCount());
    WriteBox(out);
    out.U8(m_nStation);
    WriteWordReference(out, ctx, m_strGroup, m_strElement, m_strAddress);
    out.U8(m_bSigned * 2 + m_bHex);
    if (m_bTrend) {
        out.U8(m_nDataPoints);
        out.LE16(m_nSampleInterval);
    } else {
        out.U8(m_nDirection);
    }
    out.U8(m_nDataWidth);
    if (ShortScales()) {
        out.BE16(m_nZeroScale);
        out.BE16(m_nFullScale);
    } else {
        out.BE32(uint32_t(m_nZeroScale));
        out.BE32(uint32_t(m_nFullScale));
    }
    return true;
}

bool CChartElement::ReadRecord(RecordReader& in, const AddressContext& ctx)
{
    const int count = in.U8();
    const QByteArray fixed = in.Bytes(m_bTrend ? 13 : 11);
    if (!in.Ok())
        return false;
    RecordReader r(fixed);
    (m_bTrend ? m_nTrendRegisterCount : m_nBarRegisterCount) = count;
    ReadBox(r);
    m_nStation = r.U8();
    const int address = r.BE16();
    const int groupIndex = r.U8();
    const int format = r.U8();
    SetHex(format & 1);
    SetSigned((format >> 1) & 1);
    if (m_bTrend) {
        m_nDataPoints = r.U8();
        m_nSampleInterval = r.LE16();
    } else {
        SetBarDirection(r.U8());
    }
    m_nDataWidth = r.U8();
    // The curve is spread over the data points: a chart without any cannot be drawn.
    if (m_bTrend && m_nDataPoints < 1)
        return false;

    if (ctx.addressTableMode) {
        m_strType = TypeText(m_nDataWidth == 16 ? 61299 : 61300);
        NamesOf(ctx, address, groupIndex, 0, m_strGroup, m_strElement);
    } else {
        m_strAddress = QByteArray::number(address);
    }
    if (ShortScales()) {
        m_nZeroScale = in.BE16();
        m_nFullScale = in.BE16();
    } else {
        m_nZeroScale = int(in.BE32());
        m_nFullScale = int(in.BE32());
    }
    if (!in.Ok())
        return false;
    MakePreview();
    return true;
}

void CChartElement::Assign(const CChartElement& s)
{
    s.CopyBaseTo(*this);
    m_bTrend = s.m_bTrend;
    m_bHex = s.m_bHex;
    m_bSigned = s.m_bSigned;
    m_nBarRegisterCount = s.m_nBarRegisterCount;
    m_nDataWidth = s.m_nDataWidth;
    m_strType = s.m_strType;
    m_strGroup = s.m_strGroup;
    m_strElement = s.m_strElement;
    m_nFullScale = s.m_nFullScale;
    m_nZeroScale = s.m_nZeroScale;
    m_nCurrentValue = s.m_nCurrentValue;
    m_nDirection = s.m_nDirection;
    m_nDataPoints = s.m_nDataPoints;
    m_nSampleInterval = s.m_nSampleInterval;
    m_nTrendRegisterCount = s.m_nTrendRegisterCount;
    m_samples = s.m_samples;
}
