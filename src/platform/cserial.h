#pragma once
#include <QDeadlineTimer>
#include <QString>
#include <atomic>
#include <memory>

class QSerialPort;

// The serial port class the program's link derives from: opens and configures a
// port, sends a request and collects its reply, closes. A reply counts only when
// the derived class's CheckReply accepts it.
//
// Port names: "COMn" (also with the "\\.\" prefix) names the device given by the
// environment variable VX4600_COMn, else by the setting Ports/COMn, else
// /dev/ttyS(n-1); a name starting with "/" is a device path used as it is.
//
// Threads: the port belongs to the thread that opened it (Qt's serial port is
// bound to its thread); exchanges from another thread are refused.
//
// Waits: nothing sleeps a fixed time. An exchange waits at most the reply
// time-out for its reply (default 2000 ms: the panel programs its flash before
// it acknowledges a block, and a reply ends the wait at once); a reply read into
// a buffer ends when the line has been quiet for the quiet time-out (default
// 40 ms, above the latency of USB adapters).
//
// Error recovery: after an exchange that timed out, the next one first waits
// until one more reply time-out has passed and discards what came meanwhile,
// so a late reply is never taken for the answer to the next request.
// Interrupt ends the waits for input at once.
class CSerial {
public:
    // Results of CommandSend.
    enum { kOk = 0, kNotOpen = 1, kWriteFailed = 2, kNoReply = 3, kBadReply = 4, kWrongThread = 5, kInterrupted = 6 };
    // A reply length from this size on names a buffer, read until the line is quiet.
    static constexpr int kReplyBufferSize = 256;

    CSerial();
    virtual ~CSerial();
    // One object per open port: a copy would close the port under its original.
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens `port` and sets baud, data bits, parity (0 none, 1 odd, 2 even) and
    // stop bits (1.0, 1.5, 2.0); non-zero when open and configured. The queue
    // sizes are accepted for the callers' sake: the driver and Qt buffer as needed.
    int InitComm(const QString& port, int baud, int dataBits, int parity, float stopBits,
                 int inQueue, int outQueue);
    // The same; `replyTimeoutMs` becomes the reply time-out.
    int InitComm(const QString& port, int baud, int dataBits, int parity, float stopBits,
                 int replyTimeoutMs, int inQueue, int outQueue);
    // Mode 1: RTS/CTS flow control; mode 2: no flow control, DTR and RTS raised
    // (the panel's cable takes its line drivers' supply from them); other: no flow control.
    void SetupHandshaking(int mode);
    // Reply and quiet time-outs in milliseconds.
    void SetupReadTimeouts(int replyTimeoutMs, int quietTimeoutMs);
    // Discards stale input, sends the request and reads the reply: exactly
    // `replyLength` bytes, or, for a buffer of kReplyBufferSize bytes or more, up
    // to the buffer's size until the line is quiet. kOk exactly when a reply
    // arrived and CheckReply accepted it.
    int CommandSend(const unsigned char* request, int requestLength, unsigned char* reply,
                    int replyLength);
    void Close();
    bool IsOpen() const;
    // From any thread: ends the exchange in progress and refuses the next ones
    // (kInterrupted) until the port is opened again.
    void Interrupt() { m_interrupted = true; }
    bool Interrupted() const { return m_interrupted.load(); }

    // Device path of a port name; empty when the name names no port.
    static QString ResolvePortName(const QString& name);

protected:
    // The reply check, supplied by the derived class.
    virtual bool CheckReply(const unsigned char* reply, int length) = 0;

private:
    int ReadReply(unsigned char* reply, int replyLength);
    // Waits for input until `deadline`; false when none came or on an interrupt.
    bool WaitForInput(const QDeadlineTimer& deadline);
    // Lets the line fall silent after a time-out and discards the input.
    void Settle();

    std::unique_ptr<QSerialPort> m_port;
    int m_replyTimeoutMs = 2000;
    int m_quietTimeoutMs = 40;
    bool m_bSettling = false;
    QDeadlineTimer m_settledAt;
    std::atomic<bool> m_interrupted{false};
};
