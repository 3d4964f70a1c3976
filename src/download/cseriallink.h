#pragma once
#include "platform/cserial.h"

// The program's serial port: every reply it accepts ends with the
// CRC-16/MODBUS of the bytes before it, low byte first.
class CSerialLink : public CSerial {
public:
    CSerialLink();
    ~CSerialLink() override;

    // False for fewer than 2 bytes; else true exactly when the last two bytes
    // are the CRC of the others.
    bool CheckReply(const unsigned char* reply, int length) override;
};

// Ends the panel's download mode after a failure: up to three end frames, each
// acknowledged by a reply carrying the end code; message 61214 when all three
// fail. The link is the caller's live port: it stays open.
void SendEndDownload(CSerialLink& link);
