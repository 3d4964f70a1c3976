/*
 * Builds the numbered 1024-byte blocks of the panel image: the header, the table of screen
 * addresses and the cut-up data stream. Stream offsets become absolute panel addresses by one
 * shared formula, which holds only if the glyph count passed in is the one that heads the stream.
 * Screens are referred to by their rank in unsigned number order, and the screen table is sorted
 * the same way, so that a rank picks the matching address. The final layout step puts the finished
 * table and header behind the data blocks.
 */
#include "download/imageblocks.h"

#include "download/compilecontext.h"
#include "model/czr24textdoc.h"

#include <algorithm>
#include <cstring>

// Counting smaller numbers needs no sorted list: with screens 5, 2 and 9, number 9 has index 2. A
// number that no screen has still gets a rank, so callers that need a real screen check that it
// exists first.
int ScreenIndexOf(CZR24TextDoc& doc, int number)
{
    int index = 0;
    for (const ScreenRecord& s : doc.GetScreenList())
        index += uint32_t(s.number) < uint32_t(number) ? 1 : 0;
    return index;
}

bool ScreenExists(CZR24TextDoc& doc, int number)
{
    return doc.FindScreen(number) != nullptr;
}

std::vector<ScreenOffset> SortByNumber(std::vector<ScreenOffset> pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const ScreenOffset& a, const ScreenOffset& b) {
        return uint32_t(a.first) < uint32_t(b.first);
    });
    return pairs;
}

int DataBlockCount(int dataLength)
{
    // Rounds up: 0 bytes need no block, 1024 need one and 1025 need two.
    return (dataLength + 1023) / 1024;
}

int FramedSize(int dataLength)
{
    return dataLength + 5 * DataBlockCount(dataLength);
}

namespace {
void PutLe16(uint8_t* p, int v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v)
{
    PutLe16(p, int(v & 0xFFFF));
    PutLe16(p + 2, int(v >> 16));
}
uint32_t StreamAddress(int glyphCount, int streamOffset)
{
    // Offsets count from the end of the glyph area, which is a two-byte count and 32 bytes per
    // glyph. With 10 glyphs, offset 100 lies 2 + 320 + 100 = 422 bytes into the data, at
    // 0x0800C9A6.
    return kDataAddress + 2 + 32 * uint32_t(glyphCount) + uint32_t(streamOffset);
}
} // namespace

PanelBlock BuildScreenTable(const std::vector<ScreenOffset>& pairs, int glyphCount)
{
    PanelBlock block;
    block.number = 1;
    const std::vector<ScreenOffset> sorted = SortByNumber(pairs);
    // Entries beyond the 256 that fill the block are dropped; unused ones stay zero.
    for (size_t i = 0; i < sorted.size() && i < size_t(kMaxScreenEntries); ++i)
        PutLe32(block.data.data() + 4 * i, StreamAddress(glyphCount, sorted[i].second));
    return block;
}

