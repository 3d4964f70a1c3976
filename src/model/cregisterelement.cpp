/*
 * Turns a raw controller value into the text a panel shows, and stores the register as a byte
 * record that can be read back. FormatValue clamps, scales and prints the value into m_strText,
 * which Draw paints in cells of equal width. While m_bEditing is set, FormatValue leaves the text
 * alone so that the cursor and digit methods can change it in place. Those methods count on the
 * decimal form FormatValue produces: a sign first if the register is signed, then the digits with
 * an optional point.
 */
#include "model/cregisterelement.h"

#include "platform/gbk.h"

#include <QPainter>
#include <cmath>

namespace {

// The bytes of `text` before its first 0 byte.
QByteArray UpToZero(const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.left(zero);
}

// A 32-bit value as read under the register's number format.
double AsNumber(int value, bool hexOrUnsigned)
{
    return hexOrUnsigned ? double(uint32_t(value)) : double(value);
}

// Truncates toward zero and keeps the low 32 bits.
int Truncated(double v)
{
    // Converting an infinite or NaN value to an integer is undefined, so such results become 0.
    if (!std::isfinite(v))
        return 0;
    // The remainder by 2^32 brings large values into the range of int64_t first: 4294967297.0
    // gives 1, and -1.5 gives -1.
    return int(uint32_t(int64_t(std::fmod(std::trunc(v), 4294967296.0))));
}

} // namespace

void CRegisterElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    DrawValueText(dc, m_strText, ToCanvas(left, top, right, bottom).Rect());
}

void CRegisterElement::DrawValueText(QPainter* dc, const QByteArray& text, const QRect& rect) const
{
    // A character is 8 panel pixels wide in a 16-pixel row, else 16.
    const int n = m_height == 16 ? m_width / 8 : m_width / 16;
    // An element narrower than one character has n = 0; the fixed cell widths avoid a division by
    // zero.
    const int cw = n > 0 ? rect.width() / n : (m_bDoubleSize ? 40 : 20);
    if (!text.isEmpty())
        DrawCellText(dc, text, rect, rect.height(), cw, m_crFore, m_crBack);
    if (m_bEditing) {
        dc->save();
        dc->setPen(QPen(QColor(m_crFore), 3));
        const int x = rect.left() + rect.width(), y = rect.top() + rect.height() - 2;
        // Cells are counted from the right edge, as m_nCursor is, so cursor 0 underlines the last
        // character.
        dc->drawLine(x - m_nCursor * cw, y, x - (m_nCursor + 1) * cw, y);
        dc->restore();
    }
}

void CRegisterElement::SetInverse(bool on)
{
    SetMode(0x80, on);
    ApplyInverseColours(on);
}

QByteArray CRegisterElement::FitDigits(const QByteArray& number) const
{
    const int digits = qMax(m_nDigits, 0);
    // Short numbers get leading zeros and long ones lose their last characters: with five digits,
    // 42 becomes 00042 and 123456 becomes 12345.
    return number.rightJustified(digits, '0', true);
}

QByteArray CRegisterElement::WithPoint(const QByteArray& digits) const
{
    if (m_nDecimals <= 0)
        return digits;
    // No digit is left for the whole part, so a 0 is put in front: 123 with three decimals shows
    // as 0.123. With five digits and two decimals, 12345 shows as 123.45.
    if (m_nDecimals >= m_nDigits)
        return "0." + digits;
    const int whole = m_nDigits - m_nDecimals;
    return digits.left(whole) + '.' + digits.mid(whole);
}

