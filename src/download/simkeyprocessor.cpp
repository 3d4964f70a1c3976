/*
 * Turns a panel key into its effect in the simulation. FindKeyBinding resolves the key to a
 * KeyBinding, and RunBinding either changes the screen directly or resolves the address and posts
 * a job to the link. Inside the job, RunCoilAction or RunRegisterWrite builds requests with the
 * plug-in, sends them through the exchange function and goes on only when the reply matches. The
 * job works on copies of the binding, plug-in and context, so it does not touch the document.
 */
#include "download/simkeyprocessor.h"

#include "download/simulation.h"
#include "model/addresstable.h"
#include "model/cfunctionkeyelement.h"
#include "model/czr24textdoc.h"
#include "model/panelkeys.h"

namespace {
// A failed exchange needs no test of its own: its empty reply never matches. `reply` is
// overwritten in either case.
bool Exchanged(const SimExchange& exchange, const SimRequest& request, SimReply& reply)
{
    reply = exchange(request);
    return ReplyMatches(request, reply);
}

bool WriteBit(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station, int address,
              int value)
{
    SimRequest request;
    SimReply reply;
    return BuildWriteBitRequest(plugin, ctx, station, address, value, request) && Exchanged(exchange, request, reply);
}

bool WriteWord(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station, int address,
               unsigned word)
{
    // Only the low 16 bits of `word` are sent, high byte first as the register write expects.
    const unsigned char data[2] = {static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
    return RunRegisterWrite(plugin, ctx, exchange, station, address, data, 1);
}
} // namespace

KeyBinding BindingOfGlobalButton(const GlobalButton& button)
{
    KeyBinding b;
    // The button's own function code is translated to the function key's numbering, so RunBinding
    // can treat both kinds of key alike.
    b.function = globalbuttons::ElementFunction(globalbuttons::FunctionOf(button));
    b.coilAction = globalbuttons::CoilActionOf(button);
    b.registerCount = button.registerCount;
    b.station = button.station;
    b.group = button.group;
    b.element = button.element;
    b.parameter = button.parameter;
    b.jumpScreen = button.jumpScreen;
    b.passwordProtected = globalbuttons::IsPasswordProtected(button);
    b.passwordLevel = button.passwordLevel;
    return b;
}

KeyLookup FindKeyBinding(CZR24TextDoc& doc, int key, KeyBinding& binding)
{
    const ScreenRecord* screen = doc.FindScreen(doc.m_nCurrentScreen);
    if (!screen)
        return KeyLookup::kNoScreen;
    bool found = false;
    for (const ElementRef& ref : screen->elements) {
        const auto* fk =
            ref.type == kFunctionKey ? dynamic_cast<const CFunctionKeyElement*>(ref.element.get()) : nullptr;
        if (!fk || fk->GetKey() != key)
            continue;
        // The caller's binding is reset only once a key matches; when the lookup ends unbound or
        // without a screen it is left as it was.
        binding = KeyBinding{};
        binding.function = fk->GetFunction();
        binding.coilAction = fk->GetCoilAction();
        binding.registerCount = fk->m_nRegisterCount;
        binding.station = fk->GetStation();
        binding.group = fk->m_strGroup;
        binding.element = fk->m_strElement;
        binding.parameter = fk->m_nParameter;
        binding.jumpScreen = fk->m_nJumpScreen;
        binding.passwordProtected = fk->IsPasswordProtected();
        binding.passwordLevel = fk->m_nPasswordLevel;
        found = true;
        // The first function key on the key wins, unlike the global buttons below, whose loop runs
        // to the end.
        break;
    }
    if (key >= 0 && key < 24)
        for (const GlobalButton& button : doc.m_globalButtons)
            if (button.keyCode == panelkeys::GlobalKeyCode(key)) {
                // The binding is replaced as a whole, so no field of the screen's function key
                // survives under a global button.
                binding = BindingOfGlobalButton(button);
                found = true;
            }
    return found ? KeyLookup::kBound : KeyLookup::kUnbound;
}

void RunCoilAction(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station,
                   int address, int bit, bool coilGroup, int action)
{
    if (coilGroup) {
        switch (action) {
        case 0:
            WriteBit(plugin, ctx, exchange, station, address, 1);
            break;
        case 1:
            WriteBit(plugin, ctx, exchange, station, address, 0);
            break;
        // Toggle needs the present state, so one coil is read first. Any non-zero value counts as
        // on and writes 0; a failed read writes nothing.
        case 2: {
            SimRequest read;
            SimReply reply;
            int value = 0;
            if (!BuildReadBitRequest(plugin, ctx, station, address, 1, read) || !Exchanged(exchange, read, reply) ||
                !DecodeByte(read, reply, read.dataOffset, value))
                return;
            WriteBit(plugin, ctx, exchange, station, address, value == 0 ? 1 : 0);
            break;
        }
        case 3:
            // The second half of the pulse is sent only after the first write has been answered.
            if (WriteBit(plugin, ctx, exchange, station, address, 1))
                WriteBit(plugin, ctx, exchange, station, address, 0);
            break;
        case 4:
            if (WriteBit(plugin, ctx, exchange, station, address, 0))
                WriteBit(plugin, ctx, exchange, station, address, 1);
            break;
        default:
            break;
        }
        return;
    }
    // A bit outside its word names no bit the panel could write.
    if (action < 0 || action > 4 || !IsBitOfWord(bit))
        return;
    // The word is read before any action because a register write replaces all 16 bits, and the
    // other 15 must keep their values. Unknown actions have returned by now, so they cause no
    // traffic.
    SimRequest read;
    SimReply reply;
    int value = 0;
    if (!BuildReadRegisterRequest(plugin, ctx, station, address, 1, read) || !Exchanged(exchange, read, reply) ||
        !DecodeWord(read, reply, read.dataOffset, value))
        return;
    // For word 0x0005 and bit 2 the mask is 4: `on` is 5, `off` is 1 and a toggle writes 1.
    const unsigned word = unsigned(value) & 0xFFFF, mask = 1u << bit;
    const unsigned on = word | mask, off = word & ~mask & 0xFFFF;
    switch (action) {
    case 0:
        WriteWord(plugin, ctx, exchange, station, address, on);
        break;
    case 1:
        WriteWord(plugin, ctx, exchange, station, address, off);
        break;
    case 2:
        WriteWord(plugin, ctx, exchange, station, address, word ^ mask);
        break;
    // Both writes of a pulse derive from the one read above; the register is not read again in
    // between.
    case 3:
        if (WriteWord(plugin, ctx, exchange, station, address, on))
            WriteWord(plugin, ctx, exchange, station, address, off);
        break;
    case 4:
        if (WriteWord(plugin, ctx, exchange, station, address, off))
            WriteWord(plugin, ctx, exchange, station, address, on);
        break;
    default:
        break;
    }
}

// Also serves the bit actions, which come here through WriteWord with a count of 1. True means the
// reply matched the request.
bool RunRegisterWrite(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station,
                      int address, const unsigned char* data, int count)
{
    SimRequest request;
    SimReply reply;
    return BuildWriteRegisterRequest(plugin, ctx, station, address, data, count, request) &&
           Exchanged(exchange, request, reply);
}

int RegisterParameterData(int parameter, int registerCount, bool highWordFirst, unsigned char data[4])
{
    // Going through unsigned keeps the bit pattern of a negative parameter: -1 fills the bytes
    // with 0xFF.
    const uint32_t v = uint32_t(parameter);
    if (registerCount == 1) {
        data[0] = uint8_t(v >> 8);
        data[1] = uint8_t(v);
        return 1;
    }
    // Any count other than 1 is treated as two registers. Parameter 0x12345678 gives 12 34 56 78
    // with the high word first, else 56 78 12 34; a single register gets 56 78.
    const uint32_t first = highWordFirst ? v >> 16 : v & 0xFFFF, second = highWordFirst ? v & 0xFFFF : v >> 16;
    data[0] = uint8_t(first >> 8);
    data[1] = uint8_t(first);
    data[2] = uint8_t(second >> 8);
    data[3] = uint8_t(second);
    return 2;
}

void RunBinding(CSimulation& sim, const KeyBinding& b)
{
    CZR24TextDoc& doc = sim.Document();
    const ProtocolPlugin plugin = sim.Plugin();
    std::array<unsigned char, 255> ctx{};
    // The job gets its own copy of the plug-in context, as it may run after this function has
    // returned. The simulation's context must hold at least 255 bytes.
    std::copy(sim.Context(), sim.Context() + ctx.size(), ctx.begin());
    switch (b.function) {
    case CFunctionKeyElement::kSetCoil: {
        // Addresses are looked up here, before posting, so the job needs no access to the address
        // table. A negative address posts nothing.
        const int address = AddressOfElement(doc.m_addressTable, b.group, b.element);
        if (address < 0)
            break;
        const int bit = BitOfElement(doc.m_addressTable, b.group, b.element);
        // Only a flag of exactly 1 selects single-coil writes; any other value takes the word.bit
        // path, where `bit` matters.
        const bool coilGroup = GroupCoilFlag(doc.m_addressTable, b.group) == 1;
        // Capturing by value copies the binding too, although `b` is a reference. `mutable` is
        // needed because the plug-in takes a non-const context pointer.
        sim.PostJob([=](CSimLink& link) mutable {
            RunCoilAction(
                plugin, ctx.data(), [&link](const SimRequest& r) { return link.Exchange(r); }, b.station, address, bit,
                coilGroup, b.coilAction);
        });
        break;
    }
    case CFunctionKeyElement::kSetRegister: {
        const int address = AddressOfElement(doc.m_addressTable, b.group, b.element);
        if (address < 0)
            break;
        std::array<unsigned char, 4> data{};
        // The word order is fixed when the key is handled, so a later change of the document's
        // setting does not alter a job already posted.
        const int count = RegisterParameterData(b.parameter, b.registerCount, doc.m_bHighWordFirst != 0, data.data());
        sim.PostJob([=](CSimLink& link) mutable {
            RunRegisterWrite(
                plugin, ctx.data(), [&link](const SimRequest& r) { return link.Exchange(r); }, b.station, address,
                data.data(), count);
        });
        break;
    }
    case CFunctionKeyElement::kJump:
        // A jump is not posted as a job, so it does not wait for writes posted earlier.
        sim.ChangeScreen(b.jumpScreen);
        break;
    default:
        break; // increment and decrement do nothing here
    }
}
