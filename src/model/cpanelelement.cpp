/*
 * Supplies what the screen elements share: scaling from panel to canvas, picture and text drawing,
 * and the record forms of a box and a controller reference. Writing turns group and element names
 * into address, bit and group index through LookUp; reading goes back through NamesOf. Without
 * address-table mode the writers store the numeric address text instead, padded to the same
 * length, so a record's layout does not depend on the mode.
 */
#include "model/cpanelelement.h"

#include "model/numbertext.h"
#include "platform/fonts.h"
#include "platform/gbk.h"
#include "platform/panelpictures.h"
#include "res/stringtable.h"

#include <QFontMetrics>
#include <QPainter>

void CPanelElement::Draw(int, int, int, int, QPainter*) {}

CPanelElement::CanvasRect CPanelElement::ToCanvas(int left, int top, int right, int bottom) const
{
    CanvasRect c;
    c.fx = float(right - left) * 0.0052083335f; // 1/192
    c.fy = float(bottom - top) * 0.015625f;     // 1/64
    c.left = int(float(m_x) * c.fx);
    c.top = int(float(m_y) * c.fy);
    // The scaled width is added to the already truncated left, so the pixel width does not vary
    // with the position. With fx 1.5, m_x 5 and m_width 5, left is 7 and right is int(14.5) = 14.
    c.right = int(float(m_width) * c.fx + float(c.left));
    c.bottom = int(float(m_height) * c.fy + float(c.top));
    return c;
}

void CPanelElement::DrawPicture(QPainter* dc, const QImage& picture, const QRect& target)
{
    const QImage stretched = platform::StretchPicture(picture, target.width(), target.height());
    if (!stretched.isNull())
        dc->drawImage(target.topLeft(), stretched);
}

void CPanelElement::DrawCellText(QPainter* dc, const QByteArray& text, const QRect& box, int cellHeight, int cellWidth,
                                 QRgb fore, QRgb back)
{
    const QFont latin = platform::PanelCellFont(QStringLiteral("Courier New"), cellHeight, cellWidth, QFont::Black);
    // The height is limited to two cell widths so that a square glyph fits its double cell: cells
    // 16 high and 6 wide give a 12 pixel font.
    const QFont chinese = platform::PanelFont(QStringLiteral("宋体"), qMin(cellHeight, 2 * cellWidth));
    dc->save();
    dc->setClipRect(box, Qt::IntersectClip);
    dc->setPen(QColor(fore));
    const int cellTop = box.top() + (box.height() - cellHeight) / 2;
    int x = box.left();
    // Drawing stops at the first cell that starts beyond the box; one that only sticks out is cut
    // by the clip.
    for (int i = 0; i < text.size() && x < box.left() + box.width();) {
        // A lead byte at the very end of the text has no partner and is drawn as a single-width
        // cell, which keeps the loop from reading past the text.
        const bool wide = platform::IsGbkLead(uchar(text[i])) && i + 1 < text.size();
        const int bytes = wide ? 2 : 1;
        const int width = bytes * cellWidth;
        dc->fillRect(QRect(x, cellTop, width, cellHeight), QColor(back));
        dc->setFont(wide ? chinese : latin);
        const QFontMetrics m(dc->font());
        // Centres the font's line in the cell: with a 16 pixel cell, font height 14 and ascent 11,
        // the baseline lies 12 below the cell's top.
        const int baseline = cellTop + (cellHeight - m.height()) / 2 + m.ascent();
        dc->drawText(QPoint(x, baseline), platform::FromGbk(text.mid(i, bytes)));
        x += width;
        i += bytes;
    }
    dc->restore();
}

