/*
 * Checks replies by their CRC and runs the start, data and end exchanges that the download
 * sessions share. ExchangeFrame tells a missing reply from a refusal and shows the caller's
 * message for each; SendEndDownload is the retrying variant for the failure path.
 */
#include "download/cseriallink.h"

#include "download/linkframes.h"
#include "platform/message.h"

#include <algorithm>

CSerialLink::CSerialLink() = default;

CSerialLink::~CSerialLink() = default;

bool CSerialLink::CheckReply(const unsigned char* reply, int length)
{
    if (length < 2)
        return false;
    // In an 8-byte reply the CRC covers bytes 0 to 5, with its low byte in byte 6 and its high
    // byte in byte 7.
    const uint16_t crc = Crc16Modbus(length - 2, reply);
    return reply[length - 2] == (crc & 0xFF) && reply[length - 1] == (crc >> 8);
}

bool ExchangeFrame(CSerialLink& link, const unsigned char* frame, int frameLength, int replyLength, unsigned char code,
                   int noReplyId, int refusedId)
{
    unsigned char reply[kDataReplyLength] = {};
    // The length is capped because the reply buffer holds only kDataReplyLength bytes.
    if (link.CommandSend(frame, frameLength, reply, std::min(replyLength, kDataReplyLength)) != CSerial::kOk) {
        platform::ShowMessage(noReplyId);
        return false;
    }
    if (reply[1] != code) {
        platform::ShowMessage(refusedId);
        return false;
    }
    return true;
}

bool SendStartFrame(CSerialLink& link)
{
    return ExchangeFrame(link, kStartFrame, sizeof kStartFrame, kStartReplyLength, kStartCode, 61213, 61209);
}

bool SendEndFrame(CSerialLink& link, int noReplyId, int refusedId)
{
    return ExchangeFrame(link, kEndFrame, sizeof kEndFrame, kEndReplyLength, kEndCode, noReplyId, refusedId);
}

// Sends the frame directly instead of through SendEndFrame, which would show a message after each
// failed attempt.
void SendEndDownload(CSerialLink& link)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        unsigned char reply[kEndReplyLength] = {};
        if (link.CommandSend(kEndFrame, sizeof kEndFrame, reply, kEndReplyLength) == CSerial::kOk
            && reply[1] == kEndCode)
            return;
    }
    platform::ShowMessage(61214, platform::MB_OK);
}
