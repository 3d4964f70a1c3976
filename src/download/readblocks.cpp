/*
 * Gives the values of one screen their slots in the panel and groups them into read requests.
 * CollectScreenAddresses numbers the slots in element order and sorts the values by address
 * afterwards, so the order of the reads does not change where a value is kept. BuildReadBlocks
 * depends on that sorting: it compares a value only with the last one of the open block. It works
 * on its own copy of the members, and the caller's lists remain for FindBitSlot and FindWordSlot,
 * which lead from an element back to its slot.
 */
#include "download/readblocks.h"

#include "model/cchartelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"

#include <algorithm>

namespace {

// The running slot counters of one screen.
struct SlotCounters {
    int p = 0; // next bit position in the current bit-slot word
    int k = 0; // bit-slot words in use
    int w = 1; // next word slot, before the bit-slot words are added
};

// Takes the next bit slot for a bit element and files its member by the kind
// of its group; false when a 16th bit-slot word would be needed.
bool AddBit(const AddressTable& table, const QByteArray& group, const QByteArray& element, ReadBlockMember m,
            SlotCounters& c, ScreenMembers& out)
{
    // True for the first bit and after 16 bits: the 17th bit opens word 2 at position 0.
    if (c.p % 16 == 0) {
        ++c.k;
        c.p = 0;
    }
    // Slot codes keep the word number in their low four bits. A word 16 would turn the
    // register-bit code 16 + k into 0x20, the code of a one-word value.
    if (c.k > kMaxBitSlotWords)
        return false;
    if (GroupCoilFlag(table, group) == 1) {
        m.slotCode = c.k;
        // The high four bits hold the position in the slot word. The low four stay 0 until
        // BuildReadBlocks adds the bit position within the reply byte.
        m.slotPosition = c.p * 16;
        out.coilBits.push_back(m);
    } else {
        m.bit = BitOfElement(table, group, element);
        m.slotCode = 16 + c.k;
        // Here the low four bits are the bit within the source register: position 5 and bit 3 give
        // 5 * 16 + 3 = 83.
        m.slotPosition = c.p * 16 + m.bit;
        out.registerBits.push_back(m);
    }
    ++c.p;
    return true;
}

// Files a word value of `wordCount` words at the next word slot.
void AddWord(ReadBlockMember m, int wordCount, SlotCounters& c, ScreenMembers& out)
{
    m.wordCount = wordCount;
    m.slotCode = wordCount == 1 ? 0x20 : 0x30;
    m.slotPosition = c.w;
    c.w += wordCount;
    out.words.push_back(m);
}

// For n of 0 or more: 1 and 16 give 16, 17 gives 32.
int RoundUp16(int n) { return (n + 15) / 16 * 16; }

} // namespace

