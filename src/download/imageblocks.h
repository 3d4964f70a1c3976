#pragma once
#include "download/compileerror.h"
#include "download/protocolplugin.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CZR24TextDoc;

// Panel addresses of the image: block 0 (header), its protocol extra area,
// and the data stream from block 2 on.
inline constexpr uint32_t kHeaderAddress = 0x0800C000;
inline constexpr uint32_t kExtraAreaAddress = 0x0800C200;
inline constexpr uint32_t kDataAddress = 0x0800C800;
// Largest image on the wire: data plus 5 framing bytes per block.
inline constexpr int kImageLimit = 0x9000;
inline constexpr int kMaxScreenEntries = 256; // addresses block 1 holds
inline constexpr int kMaxAlarmRecords = 8;    // records block 0 holds
inline constexpr int kAlarmScreenNumber = 0xFFFF;

// One numbered 1024-byte block of the image.
struct PanelBlock {
    int number = 0;
    std::array<uint8_t, 1024> data {};
};

// A screen's index: the number of screens whose number is smaller (unsigned).
int ScreenIndexOf(CZR24TextDoc& doc, int number);
// True when some screen has that number.
bool ScreenExists(CZR24TextDoc& doc, int number);

// (screen number, stream offset) of a compiled screen.
using ScreenOffset = std::pair<int, int>;
// The pairs in ascending order of number (unsigned); equal numbers keep their order.
std::vector<ScreenOffset> SortByNumber(std::vector<ScreenOffset> pairs);

// Data stream length D and its framed size D + 5 ceil(D / 1024).
int DataBlockCount(int dataLength);
int FramedSize(int dataLength);

// What block 0 is built from besides the document.
struct HeaderInputs {
    int glyphCount = 0;
    int screenEntries = 0;              // entries of block 1
    std::vector<int> alarmRequestOffsets; // stream offsets of the alarm read entries
    const ProtocolPlugin* plugin = nullptr; // null: the descriptor stays zero
    bool addressTableMode = true;
};

// Block 1: the panel address of each screen, in ascending number order.
PanelBlock BuildScreenTable(const std::vector<ScreenOffset>& pairs, int glyphCount);
// Block 0; false with 61265, 61256, 61245, 61264 or 61262 (control areas
// beyond the block).
bool BuildHeaderBlock(CZR24TextDoc& doc, const HeaderInputs& in, PanelBlock& block, CompileError& error);

// The blocks in sending order: the data blocks 2 upward, then block 1, then
// block 0. False with 61262 when the framed data exceeds kImageLimit.
bool LayoutImage(const QByteArray& data, PanelBlock screenTable, PanelBlock header, std::vector<PanelBlock>& blocks,
                 CompileError& error);
