#pragma once
// The entry points of a protocol plug-in: a shared library in the program's
// Protocol folder exporting these nine functions with C linkage. Every
// argument is 32 bits wide; addresses come as high byte and low byte. `ctx` is
// the caller's 255-byte context buffer, zero-filled once per download and
// passed to every call. Request builders return a negative value on failure
// and write at most 255 request bytes.
//
// Outputs of the request builders: the value format (for text replies: the
// characters per value in the low nibble, 8 in the high nibble for decimal
// text), the request length, a third value the program does not use, and the
// data offset (where a reply's data begin).
//
// This header is shared with the plug-ins; it depends on nothing.

extern "C" {
using ReadBitFn = int(int station, int addrHigh, int addrLow, int count, unsigned char* request,
                      int* valueFormat, int* requestLength, int* third, int* dataOffset,
                      unsigned char* ctx);
using ReadRegisterFn = ReadBitFn;
using WriteSigleBitFn = int(int station, int addrHigh, int addrLow, int value,
                            unsigned char* request, int* valueFormat, int* requestLength,
                            int* third, unsigned char* ctx);
// `values`: 2 bytes per register, in the order they go on the wire.
using WriteRegisterFn = int(int station, int addrHigh, int addrLow, const unsigned char* values,
                            int count, unsigned char* request, int* valueFormat,
                            int* requestLength, int* third, int* dataOffset, unsigned char* ctx);
// Writes the protocol descriptor (12 bytes; its byte 7 is the length of the
// extra area) and the extra area.
using GetCheckTypeFn = int(unsigned char* descriptor, unsigned char* extra);
// Byte position of coil `address` in the reply of a read from `start`; its bit
// within that byte goes to `bitPosition`.
using GetReadCoilPosFn = int(int start, int address, int* bitPosition);
// Non-zero when replies carry values as raw bytes, 0 when as text.
using GetHexCommInsFn = int(unsigned char* ctx);
// Present in every plug-in; the program does not call them.
using GetBitStartFn = int();
using GetHeadAndTailFn = int(unsigned char* head, int* headLength, unsigned char* tail,
                             int* tailLength);
}
