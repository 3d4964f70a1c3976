/*
 * Defines a new device in three steps: check the input, let the document take the definition,
 * write the device file. A refusal comes before the document changes, but a failed write leaves
 * the new definition in it. DefineDevice does not roll back by itself, so a DeviceSnapshot can
 * undo that only if it was taken beforehand.
 */
#include "devices/devicedefinition.h"

#include "devices/devicehost.h"
#include "devices/devicename.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/plainfilename.h"
#include "platform/message.h"

#include <QFileInfo>

DeviceSnapshot DeviceSnapshot::Take(const CZR24TextDoc& doc)
{
    // The values are matched to the members by position, so this order must follow the struct's
    // declaration.
    return {doc.m_strDeviceName, doc.m_strDllName, doc.m_nCommBufferLength, doc.m_bHighWordFirst,
            doc.m_addressTable, doc.m_editAddressTable};
}

void DeviceSnapshot::Restore(CZR24TextDoc& doc) const
{
    doc.m_strDeviceName = deviceName;
    doc.m_strDllName = dllName;
    doc.m_nCommBufferLength = commBufferLength;
    doc.m_bHighWordFirst = highWordFirst;
    doc.m_addressTable = table;
    doc.m_editAddressTable = editTable;
}

DefineResult DefineDevice(IDeviceHost& host, const NewDevice& device, int pluginCount)
{
    CZR24TextDoc& doc = host.Document();
    const QByteArray name = device.name.trimmed();
    // A file of either folder counts as well as the names listed earlier in
    // the run.
    const QString file = IsPlainFileName(name) ? DeviceFileName(name) : QString();
    // Only a plain file name is looked up on disk. For other names `file` stays empty, and
    // CheckNewDevice refuses them before the write below could use it.
    const bool exists = !file.isEmpty() && QFileInfo::exists(DataFileToRead(host.ProgramFolder(), file));
    if (const int id = CheckNewDevice(name, doc.m_deviceNames, exists, device.bufferLength, pluginCount)) {
        platform::ShowMessage(id);
        return DefineResult::Refused;
    }
    // A held project keeps its device.
    if (!doc.TakeDevice(name, {device.plugin + ".dll", doc.m_bCanEdit, int(device.bufferLength), device.highWordFirst},
                        {}))
        return DefineResult::Refused;
    doc.m_editAddressTable.clear();
    if (const int error = doc.WriteDeviceFile(DataFileToWrite(file))) {
        platform::ShowMessage(error);
        platform::ShowMessage(61234);
        return DefineResult::WriteFailed;
    }
    return DefineResult::Written;
}
