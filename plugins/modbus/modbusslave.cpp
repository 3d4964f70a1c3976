// "ModBus Slave.dll": the protocol plug-in for controllers that answer as
// Modbus RTU slaves. Requests carry station, function, address, count or value
// and the CRC-16/MODBUS, low byte first; replies carry values as raw bytes.
//
// Outputs: value format = reply (or request) bytes per value; third value =
// the length of the expected reply (0 for a broadcast write); data offset =
// where the values lie: 3 in the replies of functions 01 and 03 (after
// station, function, byte count), and for writes the position of the value
// bytes in the request.
#include "download/protocolabi.h"

#include <cstring>
#include <type_traits>

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Modbus limits: unicast stations, coils and registers per read, and the
// 16-bit address space every request's range must lie in.
constexpr int kBroadcast = 0;
constexpr int kMaxStation = 247;
constexpr int kMaxCoils = 2000;
constexpr int kMaxRegisters = 125;
constexpr int kAddressSpace = 0x10000;

// Reads need a station that answers; writes may also go to every station at
// once (the broadcast address), which carries out the write and answers nothing.
bool ValidHeader(bool write, int station, int addrHigh, int addrLow, int count, unsigned char* request)
{
    const int first = write ? kBroadcast : 1;
    return request && station >= first && station <= kMaxStation && addrHigh >= 0 && addrHigh <= 0xFF && addrLow >= 0 &&
           addrLow <= 0xFF && addrHigh * 256 + addrLow + count <= kAddressSpace;
}

// The reply length of a write: none for a broadcast.
int WriteReplyLength(int station, int unicastLength)
{
    return station == kBroadcast ? 0 : unicastLength;
}

// Appends the CRC to the `length` bytes of `frame`; returns the new length.
int AppendCrc(unsigned char* frame, int length)
{
    unsigned crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= frame[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    frame[length] = crc & 0xFF;
    frame[length + 1] = crc >> 8;
    return length + 2;
}

void Put(int* out, int value)
{
    if (out)
        *out = value;
}

// Function 01 or 03: station, function, address, count.
int BuildRead(int function, int maxCount, int station, int addrHigh, int addrLow, int count,
              unsigned char* request, int* valueFormat, int* requestLength, int* third,
              int* dataOffset, int bytesPerValue, int replyDataLength)
{
    if (count < 1 || count > maxCount || !ValidHeader(false, station, addrHigh, addrLow, count, request))
        return -1;
    const unsigned char head[6] = {static_cast<unsigned char>(station), static_cast<unsigned char>(function),
                                   static_cast<unsigned char>(addrHigh), static_cast<unsigned char>(addrLow),
                                   static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count)};
    std::memcpy(request, head, sizeof head);
    Put(requestLength, AppendCrc(request, 6));
    Put(valueFormat, bytesPerValue);
    Put(third, 5 + replyDataLength);
    Put(dataOffset, 3);
    return 0;
}
} // namespace

VX_EXPORT int ReadBit(int station, int addrHigh, int addrLow, int count, unsigned char* request,
                      int* valueFormat, int* requestLength, int* third, int* dataOffset,
                      unsigned char*)
{
    return BuildRead(0x01, kMaxCoils, station, addrHigh, addrLow, count, request, valueFormat,
                     requestLength, third, dataOffset, 1, (count + 7) / 8);
}

VX_EXPORT int ReadRegister(int station, int addrHigh, int addrLow, int count, unsigned char* request,
                           int* valueFormat, int* requestLength, int* third, int* dataOffset,
                           unsigned char*)
{
    return BuildRead(0x03, kMaxRegisters, station, addrHigh, addrLow, count, request, valueFormat,
                     requestLength, third, dataOffset, 2, 2 * count);
}

