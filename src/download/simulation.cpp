/*
 * Polls the controller on a timer and writes the values it reads into the document's elements.
 * Start builds the current screen's read blocks, opens the link and records what polling will
 * change. A timer tick then builds a cycle on the user-interface thread, the link's thread runs
 * it, and the event queue brings the replies to ApplyCycle. A run number and a generation travel
 * with the cycle, so replies of a stopped run are dropped and block values of a screen since left
 * are not applied. Stop undoes the run from the recorded state.
 */
#include "download/simulation.h"

#include "download/readblocks.h"
#include "model/cchartelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/panelkeys.h"
#include "platform/message.h"

#include <QMetaObject>

namespace {
// Row of screen `number` in the screen list, -1 when none.
int ScreenRow(CZR24TextDoc& doc, int number)
{
    // A screen is looked up by its own number, not its position; if two share a number, the first
    // row wins.
    const auto& screens = doc.GetScreenList();
    for (int i = 0; i < int(screens.size()); ++i)
        if (screens[size_t(i)].number == number)
            return i;
    return -1;
}

} // namespace

CSimulation::CSimulation(CZR24TextDoc& doc) : m_doc(doc), m_receiver(std::make_unique<QObject>()) {}

CSimulation::~CSimulation()
{
    // Members die in reverse order of declaration, so m_receiver goes before m_link. The thread
    // has to end here, or a running job could post its replies to a deleted receiver.
    m_link.Stop();
}

bool CSimulation::BuildBlocks(int index, std::vector<ReadBlock>& blocks)
{
    ScreenMembers members;
    CompileError error;
    if (!CollectScreenAddresses(m_doc, index, members, error)) {
        // The simulation shows the message only: going to the element would
        // switch the simulated screen under the simulation.
        if (error.Failed())
            platform::ShowMessage(error.text);
        return false;
    }
    blocks = BuildReadBlocks(m_doc, m_plugin, std::move(members));
    return true;
}

bool CSimulation::Start(const ProtocolPlugin& plugin, const SimLinkSettings& link)
{
    // An earlier run is undone first; otherwise the snapshot below would record polled values as
    // the project's own.
    Stop();
    m_plugin = plugin;
    m_ctx.fill(0);
    if (!m_doc.CommitWorkingList())
        return false;
    const int row = ScreenRow(m_doc, m_doc.m_nCurrentScreen);
    std::vector<ReadBlock> blocks;
    // BuildBlocks reports its own fault, so 61291 is shown here just for a missing screen.
    if (row < 0 || !BuildBlocks(row, blocks)) {
        if (row < 0)
            platform::ShowMessage(61291);
        return false;
    }
    // Opening the link is the last step that can fail. Snapshot, hold and running flag come after
    // it, so a failed start has none of them to take back.
    if (!m_link.Start(link)) {
        platform::ShowMessage(61208);
        return false;
    }
    TakeSnapshot();
    m_doc.Hold(true);
    m_blocks = std::move(blocks);
    ++m_nGeneration;
    ++m_nRun;
    m_bRunning = 1;
    m_bTrendReset = 1;
    return true;
}

void CSimulation::TakeSnapshot()
{
    m_restore.clear();
    const int screen = m_doc.m_nCurrentScreen;
    // This entry goes in first and Stop runs the list backwards, so the screen comes back after
    // its elements have their old state.
    m_restore.push_back([this, screen] {
        m_doc.m_nCurrentScreen = screen;
        if (const ScreenRecord* s = m_doc.FindScreen(screen))
            m_doc.SetElementList(s->elements);
    });
    for (const ScreenRecord& s : m_doc.GetScreenList())
        for (const ElementRef& ref : s.elements) {
            // The shared pointer captured in each closure keeps the element alive, so the typed
            // raw pointer beside it stays valid until the list is cleared.
            const std::shared_ptr<CPanelElement> e = ref.element;
            if (auto* reg = dynamic_cast<CRegisterElement*>(e.get()))
                m_restore.push_back([e, reg, text = reg->GetText()] {
                    reg->SetText(text);
                    reg->m_bEditing = 0;
                    reg->m_nCursor = 0;
                });
            else if (auto* text = dynamic_cast<CTextElement*>(e.get()))
                m_restore.push_back([e, text, entry = text->m_nCurrentEntry] { text->m_nCurrentEntry = entry; });
            else if (auto* lamp = dynamic_cast<CIndicatorLampElement*>(e.get()))
                m_restore.push_back([e, lamp, state = lamp->m_nState] { lamp->m_nState = state; });
            else if (auto* chart = dynamic_cast<CChartElement*>(e.get()))
                m_restore.push_back([e, chart, value = chart->m_nCurrentValue, samples = chart->m_samples] {
                    chart->m_nCurrentValue = value;
                    chart->m_samples = samples;
                });
        }
}

