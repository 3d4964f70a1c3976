/*
 * Draws a lamp from its shape, logic and state, and stores everything but the state in an 11-byte
 * record. Draw scales the rectangle and DrawLampBitmap chooses one of four pictures. The reader
 * follows the writer byte for byte, then derives the names and type text, which the record does
 * not hold.
 */
#include "model/cindicatorlampelement.h"

#include "platform/panelpictures.h"

void CIndicatorLampElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    DrawLampBitmap(dc, ToCanvas(left, top, right, bottom).Rect());
}

void CIndicatorLampElement::DrawLampBitmap(QPainter* dc, const QRect& rect) const
{
    // Lit: a set state under positive logic, a clear one under any other.
    const bool lit = m_nLogic == 1 ? m_nState != 0 : m_nState == 0;
    const int id = m_nShape != 0 ? (lit ? platform::kLampRoundLit : platform::kLampRoundDark)
                                 : (lit ? platform::kLampSquareLit : platform::kLampSquareDark);
    DrawPicture(dc, platform::LoadPicture(id), rect);
}

bool CIndicatorLampElement::WriteRecord(RecordWriter& out, const AddressContext& ctx) const
{
    WriteBox(out);
    WriteBitReference(out, ctx, m_strGroup, m_strElement, m_strAddress, m_nAddressByte2);
    // Shape and logic must each be 0 or 1 to keep their own bits: a round lamp with positive logic
    // and normal size gives 6, which ReadRecord splits back into 1, 1 and 0.
    out.U8(m_nLogic * 4 + m_nShape * 2 + m_bDoubleSize);
    out.U8(m_nStation);
    out.U8(m_nDataWidth);
    return true;
}

bool CIndicatorLampElement::ReadRecord(RecordReader& in, const AddressContext& ctx)
{
    const QByteArray record = in.Bytes(kRecordSize);
    if (!in.Ok())
        return false;
    RecordReader r(record);
    ReadBox(r);

    int address = 0, bit = 0, groupIndex = 0;
    if (ctx.addressTableMode) {
        address = r.BE16();
        bit = r.U8();
        groupIndex = r.U8();
    } else {
        m_strAddress = QByteArray::number(r.U8());
        m_nAddressByte2 = r.U8();
        bit = r.U8();
        // The fourth reference byte is read and dropped so that the next read lands on the look
        // byte.
        r.U8();
    }

    const int look = r.U8();
    SetDoubleSize(look & 1);
    SetShape((look >> 1) & 1);
    SetLogic((look >> 2) & 1);
    SetStation(r.U8());
    m_nDataWidth = r.U8();

    // The lookup runs in numeric mode as well, there with address and group index 0.
    NamesOf(ctx, address, groupIndex, bit, m_strGroup, m_strElement);
    m_strType = TypeText(61298);
    // A reference whose group is not found still gets a group name.
    if (m_strGroup.isEmpty())
        m_strGroup = "ZR-M";
    return true;
}

void CIndicatorLampElement::Assign(const CIndicatorLampElement& s)
{
    s.CopyBaseTo(*this);
    m_bDoubleSize = s.m_bDoubleSize;
    m_nShape = s.m_nShape;
    m_nLogic = s.m_nLogic;
    m_strType = s.m_strType;
    m_strGroup = s.m_strGroup;
    m_nDataWidth = s.m_nDataWidth;
    m_nAddressByte2 = s.m_nAddressByte2;
    m_strElement = s.m_strElement;
    m_nState = s.m_nState;
}
