/*
 * Draws a text element and stores it as a byte record, either as one static text or as a list of
 * texts keyed by value. For a dynamic text, SelectEntryForValue turns a controller value into the
 * current entry, which DrawContent then shows. Entry texts are cut to their limit when they enter
 * the list and again when they are written. The dynamic flag chooses the record layout and must be
 * right before ReadRecord is called.
 */
#include "model/ctextelement.h"

#include "model/numbertext.h"
#include "platform/gbk.h"

#include <QPainter>
#include <stdexcept>

namespace {

// Has to stay within the 16-bit length field of a static record.
constexpr int kMaxStaticText = 65526;
// The record holds the number of entries in one byte.
constexpr int kMaxEntriesWritten = 255;

QByteArray UpToZero(const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.left(zero);
}

QByteArray EntryText(const QByteArray& text) { return platform::GbkLeft(UpToZero(text), TextEntry::kMaxText); }

void CheckIndex(int index, size_t size)
{
    if (index < 0 || size_t(index) >= size)
        throw std::out_of_range("invalid vector<T> subscript");
}

} // namespace

CTextElement::CTextElement(bool dynamic) { SetDynamic(dynamic); }

void CTextElement::Draw(int left, int top, int right, int bottom, QPainter* dc)
{
    DrawContent(dc, ToCanvas(left, top, right, bottom).Rect());
}

void CTextElement::DrawContent(QPainter* dc, const QRect& rect) const
{
    // A character is 8 panel pixels wide in a 16-pixel row, else 16.
    const int n = m_height == 16 ? m_width / 8 : m_width / 16;
    // An element narrower than one character cell has nothing to draw and would lead to a division
    // by zero below.
    if (n <= 0)
        return;
    // With no current entry (-1), GetEntry returns an empty text, so just the background is
    // painted.
    const QByteArray text = IsDynamic() ? GetEntry(m_nCurrentEntry).text : m_strStaticText;
    const QRect box = rect.adjusted(0, 1, 0, -1);
    dc->fillRect(box, QColor(m_crBack));
    DrawCellText(dc, text, box, rect.height(), rect.width() / n, m_crFore, m_crBack);
}

void CTextElement::SetInverse(bool on)
{
    SetFlag(0x08, on);
    ApplyInverseColours(on);
}

void CTextElement::AddEntry(const QByteArray& text, const QByteArray& value)
{
    m_entries.push_back(TextEntry {EntryText(text), value});
}

void CTextElement::SetEntry(int index, const QByteArray& text, const QByteArray& value)
{
    CheckIndex(index, m_entries.size());
    m_entries[size_t(index)] = TextEntry {EntryText(text), value};
}

TextEntry CTextElement::GetEntry(int index) const
{
    // Unlike GetEntryText and GetEntryValue, this does not throw, since DrawContent calls it with
    // an index that may be -1.
    if (index < 0 || size_t(index) >= m_entries.size())
        return TextEntry {QByteArray(), "0"};
    return m_entries[size_t(index)];
}

QByteArray CTextElement::GetEntryText(int index) const
{
    CheckIndex(index, m_entries.size());
    return m_entries[size_t(index)].text;
}

QByteArray CTextElement::GetEntryValue(int index) const
{
    CheckIndex(index, m_entries.size());
    return m_entries[size_t(index)].value;
}

void CTextElement::SelectEntryForValue(int value)
{
    // Extends the sign of a 16-bit value, so that 0xFFFB equals the entry "-5" of a signed
    // element.
    if (value & 0x8000)
        value |= int(0xFFFF0000u);
    m_nCurrentEntry = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // An entry without a value yet can never be chosen, not even by 0.
        if (m_entries[i].value.isEmpty())
            continue;
        const int entry = DecimalTextToInt(m_entries[i].value);
        // An unsigned element's entries run to 65535: compare the 16 bits the
        // element holds, or entries of 0x8000 and above would never match.
        const bool match = IsSigned() ? entry == value : (entry & 0xFFFF) == (value & 0xFFFF);
        if (match) {
            m_nCurrentEntry = int(i);
            return;
        }
    }
}