bool CollectScreenAddresses(const CZR24TextDoc& doc, int screenIndex, ScreenMembers& out, CompileError& error)
{
    const auto& screens = const_cast<CZR24TextDoc&>(doc).GetScreenList();
    if (screenIndex < 0 || screenIndex >= int(screens.size())) {
        error = CompileError {}; // no message
        return false;
    }
    const ScreenRecord& screen = screens[size_t(screenIndex)];
    const AddressTable& table = doc.m_addressTable;
    const QString description = platform::FromGbk(screen.description);
    SlotCounters c;
    auto fail = [&](int id, int element, int type) {
        error = ElementError(id, screenIndex, element, type, description);
        return false;
    };
    auto tooMany = [&]() {
        error = MessageError(61296);
        return false;
    };

    for (int i = 0; i < int(screen.elements.size()); ++i) {
        const ElementRef& ref = screen.elements[size_t(i)];
        CPanelElement* e = ref.element.get();
        if (!e)
            continue;
        ReadBlockMember m;
        m.station = e->GetStation();
        m.screenIndex = screenIndex;
        m.elementIndex = i;
        auto locate = [&](const QByteArray& group, const QByteArray& element) {
            m.address = AddressOfElement(table, group, element);
            m.groupIndex = GroupIndexOf(table, group);
            return m.address != -1;
        };
        // A bit element: in a word.bit group its bit must lie within the word.
        auto locateBit = [&](const QByteArray& group, const QByteArray& element) {
            // The order matters: the bit is looked up only after the address was found, and not at
            // all for coil groups, whose elements are bits themselves.
            return locate(group, element)
                && (GroupCoilFlag(table, group) == 1 || IsBitOfWord(BitOfElement(table, group, element)));
        };
        switch (ref.type) {
        case kIndicatorLamp: {
            auto* lamp = static_cast<CIndicatorLampElement*>(e);
            if (lamp->m_strGroup == kPanelBitGroup)
                break;
            if (!locateBit(lamp->m_strGroup, lamp->m_strElement))
                return fail(61269, i, ref.type);
            if (!AddBit(table, lamp->m_strGroup, lamp->m_strElement, m, c, out))
                return tooMany();
            break;
        }
        case kRegister: {
            auto* reg = static_cast<CRegisterElement*>(e);
            // Station 0 gets no slot and no read; the register record then keeps its preset slot
            // number.
            if (reg->GetStation() == 0)
                break;
            if (!locate(reg->m_strGroup, reg->m_strElement))
                return fail(61270, i, ref.type);
            // One slot only for a single 16-bit register; a 32-bit value or a pair of registers
            // takes two.
            AddWord(m, reg->m_nRegisterCount == 1 && reg->m_nDataWidth == 16 ? 1 : 2, c, out);
            break;
        }
        case kText: {
            auto* text = static_cast<CTextElement*>(e);
            if (!text->IsDynamic())
                break;
            if (text->m_nDataWidth == 16 ? !locate(text->m_strGroup, text->m_strElement)
                                         : !locateBit(text->m_strGroup, text->m_strElement))
                return fail(61271, i, ref.type);
            if (text->m_nDataWidth == 16)
                AddWord(m, 1, c, out);
            else if (!AddBit(table, text->m_strGroup, text->m_strElement, m, c, out))
                return tooMany();
            break;
        }
        case kChart: {
            auto* chart = static_cast<CChartElement*>(e);
            if (!locate(chart->m_strGroup, chart->m_strElement))
                return fail(61272, i, ref.type);
            const int count = chart->IsTrend() ? chart->m_nTrendRegisterCount : chart->m_nBarRegisterCount;
            AddWord(m, count == 1 && chart->m_nDataWidth == 16 ? 1 : 2, c, out);
            break;
        }
        default:
            break;
        }
    }

    // The number of bit-slot words is known only now. With 18 bits they take slots 1 and 2, so the
    // first word value moves from slot 1 to slot 3.
    for (ReadBlockMember& m : out.words)
        m.slotPosition += c.k;
    // Must run before the sorting: the list is still in element order, so its last member has the
    // highest slot.
    if (!out.words.empty() && out.words.back().slotPosition > kLastWordSlot)
        return tooMany();

    auto byAddress = [](const ReadBlockMember& a, const ReadBlockMember& b) { return a.address < b.address; };
    // A stable sort keeps values of the same address in element order, so the same project gives
    // the same blocks.
    std::stable_sort(out.words.begin(), out.words.end(), byAddress);
    std::stable_sort(out.coilBits.begin(), out.coilBits.end(), byAddress);
    std::stable_sort(out.registerBits.begin(), out.registerBits.end(),
                     [](const ReadBlockMember& a, const ReadBlockMember& b) {
                         return a.address != b.address ? a.address < b.address : a.bit < b.bit;
                     });
    return true;
}

int MergeLimit(const CZR24TextDoc& doc)
{
    // Below 10 the formula would give less than 1: a length of 10 gives (10 - 6) / 2 - 1 = 1.
    if (doc.m_nCommBufferLength < 10 || doc.m_strDllName != "ModBus Slave.dll")
        return 0;
    // A length of 64 gives 28 registers; from 258 on the cap of 125 applies.
    return std::min((doc.m_nCommBufferLength - 6) / 2 - 1, kMaxMergedRegisters);
}

