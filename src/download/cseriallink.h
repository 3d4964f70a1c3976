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

// One exchange of the download link: sends `frame` and expects a reply of
// `replyLength` bytes (at most kDataReplyLength) whose second byte repeats
// `code`. Shows message `noReplyId` when no valid reply came and `refusedId`
// when the reply carries another code; true when the panel acknowledged.
bool ExchangeFrame(CSerialLink& link, const unsigned char* frame, int frameLength, int replyLength, unsigned char code,
                   int noReplyId, int refusedId);
// The start frame that puts the panel into download mode: 61213 without a
// reply, 61209 when the panel refuses.
bool SendStartFrame(CSerialLink& link);
// The end frame of a download that went through, with the caller's messages.
bool SendEndFrame(CSerialLink& link, int noReplyId, int refusedId);

// Ends the panel's download mode after a failure: up to three end frames, each
// acknowledged by a reply carrying the end code; message 61214 when all three
// fail. The link is the caller's live port: it stays open.
void SendEndDownload(CSerialLink& link);