// A value of width 16 is expected in the low 16 bits without sign extension, -5 as 0xFFFB. The
// sign step below subtracts it from 0x10000, so set higher bits would spoil the magnitude.
void CRegisterElement::FormatValue(int value, int width)
{
    if (m_bEditing)
        return;
    const bool unsignedRead = IsHex() || !IsSigned();
    const bool signed16 = !unsignedRead && width == 16;

    if (IsClampToRange()) {
        if (unsignedRead) {
            uint32_t v = uint32_t(value);
            if (v > uint32_t(m_nRawUpper))
                v = uint32_t(m_nRawUpper);
            if (v < uint32_t(m_nRawLower))
                v = uint32_t(m_nRawLower);
            value = int(v);
        } else if (signed16) {
            const int s = int16_t(value);
            if (s > m_nRawUpper)
                value = m_nRawUpper & 0xFFFF;
            // The limits are masked back to 16 bits because the steps below expect a 16-bit value
            // in that form.
            if (s < m_nRawLower)
                value = m_nRawLower & 0xFFFF;
        } else {
            value = qMax(qMin(value, m_nRawUpper), m_nRawLower);
        }
    }

    if (IsScaling()) {
        const double raw = AsNumber(m_nRawUpper, unsignedRead) - AsNumber(m_nRawLower, unsignedRead);
        // Equal raw limits give no ratio to scale by, so the value becomes 0 instead of being
        // divided by zero.
        if (raw == 0) {
            value = 0;
        } else {
            // The factor is the engineering span over the raw span: 0 to 4000 raw and 0 to 100
            // engineering give 0.025, so 2000 shows as 50. It is rounded to float before the
            // product is truncated, which can decide the last digit.
            const float factor =
                float((AsNumber(m_nEngUpper, unsignedRead) - AsNumber(m_nEngLower, unsignedRead)) / raw);
            const double v = signed16 ? double(int16_t(value)) : AsNumber(value, unsignedRead);
            value = Truncated(v * double(factor));
            if (signed16)
                value &= 0xFFFF;
        }
    }

    if (IsHex()) {
        // Hex text has neither sign nor point. Its letters are upper case because DigitUp and
        // DigitDown step between '9', 'A' and 'F'.
        m_strText = QByteArray::number(uint32_t(value), 16).toUpper().rightJustified(qMax(m_nDigits, 0), '0', true);
        return;
    }
    QByteArray sign;
    uint32_t magnitude = uint32_t(value);
    if (IsSigned()) {
        sign = "+";
        if (width == 32 && value < 0) {
            sign = "-";
            // Negating as unsigned also works for the lowest 32-bit value, whose magnitude does
            // not fit an int.
            magnitude = 0u - magnitude;
        } else if (width == 16 && (value & 0x8000)) {
            sign = "-";
            magnitude = 0x10000u - magnitude;
        }
    }
    m_strText = sign + WithPoint(FitDigits(QByteArray::number(magnitude)));
}

int CRegisterElement::CursorIndex() const
{
    const int index = int(m_strText.size()) - 1 - m_nCursor;
    return index >= 0 && index < m_strText.size() ? index : -1;
}

void CRegisterElement::MoveCursorLeft()
{
    // A point inside the digits makes the text one character longer, so the leftmost digit is then
    // at m_nDigits. The limit also keeps the cursor off the sign.
    const int limit = (m_nDecimals > 0 && m_nDecimals < m_nDigits) ? m_nDigits : m_nDigits - 1;
    if (m_nCursor >= limit)
        return;
    ++m_nCursor;
    // The point is no digit and is stepped over: in 123.45 the cursor goes from 1 to 3, and
    // MoveCursorRight goes from 3 back to 1.
    if (m_nDecimals > 0 && m_nCursor == m_nDecimals)
        ++m_nCursor;
}

void CRegisterElement::MoveCursorRight()
{
    if (m_nCursor <= 0)
        return;
    m_nCursor -= (m_nDecimals > 0 && m_nCursor == m_nDecimals + 1) ? 2 : 1;
}

void CRegisterElement::TypeDigit(char c)
{
    if (m_strText.isEmpty())
        return;
    // Left of the last digit, typing overwrites one character and the cursor stays. On the last
    // digit the number shifts left instead.
    if (m_nCursor > 0) {
        const int i = CursorIndex();
        if (i >= 0)
            m_strText[i] = c;
        return;
    }
    if (IsHex()) {
        m_strText = m_strText.mid(1) + c;
        return;
    }
    QByteArray sign;
    QByteArray digits = m_strText;
    if (IsSigned()) {
        sign = digits.left(1);
        digits.remove(0, 1);
    }
    digits.replace(".", "");
    // Sign and point are taken out before the shift and put back after it: typing 6 into +123.45
    // gives +234.56.
    digits = digits.right(qMax(m_nDigits - 1, 0)) + c;
    m_strText = sign + WithPoint(digits);
}

void CRegisterElement::ClearDigits()
{
    for (int i = IsSigned() ? 1 : 0; i < m_strText.size(); ++i)
        if (m_strText[i] != '.')
            m_strText[i] = '0';
}

void CRegisterElement::DigitUp()
{
    const int i = CursorIndex();
    if (i < 0)
        return;
    const char c = m_strText[i];
    // Stepping wraps within the one digit and carries nothing to its neighbours.
    if (IsHex())
        m_strText[i] = c == '9' ? 'A' : c == 'F' ? '0' : char(c + 1);
    else
        m_strText[i] = c == '9' ? '0' : char(c + 1);
}

