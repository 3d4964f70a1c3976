/*
 * Builds its data in two halves that are tied together only by name: DeviceTable() makes the
 * address groups, and EveryKind() makes elements whose group and element strings must match
 * entries of that table. No pointer or index links the two, so renaming or shortening a group
 * means changing the bindings as well. Each call builds fresh objects, and EveryKind() hands its
 * elements out as shared pointers paired with their kind.
 */
#pragma once
// A device table and screens of every element kind, shared by the project
// file tests and benchmark.
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"

#include <memory>

namespace projectfixture {

// A coil group, a word.bit group, a 16-bit and a 32-bit word group.
inline AddressTable DeviceTable()
{
    // The four groups start out default-constructed, so whatever a block below does not set, such
    // as the width of X and M, keeps its default.
    AddressTable t(4);
    t[0].name = "X";
    t[0].coilFlag = 1;
    for (int i = 0; i < 10; ++i)
        t[0].elements.push_back({"X" + QByteArray::number(i), i, 0});
    // All sixteen entries share word 10 and differ only in the bit, so M10.4 is address 10, bit 4.
    t[1].name = "M";
    for (int b = 0; b < 16; ++b)
        t[1].elements.push_back({"M10." + QByteArray::number(b), 10, b});
    t[2].name = "D";
    t[2].width = 16;
    for (int i = 0; i < 20; ++i)
        t[2].elements.push_back({"D" + QByteArray::number(i), i, 0});
    t[3].name = "DD";
    t[3].width = 32;
    // A 32-bit value fills two 16-bit words, so the names and addresses step by 2: DD0, DD2, DD4,
    // DD6 and DD8, with no DD3.
    t[3].interval = 2;
    for (int i = 0; i < 5; ++i)
        t[3].elements.push_back({"DD" + QByteArray::number(2 * i), 2 * i, 0});
    return t;
}

// One element of every kind and form, bound to DeviceTable(); `seed` varies
// the positions.
inline ElementList EveryKind(int seed)
{
    ElementList list;
    // Seeds from 0 up give 0 to 99, so seed 250 starts at x = 50 and nothing reaches past x = 197.
    // The rows at y = 0, 20 and 40 leave gaps, so no elements overlap.
    const int x = seed % 100;

    auto key = std::make_shared<CFunctionKeyElement>();
    key->SetPos(x, 0);
    key->SetSize(16, 16);
    key->SetFunction(CFunctionKeyElement::kSetRegister);
    key->SetKey(7);
    key->m_strGroup = "D";
    key->m_strElement = "D7";
    key->m_nDataWidth = 16;
    key->m_nParameter = 1234;
    key->SetPasswordProtected(true);
    key->m_nPasswordLevel = 1;
    list.push_back({kFunctionKey, key});

    auto lamp = std::make_shared<CIndicatorLampElement>();
    lamp->SetPos(x + 20, 0);
    lamp->SetSize(16, 16);
    lamp->m_strGroup = "X";
    lamp->m_strElement = "X3";
    lamp->SetShape(0);
    lamp->SetLogic(1);
    list.push_back({kIndicatorLamp, lamp});

    auto reg = std::make_shared<CRegisterElement>();
    reg->SetPos(x + 40, 0);
    reg->SetSize(40, 16);
    reg->m_strGroup = "D";
    reg->m_strElement = "D5";
    reg->SetDigits(4);
    reg->SetDecimals(1);
    reg->SetScaling(true);
    reg->SetSettable(true);
    reg->SetPasswordProtected(true);
    reg->m_nUserLevel = 2;
    reg->m_nEngUpper = 1000;
    list.push_back({kRegister, reg});

    auto label = std::make_shared<CTextElement>(false);
    label->SetPos(x, 20);
    label->SetSize(32, 16);
    label->SetText("\xce\xc2\xb6\xc8"); // two GBK characters
    list.push_back({kText, label});

    auto dynamic = std::make_shared<CTextElement>(true);
    dynamic->SetPos(x + 40, 20);
    dynamic->SetSize(32, 16);
    // Width 0 goes with the binding to a single bit; the two entries below cover both values the
    // bit can take.
    dynamic->m_nDataWidth = 0;
    dynamic->m_strGroup = "M";
    dynamic->m_strElement = "M10.4";
    dynamic->AddEntry("off", "0");
    dynamic->AddEntry("on", "1");
    list.push_back({kText, dynamic});

    auto bar = std::make_shared<CChartElement>(false);
    bar->SetPos(x, 40);
    bar->SetSize(10, 20);
    bar->m_strGroup = "D";
    bar->m_strElement = "D9";
    bar->SetBarDirection(CChartElement::kLeft);
    list.push_back({kChart, bar});

    auto trend = std::make_shared<CChartElement>(true);
    trend->SetPos(x + 20, 40);
    trend->SetSize(60, 20);
    trend->m_strGroup = "DD";
    trend->m_strElement = "DD4";
    trend->m_nDataWidth = 32;
    trend->m_nDataPoints = 6;
    // More than 16 bits can hold, so it needs the 32-bit binding above.
    trend->m_nFullScale = 100000;
    list.push_back({kChart, trend});

    auto picture = std::make_shared<CPictureElement>();
    picture->SetPos(x + 90, 40);
    picture->m_bmHeader.bmWidth = 8;
    picture->m_bmHeader.bmHeight = 4;
    picture->m_bmHeader.bmWidthBytes = 32;
    // Eight pixels of 4 bytes make the 32-byte row declared above, and four rows make 128 bytes;
    // change the header and this size together.
    picture->m_pixels.assign(8 * 4 * 4, 0);
    // A step of 12 bytes is three pixels, so every third pixel gets its first byte set and the
    // picture is not uniform.
    for (int i = 0; i < 8 * 4 * 4; i += 12)
        picture->m_pixels[size_t(i)] = 0xFF;
    picture->SetSize(8, 4);
    list.push_back({kPicture, picture});
    return list;
}

} // namespace projectfixture