void CPanelElement::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CPanelElement::SetPos(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CPanelElement::ApplyInverseColours(bool inverse)
{
    m_crFore = inverse ? kPaper : kInk;
    m_crBack = inverse ? kInk : kPaper;
}

void CPanelElement::WriteBox(RecordWriter& out) const
{
    out.U8(m_x);
    out.U8(m_y);
    out.U8(m_width);
    out.U8(m_height);
}

void CPanelElement::ReadBox(RecordReader& in)
{
    // Each byte goes into a local first because C++ does not fix the order in which the arguments
    // of one call are evaluated. WriteRecord code depends on the order X, Y, width, height.
    const int x = in.U8();
    const int y = in.U8();
    SetPos(x, y);
    const int width = in.U8();
    const int height = in.U8();
    SetSize(width, height);
}

void CPanelElement::CopyBaseTo(CPanelElement& target) const
{
    // Writing the fields directly bypasses the virtual SetSize, so no override runs on the target.
    // Its colours and selected flag stay as they are.
    target.m_nStation = m_nStation;
    target.m_width = m_width;
    target.m_height = m_height;
    target.m_x = m_x;
    target.m_y = m_y;
}

const AddressTable& CPanelElement::Table(const AddressContext& ctx)
{
    // A static empty table stands in when the context has none, so callers can hold a reference
    // without a null check.
    static const AddressTable empty;
    return ctx.table ? *ctx.table : empty;
}

CPanelElement::TableRef CPanelElement::LookUp(const AddressContext& ctx, const QByteArray& group,
                                              const QByteArray& element)
{
    TableRef ref;
    if (!ctx.index) {
        // A record written on its own asks the table directly.
        const AddressTable& table = Table(ctx);
        ref.address = AddressOfElement(table, group, element);
        ref.bit = GroupCoilFlag(table, group) == 0 ? BitOfElement(table, group, element) : 0;
        ref.groupIndex = GroupIndexOf(table, group);
        return ref;
    }
    const AddressIndex::Found found = ctx.index->Find(group, element);
    ref.address = found.element ? found.element->address : -1;
    // The bit only of a word.bit group's element.
    ref.bit = found.group && found.group->coilFlag == 0 && found.element ? found.element->bit : 0;
    ref.groupIndex = found.groupIndex;
    return ref;
}

void CPanelElement::WriteAddress(RecordWriter& out, int address)
{
    // Division rounds toward zero, so -1 splits into 0 and -1, stored as 00 FF; shifting the
    // address instead would give FF FF. Address 300 gives 1 and 44.
    out.U8(address / 256);
    out.U8(address % 256);
}

void CPanelElement::WriteBitReference(RecordWriter& out, const AddressContext& ctx, const QByteArray& group,
                                      const QByteArray& element, const QByteArray& addressText, int byte2)
{
    if (ctx.addressTableMode) {
        const TableRef ref = LookUp(ctx, group, element);
        WriteAddress(out, ref.address);
        out.U8(ref.bit);
        out.U8(ref.groupIndex);
    } else {
        out.U8(DecimalTextToInt(addressText));
        out.U8(byte2);
        out.U8(0);
        out.U8(0);
    }
}

void CPanelElement::NamesOf(const AddressContext& ctx, int address, int groupIndex, int bit, QByteArray& group,
                            QByteArray& element)
{
    const AddressTable& table = Table(ctx);
    // The last argument selects the name: 0 for the group, 1 for the element.
    group = NameOfAddress(table, address, groupIndex, bit, 0);
    element = NameOfAddress(table, address, groupIndex, bit, 1);
}

QByteArray CPanelElement::TypeText(int stringId) { return platform::LoadStringGbk(stringId); }

void CPanelElement::WriteWordReference(RecordWriter& out, const AddressContext& ctx, const QByteArray& group,
                                       const QByteArray& element, const QByteArray& addressText)
{
    if (ctx.addressTableMode) {
        const TableRef ref = LookUp(ctx, group, element);
        WriteAddress(out, ref.address);
        out.U8(ref.groupIndex);
    } else {
        out.BE16(DecimalTextToInt(addressText));
        out.U8(0);
    }
}
