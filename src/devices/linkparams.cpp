/*
 * Stores serial link settings field by field and turns a stored set into dialog radio positions,
 * so that one rejected field never holds back the others.
 */
#include "devices/linkparams.h"

void StoreLinkParams(SerialLinkParams& target, const SerialLinkParams& pending)
{
    if (IsValidBaud(pending.baud))
        target.baud = pending.baud;
    if (IsValidParity(pending.parity))
        target.parity = pending.parity;
    if (IsValidDataBits(pending.dataBits))
        target.dataBits = pending.dataBits;
    if (IsValidStopBits(pending.stopBits))
        target.stopBits = pending.stopBits;
}

void LoadCommParamState(CommParamState& state, const SerialLinkParams& link)
{
    for (int i = 0; i < int(std::size(kBaudRates)); ++i) {
        if (kBaudRates[i] == link.baud) {
            state.baudIndex = i;
            state.baud = link.baud;
        }
    }
    // Parity is its own radio index, so both members get the same value: 1 stays 1, while 7 gives
    // 2 in both.
    state.parityIndex = state.parity = (link.parity == 0 || link.parity == 1) ? link.parity : 2;
    state.dataBitsIndex = link.dataBits == 7 ? 0 : 1;
    state.dataBits = link.dataBits == 7 ? 7 : 8;
    state.stopBitsIndex = link.stopBits == 1 ? 0 : 1;
    state.stopBits = link.stopBits == 1 ? 1 : 2;
}