bool CTextElement::WriteRecord(RecordWriter& out, const AddressContext& ctx) const
{
    out.U8(IsDynamic() ? 1 : 0);
    WriteBox(out);
    if (!IsDynamic()) {
        const QByteArray text = platform::GbkLeft(UpToZero(m_strStaticText), kMaxStaticText);
        out.U8(IsInverse() * 2 + m_bDoubleSize);
        out.BE16(int(text.size()));
        out.Bytes(text);
        out.U8(0);
        return true;
    }

    // Collected first because the count precedes the entries. Entries without a value are left
    // out, so after reading back, later entries can have lower indexes.
    std::vector<const TextEntry*> valued;
    for (const TextEntry& e : m_entries)
        if (!e.value.isEmpty() && int(valued.size()) < kMaxEntriesWritten)
            valued.push_back(&e);
    out.U8(m_nStation);
    out.U8(m_nDataWidth);
    if (ctx.addressTableMode) {
        const TableRef ref = LookUp(ctx, m_strGroup, m_strElement);
        WriteAddress(out, ref.address);
        out.U8(ref.groupIndex);
    } else {
        // Without an address table the two address bytes are separate numbers. ReadDynamic takes
        // them as one 16-bit value and splits it: 3 and 7 are read as 775, then become "3" and 7
        // again.
        out.U8(DecimalTextToInt(m_strAddress));
        out.U8(m_nAddressByte2);
        out.U8(0);
    }
    out.U8(IsSigned() * 8 + IsHexFormat() * 4 + IsInverse() * 2 + m_bDoubleSize);
    out.U8(int(valued.size()));
    // Written in both address modes; ReadDynamic expects this byte from file version 6 on.
    out.U8(LookUp(ctx, m_strGroup, m_strElement).bit);
    for (const TextEntry* e : valued) {
        const QByteArray text = EntryText(e->text);
        out.BE16(DecimalTextToInt(e->value));
        out.U8(int(text.size()));
        out.Bytes(text);
        out.U8(0);
    }
    return true;
}

bool CTextElement::ReadRecord(RecordReader& in, const AddressContext& ctx)
{
    return IsDynamic() ? ReadDynamic(in, ctx) : ReadStatic(in);
}

bool CTextElement::ReadStatic(RecordReader& in)
{
    // The fields are held in locals until the whole record is known to be there, so a truncated
    // one leaves the element unchanged.
    const int x = in.U8();
    const int y = in.U8();
    const int width = in.U8();
    const int height = in.U8();
    const int look = in.U8();
    const int length = in.BE16();
    const QByteArray text = in.Bytes(length + 1);
    if (!in.Ok())
        return false;
    SetPos(x, y);
    SetSize(width, height);
    SetDoubleSize(look & 1);
    SetInverse(look & 2);
    SetText(UpToZero(text));
    return true;
}

bool CTextElement::ReadDynamic(RecordReader& in, const AddressContext& ctx)
{
    // Before version 6 the head has no bit number and is one byte shorter; the bit is then taken
    // as 0.
    const QByteArray head = in.Bytes(ctx.fileVersion >= 6 ? 12 : 11);
    if (!in.Ok())
        return false;
    RecordReader h(head);
    ReadBox(h);
    SetStation(h.U8());
    m_nDataWidth = h.U8();
    const int address = h.BE16();
    const int groupIndex = h.U8();
    const int look = h.U8();
    const int count = h.U8();
    const int bit = h.Left() > 0 ? h.U8() : 0;

    if (ctx.addressTableMode) {
        m_strType = TypeText(m_nDataWidth == 0 ? 61298 : 61299);
        NamesOf(ctx, address, groupIndex, bit, m_strGroup, m_strElement);
    } else {
        m_strAddress = QByteArray::number(address >> 8);
        m_nAddressByte2 = address & 0xFF;
    }
    SetDoubleSize(look & 1);
    SetInverse(look & 2);
    SetHexFormat(look & 4);
    // Must come before the entries are read, because their values are converted according to it.
    SetSigned(look & 8);

    m_entries.clear();
    for (int i = 0; i < count; ++i) {
        const int value = in.BE16();
        const int length = in.U8();
        const QByteArray text = in.Bytes(length + 1);
        // On truncation the head fields are already set and the list holds the entries read so
        // far.
        if (!in.Ok())
            return false;
        // The same 16 bits 0xFFFB become "-5" in a signed element and "65531" in an unsigned one.
        AddEntry(text, QByteArray::number(IsSigned() ? int(int16_t(value)) : value));
    }
    m_nCurrentEntry = 0;
    return true;
}

void CTextElement::Assign(const CTextElement& s)
{
    // Members are copied one by one, so a new member needs its own line here. m_strAddress and
    // m_nAddressByte2 are not in the list. The colours are copied as they are, so SetInverse need
    // not run for the copied flag.
    s.CopyBaseTo(*this);
    m_flags = s.m_flags;
    m_bDoubleSize = s.m_bDoubleSize;
    m_strStaticText = s.m_strStaticText;
    m_entries = s.m_entries;
    m_nCurrentEntry = s.m_nCurrentEntry;
    m_strType = s.m_strType;
    m_strGroup = s.m_strGroup;
    m_strElement = s.m_strElement;
    m_nDataWidth = s.m_nDataWidth;
    m_crFore = s.m_crFore;
    m_crBack = s.m_crBack;
}
