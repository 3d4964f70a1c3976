#include "model/cpanelelement.h"

#include "res/stringtable.h"

#include <cctype>
#include <cstdint>

void CPanelElement::Draw(int, int, int, int, QPainter*) {}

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

int CPanelElement::TextToInt(const QByteArray& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && std::isspace(uchar(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + uint32_t(text[i] - '0');
    return int(negative ? 0u - value : value);
}

void CPanelElement::ApplyInverseColours(bool inverse)
{
    m_crFore = inverse ? kPaper : kInk;
    m_crBack = inverse ? kInk : kPaper;
}

void CPanelElement::CopyBaseTo(CPanelElement& target) const
{
    target.m_nStation = m_nStation;
    target.m_width = m_width;
    target.m_height = m_height;
    target.m_x = m_x;
    target.m_y = m_y;
}

const AddressTable& CPanelElement::Table(const AddressContext& ctx)
{
    static const AddressTable empty;
    return ctx.table ? *ctx.table : empty;
}

CPanelElement::TableRef CPanelElement::LookUp(const AddressContext& ctx, const QByteArray& group,
                                              const QByteArray& element)
{
    const AddressTable& table = Table(ctx);
    TableRef ref;
    ref.address = AddressOfElement(table, group, element);
    ref.bit = GroupCoilFlag(table, group) == 0 ? BitOfElement(table, group, element) : 0;
    ref.groupIndex = GroupIndexOf(table, group);
    return ref;
}

void CPanelElement::WriteAddress(RecordWriter& out, int address)
{
    out.U8(address / 256);
    out.U8(address % 256);
}

void CPanelElement::NamesOf(const AddressContext& ctx, int address, int groupIndex, int bit, QByteArray& group,
                            QByteArray& element)
{
    const AddressTable& table = Table(ctx);
    group = NameOfAddress(table, address, groupIndex, bit, 0);
    element = NameOfAddress(table, address, groupIndex, bit, 1);
}

QByteArray CPanelElement::TypeText(int stringId) { return res::LoadStringGbk(stringId); }
