/*
 * Gives every caller the same record, created on first use.
 */
#include "devices/devicedialogsettings.h"

DeviceDialogSettings& DeviceDialogSettings::Instance()
{
    static DeviceDialogSettings settings;
    return settings;
}
