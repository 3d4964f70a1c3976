#pragma once
#include "model/czr24textdoc.h"

// Filters and radio mapping of the panel's serial link parameters.

inline bool IsValidBaud(int baud) { return baud >= 4800 && baud <= 115200; }
inline bool IsValidParity(int parity) { return parity >= 0 && parity <= 2; }
inline bool IsValidDataBits(int bits) { return bits == 7 || bits == 8; }
inline bool IsValidStopBits(int bits) { return bits == 1 || bits == 2; }

// Copies each field of `pending` into `target` only when it passes its filter.
void StoreLinkParams(SerialLinkParams& target, const SerialLinkParams& pending);

// The communication parameter dialog's state: radio positions (-1 none) and
// the four results.
struct CommParamState {
    int baudIndex = -1;
    int parityIndex = -1;
    int dataBitsIndex = -1;
    int stopBitsIndex = -1;
    int baud = 0;
    int parity = -1;
    int dataBits = 0;
    int stopBits = 0;
};

// The six baud rates in radio order.
inline constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200};

// Loads a link set into the state: an unlisted baud leaves the baud radio and
// result as they were; parity other than 0/1 shows even, data bits other than
// 7 show 8, stop bits other than 1 show 2.
void LoadCommParamState(CommParamState& state, const SerialLinkParams& link);
