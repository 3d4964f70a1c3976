#pragma once
// One polling cycle of the simulator: the read requests of the simulated
// screen's blocks and of the alarm records, built on the user-interface
// thread, exchanged on the link's thread, and their replies turned into
// element values and alarm bits back on the user-interface thread.
#include "download/simdecode.h"
#include "model/panelrecords.h"
#include "model/readblock.h"

#include <functional>
#include <vector>

class CZR24TextDoc;
struct ElementRef;

// The alarm bits of one compiled alarm record, read as the panel reads them.
struct AlarmRead {
    int record = 0;        // index in the document's alarm records
    int firstBit = 0;      // f: the first alarm bit in the bit string
    int alarms = 0;        // n
    int bytes = 0;         // length of the bit string
    bool wordBits = false; // register bytes come low byte first
};

struct PollCycle {
    std::vector<ReadBlock> blocks;
    std::vector<SimRequest> blockRequests; // one per block
    std::vector<AlarmRead> alarms;
    std::vector<SimRequest> alarmRequests; // one per alarm read
    // False when the plug-in could not build a request: the cycle then reads
    // the blocks before it only, with no alarm pass and no queued key.
    bool complete = true;
};

// Builds the cycle for `blocks` and the document's alarm records.
PollCycle BuildPollCycle(const std::vector<ReadBlock>& blocks, const std::vector<AlarmDownloadRecord>& records,
                         const ProtocolPlugin& plugin, unsigned char* ctx);

// The replies of a cycle, one per request; a failed exchange or a reply that
// does not match its request leaves its entry empty.
struct PollReplies {
    std::vector<SimReply> blocks;
    std::vector<SimReply> alarms;
};

// Carries out the cycle's exchanges in order through `exchange`; `stopping`
// ends it early (the rest stays empty).
PollReplies RunPollCycle(const PollCycle& cycle, const std::function<SimReply(const SimRequest&)>& exchange,
                         const std::function<bool()>& stopping);

// The value of one member of a block read, by the block's kind: the word or
// double word of a word member, the coil byte of a coil bit, the word of a
// register bit. False when the reply does not hold it.
bool MemberValue(const ReadBlock& block, const ReadBlockMember& member, const SimRequest& request,
                 const SimReply& reply, bool highWordFirst, int& value);

// The bit string of an alarm read: the reply's bytes from the data offset,
// a register's two bytes taken low byte first. False when the reply is short.
bool AlarmBitString(const AlarmRead& read, const SimRequest& request, const SimReply& reply,
                    std::vector<unsigned char>& bits);

// Trend sampling: the tick counter at or above twice the interval gives a
// sample and goes down by twice the interval.
bool TakeTrendTick(int& tickCounter, int sampleIntervalSeconds);

// Compares a new bit string with the record's memory (resized to it): when a
// byte differs and `alarmShown` is false, a watched bit of that byte going from
// 0 to 1 makes the result true. The memory takes every new byte.
bool WatchAlarmBits(const AlarmRead& read, const std::vector<unsigned char>& bits, bool alarmShown,
                    std::vector<unsigned char>& memory);
