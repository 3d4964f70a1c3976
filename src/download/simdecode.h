#pragma once
// Requests the simulator sends to the controller and the decoding of their
// replies. Every position read from a reply is checked against the reply's
// length: a short, long or foreign reply yields no value.
#include "download/protocolplugin.h"

#include <array>
#include <cstdint>
#include <vector>

// One request built by the protocol plug-in, with what its reply needs.
struct SimRequest {
    std::array<unsigned char, 256> bytes{};
    int length = 0;
    int valueFormat = 0;
    int replyLength = 0; // the plug-in's expected reply length; 0 when it gives none
    int dataOffset = 0;
    bool binary = true; // values as raw bytes (else as text)
};

// The reply of one request: empty when the exchange failed.
using SimReply = std::vector<unsigned char>;

// Reads of `count` coils or registers from `start` at `station` through the
// plug-in; false when the plug-in cannot build the request.
bool BuildReadBitRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int start, int count,
                         SimRequest& out);
bool BuildReadRegisterRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int start, int count,
                              SimRequest& out);
// Writes of one coil (value 0 or 1) and of 1 or 2 registers (`data`: 2 bytes a
// register, high byte first).
bool BuildWriteBitRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int address, int value,
                          SimRequest& out);
bool BuildWriteRegisterRequest(const ProtocolPlugin& plugin, unsigned char* ctx, int station, int address,
                               const unsigned char* data, int count, SimRequest& out);

// A value of a text reply: the low nibble of `valueFormat` is the number of
// characters, read as a decimal number when the high nibble is 8, else as
// hexadecimal digits of either case, other characters skipped. 0 for no
// characters; characters beyond `available` are not read.
int ParseAsciiNumber(const unsigned char* text, int available, int valueFormat);

// True when `reply` can be the answer to `request`: the plug-in's reply length
// when it names one, and for binary replies the station and function bytes of
// the request echoed in front.
bool ReplyMatches(const SimRequest& request, const SimReply& reply);

// Decoding at byte `pos` of a reply; false when the value does not lie inside
// the reply before its 2-byte check.
// A 16-bit value: two bytes high first, or the text value.
bool DecodeWord(const SimRequest& request, const SimReply& reply, int pos, int& value);
// A 32-bit value: the four bytes high first when `highWordFirst`, else the
// two words swapped; or the text value.
bool DecodeDoubleWord(const SimRequest& request, const SimReply& reply, int pos, bool highWordFirst, int& value);
// One byte of coils, or its text value.
bool DecodeByte(const SimRequest& request, const SimReply& reply, int pos, int& value);