void CRegisterElement::DigitDown()
{
    const int i = CursorIndex();
    if (i < 0)
        return;
    const char c = m_strText[i];
    if (IsHex())
        m_strText[i] = c == 'A' ? '9' : c == '0' ? 'F' : char(c - 1);
    else
        m_strText[i] = c == '0' ? '9' : char(c - 1);
}

void CRegisterElement::ToggleSign()
{
    if (IsSigned() && !m_strText.isEmpty())
        m_strText[0] = m_strText[0] == '-' ? '+' : '-';
}

bool CRegisterElement::WriteRecord(RecordWriter& out, const AddressContext& ctx) const
{
    out.U8(m_nRegisterCount);
    WriteBox(out);
    out.U8(m_nUserLevel);
    WriteWordReference(out, ctx, m_strGroup, m_strElement, m_strAddress);

    out.U8(m_nDigits);
    out.U8(m_nDecimals);
    // Each flag has its own bit, so m_bDoubleSize and m_nIndent must be 0 or 1 or they would spill
    // into others. Signed and scaling together give 8 + 16 = 24.
    out.U8(m_nIndent * 32 + IsScaling() * 16 + IsSigned() * 8 + IsHex() * 4 + IsInverse() * 2 + m_bDoubleSize);
    out.U8(m_nStation);
    out.U8(IsPasswordProtected() * 4 + IsSettable());
    out.U8(m_nDataWidth);
    // ReadRecord picks the width of the limits by this same condition; if the two differed, the
    // text after them would be read from the wrong place.
    if (m_nRegisterCount == 1 && m_nDataWidth == 16) {
        out.BE16(m_nRawUpper);
        out.BE16(m_nRawLower);
        out.BE16(m_nEngUpper);
        out.BE16(m_nEngLower);
    } else {
        out.BE32(uint32_t(m_nRawUpper));
        out.BE32(uint32_t(m_nRawLower));
        out.BE32(uint32_t(m_nEngUpper));
        out.BE32(uint32_t(m_nEngLower));
    }
    const QByteArray text = platform::GbkLeft(UpToZero(m_strText), kMaxWrittenText);
    out.U8(int(text.size()));
    out.Bytes(text);
    out.U8(0);
    return true;
}

bool CRegisterElement::ReadRecord(RecordReader& in, const AddressContext& ctx)
{
    const int count = in.U8();
    // These 14 bytes run from the box to the data width. Taking them at once means that a record
    // truncated here leaves the register unchanged.
    const QByteArray fixed = in.Bytes(14);
    if (!in.Ok())
        return false;
    RecordReader r(fixed);
    m_nRegisterCount = count;
    ReadBox(r);
    m_nUserLevel = r.U8();
    const int address = r.BE16();
    const int groupIndex = r.U8();
    m_nDigits = r.U8();
    m_nDecimals = r.U8();
    const int look = r.U8();
    m_nStation = r.U8();
    const int access = r.U8();
    m_nDataWidth = r.U8();

    if (ctx.addressTableMode) {
        m_strType = TypeText(m_nDataWidth == 16 ? 61299 : 61300);
        NamesOf(ctx, address, groupIndex, 0, m_strGroup, m_strElement);
    } else {
        m_strAddress = QByteArray::number(address);
    }
    SetDoubleSize(look & 1);
    SetInverse(look & 2);
    SetHex(look & 4);
    SetSigned(look & 8);
    SetScaling(look & 16);
    SetIndent((look >> 5) & 1);
    SetSettable(access & 1);
    SetPasswordProtected(access & 4);

    if (m_nRegisterCount == 1 && m_nDataWidth == 16) {
        m_nRawUpper = in.BE16();
        m_nRawLower = in.BE16();
        m_nEngUpper = in.BE16();
        m_nEngLower = in.BE16();
    } else {
        m_nRawUpper = int(in.BE32());
        m_nRawLower = int(in.BE32());
        m_nEngUpper = int(in.BE32());
        m_nEngLower = int(in.BE32());
    }
    const int length = in.U8();
    // The length does not count the closing 0 byte, hence one byte more. If this read fails, the
    // fields above have already been overwritten.
    const QByteArray text = in.Bytes(length + 1);
    if (!in.Ok())
        return false;
    m_strText = platform::GbkLeft(UpToZero(text), kMaxReadText);
    return true;
}

void CRegisterElement::Assign(const CRegisterElement& s)
{
    // The whole object is assigned and these two are put back, so a member added later is copied
    // without a change here.
    const QByteArray address = m_strAddress;
    const int selected = m_bSelected;
    *this = s;
    m_strAddress = address;
    m_bSelected = selected;
}
