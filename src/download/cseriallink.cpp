#include "download/cseriallink.h"

#include "download/linkframes.h"
#include "platform/message.h"

CSerialLink::CSerialLink() = default;

CSerialLink::~CSerialLink() = default;

bool CSerialLink::CheckReply(const unsigned char* reply, int length)
{
    if (length < 2)
        return false;
    const uint16_t crc = Crc16Modbus(length - 2, reply);
    return reply[length - 2] == (crc & 0xFF) && reply[length - 1] == (crc >> 8);
}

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
