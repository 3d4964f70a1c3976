#pragma once
// Read requests of one screen: the controller values its elements show,
// grouped into requests the protocol plug-in builds.
#include <cstdint>
#include <vector>

// One element's value within a read request.
struct ReadBlockMember {
    int address = 0;      // in the device's address table, 0-65535
    int bit = 0;          // bit within its word; bits of registers only
    int station = 0;
    int wordCount = 0;    // 1 or 2; words only
    int replyOffset = 0;  // coil bits: byte position in the reply; others: offset from the reply's data
    int slotCode = 0;     // coil bit k (1-15), register bit 16 + k, one word 0x20, two words 0x30
    int slotPosition = 0; // bits: position in the bit-slot word * 16 + source bit; words: first word slot
    int screenIndex = 0;
    int elementIndex = 0;
    int groupIndex = 0;
};

// One read request.
struct ReadBlock {
    enum Kind { kCoilBits = 0, kRegisterBits = 1, kWords = 2 };
    int kind = kCoilBits;
    int station = 0;
    int memberCount = 0;
    uint16_t start = 0;
    int count = 0; // kind 0: coils, a multiple of 16; kinds 1 and 2: registers
    std::vector<ReadBlockMember> members;
};
