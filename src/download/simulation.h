#pragma once
// The panel simulation as a whole: the simulated screen's read blocks, the
// link to the controller on its own thread, the polling cycle driven by the
// frame's timer, the alarm watch and what the canvas shows while the
// simulation runs. Everything here runs on the user-interface thread except
// the link's exchanges; replies come back through the event queue and are
// applied here, so an element is never written while it is painted.
#include "download/protocolplugin.h"
#include "download/simlink.h"
#include "download/simpoller.h"
#include "model/readblock.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CZR24TextDoc;

class CSimulation {
public:
    // The timer that drives the polling, and its period.
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 500;
    // The alarm lines the canvas shows at a time.
    static constexpr int kAlarmPage = 4;

    explicit CSimulation(CZR24TextDoc& doc);
    // Stops the link first.
    ~CSimulation();
    CSimulation(const CSimulation&) = delete;
    CSimulation& operator=(const CSimulation&) = delete;

    // Hooks of the windows: repaint the canvas; hand a key's button command
    // to the simulator dialog (after a complete cycle, for a queued key).
    std::function<void()> repaint;
    std::function<void(int command)> postCommand;

    // Starts with the loaded `plugin`: commits the working list, builds the
    // current screen's blocks (their message on a fault) and opens the link
    // (61208 when it cannot be opened). While it runs it holds the document
    // (CZR24TextDoc::Hold). False leaves the simulation off.
    bool Start(const ProtocolPlugin& plugin, const SimLinkSettings& link);
    // Ends the link (waiting for the exchange in progress at most) and clears
    // the simulation's state. Replies still on their way are dropped. The
    // project is left as the start found it: the screen that was current and
    // what the elements showed (a register's text is saved with the project),
    // and no longer held.
    void Stop();
    bool IsRunning() const { return m_bRunning; }

    // A timer message: every id counts a tick; id 1 starts the next polling
    // cycle unless the last one is still on its way.
    void OnTimer(int id);
    bool CycleInFlight() const { return m_bCycleInFlight; }
    // Cycles whose replies were applied, for whoever waits for one.
    int CyclesApplied() const { return m_nCyclesApplied; }

    // Makes screen `number` the simulated screen: working list and blocks.
    // False, after 61291 (and the collection's own message), when there is no
    // such screen or its blocks cannot be built; the old screen and its blocks
    // then stay.
    bool ChangeScreen(int number);
    const std::vector<ReadBlock>& Blocks() const { return m_blocks; }

    // Hands a job to the link's thread, behind the cycles already handed over.
    void PostJob(CSimLinkThread::Job job);
    const ProtocolPlugin& Plugin() const { return m_plugin; }
    // The context buffer of the requests built on this thread.
    unsigned char* Context() { return m_ctx.data(); }
    CZR24TextDoc& Document() const { return m_doc; }

    // The texts of the alarms whose bits are set, record by record.
    std::vector<QByteArray> AlarmLines() const;
    // The canvas's scroll row: on a raised alarm it first moves to the last page.
    int AlarmScrollRowForPaint();

    // State of the polling (the frame's simulation members).
    int m_nTickCounter = 0;
    int m_bTrendReset = 0;
    // Per compiled alarm record, sized from the records: the first alarm bit of
    // its bit string and the string as last read.
    std::vector<int> m_startBits;
    std::vector<std::vector<unsigned char>> m_alarmMemory;
    int m_nAlarmScrollRow = 0;
    std::atomic<int> m_nQueuedKey{-1}; // 1 to 24 (the mouse table's numbers), -1 none
    int m_bAlarmRaised = 0;
    // State of the simulator dialog that the canvas shows.
    int m_bAlarmShown = 0; // the dialog's alarm flag
    int m_bPasswordMode = 0;
    int m_nPasswordDigits = 0;

private:
    // Applies a cycle's replies, if they belong to the current run and screen.
    void ApplyCycle(uint64_t run, uint64_t generation, const PollCycle& cycle, const PollReplies& replies);
    void ApplyBlocks(const PollCycle& cycle, const PollReplies& replies);
    void ApplyAlarms(const PollCycle& cycle, const PollReplies& replies);
    // Collects and merges the blocks of screen row `index`; false after its message.
    bool BuildBlocks(int index, std::vector<ReadBlock>& blocks);
    void Repaint();
    // Notes what the polling will change in the elements of every screen.
    void TakeSnapshot();

    CZR24TextDoc& m_doc;
    ProtocolPlugin m_plugin;
    std::array<unsigned char, 255> m_ctx{};
    CSimLinkThread m_link;
    std::vector<ReadBlock> m_blocks;
    int m_bRunning = 0;
    int m_bCycleInFlight = 0;
    int m_nCyclesApplied = 0;
    uint64_t m_nRun = 0;        // grows with every start and stop
    uint64_t m_nGeneration = 0; // grows with every change of the block list
    // Restores the elements and the screen of the start, run by Stop.
    std::vector<std::function<void()>> m_restore;
    // Receives the replies on this thread; pending ones die with it.
    std::unique_ptr<QObject> m_receiver;
};
