/*
 * Compiles one function key of a screen into its record in the download stream. An operation code
 * is chosen first from the mode, the key's function, its coil action and the kind of its group,
 * and that code then decides which protocol requests and extra bytes follow the common eight-byte
 * head. The request builders share the protocol context of the compile context, and their results
 * are appended in a fixed order that differs per operation. The record grows in a local buffer and
 * reaches the output only at the very end, so a failing key leaves the output as it was.
 */
#include "download/functionkeyrecords.h"

#include "download/imageblocks.h"
#include "model/addresstable.h"
#include "model/cfunctionkeyelement.h"
#include "model/czr24textdoc.h"
#include "model/numbertext.h"
#include "model/panelkeys.h"
#include "platform/gbk.h"

namespace {
enum Action { kOn = 0, kOff = 1, kToggle = 2, kMomentaryOn = 3, kMomentaryOff = 4 };

// True for a value held in a single 16-bit register; two 16-bit registers or a 32-bit width count
// as wide.
bool Narrow(const CFunctionKeyElement& key) { return key.m_nDataWidth == 16 && key.m_nRegisterCount == 1; }
} // namespace

// Coil actions split by group kind: a coil group gives 0 (on or off), 1 (toggle) or 3 (momentary),
// written as coil requests, while other groups give 4, 5 or 6, which work on one bit of a
// register. A toggle key on a register group thus gives 5. Functions without a case of their own,
// such as increment and decrement, give 8.
int FunctionKeyOperation(const CompileContext& c, const CFunctionKeyElement& key)
{
    if (!c.addressTableMode)
        return 7;
    const int action = key.GetCoilAction();
    switch (key.GetFunction()) {
    case CFunctionKeyElement::kSetCoil: {
        const bool coil = GroupCoilFlag(c.doc.m_addressTable, key.m_strGroup) == 1;
        if (action == kOn || action == kOff)
            return coil ? 0 : 4;
        if (action == kToggle)
            return coil ? 1 : 5;
        return coil ? 3 : 6;
    }
    case CFunctionKeyElement::kSetRegister:
        return 0;
    case CFunctionKeyElement::kJump:
        return 2;
    default:
        return 8;
    }
}

