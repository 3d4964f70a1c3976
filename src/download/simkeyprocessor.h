#pragma once
// What a panel key bound by the project does in the simulation: a function
// key of the simulated screen or a global button sets or pulses a coil or a
// bit of a register, writes a register, or changes the simulated screen.
#include "download/simdecode.h"

#include <QByteArray>
#include <array>
#include <functional>

class CSimulation;
class CZR24TextDoc;
struct GlobalButton;

// One exchange with the controller: the reply, empty when it failed.
using SimExchange = std::function<SimReply(const SimRequest&)>;

// The binding a key finds, in the function key's numbering of functions:
// 0 set coil, 1 set register, 2 jump to screen, 3 increment, 4 decrement.
struct KeyBinding {
    int function = -1;
    int coilAction = 0; // 0 ON, 1 OFF, 2 toggle, 3 momentary ON, 4 momentary OFF
    int registerCount = 1;
    int station = 0;
    QByteArray group;
    QByteArray element;
    int parameter = 0;
    int jumpScreen = 0;
    bool passwordProtected = false;
    int passwordLevel = 0; // index in the level lists
};

// A global button's binding; a function code naming no function binds -1.
KeyBinding BindingOfGlobalButton(const GlobalButton& button);

enum class KeyLookup { kNoScreen, kUnbound, kBound };
// The binding of `key` (the function key's key numbering, 0 to 23) on the
// current screen: its first function key on the key, replaced by every global
// button on the same key, so the last such button wins.
KeyLookup FindKeyBinding(CZR24TextDoc& doc, int key, KeyBinding& binding);

// The coil actions. In a coil group single-coil writes (toggle reads the coil
// first); in a word.bit group the register holding bit `bit` is read, changed
// and written back; a bit outside 0-15 writes nothing. The first request that
// cannot be built or exchange that fails ends the action.
void RunCoilAction(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station,
                   int address, int bit, bool coilGroup, int action);
// Writes `count` (1 or 2) registers of `data` (2 bytes each, high byte first);
// false when the request cannot be built or the exchange fails.
bool RunRegisterWrite(const ProtocolPlugin& plugin, unsigned char* ctx, const SimExchange& exchange, int station,
                      int address, const unsigned char* data, int count);
// The data of a set-register binding: the parameter's low 16 bits for one
// register, else its 32 bits in the device's word order; each word high
// byte first. Returns the number of registers.
int RegisterParameterData(int parameter, int registerCount, bool highWordFirst, unsigned char data[4]);

// Carries out a binding in `sim`, its password aside: writes go to the link's
// thread behind the polling; a jump changes the simulated screen (61291 when
// it cannot).
void RunBinding(CSimulation& sim, const KeyBinding& binding);
