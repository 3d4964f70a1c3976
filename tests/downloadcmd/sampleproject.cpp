/*
 * Builds a small project in memory: screens linked by their up and down keys, filled with texts, a
 * register and a jump key. Tests address elements by index, so the order within a screen must stay
 * texts, register, key.
 */
#include "downloadcmd/sampleproject.h"

#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"

#include <memory>

QByteArray ChineseText(int first, int count)
{
    QByteArray text;
    for (int i = first; i < first + count; ++i) {
        // 94 characters share a lead byte: index 93 gives B0 FE, index 94 gives B1 A1.
        text.append(char(0xB0 + i / 94));
        text.append(char(0xA1 + i % 94));
    }
    return text;
}

void BuildSampleProject(CZR24TextDoc& doc, int screens, int charsPerScreen)
{
    doc.m_strDllName = "ModBus Slave.dll";
    doc.GetScreenList().clear();
    int next = 0;
    for (int n = 1; n <= screens; ++n) {
        ScreenRecord screen;
        screen.number = n;
        screen.description = doc.DefaultScreenName(n);
        screen.upScreen = n > 1 ? n - 1 : 1;
        screen.downScreen = n < screens ? n + 1 : n;
        for (int c = 0; c < charsPerScreen; c += 10) {
            auto text = std::make_shared<CTextElement>();
            text->SetText(ChineseText(next, std::min(10, charsPerScreen - c)));
            // Runs on across screens and advances by 10 even after a shorter text, so no character
            // repeats.
            next += 10;
            text->SetPos(0, (c / 10) % 4 * 16);
            screen.elements.push_back({kText, text});
        }
        auto reg = std::make_shared<CRegisterElement>();
        reg->SetStation(0);
        reg->SetPos(100, 0);
        reg->m_nRawLower = 10;
        reg->m_nRawUpper = 900;
        screen.elements.push_back({kRegister, reg});
        auto key = std::make_shared<CFunctionKeyElement>();
        key->SetFunction(CFunctionKeyElement::kJump);
        key->m_nJumpScreen = 1;
        screen.elements.push_back({kFunctionKey, key});
        doc.GetScreenList().push_back(screen);
    }
    doc.m_nCurrentScreen = 1;
    // Needs at least one screen.
    doc.SetElementList(doc.GetScreenList()[0].elements);
}
