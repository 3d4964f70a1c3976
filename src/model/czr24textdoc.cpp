#include "model/czr24textdoc.h"

#include "res/stringtable.h"

CZR24TextDoc::CZR24TextDoc()
{
    ScreenRecord first;
    first.number = 1;
    first.port = 0;
    first.description = DefaultScreenName(1);
    first.upScreen = 1;
    first.downScreen = 1;
    m_screens.push_back(first);
}

CZR24TextDoc::~CZR24TextDoc() = default;

void CZR24TextDoc::DeleteElements(ScreenRecord& screen)
{
    for (ElementRef& ref : screen.elements)
        ref.element.reset();
}

ScreenRecord* CZR24TextDoc::FindScreen(int number)
{
    for (ScreenRecord& s : m_screens)
        if (s.number == number)
            return &s;
    return nullptr;
}

QByteArray CZR24TextDoc::DefaultScreenName(int number) const
{
    return res::LoadStringGbk(m_nScreenPrefixId) + QByteArray::number(number);
}

int CZR24TextDoc::ScreenSaverSeconds() const
{
    static const int seconds[] = {0, 180, 300, 600, 900, 1200, 1800, 2700, 3600, 20};
    return m_nSaverTime >= 0 && m_nSaverTime <= 9 ? seconds[m_nSaverTime] : -1;
}

int CZR24TextDoc::BaudCode(int link) const
{
    switch ((link == 0 ? m_link485 : m_link232).baud) {
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 3;
    case 38400: return 4;
    case 57600: return 5;
    case 115200: return 6;
    default: return -1;
    }
}

int CZR24TextDoc::SerialFrameByte(int link) const
{
    const SerialLinkParams& p = link == 0 ? m_link485 : m_link232;
    int code = 0;
    switch (p.dataBits) {
    case 6: code += 1; break;
    case 7: code += 2; break;
    case 8: code += 4; break;
    default: break;
    }
    if (p.stopBits == 2)
        code += 8;
    if (p.parity == 1)
        code += 16;
    else if (p.parity == 2)
        code += 32;
    return code;
}
