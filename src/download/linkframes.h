#pragma once
// The panel's download link: start frame, one data frame per 1024-byte block,
// end frame, each answered by the panel; every frame and reply ends with a
// CRC-16/MODBUS, low byte first.
#include <cstdint>

inline constexpr int kLinkStation = 1;      // first byte of every frame
inline constexpr int kBlockSize = 1024;     // data bytes of a block
inline constexpr int kDataFrameSize = 1029; // station, code, block number, data, CRC

// Frame codes; a reply acknowledges a frame when its second byte repeats the code.
inline constexpr unsigned char kStartCode = 0x02;
inline constexpr unsigned char kDataCode = 0x05;
inline constexpr unsigned char kEndCode = 0x10;

inline constexpr unsigned char kStartFrame[4] = {0x01, kStartCode, 0x81, 0xE1};
inline constexpr unsigned char kEndFrame[4] = {0x01, kEndCode, 0x01, 0xEC};
inline constexpr int kStartReplyLength = 4;
inline constexpr int kEndReplyLength = 4;
inline constexpr int kDataReplyLength = 5;

// CRC-16/MODBUS of `length` bytes: start 0xFFFF, reflected polynomial 0xA001.
uint16_t Crc16Modbus(int length, const unsigned char* bytes);

// Writes the data frame of block `blockNumber` over the 1024 bytes of `data`
// into `frame` (at least kDataFrameSize bytes); returns the frame's CRC.
uint16_t BuildBlockFrame(const unsigned char* data, unsigned char* frame, int blockNumber,
                         int station = kLinkStation);

// Page frames: the first three bytes of a data frame (station, data code, page
// number), then 258 bytes from the page's first byte on (the page and the first
// two bytes of the next one); no CRC. The reply is a data frame's reply.
inline constexpr int kPageSize = 256;
inline constexpr int kPageFrameData = 258;
inline constexpr int kPageFrameSize = 3 + kPageFrameData;

// Writes the page frame of page `page` over the kPageFrameData bytes at `data`
// into `frame` (at least kPageFrameSize bytes).
void BuildPageFrame(const unsigned char* data, unsigned char* frame, int page, int station = kLinkStation);
