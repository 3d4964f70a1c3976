#pragma once
#include "download/compileerror.h"
#include "download/protocolplugin.h"
#include "model/readblock.h"

#include <vector>

class CZR24TextDoc;

// The panel keeps a screen's values in 16-bit word slots numbered from 1: first
// the bit-slot words (at most 15, 16 bits each), then the word values, the last
// of which may start at slot 98 at the latest.
inline constexpr int kMaxBitSlotWords = 15;
inline constexpr int kLastWordSlot = 98;
// The panel's lamps of its own bits; they need no read.
inline constexpr char kPanelBitGroup[] = "ZR-M";
// Largest merged read in registers: a read of L registers is answered by at
// most 3 + 2 L data bytes and the CRC, which must fit the panel's 256-byte
// reply buffer, and every reply offset must fit the byte the image keeps it in.
inline constexpr int kMaxMergedRegisters = 125;

// The values of one screen, collected by CollectScreenAddresses.
struct ScreenMembers {
    std::vector<ReadBlockMember> registerBits;
    std::vector<ReadBlockMember> coilBits;
    std::vector<ReadBlockMember> words;
};

// Gives every lamp, bit or word dynamic text, register and chart of screen
// `screenIndex` its panel slot and sorts the values into the three lists.
// False with `error` set at the first fault (61269-61272 show the element,
// 61296 does not); a screen index beyond the list fails with no message.
bool CollectScreenAddresses(const CZR24TextDoc& doc, int screenIndex, ScreenMembers& members, CompileError& error);

// Registers one merged read may cover: ((buffer length - 6) / 2) - 1 for our
// Modbus plug-in (exactly "ModBus Slave.dll") with a buffer of 10 or more,
// capped at kMaxMergedRegisters; else 0 (every value is read on its own).
int MergeLimit(const CZR24TextDoc& doc);

// Merges the collected members into read requests: the coil-bit blocks, then
// the register-bit blocks, then the word blocks, each in address order.
// `plugin.GetReadCoilPos` places coil bits in their replies.
std::vector<ReadBlock> BuildReadBlocks(const CZR24TextDoc& doc, const ProtocolPlugin& plugin, ScreenMembers members);

// The slot of element `element` of screen `screen` in `list`: the bit-slot
// word and the bit position of a bit, the first word slot of a word. False
// when the element has no member there.
bool FindBitSlot(int screen, int element, int& word, int& position, const std::vector<ReadBlockMember>& list);
bool FindWordSlot(int screen, int element, int& slot, const std::vector<ReadBlockMember>& list);
