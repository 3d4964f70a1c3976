#pragma once
#include "model/recordio.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

class QImage;
class QPainter;

// Base of the six screen element classes: an object placed on the 192 x 64
// panel with its rectangle in panel pixels, station and two colours.
class CPanelElement {
public:
    // The colours an element is drawn in; an inverse flag swaps them.
    static constexpr QRgb kInk = 0x323232;
    static constexpr QRgb kPaper = 0xFFFFFF;

    CPanelElement() = default;
    virtual ~CPanelElement() = default;

    // Draws the element on a canvas whose client rectangle is given.
    virtual void Draw(int left, int top, int right, int bottom, QPainter* dc);
    // Draws the element as the running simulation shows it, with what the
    // controller gave it; most elements look as they do in the editor.
    virtual void DrawLive(int left, int top, int right, int bottom, QPainter* dc)
    {
        Draw(left, top, right, bottom, dc);
    }

    // The element's rectangle (L, T, R, B) on a canvas with that client
    // rectangle, the panel stretched over the rectangle's size (its left and
    // top are not added), and the two single-precision factors.
    struct CanvasRect {
        int left, top, right, bottom;
        float fx, fy;
        QRect Rect() const { return QRect(left, top, right - left, bottom - top); }
    };
    CanvasRect ToCanvas(int left, int top, int right, int bottom) const;
    // Stores the size in panel pixels.
    virtual void SetSize(int width, int height);

    QPoint GetPos() const { return QPoint(m_x, m_y); }
    void SetPos(int x, int y);
    QSize GetSize() const { return QSize(m_width, m_height); }
    int GetStation() const { return m_nStation; }
    void SetStation(int station) { m_nStation = station; }

    int m_bSelected = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_nStation = 1;
    QRgb m_crFore = kInk;
    QRgb m_crBack = kPaper;

protected:
    // Draws `picture` stretched into `target` (StretchPicture's stretch).
    static void DrawPicture(QPainter* dc, const QImage& picture, const QRect& target);
    // Draws the GBK `text` on one line in character cells of `cellWidth`
    // pixels, a double-byte character taking two, each cell painted `back`
    // behind `fore` glyphs of "Courier New" (Chinese: "宋体") `cellHeight`
    // high, vertically centred in `box`, left aligned and clipped to it.
    static void DrawCellText(QPainter* dc, const QByteArray& text, const QRect& box, int cellHeight, int cellWidth,
                             QRgb fore, QRgb back);

    // Colours of the inverse flag's state.
    void ApplyInverseColours(bool inverse);
    // The four bytes most records start with: X, Y, width and height.
    void WriteBox(RecordWriter& out) const;
    // Reads those four bytes into position and size.
    void ReadBox(RecordReader& in);
    // Copies station, position and size into `target`, the size directly.
    void CopyBaseTo(CPanelElement& target) const;

    // The address-table form of a reference to a controller element.
    struct TableRef {
        int address;    // -1 when the element is missing
        int bit;        // only for a word group addressed bit-wise, else 0
        int groupIndex; // -1 when the group is missing
    };
    static const AddressTable& Table(const AddressContext& ctx);
    static TableRef LookUp(const AddressContext& ctx, const QByteArray& group, const QByteArray& element);
    // The two address bytes of a reference: a / 256 and a % 256 (a missing
    // element, -1, gives 00 FF, which stored files hold).
    static void WriteAddress(RecordWriter& out, int address);
    // The four reference bytes of a bit element: address, bit and group index
    // in address-table mode; the numeric address byte, `byte2` and two zeros
    // in numeric mode.
    static void WriteBitReference(RecordWriter& out, const AddressContext& ctx, const QByteArray& group,
                                  const QByteArray& element, const QByteArray& addressText, int byte2);
    // The three reference bytes of a word element: address and group index in
    // address-table mode; the numeric address (big-endian) and a zero in
    // numeric mode.
    static void WriteWordReference(RecordWriter& out, const AddressContext& ctx, const QByteArray& group,
                                   const QByteArray& element, const QByteArray& addressText);
    // Group and element names of a stored reference; "" when not in the table.
    static void NamesOf(const AddressContext& ctx, int address, int groupIndex, int bit, QByteArray& group,
                        QByteArray& element);
    // The type text of the pages: string 61298, 61299 or 61300.
    static QByteArray TypeText(int stringId);
};
