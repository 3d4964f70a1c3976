#pragma once
// The simulator's own handling of the panel's 24 keys: password entry,
// setting a register digit by digit and writing it to the controller,
// moving between screens and scrolling the alarm lines. Keys the screen binds
// go to the key processor.
#include "download/simkeyprocessor.h"

#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSimulation;
class CRegisterElement;
class CPanelElement;
struct UserPassword;

// The keys of the panel picture: the area a click hits (bounds excluded), the
// number a click queues while the alarm lines show, the key's button command.
struct PanelKeyArea {
    int left, right, top, bottom;
    int queued;
    int command;
    int key; // the function key's key numbering
};

// The 24 areas, in the order they are tested.
const std::array<PanelKeyArea, 24>& PanelKeyAreas();
// The area under `point` (client pixels of the simulator dialog), tested in
// table order; nullptr when no key is hit.
const PanelKeyArea* PanelKeyAt(const QPoint& point);
// The key number of a button command, -1 for a command of no key; the button
// command of a queued number, 0 for none.
int KeyOfCommand(int command);
int CommandOfQueuedKey(int queued);

// What ENT does with a register's display text.
enum class RegisterWrite { kWrite, kOutOfRange, kNothing };
// The value a register shows, as the data of a register write: 1 register of
// 2 bytes for a 16-bit register, else 2 registers of 4 bytes in the device's
// word order; each word high byte first.
RegisterWrite RegisterWriteData(const CRegisterElement& reg, bool highWordFirst, unsigned char data[4], int& count);

// True when `typed` is the password of a user entitled to level `levelIndex`
// (an index in the level lists): a user whose level, 1 to 3, is at least
// levelIndex + 1.
bool PasswordGrants(const std::vector<UserPassword>& users, int typed, int levelIndex);

class CSimulatorKeys {
public:
    explicit CSimulatorKeys(CSimulation& sim);

    // Sounds the key's beep.
    std::function<void()> beep;

    // A key press, in the function key's key numbering (0 to 23).
    void Press(int key);
    // The button command of a key.
    void OnCommand(int command);
    // Forgets the register being set and the resume index (a new simulation).
    void Reset();
    // Carries out the binding of `key` on the current screen; a protected one
    // runs only after ENT with an entitled password. 0 when the key has no
    // binding, else 1, also when the current screen number names no screen.
    int ProcessKey(int key);

    CRegisterElement* EditedRegister() const;
    int m_nPasswordValue = 0;
    int m_nResumeIndex = 0;
    int m_bEditing = 0;

private:
    void Digit(int digit);
    void Clear();
    void LeftRight(bool left);
    void PlusMinus();
    void UpDown(bool up);
    void Enter();
    void Set();
    void Alarm();
    void Escape();
    void Function(int key);

    void EndEdit();
    void BeginRegisterEdit();
    void CheckPassword();
    void WriteValue();
    void Repaint();

    CSimulation& m_sim;
    std::shared_ptr<CPanelElement> m_edited; // a register of the simulated screen
    // A protected binding whose password is being typed.
    std::optional<KeyBinding> m_pendingBinding;
};
