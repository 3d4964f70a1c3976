/*
 * Builds the read requests of one polling cycle, exchanges them and extracts values and alarm bits
 * from the replies. BuildPollCycle keeps each request at the same index as the block or alarm read
 * it serves, and RunPollCycle returns replies under those indices. MemberValue and AlarmBitString
 * then need the matching request as well as the reply, because the request holds the data offset.
 * WatchAlarmBits compares the resulting bits with those of the previous cycle.
 */
#include "download/simpoller.h"

#include "model/addresstable.h"

#include <algorithm>

namespace {
// 16 stays 16, 17 becomes 32.
int RoundUp16(int n)
{
    return (n + 15) / 16 * 16;
}
} // namespace

PollCycle BuildPollCycle(const std::vector<ReadBlock>& blocks, const std::vector<AlarmDownloadRecord>& records,
                         const ProtocolPlugin& plugin, unsigned char* ctx)
{
    PollCycle cycle;
    for (const ReadBlock& block : blocks) {
        SimRequest request;
        const bool built =
            block.kind == ReadBlock::kCoilBits
                ? BuildReadBitRequest(plugin, ctx, block.station, block.start, block.count, request)
                : BuildReadRegisterRequest(plugin, ctx, block.station, block.start, block.count, request);
        // Blocks built so far stay in the cycle, and `complete` tells the caller that the rest is
        // absent.
        if (!built) {
            cycle.complete = false;
            return cycle;
        }
        cycle.blocks.push_back(block);
        cycle.blockRequests.push_back(request);
    }
    for (int i = 0; i < int(records.size()); ++i) {
        const AlarmDownloadRecord& r = records[size_t(i)];
        // A record whose group or start is not in the address table reads nothing.
        if (r.startAddress < 0 || r.count < 1 || (r.coilFlag != 0 && r.coilFlag != 1))
            continue;
        AlarmRead read;
        read.record = i;
        read.alarms = r.count;
        SimRequest request;
        bool built;
        if (r.coilFlag == 1) {
            // Coils are read in groups of 16 from a multiple of 16. Start 35 with 20 alarms gives
            // firstBit 3, 23 rounded up to 32 coils, 4 bytes and a read from 32.
            read.firstBit = r.startAddress % 16;
            const int coils = RoundUp16(read.firstBit + r.count);
            read.bytes = coils / 8;
            built = BuildReadBitRequest(plugin, ctx, r.station, r.startAddress - read.firstBit, coils, request);
        } else {
            if (!IsBitOfWord(r.startBit))
                continue; // the compile refuses such a record; the poller skips it
            read.firstBit = r.startBit;
            read.wordBits = true;
            // Start bit 5 with 20 alarms gives (20 + 5 + 1 + 15) / 16 = 2 registers, so 4 bytes.
            const int registers = (r.count + read.firstBit + 1 + 15) / 16;
            read.bytes = 2 * registers;
            built = BuildReadRegisterRequest(plugin, ctx, r.station, r.startAddress, registers, request);
        }
        if (!built) {
            cycle.complete = false;
            return cycle;
        }
        cycle.alarms.push_back(read);
        cycle.alarmRequests.push_back(request);
    }
    return cycle;
}

PollReplies RunPollCycle(const PollCycle& cycle, const std::function<SimReply(const SimRequest&)>& exchange,
                         const std::function<bool()>& stopping)
{
    PollReplies replies;
    // Sized in advance, so a skipped or failed exchange leaves an empty entry and the later ones
    // keep their index.
    replies.blocks.resize(cycle.blockRequests.size());
    replies.alarms.resize(cycle.alarmRequests.size());
    auto run = [&](const std::vector<SimRequest>& requests, std::vector<SimReply>& out) {
        for (size_t i = 0; i < requests.size(); ++i) {
            if (stopping && stopping())
                return false;
            SimReply reply = exchange(requests[i]);
            if (ReplyMatches(requests[i], reply))
                out[i] = std::move(reply);
        }
        return true;
    };
    // A stop during the blocks also skips the alarm reads.
    if (run(cycle.blockRequests, replies.blocks))
        run(cycle.alarmRequests, replies.alarms);
    return replies;
}

bool MemberValue(const ReadBlock& block, const ReadBlockMember& member, const SimRequest& request,
                 const SimReply& reply, bool highWordFirst, int& value)
{
    switch (block.kind) {
    case ReadBlock::kWords: {
        const int p = request.dataOffset + member.replyOffset;
        return member.slotCode == 0x30 ? DecodeDoubleWord(request, reply, p, highWordFirst, value)
                                       : DecodeWord(request, reply, p, value);
    }
    case ReadBlock::kCoilBits:
        return DecodeByte(request, reply, member.replyOffset, value);
    case ReadBlock::kRegisterBits:
        return DecodeWord(request, reply, request.dataOffset + member.replyOffset, value);
    default:
        return false;
    }
}

bool AlarmBitString(const AlarmRead& read, const SimRequest& request, const SimReply& reply,
                    std::vector<unsigned char>& bits)
{
    const int start = request.dataOffset;
    // At least two bytes must follow the data: a reply of 9 bytes with the data at 3 can hold 4.
    if (start < 0 || read.bytes < 0 || read.bytes > int(reply.size()) - 2 - start)
        return false;
    bits.assign(size_t(read.bytes), 0);
    // i ^ 1 swaps the bytes in pairs, reading 1, 0, 3, 2, so bit 0 of a register becomes bit 0 of
    // the string.
    for (int i = 0; i < read.bytes; ++i)
        bits[size_t(i)] = reply[size_t(start + (read.wordBits ? (i ^ 1) : i))];
    return true;
}

bool TakeTrendTick(int& tickCounter, int sampleIntervalSeconds)
{
    const int ticks = 2 * sampleIntervalSeconds;
    if (tickCounter < ticks)
        return false;
    // Subtracting instead of clearing keeps the surplus: an interval of 5 needs 10 ticks, so a
    // counter of 11 gives a sample and leaves 1.
    tickCounter -= ticks;
    return true;
}

bool WatchAlarmBits(const AlarmRead& read, const std::vector<unsigned char>& bits, bool alarmShown,
                    std::vector<unsigned char>& memory)
{
    // New bytes start at 0, so an alarm already set at the first read counts as raised.
    memory.resize(bits.size(), 0);
    bool raised = false;
    for (int i = 0; i < int(bits.size()); ++i) {
        const unsigned char now = bits[size_t(i)], before = memory[size_t(i)];
        if (now != before && !alarmShown && !raised) {
            // Keeps to the watched bits within this byte. With firstBit 3 and 20 alarms, byte 0
            // tests bits 3 to 7 and byte 2 tests 16 to 22.
            for (int b = std::max(read.firstBit, 8 * i); b < read.firstBit + read.alarms && b < 8 * i + 8; ++b) {
                const int mask = 1 << (b % 8);
                if (!(before & mask) && (now & mask)) {
                    raised = true;
                    break;
                }
            }
        }
        // Stored even while the alarm lines show or after a hit, so the same change is not
        // reported again in the next cycle.
        memory[size_t(i)] = now;
    }
    return raised;
}