std::vector<ReadBlock> BuildReadBlocks(const CZR24TextDoc& doc, const ProtocolPlugin& plugin, ScreenMembers members)
{
    const AddressTable& table = doc.m_addressTable;
    const int L = MergeLimit(doc);
    std::vector<ReadBlock> blocks;

    // Appending may move the blocks in memory, so the pointer to the open block must be replaced
    // by the returned reference, and the pointer to the previous member not be used after this
    // call.
    auto newBlock = [&](int kind, const ReadBlockMember& m, int start, int count) -> ReadBlock& {
        ReadBlock b;
        b.kind = kind;
        b.station = m.station;
        b.start = uint16_t(start);
        b.count = count;
        blocks.push_back(std::move(b));
        return blocks.back();
    };
    auto add = [](ReadBlock& b, const ReadBlockMember& m) {
        b.members.push_back(m);
        b.memberCount = int(b.members.size());
    };
    // Whether `m` may join block `b`, whose last member is `prev`.
    auto sameRun = [&](const ReadBlock* b, const ReadBlockMember& prev, const ReadBlockMember& m, int wordFlag) {
        // Station and group must match throughout a block. Comparing the station with the previous
        // member is enough, as that one passed the same test or opened the block.
        return b && m.station == prev.station && AddressExists(table, prev.address, wordFlag)
            && m.groupIndex == b->members.front().groupIndex;
    };

    // Coil bits: blocks of whole 16-coil words.
    ReadBlock* last = nullptr;
    for (ReadBlockMember m : members.coilBits) {
        const ReadBlockMember* prev = last ? &last->members.back() : nullptr;
        // Coils from the block's start to this one in whole words: start 32 and address 53 give
        // 22, rounded up to 32.
        const int t = last ? RoundUp16(m.address - last->start + 1) : 0;
        // The limit L is in registers, and 8 * L coils fill L reply bytes. With L = 0 nothing
        // merges, since t is at least 16 for an open block.
        if (prev && sameRun(last, *prev, m, 0) && m.address - prev->address < 16 && t <= 8 * L)
            last->count = t;
        else
            last = &newBlock(ReadBlock::kCoilBits, m, m.address - m.address % 16, 16);
        int bitPosition = 0;
        m.replyOffset = plugin.GetReadCoilPos ? plugin.GetReadCoilPos(last->start, m.address, &bitPosition) : 0;
        // Fills the low four bits that AddBit left at 0; only this copy of the member changes.
        m.slotPosition += bitPosition;
        add(*last, m);
    }

    // Bits of registers: one register per member's word.
    last = nullptr;
    for (ReadBlockMember m : members.registerBits) {
        const ReadBlockMember* prev = last ? &last->members.back() : nullptr;
        // Joins across a gap of at most 8 addresses while the span stays below L. The span counts
        // from the block's start, so several bits of one register do not lengthen it.
        if (prev && sameRun(last, *prev, m, 0) && m.address - prev->address < 9 && L != 0
            && m.address - last->start + 1 < L) {
            last->count = m.address - last->start + 1;
            // Two bytes per register: start 100 and address 104 give offset 8. The position of the
            // data within the reply is added when the entry is written.
            m.replyOffset = (m.address - last->start) * 2;
        } else {
            last = &newBlock(ReadBlock::kRegisterBits, m, m.address, 1);
            m.replyOffset = 0;
        }
        add(*last, m);
    }

    // Words, counted in registers of the member's own group.
    last = nullptr;
    for (ReadBlockMember m : members.words) {
        const ReadBlockMember* prev = last ? &last->members.back() : nullptr;
        const ElementGroup* group = m.groupIndex >= 0 && m.groupIndex < int(table.size())
            ? &table[size_t(m.groupIndex)] : nullptr;
        // In such a group neighbouring addresses are whole 32-bit values, so one address step is
        // two registers or four reply bytes.
        const bool wideStep1 = group && group->width == 32 && group->interval == 1;
        int c = 0;
        if (prev) {
            const int d = m.address - prev->address;
            if (wideStep1)
                c = m.wordCount == prev->wordCount ? last->count + 2 * d : last->count;
            else if (m.wordCount == prev->wordCount)
                c = last->count + d;
            else if (m.wordCount > prev->wordCount)
                c = last->count + d + 1;
            else if (d >= 2)
                c = last->count + d - 1;
            else
                c = last->count;
        }
        // The new count is tested before it is stored, so a refused value leaves the open block as
        // it was.
        if (prev && sameRun(last, *prev, m, 1) && m.address - prev->address < 9 && L != 0 && c < L) {
            last->count = c;
            m.replyOffset = (m.address - last->start) * (wideStep1 ? 4 : 2);
        } else {
            last = &newBlock(ReadBlock::kWords, m, m.address, m.wordCount);
            m.replyOffset = 0;
        }
        add(*last, m);
    }
    return blocks;
}

bool FindBitSlot(int screen, int element, int& word, int& position, const std::vector<ReadBlockMember>& list)
{
    for (const ReadBlockMember& m : list) {
        if (m.screenIndex == screen && m.elementIndex == element) {
            // Undoes the packing of AddBit: code 18 with position 83 gives word 2, bit 5. The bit
            // within the source drops out, so coil and register bits are read alike.
            word = m.slotCode % 16;
            position = m.slotPosition / 16;
            return true;
        }
    }
    return false;
}

bool FindWordSlot(int screen, int element, int& slot, const std::vector<ReadBlockMember>& list)
{
    for (const ReadBlockMember& m : list) {
        if (m.screenIndex == screen && m.elementIndex == element) {
            // Word slots are stored unpacked and already lie behind the bit-slot words.
            slot = m.slotPosition;
            return true;
        }
    }
    return false;
}
