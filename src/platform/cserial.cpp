/*
 * Runs request and reply exchanges over a Qt serial port with bounded waits. InitComm must succeed
 * first; CommandSend then clears old input, writes, reads and lets the derived class judge the
 * reply. A missing or short reply leaves a settling deadline behind, which the next exchange
 * honours before it writes. The interrupt flag is the one member meant to be set from other
 * threads; the waits for input poll it, and only InitComm resets it.
 */
#include "platform/cserial.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QThread>
#include <algorithm>

namespace {
const char kOrganisation[] = "Local AppWizard-Generated Applications";
const char kApplication[] = "vx4600";

bool ApplyDataBits(QSerialPort& port, int bits)
{
    switch (bits) {
    case 5: return port.setDataBits(QSerialPort::Data5);
    case 6: return port.setDataBits(QSerialPort::Data6);
    case 7: return port.setDataBits(QSerialPort::Data7);
    case 8: return port.setDataBits(QSerialPort::Data8);
    default: return false;
    }
}

bool ApplyParity(QSerialPort& port, int parity)
{
    switch (parity) {
    case 0: return port.setParity(QSerialPort::NoParity);
    case 1: return port.setParity(QSerialPort::OddParity);
    case 2: return port.setParity(QSerialPort::EvenParity);
    default: return false;
    }
}

// Exact comparison works because 1.0, 1.5 and 2.0 have exact float forms; any other value makes
// InitComm fail.
bool ApplyStopBits(QSerialPort& port, float stopBits)
{
    if (stopBits == 1.0f)
        return port.setStopBits(QSerialPort::OneStop);
    if (stopBits == 1.5f)
        return port.setStopBits(QSerialPort::OneAndHalfStop);
    if (stopBits == 2.0f)
        return port.setStopBits(QSerialPort::TwoStop);
    return false;
}
} // namespace

CSerial::CSerial() = default;

CSerial::~CSerial() { Close(); }

QString CSerial::ResolvePortName(const QString& name)
{
    QString n = name;
    if (n.startsWith(QLatin1String("\\\\.\\")))
        n = n.mid(4);
    if (n.startsWith(QLatin1Char('/')))
        return n;
    // Case-sensitive, 1 to 999 without leading zeros: "COM0", "COM01" and "com1" name no port.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch m = com.match(n);
    if (!m.hasMatch())
        return QString();
    const QString env = qEnvironmentVariable(("VX4600_" + n).toLatin1().constData());
    if (!env.isEmpty())
        return env;
    const QString setting = QSettings(kOrganisation, kApplication).value("Ports/" + n).toString();
    if (!setting.isEmpty())
        return setting;
    // Linux counts these devices from 0, so COM3 becomes /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
}

// The old port is closed before anything is checked, so a failed call leaves no port open. The new
// one stays in a local until fully configured, and m_port never holds a half-configured port.
int CSerial::InitComm(const QString& port, int baud, int dataBits, int parity, float stopBits,
                      int inQueue, int outQueue)
{
    Close();
    m_interrupted = false;
    Q_UNUSED(inQueue);
    Q_UNUSED(outQueue);
    const QString path = ResolvePortName(port);
    if (path.isEmpty())
        return 0;
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(path);
    if (!p->open(QIODevice::ReadWrite))
        return 0;
    if (!p->setBaudRate(baud) || !ApplyDataBits(*p, dataBits) || !ApplyParity(*p, parity)
        || !ApplyStopBits(*p, stopBits) || !p->setFlowControl(QSerialPort::NoFlowControl))
        return 0; // p closes on destruction
    m_port = std::move(p);
    return 1;
}

// The time-out changes only after a successful open and only for a positive value; otherwise the
// previous one stays in force.
int CSerial::InitComm(const QString& port, int baud, int dataBits, int parity, float stopBits,
                      int replyTimeoutMs, int inQueue, int outQueue)
{
    const int opened = InitComm(port, baud, dataBits, parity, stopBits, inQueue, outQueue);
    if (opened && replyTimeoutMs > 0)
        m_replyTimeoutMs = replyTimeoutMs;
    return opened;
}

