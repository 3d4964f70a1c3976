/*
 * Fills the data frames of the panel's download link and computes the checksum that closes a block
 * frame.
 */
#include "download/linkframes.h"

#include <cstring>

uint16_t Crc16Modbus(int length, const unsigned char* bytes)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

uint16_t BuildBlockFrame(const unsigned char* data, unsigned char* frame, int blockNumber, int station)
{
    frame[0] = static_cast<unsigned char>(station);
    frame[1] = kDataCode;
    frame[2] = static_cast<unsigned char>(blockNumber);
    std::memcpy(frame + 3, data, kBlockSize);
    // The checksum covers the three head bytes and the data, 1027 bytes in all, so it must be
    // computed after they are in place.
    const uint16_t crc = Crc16Modbus(3 + kBlockSize, frame);
    frame[3 + kBlockSize] = static_cast<unsigned char>(crc & 0xFF);
    frame[4 + kBlockSize] = static_cast<unsigned char>(crc >> 8);
    return crc;
}

void BuildPageFrame(const unsigned char* data, unsigned char* frame, int page, int station)
{
    frame[0] = static_cast<unsigned char>(station);
    frame[1] = kDataCode;
    frame[2] = static_cast<unsigned char>(page);
    // Reads two bytes past the page, so the source must hold them even behind the last page.
    std::memcpy(frame + 3, data, kPageFrameData);
}