void CSimulation::Stop()
{
    // The link ends before anything is restored, so no further job can queue replies while the old
    // state goes back.
    m_link.Stop();
    m_doc.Hold(false);
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
        (*it)();
    m_restore.clear();
    // Replies already in the event queue outlive the link; the new run number makes ApplyCycle
    // drop them.
    ++m_nRun;
    m_bRunning = 0;
    m_bCycleInFlight = 0;
    m_blocks.clear();
    m_nTickCounter = 0;
    m_startBits.clear();
    m_alarmMemory.clear();
    m_nAlarmScrollRow = 0;
    m_nQueuedKey = -1;
    m_bAlarmRaised = 0;
    m_bAlarmShown = 0;
    m_bPasswordMode = 0;
    m_nPasswordDigits = 0;
}

void CSimulation::OnTimer(int id)
{
    // Ticks count even while a cycle is out, so the counter follows time, not cycles. If a cycle
    // takes 1200 ms, the ticks at 500 and 1000 ms only count and the one at 1500 ms starts the
    // next cycle.
    ++m_nTickCounter;
    if (id != kTimerId || !m_bRunning || m_bCycleInFlight)
        return;
    // The requests are built here because they need the document and the context buffer, which
    // belong to this thread; the job gets the finished cycle.
    auto cycle = std::make_shared<PollCycle>(BuildPollCycle(m_blocks, m_doc.m_alarmRecords, m_plugin, m_ctx.data()));
    m_bCycleInFlight = 1;
    // Copied now, since a stop or a screen change may raise the members before the replies arrive.
    const uint64_t run = m_nRun, generation = m_nGeneration;
    QObject* receiver = m_receiver.get();
    m_link.Post([this, receiver, cycle, run, generation](CSimLink& link) {
        auto replies = std::make_shared<PollReplies>(RunPollCycle(
            *cycle, [&link](const SimRequest& r) { return link.Exchange(r); }, [&link] { return link.Stopping(); }));
        QMetaObject::invokeMethod(
            receiver, [this, cycle, replies, run, generation] { ApplyCycle(run, generation, *cycle, *replies); },
            Qt::QueuedConnection);
    });
}

void CSimulation::ApplyCycle(uint64_t run, uint64_t generation, const PollCycle& cycle, const PollReplies& replies)
{
    if (run != m_nRun)
        return; // a reply of a stopped simulation
    // Cleared even if the block values are dropped below; otherwise the timer would start no
    // further cycle.
    m_bCycleInFlight = 0;
    // After a screen change the members name elements of the old screen.
    if (generation == m_nGeneration) {
        ApplyBlocks(cycle, replies);
        m_bTrendReset = 0;
    }
    // Alarms belong to the document's records, not to a screen, so they are applied after a screen
    // change too.
    if (cycle.complete) {
        ApplyAlarms(cycle, replies);
        // Reading and clearing in one step hands a queued key over once at most.
        const int key = m_nQueuedKey.exchange(-1);
        if (const int command = panelkeys::SimCommandOfQueued(key); command && postCommand)
            postCommand(command);
    }
    ++m_nCyclesApplied;
    Repaint();
}

void CSimulation::ApplyBlocks(const PollCycle& cycle, const PollReplies& replies)
{
    auto& screens = m_doc.GetScreenList();
    for (size_t b = 0; b < cycle.blocks.size() && b < replies.blocks.size(); ++b) {
        const SimReply& reply = replies.blocks[b];
        // With no reply, the block's elements keep what they last showed.
        if (reply.empty())
            continue;
        const ReadBlock& block = cycle.blocks[b];
        for (const ReadBlockMember& m : block.members) {
            if (m.screenIndex < 0 || m.screenIndex >= int(screens.size()))
                continue;
            const ElementList& list = screens[size_t(m.screenIndex)].elements;
            if (m.elementIndex < 0 || m.elementIndex >= int(list.size()) || !list[size_t(m.elementIndex)].element)
                continue;
            int value = 0;
            if (!MemberValue(block, m, cycle.blockRequests[b], reply, m_doc.m_bHighWordFirst != 0, value))
                continue;
            const ElementRef& ref = list[size_t(m.elementIndex)];
            const int width = m.slotCode == 0x30 ? 32 : 16;
            if (block.kind == ReadBlock::kWords) {
                if (auto* reg = dynamic_cast<CRegisterElement*>(ref.element.get())) {
                    reg->FormatValue(value, width);
                } else if (auto* text = dynamic_cast<CTextElement*>(ref.element.get())) {
                    if (m.slotCode == 0x20)
                        text->SelectEntryForValue(value);
                } else if (auto* chart = dynamic_cast<CChartElement*>(ref.element.get())) {
                    if (!chart->IsTrend()) {
                        chart->PushSample(value, width);
                    } else {
                        // Clearing comes before the interval test, so a trend is emptied even when
                        // no sample is due on this tick.
                        if (m_bTrendReset)
                            chart->m_samples.clear();
                        if (TakeTrendTick(m_nTickCounter, chart->m_nSampleInterval))
                            chart->PushSample(value, width);
                    }
                }
            } else if (auto* lamp = dynamic_cast<CIndicatorLampElement*>(ref.element.get())) {
                // Coil bits count within a byte and are inverted: position 10 is bit 2, so value 4
                // gives state 0. Word bits below count within 16 and are taken as they are:
                // position 19 is bit 3, so value 8 gives state 1.
                if (block.kind == ReadBlock::kCoilBits)
                    lamp->SetState(1 - ((value >> (m.slotPosition % 8)) & 1));
                else
                    lamp->SetState((value >> (m.slotPosition % 16)) & 1);
            }
        }
    }
}

