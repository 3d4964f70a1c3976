#pragma once
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QTextItem>
#include <ostream>
#include <vector>

// Rectangles in test messages as (x, y, width, height).
inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

// The rectangle (l, t, r, b) as a GDI-style Rectangle call hands it to the painter.
inline QRectF GdiRect(int l, int t, int r, int b) { return QRectF(l, t, r - l - 1, b - t - 1); }

// What a painter was asked to draw, call by call, with the pen and brush of
// each call: drawing geometry read as numbers rather than pixels.
struct PaintOp {
    enum Kind { Rect, Line, Polyline, Image, Text };
    Kind kind;
    QRectF rect;      // Rect, Image (target)
    QLineF line;      // Line
    QPolygonF points; // Polyline
    QImage image;     // Image
    QString text;     // Text
    QPointF at;       // Text: start of the baseline
    QPen pen;
    QBrush brush;
    QFont font;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(PaintOp::Rect).rect = rects[i];
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Add(PaintOp::Line).line = lines[i];
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Add(PaintOp::Polyline).points = QPolygonF(QList<QPointF>(points, points + count));
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override
    {
        PaintOp& op = Add(PaintOp::Image);
        op.rect = r;
        op.image = pm.toImage();
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        PaintOp& op = Add(PaintOp::Image);
        op.rect = r;
        op.image = image;
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        PaintOp& op = Add(PaintOp::Text);
        op.at = p;
        op.text = item.text();
    }

    std::vector<PaintOp> ops;

private:
    PaintOp& Add(PaintOp::Kind kind)
    {
        ops.push_back(PaintOp {kind, {}, {}, {}, {}, {}, {}, m_pen, m_brush, m_font});
        return ops.back();
    }
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
};

// A canvas of the given size that records instead of painting.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int width, int height) : m_width(width), m_height(height) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<PaintOp>& Ops() { return m_engine.ops; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    int m_width, m_height;
    mutable RecordingEngine m_engine;
};
