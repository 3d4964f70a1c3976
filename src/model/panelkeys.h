#pragma once
// The panel's 24 keys and the codes each part of the system gives them: the
// function key element (its key code, the index of the table), the project
// file and the function key page's key list, the compiled panel image, the
// global buttons, and the simulator's key buttons. Every translation between
// these codes goes through this one table.

namespace panelkeys {

constexpr int kKeyCount = 24;

// Element key codes (CFunctionKeyElement::m_nKey): 0-3 the arrows, then
// ESC SET ENT ALM, the digits, +/-, CLR and F1-F4.
enum ElementKey {
    kLeft = 0,
    kRight = 1,
    kUp = 2,
    kDown = 3,
    kEsc = 4,
    kSet = 5,
    kEnt = 6,
    kAlm = 7,
    kDigit0 = 8,
    kDigit9 = 17,
    kPlusMinus = 18,
    kClr = 19,
    kF1 = 20,
    kF4 = 23,
};

// The global key code of the ALM key: a global button on it excludes the
// alarm list.
constexpr int kGlobalAlm = 9;

struct PanelKey {
    const char* name; // the key's face, UTF-8: "←", "ESC", "0", "+/-", "F1" ...
    int fileCode;     // project file record and the page's key list order
    int imageCode;    // code in the compiled panel image (F2-F4 as the panels expect)
    int globalCode;   // GlobalButton::keyCode
    int textId;       // string "'ESC'键" ... (61302-61325)
    int simCommand;   // command id of the simulator's key button
    int simQueued;    // number the simulator queues while the alarm lines show
};

// The key of an element key code; null outside 0-23.
const PanelKey* KeyOf(int elementKey);

// Element key code -> project file code, 0 outside 0-23 (and back, 0 for a
// file code outside 0-23).
int FileKeyCode(int elementKey);
int ElementKeyOfFileCode(int fileCode);
// Element key code -> panel image code; 0xFF outside 0-23.
int ImageKeyCode(int elementKey);
// Element key code -> global key code and back; -1 outside 0-23.
int GlobalKeyCode(int elementKey);
int ElementKeyOfGlobalCode(int globalCode);
// The key of a simulator button command, -1 for none; the button command of
// a queued number, 0 for none.
int ElementKeyOfSimCommand(int command);
int SimCommandOfQueued(int queued);
// String id of a key's text by its element code or by its global code; 0
// outside 0-23.
int KeyTextId(int elementKey);
int GlobalKeyTextId(int globalCode);

} // namespace panelkeys