void CSimulation::ApplyAlarms(const PollCycle& cycle, const PollReplies& replies)
{
    m_bAlarmRaised = 0;
    // Grown on the first cycle that needs it; bits remembered from earlier cycles stay.
    if (m_alarmMemory.size() < m_doc.m_alarmRecords.size()) {
        m_alarmMemory.resize(m_doc.m_alarmRecords.size());
        m_startBits.resize(m_doc.m_alarmRecords.size(), 0);
    }
    for (size_t i = 0; i < cycle.alarms.size() && i < replies.alarms.size(); ++i) {
        const AlarmRead& read = cycle.alarms[i];
        std::vector<unsigned char> bits;
        if (replies.alarms[i].empty() || !AlarmBitString(read, cycle.alarmRequests[i], replies.alarms[i], bits))
            continue;
        if (read.record < 0 || read.record >= int(m_alarmMemory.size()))
            continue;
        if (WatchAlarmBits(read, bits, m_bAlarmShown != 0, m_alarmMemory[size_t(read.record)])) {
            m_bAlarmShown = 1;
            m_bAlarmRaised = 1;
        }
        // AlarmLines needs this offset to find a record's first alarm in the stored bits.
        m_startBits[size_t(read.record)] = read.firstBit;
    }
}

bool CSimulation::ChangeScreen(int number)
{
    const int row = ScreenRow(m_doc, number);
    std::vector<ReadBlock> blocks;
    // The new blocks are built before the document is touched, so a failure leaves the old screen
    // running.
    if (row < 0 || !BuildBlocks(row, blocks)) {
        platform::ShowMessage(61291);
        return false;
    }
    m_doc.m_nCurrentScreen = number;
    m_doc.SetElementList(m_doc.GetScreenList()[size_t(row)].elements);
    m_blocks = std::move(blocks);
    // A cycle still in flight carries the old generation, so its values cannot reach the new
    // screen's elements.
    ++m_nGeneration;
    // Trends of the new screen start empty.
    m_bTrendReset = 1;
    return true;
}

void CSimulation::PostJob(CSimLinkThread::Job job)
{
    m_link.Post(std::move(job));
}

std::vector<QByteArray> CSimulation::AlarmLines() const
{
    std::vector<QByteArray> lines;
    const auto& records = m_doc.m_alarmRecords;
    for (size_t r = 0; r < records.size() && r < m_alarmMemory.size(); ++r) {
        const std::vector<unsigned char>& memory = m_alarmMemory[r];
        const int f = r < m_startBits.size() ? m_startBits[r] : 0;
        for (int j = 0; j < records[r].count && j < int(records[r].texts.size()); ++j) {
            // Text j belongs to bit f + j, lowest bit of a byte first: with f = 3 and j = 6, bit 9
            // is bit 1 of byte 1. Bits beyond the stored string count as not set.
            const int bit = f + j;
            if (bit / 8 < int(memory.size()) && (memory[size_t(bit / 8)] >> (bit % 8)) & 1)
                lines.push_back(records[r].texts[size_t(j)]);
        }
    }
    return lines;
}

int CSimulation::AlarmScrollRowForPaint()
{
    if (m_bAlarmRaised == 1) {
        const int n = int(AlarmLines().size());
        // The row is the start of the last page that has lines: 6 lines give 4; 8 lines give 8,
        // which would be an empty page, so 4; no lines give 0.
        const int last = n / kAlarmPage * kAlarmPage;
        m_nAlarmScrollRow = (n % kAlarmPage == 0) ? std::max(last - kAlarmPage, 0) : last;
        m_bAlarmRaised = 0;
    }
    return m_nAlarmScrollRow;
}

void CSimulation::Repaint()
{
    if (repaint)
        repaint();
}