bool WriteFunctionKeyRecord(CompileContext& c, int screen, int element, const CFunctionKeyElement& key,
                            QByteArray& out, CompileError& error)
{
    CZR24TextDoc& doc = c.doc;
    const ScreenRecord& record = doc.GetScreenList()[size_t(screen)];
    // Ties the error to this screen and element and returns false, so that callers can return its
    // result directly.
    auto fail = [&](int id, const QString& prefix = QString()) {
        error = ElementError(id, screen, element, kFunctionKey, prefix);
        return false;
    };
    const int function = key.GetFunction();
    const int action = key.GetCoilAction();
    const int address = AddressOfElement(doc.m_addressTable, key.m_strGroup, key.m_strElement);
    // A jump names a screen and not a register, so it is the one function that may go on without
    // an address.
    if (address == -1 && function != CFunctionKeyElement::kJump)
        return fail(61258, platform::FromGbk(record.description));

    const int op = FunctionKeyOperation(c, key);
    // Bits 5 and 6 hold the low two bits of the data format. A double-size key with a wide value
    // in format 2 and nothing else set gives 0x01 + 0x10 + 0x40 = 0x51.
    int flags = (key.IsDoubleSize() ? 0x01 : 0) | (key.IsInverse() ? 0x02 : 0) | (key.IsHandShape() ? 0x04 : 0)
        | (key.IsInvisible() ? 0x08 : 0) | (Narrow(key) ? 0 : 0x10) | ((key.GetDataFormat() & 0x03) << 5)
        | (function == CFunctionKeyElement::kDecrement ? 0x80 : 0);
    QByteArray r;
    AppendU8(r, 7);
    AppendU8(r, key.GetPos().x());
    AppendU8(r, key.GetPos().y());
    AppendU8(r, key.IsPasswordProtected() ? 1 : 0);
    AppendU8(r, panelkeys::ImageKeyCode(key.GetKey()));
    AppendU8(r, flags);
    AppendU8(r, 0);
    AppendU8(r, op);

    const int st = key.GetStation();
    unsigned char* ctx = c.protocolContext;
    // An empty plug-in takes the place of a null pointer, so that the builders below can take a
    // reference in numeric mode too.
    static const ProtocolPlugin kNoPlugin;
    const ProtocolPlugin& p = c.plugin ? *c.plugin : kNoPlugin;
    // Each builder's failure has its message; a request is appended as
    // [length][bytes].
    auto writeBit = [&](int value) {
        const PluginRequest q = WriteBitRequest(p, st, address, value, ctx);
        if (!q.Ok())
            return fail(61259);
        q.AppendTo(r);
        return true;
    };
    // The request is handed back through q because several operations append its format or data
    // offset after it.
    auto writeRegister = [&](const unsigned char* values, int count, PluginRequest& q) {
        q = WriteRegisterRequest(p, st, address, values, count, ctx);
        if (!q.WriteOk())
            return fail(61245);
        q.AppendTo(r);
        return true;
    };
    auto readRegister = [&](int count, PluginRequest& q) {
        q = ReadRegisterRequest(p, st, address, count, ctx);
        if (!q.Ok())
            return fail(61256);
        q.AppendTo(r);
        return true;
    };

    const unsigned char zero[4] = {};
    PluginRequest q;
    switch (op) {
    case 0:
        if (function == CFunctionKeyElement::kSetCoil) {
            if (!writeBit(action == kOn ? 1 : 0))
                return false;
        } else {
            // The bytes are taken from the most significant down. For 0x12345678 the
            // high-word-first order is 12 34 56 78 and the other order 56 78 12 34; the bytes
            // within a word keep their order.
            const uint32_t v = uint32_t(key.m_nParameter);
            const unsigned char b[4] = {uchar(v >> 24), uchar(v >> 16), uchar(v >> 8), uchar(v)};
            if (Narrow(key)) {
                const unsigned char values[2] = {b[2], b[3]};
                if (!writeRegister(values, 1, q))
                    return false;
            } else if (key.m_nDataWidth == 32 || key.m_nRegisterCount == 2) {
                const unsigned char high[4] = {b[0], b[1], b[2], b[3]};
                const unsigned char low[4] = {b[2], b[3], b[0], b[1]};
                if (!writeRegister(doc.m_bHighWordFirst ? high : low, 2, q))
                    return false;
            }
        }
        break;
    case 1: {
        // The toggle reads the 16 coils of the aligned group that holds the address: coil 37 is
        // read from 32 on. The plug-in then tells which byte and bit of the reply belong to the
        // coil; without that function both stay 0.
        const int a0 = address - address % 16;
        q = ReadBitRequest(p, st, a0, 16, ctx);
        if (!q.Ok())
            return fail(61255);
        q.AppendTo(r);
        int bit = 0;
        const int byte = p.GetReadCoilPos ? p.GetReadCoilPos(a0, address, &bit) : 0;
        AppendU8(r, bit);
        AppendU8(r, byte);
        // Both writes go into the record, the one for 0 first, since the coil's state is not known
        // at compile time.
        if (!writeBit(0) || !writeBit(1))
            return false;
        break;
    }
    case 2:
        if (!ScreenExists(doc, key.m_nJumpScreen))
            return fail(61261);
        // The record carries the screen's index in number order, not its number, which is why the
        // screen must exist.
        AppendLe16(r, ScreenIndexOf(doc, key.m_nJumpScreen));
        break;
    case 3: {
        // A momentary-on key stores the write of 1 and then that of 0; momentary-off stores them
        // the other way round.
        const int first = action == kMomentaryOn ? 1 : 0;
        if (!writeBit(first) || !writeBit(1 - first))
            return false;
        break;
    }
    case 4:
    case 5:
    case 6: {
        const int bit = BitOfElement(doc.m_addressTable, key.m_strGroup, key.m_strElement);
        if (!IsBitOfWord(bit))
            return fail(61230); // the device file gives the element no bit of a word
        if (!readRegister(1, q))
            return false;
        // These fields belong to the read request and must be stored now: the writes below
        // overwrite q.
        AppendU8(r, q.valueFormat);
        AppendU8(r, q.dataOffset);
        AppendU8(r, bit);
        const int m = 1 << bit;
        const unsigned char mask[2] = {uchar(m & 0xFF), uchar(m >> 8)};
        // [write request][data offset] for the values in order.
        auto writes = [&](std::initializer_list<const unsigned char*> values) {
            for (const unsigned char* v : values) {
                if (!writeRegister(v, 1, q))
                    return false;
                AppendU8(r, q.dataOffset);
            }
            return true;
        };
        if (op == 4) {
            if (!writes({action == kOn ? mask : zero}))
                return false;
            AppendU8(r, action == kOn ? 1 : 0);
        } else if (op == 5) {
            if (!writes({zero, mask}))
                return false;
        } else if (!writes(action == kMomentaryOn ? std::initializer_list<const unsigned char*> {mask, zero}
                                                  : std::initializer_list<const unsigned char*> {zero, mask})) {
            return false;
        }
        break;
    }
    case 8: {
        const bool narrow = Narrow(key);
        // Only an increment is checked, and the comparison is unsigned: a step of 10 with a limit
        // of 5 fails. Data format 2 is exempt.
        if (function == CFunctionKeyElement::kIncrement && key.GetDataFormat() != 2
            && uint32_t(key.m_nStep) > uint32_t(key.m_nLimit)) {
            error = MessageError(61390);
            return false;
        }
        // One byte tells width and register count: 16 bits give 2 for one register and 3 for two,
        // 32 bits with one register give 4.
        AppendU8(r, 2 * (key.m_nDataWidth / 16) + key.m_nRegisterCount - 1);
        if (narrow) {
            AppendLe16(r, key.m_nLimit);
            AppendLe16(r, key.m_nStep);
        } else {
            AppendLe32(r, uint32_t(key.m_nLimit));
            AppendLe32(r, uint32_t(key.m_nStep));
        }
        const int count = narrow ? 1 : 2;
        if (!readRegister(count, q))
            return false;
        AppendU8(r, q.valueFormat);
        AppendU8(r, q.dataOffset);
        // The write request is built over zeros and is followed by its own format and data offset,
        // as the read before it was.
        if (!writeRegister(zero, count, q))
            return false;
        AppendU8(r, q.valueFormat);
        AppendU8(r, q.dataOffset);
        break;
    }
    default: { // 7: numeric mode
        // Numeric mode uses no protocol requests: the first byte tells the form (1 register, 2
        // coil toggle, 0 the rest) and the address comes from the key's own text.
        const int numeric = DecimalTextToInt(key.m_strAddress);
        if (function == CFunctionKeyElement::kSetRegister) {
            AppendU8(r, 1);
            AppendU8(r, numeric);
            AppendU8(r, key.m_nRegisterCount - 1);
            if (key.m_nRegisterCount == 1)
                AppendLe16(r, key.m_nParameter);
            else
                AppendLe32(r, uint32_t(key.m_nParameter));
        } else if (function == CFunctionKeyElement::kSetCoil && action == kToggle) {
            AppendU8(r, 2);
            AppendU8(r, numeric);
            AppendU8(r, key.m_nAddressByte2);
        } else {
            AppendU8(r, 0);
            AppendU8(r, numeric);
            AppendU8(r, key.m_nAddressByte2);
            AppendU8(r, action == kOn ? 0xFF : 0);
        }
        break;
    }
    }
    out.append(r);
    return true;
}
