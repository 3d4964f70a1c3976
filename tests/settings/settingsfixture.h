#pragma once
// A project with a small device: a coil group, a word.bit group and two
// 16-bit word groups, and two screens.
#include "model/czr24textdoc.h"

#include <gtest/gtest.h>

inline void FillSettingsDevice(CZR24TextDoc& doc)
{
    ElementGroup m;
    m.name = "M";
    m.coilFlag = 1;
    for (int a = 0; a < 40; ++a)
        m.elements.push_back({"M" + QByteArray::number(a), 0x100 + a, 0});
    ElementGroup w; // word.bit: 3.3 to 4.2
    w.name = "W";
    w.coilFlag = 0;
    for (int i = 0; i < 16; ++i) {
        const int wb = 3 * 16 + 3 + i;
        w.elements.push_back({"W" + QByteArray::number(wb / 16) + "." + QByteArray::number(wb % 16), wb / 16, wb % 16});
    }
    ElementGroup gap;
    gap.name = "G";
    gap.coilFlag = 1;
    gap.elements = {{"G10", 10, 0}, {"G11", 11, 0}, {"G13", 13, 0}};
    ElementGroup d;
    d.name = "D";
    d.width = 16;
    d.elements = {{"D0", 0x20, 0}, {"D1", 0x21, 0}, {"D2", 0x22, 0}};
    ElementGroup e;
    e.name = "E";
    e.width = 16;
    e.elements = {{"E5", 0x35, 0}, {"E6", 0x36, 0}};
    doc.m_addressTable = {m, w, gap, d, e};
    doc.m_strDeviceName = "Test";
    doc.m_screens.front().number = 1;
    ScreenRecord second;
    second.number = 7;
    doc.m_screens.push_back(second);
}