bool BuildHeaderBlock(CZR24TextDoc& doc, const HeaderInputs& in, PanelBlock& block, CompileError& error)
{
    block = PanelBlock {};
    block.number = 0;
    uint8_t* b = block.data.data();
    PutLe16(b + 0, in.screenEntries);
    PutLe16(b + 2, ScreenIndexOf(doc, doc.m_nHomeScreen));
    b[4] = uint8_t(doc.BaudCode(0));
    b[5] = uint8_t(doc.SerialFrameByte(0));
    b[6] = uint8_t(doc.BaudCode(1));
    b[7] = uint8_t(doc.SerialFrameByte(1));

    // The plug-in's descriptor and extra area; without a loaded plug-in
    // (numeric mode) both stay zero.
    if (in.plugin && in.plugin->GetCheckType)
        in.plugin->GetCheckType(b + 8, b + 0x200);
    // Offset of the next free byte in the upper half of the block. The plug-in's extra area comes
    // first, and the control requests are placed behind it.
    int areas = 0x200;
    // Byte 15 lies in the descriptor the plug-in has just filled and serves as the length of its
    // extra area; at 0 the area's address stays zero.
    if (b[15] != 0) {
        PutLe32(b + 20, kExtraAreaAddress);
        areas += b[15];
    }

    // Alarm records: port, word offset (whole words before it), read entry address.
    const auto& records = doc.m_alarmRecords;
    b[24] = uint8_t(records.size());
    int words = 0;
    // Each record takes six bytes, so eight of them end right before byte 74. Counts of 10, 20 and
    // 5 get the word offsets 0, 1 and 3, as each count is rounded up to whole words.
    for (size_t i = 0; i < records.size() && i < size_t(kMaxAlarmRecords); ++i) {
        uint8_t* r = b + 26 + 6 * i;
        r[0] = uint8_t(records[i].port);
        r[1] = uint8_t(words);
        if (i < in.alarmRequestOffsets.size())
            PutLe32(r + 2, StreamAddress(in.glyphCount, in.alarmRequestOffsets[i]));
        words += (records[i].count + 15) / 16;
    }

    const bool autoSwitch = doc.m_bAutoSwitchScreen != 0;
    const bool report = doc.m_bReportScreen != 0;
    b[74] = uint8_t((doc.m_bClearAfterSwitch ? 4 : 0) | (report ? 2 : 0) | (autoSwitch ? 1 : 0));
    b[76] = uint8_t(doc.m_nControlPort);

    if (autoSwitch || report) {
        // The control register and, for the report, the element after it.
        const AddressTable& table = doc.m_addressTable;
        const int g = GroupIndexOf(table, doc.m_strControlGroup);
        const int index = g < 0 ? -1 : IndexOfElement(table[size_t(g)].elements, doc.m_strControlElement);
        // The report uses the element that follows the control element in its group, so the
        // control element must not be the last one when reporting is on.
        if (index < 0 || (report && index + 1 >= int(table[size_t(g)].elements.size()))) {
            error = MessageError(61265);
            return false;
        }
        const auto& elements = table[size_t(g)].elements;
        const int control = elements[size_t(index)].address;
        const int reportRegister = report ? elements[size_t(index) + 1].address : control;
        if (in.addressTableMode && in.plugin) {
            // The requests share a fresh zeroed context that belongs to this block alone.
            unsigned char ctx[255] = {};
            const unsigned char zero[2] = {};
            const int st = doc.m_nStation;
            QByteArray area[3];
            const PluginRequest read = ReadRegisterRequest(*in.plugin, st, control, 1, ctx);
            if (!read.Ok()) {
                error = MessageError(61256);
                return false;
            }
            read.AppendTo(area[0]);
            for (int v : {read.valueFormat, 1, read.dataOffset, 0x20, 0, g})
                AppendU8(area[0], v);
            // Two writes of zero are prepared, one to the control register and one to the report
            // register; without a report both go to the same register.
            const PluginRequest clear = WriteRegisterRequest(*in.plugin, st, control, zero, 1, ctx);
            const PluginRequest shown = WriteRegisterRequest(*in.plugin, st, reportRegister, zero, 1, ctx);
            if (!clear.WriteOk() || !shown.WriteOk()) {
                error = MessageError(61245);
                return false;
            }
            clear.AppendTo(area[1]);
            shown.AppendTo(area[2]);
            AppendU8(area[2], shown.valueFormat);
            AppendU8(area[2], shown.dataOffset);
            for (int i = 0; i < 3; ++i) {
                // Tested before each copy, since the plug-in's extra area and the requests share
                // the 512 bytes from 0x200 on.
                if (areas + int(area[i].size()) > int(block.data.size())) {
                    error = MessageError(61262);
                    return false;
                }
                // The three addresses fill bytes 78 to 89, just before the screen saver time.
                PutLe32(b + 78 + 4 * i, kHeaderAddress + uint32_t(areas));
                std::memcpy(b + areas, area[i].constData(), size_t(area[i].size()));
                areas += int(area[i].size());
            }
        }
    }

    const int saver = doc.ScreenSaverSeconds();
    // A negative time is stored as 0xFFFF.
    PutLe16(b + 90, saver < 0 ? 0xFFFF : saver);
    // Only mode 0 names a screen to show, which must then exist; the other modes store 0xFFFF in
    // place of an index.
    if (doc.m_nSaverMode == 0) {
        if (!ScreenExists(doc, doc.m_nSaverScreen)) {
            error = MessageError(61264);
            return false;
        }
        PutLe16(b + 92, ScreenIndexOf(doc, doc.m_nSaverScreen));
    } else {
        PutLe16(b + 92, 0xFFFF);
    }
    PutLe16(b + 94, doc.m_nProjectPassword);
    return true;
}

bool LayoutImage(const QByteArray& data, PanelBlock screenTable, PanelBlock header, std::vector<PanelBlock>& blocks,
                 CompileError& error)
{
    const int D = int(data.size());
    // Only the data blocks count towards the limit: 36684 bytes make 36 blocks and exactly 36864
    // framed bytes, and one byte more fails. The block list is untouched on failure.
    if (FramedSize(D) > kImageLimit) {
        error = MessageError(61262);
        return false;
    }
    blocks.clear();
    const int B = DataBlockCount(D);
    for (int i = 0; i < B; ++i) {
        PanelBlock block;
        // Numbers 0 and 1 belong to the header and the screen table. The last data block keeps
        // zeros behind its data.
        block.number = i + 2;
        const int n = std::min(1024, D - 1024 * i);
        std::memcpy(block.data.data(), data.constData() + 1024 * i, size_t(n));
        blocks.push_back(block);
    }
    screenTable.number = 1;
    header.number = 0;
    blocks.push_back(screenTable);
    blocks.push_back(header);
    return true;
}
