/*
 * Wraps the plug-in's request builders so that each call returns one PluginRequest holding the
 * bytes and every output value. The caller checks Ok or WriteOk first and then appends the request
 * to the image with AppendTo.
 */
#include "download/compilecontext.h"

// Needs Ok() to hold: the length must fit its single prefix byte and the 255 bytes of the array.
void PluginRequest::AppendTo(QByteArray& out) const
{
    out.append(char(length));
    out.append(reinterpret_cast<const char*>(bytes), length);
}

namespace {
// Only the low 16 bits of an address reach the plug-in: 0x1234 gives 0x12 and 0x34.
int High(int address) { return (address >> 8) & 0xFF; }
int Low(int address) { return address & 0xFF; }

PluginRequest Read(ReadBitFn* fn, int station, int address, int count, unsigned char* ctx)
{
    PluginRequest r;
    // Without a loaded function the result keeps its initial -1, which makes Ok() false.
    if (fn)
        r.result = fn(station, High(address), Low(address), count, r.bytes, &r.valueFormat, &r.length, &r.third,
                      &r.dataOffset, ctx);
    return r;
}
} // namespace

PluginRequest ReadBitRequest(const ProtocolPlugin& p, int station, int address, int count, unsigned char* ctx)
{
    return Read(p.ReadBit, station, address, count, ctx);
}

PluginRequest ReadRegisterRequest(const ProtocolPlugin& p, int station, int address, int count, unsigned char* ctx)
{
    return Read(p.ReadRegister, station, address, count, ctx);
}

PluginRequest WriteBitRequest(const ProtocolPlugin& p, int station, int address, int value, unsigned char* ctx)
{
    PluginRequest r;
    if (p.WriteSigleBit)
        r.result = p.WriteSigleBit(station, High(address), Low(address), value, r.bytes, &r.valueFormat, &r.length,
                                   &r.third, ctx);
    return r;
}

PluginRequest WriteRegisterRequest(const ProtocolPlugin& p, int station, int address, const unsigned char* values,
                                   int count, unsigned char* ctx, int dataOffset)
{
    PluginRequest r;
    // The builder gets dataOffset by pointer, so the caller's value must be in place before the
    // call and may be replaced by it.
    r.dataOffset = dataOffset;
    if (p.WriteRegister)
        r.result = p.WriteRegister(station, High(address), Low(address), values, count, r.bytes, &r.valueFormat,
                                   &r.length, &r.third, &r.dataOffset, ctx);
    return r;
}
