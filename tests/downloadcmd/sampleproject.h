#pragma once
#include "model/czr24textdoc.h"

#include <QByteArray>

// Projects for the download tests: screens 1 to `screens`, each with static
// texts of distinct Chinese characters (`charsPerScreen` of them, ten to a
// text), a register of station 0 and a key that jumps to screen 1; the
// working list is screen 1's. The device's plug-in is our Modbus plug-in.
void BuildSampleProject(CZR24TextDoc& doc, int screens, int charsPerScreen);

// `count` distinct GBK Chinese characters starting at the `first`-th.
QByteArray ChineseText(int first, int count);
