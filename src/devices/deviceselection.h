#pragma once
// The device selection's OK: loads the chosen device into the document.
#include <QByteArray>

class IDeviceHost;
struct DeviceDialogSettings;
class CZR24TextDoc;

// Loads device `chosenName` (entry `index` of the device box, -1 when the box
// is empty): header keys, address table and presets; strips the project of
// what was bound to `savedName` when the device changed and the editor
// exists; stores the link sets and the default port. When the device file is
// missing, has no library name or an unreadable address table it shows 61250
// and returns false with the document's device as it was; a held project
// (CZR24TextDoc::TakeDevice) gives false with nothing changed.
bool ChooseDevice(IDeviceHost& host, int index, const QByteArray& chosenName, const QByteArray& savedName,
                  DeviceDialogSettings& settings);

// Copies the pending link sets into the document, each field only when valid,
// and the default port when it is 0 or 1 (screens left alone), and the device
// index: what the view's device command does after OK.
void StoreDeviceDialogSettings(CZR24TextDoc& doc, const DeviceDialogSettings& settings);
