#pragma once
#include "model/cpanelelement.h"

#include <vector>

// A chart (type code 4): a bar graph filling in one of four directions, or a
// trend chart of the last samples, between a zero and a full scale.
class CChartElement : public CPanelElement {
public:
    // Bar directions.
    enum Direction { kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

    explicit CChartElement(bool trend = false);

    // In the editor a bar is one third full (all full when the scales are equal).
    void Draw(int left, int top, int right, int bottom, QPainter* dc) override;
    // While simulating a bar is filled to its current value.
    void DrawLive(int left, int top, int right, int bottom, QPainter* dc) override;
    // A bar in `rect` with its scale ticks, the part `share` (0 to 1) of its
    // body filled in its direction; a direction other than 1-4 draws nothing.
    // A filled part that rounds to nothing is left out, except in the
    // editor's `preview`, which draws it as it always has.
    void DrawBar(QPainter* dc, const QRect& rect, int direction, double share, bool preview) const;
    // The axes, ticks and curve of the samples of a trend chart in `rect`.
    void DrawTrend(QPainter* dc, const QRect& rect) const;

    int IsTrend() const { return m_bTrend; }
    void SetHex(int on) { m_bHex = on; }
    int IsHex() const { return m_bHex; }
    void SetSigned(int on) { m_bSigned = on; }
    int IsSigned() const { return m_bSigned; }
    // Stores the direction of a bar graph; a trend chart refuses it.
    bool SetBarDirection(int direction);
    int GetBarDirection() const { return m_nDirection; }
    // Takes a monitored value of width 16 or 32, clamped to the scale, as the
    // current value; a trend chart appends it to its samples.
    void PushSample(int value, int width);

    bool WriteRecord(RecordWriter& out, const AddressContext& ctx) const;
    // Reads the record after its kind byte, which the caller has read and
    // constructed this element from; false when it is truncated or a trend
    // chart has no data points.
    bool ReadRecord(RecordReader& in, const AddressContext& ctx);

    void CopyTo(CChartElement& target) const { target.Assign(*this); }
    void Assign(const CChartElement& source);

    int m_bTrend = 0;
    int m_bHex = 0;
    int m_bSigned = 0;
    int m_nBarRegisterCount = 1;
    int m_nDataWidth = 16;
    QByteArray m_strType;
    QByteArray m_strGroup;
    QByteArray m_strElement;
    QByteArray m_strAddress = "0";
    int m_nFullScale = 0xFFFF;
    int m_nZeroScale = 0;
    int m_nCurrentValue = 0x5555; // not saved
    int m_nDirection = kUp;
    int m_nDataPoints = 4;
    int m_nSampleInterval = 2; // seconds
    int m_nTrendRegisterCount = 1;
    std::vector<int> m_samples; // oldest first, at most m_nDataPoints + 1

private:
    int RegisterCount() const { return m_bTrend ? m_nTrendRegisterCount : m_nBarRegisterCount; }
    // The scales are 16-bit for one 16-bit register, else 32-bit.
    bool ShortScales() const { return RegisterCount() == 1 && m_nDataWidth == 16; }
    // A value or scale as the chart reads it: unsigned for a HEX or unsigned
    // chart, signed for a signed one, from the low 16 bits when the scales are
    // 16-bit (a project file gives those back as unsigned 16-bit numbers).
    qint64 Reading(int v) const;
    // The current value's share of zero to full scale, 0 to 1; 0 when the
    // scales are equal.
    double LiveShare() const;
    // Draws a trend chart, or a bar filled to `share` (see DrawBar).
    void DrawChart(int left, int top, int right, int bottom, QPainter* dc, double share, bool preview) const;
    // The preview curve and value a chart shows until values arrive.
    void MakePreview();
};