void CSerial::SetupHandshaking(int mode)
{
    if (!IsOpen())
        return;
    // Flow control goes first: Qt refuses to set RTS by hand while hardware control is on.
    m_port->setFlowControl(mode == 1 ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    if (mode == 2) {
        m_port->setDataTerminalReady(true);
        m_port->setRequestToSend(true);
    }
    // Pseudo-terminals and some adapters have no modem lines; the port still works.
    m_port->clearError();
}

void CSerial::SetupReadTimeouts(int replyTimeoutMs, int quietTimeoutMs)
{
    m_replyTimeoutMs = replyTimeoutMs;
    m_quietTimeoutMs = quietTimeoutMs;
}

int CSerial::CommandSend(const unsigned char* request, int requestLength, unsigned char* reply,
                         int replyLength)
{
    if (!IsOpen() || !request || requestLength <= 0 || !reply || replyLength <= 0)
        return kNotOpen;
    if (m_port->thread() != QThread::currentThread())
        return kWrongThread;
    Settle();
    // Checked after Settle because an interrupt may be what ended that wait; nothing is sent then.
    if (m_interrupted)
        return kInterrupted;

    if (m_port->write(reinterpret_cast<const char*>(request), requestLength) != requestLength)
        return kWriteFailed;
    // Sending takes about 0.6 ms a byte at 19200 baud; a stalled line ends the exchange.
    const QDeadlineTimer written(m_replyTimeoutMs + requestLength);
    while (m_port->bytesToWrite() > 0)
        if (!m_port->waitForBytesWritten(int(written.remainingTime())) || written.hasExpired())
            return kWriteFailed;

    const int got = ReadReply(reply, replyLength);
    // An interrupt wins even over a reply that has arrived completely.
    if (m_interrupted)
        return kInterrupted;
    // A fixed-length reply must be complete: 5 bytes of 8 count as no reply and never reach
    // CheckReply. A buffered reply needs only one byte.
    if (got == 0 || (replyLength < kReplyBufferSize && got < replyLength)) {
        // The reply may still be on its way: the next exchange waits it out.
        m_bSettling = true;
        // The deadline runs from now, so idle time before the next exchange counts towards it; a
        // late enough caller waits for nothing.
        m_settledAt = QDeadlineTimer(m_replyTimeoutMs);
        return kNoReply;
    }
    return CheckReply(reply, got) ? kOk : kBadReply;
}

void CSerial::Settle()
{
    if (m_bSettling) {
        // Input does not extend the deadline, so even a line that keeps talking is drained for a
        // limited time.
        while (WaitForInput(m_settledAt))
            m_port->readAll();
        m_bSettling = false;
    }
    // Whatever arrived since the last exchange belongs to no request of ours.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
    m_port->clearError();
}

bool CSerial::WaitForInput(const QDeadlineTimer& deadline)
{
    // In short slices, so that an interrupt from another thread ends the wait.
    constexpr qint64 kSliceMs = 10;
    while (!m_interrupted) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        // Clears an earlier error so that the check after the wait sees only this slice's result.
        // A time-out there is just an empty slice and the loop goes on.
        m_port->clearError();
        // A negative remaining time is Qt's sign for a deadline that never expires; the wait is
        // still cut into slices.
        if (m_port->waitForReadyRead(int(left < 0 ? kSliceMs : std::min(left, kSliceMs))))
            return true;
        if (m_port->error() != QSerialPort::TimeoutError)
            return false; // the port failed
    }
    return false;
}

// Reads into `reply` and returns the number of bytes read.
int CSerial::ReadReply(unsigned char* reply, int replyLength)
{
    const bool buffer = replyLength >= kReplyBufferSize;
    const QDeadlineTimer deadline(m_replyTimeoutMs);
    int got = 0;
    // Bytes already buffered are read without waiting, as waitForReadyRead reports only new data.
    // A fixed-length read has one deadline for the whole reply, while a buffered one gets a fresh
    // quiet time-out for each wait after the first byte.
    while (got < replyLength) {
        // Before the first byte and for a fixed length: the reply time-out;
        // inside a buffered reply: the quiet time-out ends it.
        if (m_port->bytesAvailable() == 0
            && !WaitForInput(buffer && got > 0 ? QDeadlineTimer(m_quietTimeoutMs) : deadline))
            break;
        const qint64 n = m_port->read(reinterpret_cast<char*>(reply) + got, replyLength - got);
        if (n < 0)
            break;
        got += int(n);
    }
    return got;
}

// Can be called with no port open. A pending settle is dropped, as it concerned the port now
// closed.
void CSerial::Close()
{
    m_bSettling = false;
    if (m_port)
        m_port->close();
    m_port.reset();
}

bool CSerial::IsOpen() const { return m_port && m_port->isOpen(); }
