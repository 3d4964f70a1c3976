/*
 * Builds controller requests through the function pointers of a protocol plug-in and reads values
 * out of the replies. The builders clear the caller's SimRequest, let the plug-in fill in its
 * bytes and reply layout, and accept it only if the result and length are usable. That same
 * request must then accompany the reply, because its format, expected length and binary flag
 * decide how ReplyMatches and the decoders read it. The decoders check only that a value lies
 * inside the reply, so ReplyMatches has to come first.
 */
#include "download/simdecode.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// The bytes of a reply that carry data: all but its 2-byte check.
int DataEnd(const SimReply& reply)
{
    // Negative for a reply shorter than two bytes, so Inside rejects any read from an empty reply.
    return int(reply.size()) - 2;
}

bool Inside(const SimReply& reply, int pos, int bytes)
{
    return pos >= 0 && bytes >= 0 && pos + bytes <= DataEnd(reply);
}

// The text value at `pos`, when its characters lie inside the reply.
bool TextValue(const SimRequest& request, const SimReply& reply, int pos, int& value)
{
    // The low nibble is the character count: format 0x84 asks for four characters at `pos`.
    const int n = request.valueFormat % 16;
    if (!Inside(reply, pos, n))
        return false;
    value = ParseAsciiNumber(reply.data() + pos, n, request.valueFormat);
    return true;
}

bool Finish(int result, int requestLength, SimRequest& out)
{
    // A negative result is the plug-in's failure. The length must also fit the 256-byte buffer,
    // since later code indexes `bytes` by it.
    if (result < 0 || requestLength <= 0 || requestLength > int(out.bytes.size()))
        return false;
    out.length = requestLength;
    return true;
}

bool BuildRead(ReadBitFn* fn, const ProtocolPlugin& plugin, unsigned char* ctx, int station, int start, int count,
               SimRequest& out)
{
    if (!fn)
        return false;
    // Clearing first keeps nothing from an earlier request, so fields the plug-in leaves alone
    // hold their defaults.
    out = SimRequest{};
    int length = 0;
    // The start address is passed as high and low byte: 300 goes in as 1 and 44.
    const int r = fn(station, (start >> 8) & 0xFF, start & 0xFF, count, out.bytes.data(), &out.valueFormat, &length,
                     &out.replyLength, &out.dataOffset, ctx);
    // A plug-in without GetHexCommIns counts as binary; one that has it selects text replies by
    // returning 0.
    out.binary = !plugin.GetHexCommIns || plugin.GetHexCommIns(ctx) != 0;
    return Finish(r, length, out);
}
} // namespace

bool BuildReadBitRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int start, int count,
                         SimRequest& out)
{
    return BuildRead(plugin.ReadBit, plugin, ctx, station, start, count, out);
}

bool BuildReadRegisterRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int start, int count,
                              SimRequest& out)
{
    return BuildRead(plugin.ReadRegister, plugin, ctx, station, start, count, out);
}

bool BuildWriteBitRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int address, int value,
                          SimRequest& out)
{
    if (!plugin.WriteSigleBit)
        return false;
    out = SimRequest{};
    int length = 0;
    const int r = plugin.WriteSigleBit(station, (address >> 8) & 0xFF, address & 0xFF, value, out.bytes.data(),
                                       &out.valueFormat, &length, &out.replyLength, ctx);
    return Finish(r, length, out);
}

bool BuildWriteRegisterRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int address,
                               const unsigned char* data, int count, SimRequest& out)
{
    if (!plugin.WriteRegister)
        return false;
    out = SimRequest{};
    int length = 0;
    const int r = plugin.WriteRegister(station, (address >> 8) & 0xFF, address & 0xFF, data, count, out.bytes.data(),
                                       &out.valueFormat, &length, &out.replyLength, &out.dataOffset, ctx);
    return Finish(r, length, out);
}

int ParseAsciiNumber(const unsigned char* text, int available, int valueFormat)
{
    const int n = std::min(valueFormat % 16, available);
    if (n <= 0 || !text)
        return 0;
    // The reply has no terminating null, which atoi needs, hence the string copy. With format 0x84
    // the characters "0123" give 123.
    if (valueFormat / 16 == 8)
        return std::atoi(std::string(reinterpret_cast<const char*>(text), size_t(n)).c_str());
    // With format 0x04 the characters "00FF" give 255. A skipped character takes no digit place,
    // and being unsigned the sum wraps on long input instead of overflowing.
    unsigned value = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = text[i];
        if (c >= '0' && c <= '9')
            value = value * 16 + unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + unsigned(c - 'a' + 10);
    }
    return int(value);
}

bool ReplyMatches(const SimRequest& request, const SimReply& reply)
{
    // A reply of two bytes or fewer carries no data, which also covers the empty reply of a failed
    // exchange.
    if (DataEnd(reply) <= 0)
        return false;
    if (request.replyLength > 0 && int(reply.size()) != request.replyLength)
        return false;
    if (request.binary && request.length >= 2 &&
        (reply.size() < 2 || reply[0] != request.bytes[0] || reply[1] != request.bytes[1]))
        return false;
    return true;
}

bool DecodeWord(const SimRequest& request, const SimReply& reply, int pos, int& value)
{
    if (!request.binary)
        return TextValue(request, reply, pos, value);
    if (!Inside(reply, pos, 2))
        return false;
    // Bytes 0x12 0x34 give 4660; the result is 0 to 65535, without a sign.
    value = reply[size_t(pos)] * 256 + reply[size_t(pos) + 1];
    return true;
}

bool DecodeDoubleWord(const SimRequest& request, const SimReply& reply, int pos, bool highWordFirst, int& value)
{
    if (!request.binary)
        return TextValue(request, reply, pos, value);
    if (!Inside(reply, pos, 4))
        return false;
    // Widening to uint32_t keeps the shift by 16 out of a sign bit. Bytes 00 01 00 02 give 65538
    // with the high word first, else 131073.
    const auto at = [&](int i) { return uint32_t(reply[size_t(pos + i)]); };
    const uint32_t first = at(0) << 8 | at(1), second = at(2) << 8 | at(3);
    value = int(highWordFirst ? (first << 16 | second) : (second << 16 | first));
    return true;
}

bool DecodeByte(const SimRequest& request, const SimReply& reply, int pos, int& value)
{
    if (!request.binary)
        return TextValue(request, reply, pos, value);
    if (!Inside(reply, pos, 1))
        return false;
    value = reply[size_t(pos)];
    return true;
}
