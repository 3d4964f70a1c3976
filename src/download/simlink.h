#pragma once
// The simulator's link to the controller. The serial port is bound to the
// thread that opens it, so one thread of its own opens the port, carries out
// every exchange of the simulation (the poller's reads and the keys' writes,
// one at a time, in the order they were handed over) and closes the port.
// The user-interface thread never waits on the line; stopping interrupts the
// exchange in progress.
#include "download/cseriallink.h"
#include "download/simdecode.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <deque>
#include <functional>

class QThread;

// The link as the jobs see it, on the link's own thread.
class CSimLink : public CSerialLink {
public:
    // One exchange: the reply, empty when it failed or the link is stopping.
    SimReply Exchange(const SimRequest& request);
    // True while the link is being stopped: a job should end.
    bool Stopping() const { return Interrupted(); }

protected:
    bool CheckReply(const unsigned char* reply, int length) override;

private:
    int m_nReplyLength = 0; // of the last reply the check saw
};

// Port and parameters of the controller link.
struct SimLinkSettings {
    QString port;
    int baud = 19200;
    int dataBits = 8;
    int parity = 0; // 0 none, 1 odd, 2 even
    int stopBits = 1;
    // A controller answers within a few character times; a silent one costs
    // this much per exchange and as much again before the next request.
    int replyTimeoutMs = 300;
    int quietTimeoutMs = 20;
};

class CSimLinkThread {
public:
    using Job = std::function<void(CSimLink&)>;

    CSimLinkThread();
    // Stops the thread.
    ~CSimLinkThread();
    CSimLinkThread(const CSimLinkThread&) = delete;
    CSimLinkThread& operator=(const CSimLinkThread&) = delete;

    // Starts the thread and opens the port on it; false (thread ended) when
    // the port cannot be opened.
    bool Start(const SimLinkSettings& settings);
    // Hands a job to the link's thread; dropped when the link is not running.
    void Post(Job job);
    // Drops the jobs not yet begun, interrupts the running one, closes the
    // port on its thread and ends the thread.
    void Stop();
    bool IsRunning() const { return m_thread != nullptr; }

private:
    void Run(const SimLinkSettings& settings);

    QThread* m_thread = nullptr;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    // Set by the thread once the port is open (1) or could not be (-1).
    int m_opened = 0;
    QWaitCondition m_openedCond;
    CSimLink* m_link = nullptr; // lives on the thread's stack
};
