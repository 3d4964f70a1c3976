/*
 * Draws a function key and moves its fields to and from a fixed-size record. Draw maps the key to
 * the canvas and passes one rectangle, or the right half beside a hand, to DrawKeyPicture, which
 * picks the picture from the look bits in m_flags. WriteRecord and ReadRecord are mirror images: a
 * field added or moved in one has to change in the other, and address-table mode decides how the
 * controller reference is stored.
 */
#include "model/cfunctionkeyelement.h"

#include "model/panelkeys.h"
#include "platform/panelpictures.h"

void CFunctionKeyElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    const CanvasRect c = ToCanvas(left, top, right, bottom);
    if (!IsHandShape()) {
        DrawKeyPicture(dc, m_nKey, c.Rect());
        return;
    }
    // The hand in the left half, the key in the right half.
    const double half = double(float(m_width) * c.fx) * 0.5;
    // The halves are cut separately: the hand ends at half the scaled width, the key starts at
    // m_width / 2 in whole panel pixels. With fx 2, m_x 10 and m_width 33 the hand spans 20 to 53
    // and the key 52 to 85.
    const int handRight = int(half + c.left);
    DrawPicture(dc, platform::LoadPicture(platform::kHandPicture), QRect(c.left, c.top, handRight - c.left, c.bottom - c.top));
    const int keyLeft = int(float(m_x + m_width / 2) * c.fx);
    const int keyRight = int(half + keyLeft);
    DrawKeyPicture(dc, m_nKey, QRect(keyLeft, c.top, keyRight - keyLeft, c.bottom - c.top));
}

void CFunctionKeyElement::DrawKeyPicture(QPainter* dc, int key, const QRect& rect) const
{
    const platform::KeyLook look = IsInvisible() ? platform::kKeyInvisible : IsInverse() ? platform::kKeyInverse : platform::kKeyNormal;
    const int id = platform::KeyPictureId(key, look);
    if (id >= 0)
        DrawPicture(dc, platform::LoadPicture(id), rect);
}

void CFunctionKeyElement::SetFunction(int function)
{
    const unsigned f = unsigned(function) & 0xFF;
    // Values 5 to 7 would fit the three bits but are refused too, so ReadRecord keeps the earlier
    // function when the stored byte is out of range.
    if (f > 4)
        return;
    // Mask 0x38 clears bits 3-5 only, leaving the hand, invisible, password and inverse bits
    // alone; function 3 is stored as 0x18.
    m_flags = uint8_t((m_flags & ~0x38) | (f << 3));
}

void CFunctionKeyElement::SetInverse(bool on)
{
    SetFlag(0x80, on);
    ApplyInverseColours(on);
}

bool CFunctionKeyElement::WriteRecord(RecordWriter& out, const AddressContext& ctx) const
{
    out.U8(m_x);
    out.U8(m_y);
    WriteBitReference(out, ctx, m_strGroup, m_strElement, m_strAddress, m_nAddressByte2);
    // m_bDoubleSize has to be 0 or 1 here, as a larger value would run into the inverse bit; an
    // inverse key of double size gives 3.
    out.U8(IsInverse() * 2 + m_bDoubleSize);
    out.U8(m_nStation);
    out.U8(m_nCoilAction);
    out.U8(GetFunction());
    out.U8(IsPasswordProtected() * 4 + IsInvisible() * 2 + IsHandShape());
    out.U8(panelkeys::FileKeyCode(m_nKey));
    out.U8(m_nPasswordLevel);
    out.LE16(m_nJumpScreen);
    out.U8(m_nDataFormat);
    out.LE32(uint32_t(m_nParameter));
    out.U8(m_width);
    out.U8(m_height);
    out.U8(m_nDataWidth);
    out.U8(m_nRegisterCount);
    out.LE32(uint32_t(m_nStep));
    out.LE32(uint32_t(m_nLimit));
    return true;
}

bool CFunctionKeyElement::ReadRecord(RecordReader& in, const AddressContext& ctx)
{
    // Both blocks are taken before a field is set, so a truncated record leaves the key as it was.
    const QByteArray head = in.Bytes(6);
    const QByteArray body = in.Bytes(26);
    if (!in.Ok())
        return false;
    RecordReader h(head);
    RecordReader b(body);

    const int x = h.U8();
    const int y = h.U8();
    SetPos(x, y);
    int address = 0, bit = 0, groupIndex = 0;
    if (ctx.addressTableMode) {
        address = h.BE16();
        bit = h.U8();
        groupIndex = h.U8();
    } else {
        // The two zero bytes that end the head in numeric mode stay unread; the body has its own
        // reader, so its position is not affected.
        m_strAddress = QByteArray::number(h.U8());
        m_nAddressByte2 = h.U8();
    }

    const int look = b.U8();
    SetDoubleSize(look & 1);
    SetInverse(look & 2);
    m_nStation = b.U8();
    SetCoilAction(b.U8());
    SetFunction(b.U8());
    const int marks = b.U8();
    SetHandShape(marks & 1);
    SetInvisible(marks & 2);
    SetPasswordProtected(marks & 4);
    SetKey(panelkeys::ElementKeyOfFileCode(b.U8()));
    m_nPasswordLevel = b.U8();
    m_nJumpScreen = b.LE16();
    SetDataFormat(b.U8());
    m_nParameter = int(b.LE32());
    const int width = b.U8();
    const int height = b.U8();
    SetSize(width, height);
    m_nDataWidth = b.U8();
    m_nRegisterCount = b.U8();
    m_nStep = int(b.LE32());
    m_nLimit = int(b.LE32());

    // This waits until the body is read because the type text depends on the data width.
    if (ctx.addressTableMode) {
        m_strType = TypeText(m_nDataWidth == 0 ? 61298 : m_nDataWidth == 16 ? 61299 : 61300);
        NamesOf(ctx, address, groupIndex, bit, m_strGroup, m_strElement);
    }
    return true;
}

void CFunctionKeyElement::Assign(const CFunctionKeyElement& s)
{
    s.CopyBaseTo(*this);
    m_bDoubleSize = s.m_bDoubleSize;
    m_flags = s.m_flags;
    m_nCoilAction = s.m_nCoilAction;
    m_nKey = s.m_nKey;
    m_strType = s.m_strType;
    m_nDataWidth = s.m_nDataWidth;
    m_strGroup = s.m_strGroup;
    m_strElement = s.m_strElement;
    m_nAddressByte2 = s.m_nAddressByte2;
    m_nParameter = s.m_nParameter;
    m_nJumpScreen = s.m_nJumpScreen;
    m_nRegisterCount = s.m_nRegisterCount;
    m_nDataFormat = s.m_nDataFormat;
    m_nPasswordLevel = s.m_nPasswordLevel;
    m_nStep = s.m_nStep;
    m_nLimit = s.m_nLimit;
}