// Function 05: the coil's value is FF00 for on, 0000 for off.
VX_EXPORT int WriteSigleBit(int station, int addrHigh, int addrLow, int value, unsigned char* request,
                            int* valueFormat, int* requestLength, int* third, unsigned char*)
{
    if (!ValidHeader(true, station, addrHigh, addrLow, 1, request) || (value != 0 && value != 1))
        return -1;
    const unsigned char head[6] = {static_cast<unsigned char>(station), 0x05,
                                   static_cast<unsigned char>(addrHigh), static_cast<unsigned char>(addrLow),
                                   static_cast<unsigned char>(value ? 0xFF : 0x00), 0x00};
    std::memcpy(request, head, sizeof head);
    Put(requestLength, AppendCrc(request, 6));
    Put(valueFormat, 2);
    Put(third, WriteReplyLength(station, 8)); // the reply echoes the request
    return 0;
}

// Function 06 for one register, 16 for two.
VX_EXPORT int WriteRegister(int station, int addrHigh, int addrLow, const unsigned char* values,
                            int count, unsigned char* request, int* valueFormat, int* requestLength,
                            int* third, int* dataOffset, unsigned char*)
{
    if ((count != 1 && count != 2) || !ValidHeader(true, station, addrHigh, addrLow, count, request) || !values)
        return -1;
    request[0] = static_cast<unsigned char>(station);
    request[2] = static_cast<unsigned char>(addrHigh);
    request[3] = static_cast<unsigned char>(addrLow);
    int length;
    if (count == 1) {
        request[1] = 0x06;
        std::memcpy(request + 4, values, 2);
        length = 6;
        Put(dataOffset, 4);
    } else {
        request[1] = 0x10;
        request[4] = 0x00;
        request[5] = 0x02;
        request[6] = 0x04; // byte count
        std::memcpy(request + 7, values, 4);
        length = 11;
        Put(dataOffset, 7);
    }
    Put(requestLength, AppendCrc(request, length));
    Put(valueFormat, 2 * count);
    // 06 echoes the request; 16 answers station, function, address, count.
    Put(third, WriteReplyLength(station, 8));
    return 0;
}

// Descriptor: byte 0 protocol 1 (Modbus RTU), byte 1 check 1 (CRC-16/MODBUS,
// low byte first), byte 2 replies binary; byte 7, the extra area's length, 0.
VX_EXPORT int GetCheckType(unsigned char* descriptor, unsigned char*)
{
    if (!descriptor)
        return -1;
    const unsigned char d[12] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(descriptor, d, sizeof d);
    return 0;
}

// A read of coils from `start` answers station, function, byte count, then
// 8 coils a byte, the lowest address in bit 0.
VX_EXPORT int GetReadCoilPos(int start, int address, int* bitPosition)
{
    const int index = address - start;
    if (index < 0) {
        Put(bitPosition, 0);
        return -1;
    }
    Put(bitPosition, index % 8);
    return 3 + index / 8;
}

VX_EXPORT int GetHexCommIns(unsigned char*) { return 1; }

// Coil addresses count from 0.
VX_EXPORT int GetBitStart() { return 0; }

// RTU frames have no head or tail characters.
VX_EXPORT int GetHeadAndTail(unsigned char*, int* headLength, unsigned char*, int* tailLength)
{
    Put(headLength, 0);
    Put(tailLength, 0);
    return 0;
}

// The exports match the program's entry-point types.
static_assert(std::is_same_v<decltype(ReadBit), ReadBitFn>);
static_assert(std::is_same_v<decltype(ReadRegister), ReadRegisterFn>);
static_assert(std::is_same_v<decltype(WriteSigleBit), WriteSigleBitFn>);
static_assert(std::is_same_v<decltype(WriteRegister), WriteRegisterFn>);
static_assert(std::is_same_v<decltype(GetCheckType), GetCheckTypeFn>);
static_assert(std::is_same_v<decltype(GetReadCoilPos), GetReadCoilPosFn>);
static_assert(std::is_same_v<decltype(GetHexCommIns), GetHexCommInsFn>);
static_assert(std::is_same_v<decltype(GetBitStart), GetBitStartFn>);
static_assert(std::is_same_v<decltype(GetHeadAndTail), GetHeadAndTailFn>);
