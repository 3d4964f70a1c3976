/*
 * Runs serial exchanges on a thread that owns the port and takes its work from a queue. Start
 * returns once that thread has reported the port open or failed; after that Post queues jobs and
 * Run carries them out singly. m_mutex guards the queue, the quit flag and m_link, through which
 * Stop breaks off a running exchange.
 */
#include "download/simlink.h"

#include <QThread>

SimReply CSimLink::Exchange(const SimRequest& request)
{
    if (request.length <= 0)
        return {};
    SimReply reply(size_t(kReplyBufferSize), 0);
    // CheckReply sets the length during CommandSend; clearing it first keeps the length of an
    // earlier reply from being used.
    m_nReplyLength = 0;
    if (CommandSend(request.bytes.data(), request.length, reply.data(), kReplyBufferSize) != kOk)
        return {};
    reply.resize(size_t(std::clamp(m_nReplyLength, 0, kReplyBufferSize)));
    return reply;
}

bool CSimLink::CheckReply(const unsigned char* reply, int length)
{
    m_nReplyLength = length;
    return CSerialLink::CheckReply(reply, length);
}

CSimLinkThread::CSimLinkThread() = default;

CSimLinkThread::~CSimLinkThread()
{
    Stop();
}

bool CSimLinkThread::Start(const SimLinkSettings& settings)
{
    Stop();
    {
        QMutexLocker lock(&m_mutex);
        m_quit = false;
        m_opened = 0;
        m_jobs.clear();
    }
    m_thread = QThread::create([this, settings] { Run(settings); });
    m_thread->start();
    QMutexLocker lock(&m_mutex);
    // Tested in a loop, because a wait can end before the thread has reported.
    while (m_opened == 0)
        m_openedCond.wait(&m_mutex);
    const bool ok = m_opened > 0;
    lock.unlock();
    if (!ok) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    return ok;
}

void CSimLinkThread::Run(const SimLinkSettings& settings)
{
    CSimLink link;
    const bool open = link.InitComm(settings.port, settings.baud, settings.dataBits, settings.parity,
                                    float(settings.stopBits), 2048, 2048) != 0;
    if (open) {
        // The controller cable is powered from DTR and RTS, as the panel's is.
        link.SetupHandshaking(2);
        link.SetupReadTimeouts(settings.replyTimeoutMs, settings.quietTimeoutMs);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_opened = open ? 1 : -1;
        // Set and cleared under the lock, so Post and Stop see the link only while it exists on
        // this stack.
        m_link = open ? &link : nullptr;
        m_openedCond.wakeAll();
    }
    if (!open)
        return;
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_quit && m_jobs.empty())
                m_wake.wait(&m_mutex);
            if (m_quit)
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so a slow exchange does not hold up Post.
        job(link);
    }
    link.Close();
    QMutexLocker lock(&m_mutex);
    m_link = nullptr;
}

void CSimLinkThread::Post(Job job)
{
    QMutexLocker lock(&m_mutex);
    if (!m_thread || m_quit || !m_link)
        return;
    m_jobs.push_back(std::move(job));
    m_wake.wakeAll();
}

void CSimLinkThread::Stop()
{
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_quit = true;
        m_jobs.clear();
        if (m_link)
            m_link->Interrupt();
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
