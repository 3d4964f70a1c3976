#pragma once
#include "model/czr24textdoc.h"

// The device dialog's pending values, one record for the whole run, shared by
// the device selection, the communication parameter dialog and the view's
// device command.
struct DeviceDialogSettings {
    SerialLinkParams link485;  // link set 1
    SerialLinkParams link232;  // link set 2
    int defaultPort = -1;      // 0 RS232, 1 RS485; -1 until a dialog loaded it
    int deviceIndex = -1;      // position in the device box; -1 until chosen

    // The run's record.
    static DeviceDialogSettings& Instance();
};
