#include "devices/deviceselection.h"

#include "devices/devicedialogsettings.h"
#include "devices/devicehost.h"
#include "devices/ipagebinding.h"
#include "devices/linkparams.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/panelrecords.h"
#include "platform/gbk.h"
#include "platform/message.h"

namespace {

// Reads header keys and address table of `path` into temporaries. Keys the
// file lacks keep the document's values; the library name must come from the
// file. On failure `readError` is the address-table reader's message, or 0
// when the reading stopped before it.
bool ReadDevice(const QString& path, const CZR24TextDoc& doc, DeviceHeader& header, AddressTable& table, int& readError)
{
    readError = 0;
    if (path.isEmpty())
        return false;
    header = {QByteArray(), doc.m_bCanEdit, doc.m_nCommBufferLength, doc.m_bHighWordFirst};
    if (!ReadDeviceHeader(path, header) || header.dllName.isEmpty())
        return false;
    readError = ReadAddressTable(path, table);
    return readError == 0;
}

// The element pages in the order the device change visits them, with the
// width of their address boxes.
struct PageReset {
    IPageBinding::AddressPageKind kind;
    int width;
};
const PageReset kPageResets[] = {
    {IPageBinding::FunctionKey, 0},   {IPageBinding::BarGraph, 16}, {IPageBinding::DynamicText, 0},
    {IPageBinding::IndicatorLamp, 0}, {IPageBinding::Register, 16}, {IPageBinding::TrendChart, 16},
};

// Everything bound to the previous device goes.
void ResetProjectForNewDevice(IDeviceHost& host)
{
    CZR24TextDoc& doc = host.Document();
    IPageBinding* pages = host.Pages();
    if (pages)
        for (const PageReset& r : kPageResets)
            if (IAddressPage* page = pages->AddressPage(r.kind))
                page->ResetAddressCombos(r.width);
    doc.m_bAutoSwitchScreen = 0;
    doc.m_bClearAfterSwitch = 0;
    doc.m_bReportScreen = 0;
    doc.m_nButtonHeadByte = 0;
    doc.m_alarmSegments.clear();
    doc.m_alarmRecords.clear();
    doc.m_globalButtons.clear();
    doc.m_registerCopyGroups.clear();
    doc.m_userPasswords.clear();
    // Without users no level is defined: every level of the project drops to 0.
    doc.m_nMaxPasswordLevel = 0;
    if (!ClampPasswordLevels(doc))
        return; // never: the device was taken, so the project is not held
    doc.m_bDeviceChanged = 1;
    host.OnAddressTableChanged();
    doc.m_bDeviceChanged = 0;
    if (pages) {
        for (const PageReset& r : kPageResets) {
            if (IAddressPage* page = pages->AddressPage(r.kind))
                page->EnableStationControls(true);
        }
    }
}

} // namespace

bool ChooseDevice(IDeviceHost& host, int index, const QByteArray& chosenName, const QByteArray& savedName,
                  DeviceDialogSettings& settings)
{
    CZR24TextDoc& doc = host.Document();
    // The current screen keeps its working list.
    doc.StoreWorkingList();
    settings.deviceIndex = index;

    DeviceHeader header;
    AddressTable table;
    const QString path = index < 0 ? QString() : DataFileToRead(host.ProgramFolder(), DeviceFileName(chosenName));
    int readError = 0;
    if (!ReadDevice(path, doc, header, table, readError)) {
        if (readError)
            platform::ShowMessage(readError);
        platform::ShowMessage(kErrorDeviceFile);
        return false;
    }
    // A held project keeps its device and everything bound to it.
    if (!doc.TakeDevice(chosenName, header, std::move(table)))
        return false;
    host.SetAddressTableMode(1);

    if (!doc.m_strDeviceName.isEmpty())
        host.SetStatusPaneText(1, platform::FromGbk(doc.m_strDeviceName));
    const int dot = doc.m_strDllName.lastIndexOf('.');
    host.SetStatusPaneText(2, dot < 0 ? QString() : platform::FromGbk(doc.m_strDllName.left(dot)));

    doc.ReadPresetFiles(host.ProgramFolder());

    if (chosenName != savedName && host.HasCanvas())
        ResetProjectForNewDevice(host);

    StoreLinkParams(doc.m_link485, settings.link485);
    StoreLinkParams(doc.m_link232, settings.link232);
    if ((settings.defaultPort == 0 || settings.defaultPort == 1) && settings.defaultPort != doc.m_nDefaultPort) {
        doc.m_nDefaultPort = settings.defaultPort;
        for (ScreenRecord& screen : doc.GetScreenList())
            screen.port = settings.defaultPort;
        if (IPageBinding* pages = host.Pages())
            if (IScreenPortPage* page = pages->ScreenPage())
                page->SetPort(settings.defaultPort);
    }
    doc.m_nDeviceIndex = settings.deviceIndex;
    return true;
}

void StoreDeviceDialogSettings(CZR24TextDoc& doc, const DeviceDialogSettings& settings)
{
    StoreLinkParams(doc.m_link485, settings.link485);
    StoreLinkParams(doc.m_link232, settings.link232);
    if (settings.defaultPort == 0 || settings.defaultPort == 1)
        doc.m_nDefaultPort = settings.defaultPort;
    doc.m_nDeviceIndex = settings.deviceIndex;
}
