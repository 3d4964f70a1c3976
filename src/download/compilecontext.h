#pragma once
#include "download/compileerror.h"
#include "download/glyphtable.h"
#include "download/protocolplugin.h"

#include <QByteArray>

class CZR24TextDoc;

// What the compilation of one download shares: the project, the device's
// plug-in (address-table mode only), the character table and the 255-byte
// protocol context every request builder of the screens is given.
struct CompileContext {
    CZR24TextDoc& doc;
    const ProtocolPlugin* plugin = nullptr; // null in numeric mode
    GlyphTable& glyphs;
    bool addressTableMode = true;
    unsigned char protocolContext[255] = {};

    CompileContext(CZR24TextDoc& d, const ProtocolPlugin* p, GlyphTable& g, bool tableMode)
        : doc(d), plugin(p), glyphs(g), addressTableMode(tableMode) {}
};

// One request built by the plug-in, with the builder's outputs.
struct PluginRequest {
    int result = -1;
    unsigned char bytes[255] = {};
    int valueFormat = 0;
    int length = 0;
    int third = 0;
    int dataOffset = 0;

    // A request the image can carry: built, and 0 to 255 bytes long.
    bool Ok() const { return result >= 0 && length >= 0 && length <= 255; }
    // The same for a register write, whose builder reports success by 0.
    bool WriteOk() const { return result == 0 && Ok(); }
    // Appends [length][request bytes].
    void AppendTo(QByteArray& out) const;
};

// The request builders, addresses split into high and low byte. A builder
// that is not loaded fails.
PluginRequest ReadBitRequest(const ProtocolPlugin& p, int station, int address, int count, unsigned char* ctx);
PluginRequest ReadRegisterRequest(const ProtocolPlugin& p, int station, int address, int count, unsigned char* ctx);
PluginRequest WriteBitRequest(const ProtocolPlugin& p, int station, int address, int value, unsigned char* ctx);
// `values`: 2 bytes per register; `dataOffset` preset before the call.
PluginRequest WriteRegisterRequest(const ProtocolPlugin& p, int station, int address, const unsigned char* values,
                                   int count, unsigned char* ctx, int dataOffset = 0);

// Little-endian helpers of the image.
inline void AppendU8(QByteArray& out, int v) { out.append(char(v & 0xFF)); }
inline void AppendLe16(QByteArray& out, int v) { AppendU8(out, v); AppendU8(out, v >> 8); }
inline void AppendLe32(QByteArray& out, uint32_t v) { AppendLe16(out, int(v & 0xFFFF)); AppendLe16(out, int(v >> 16)); }
