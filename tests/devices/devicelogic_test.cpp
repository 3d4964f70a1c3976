// The decisions of the device dialogs: folder listings, preselections, link
// value filters and the checks of a new device.
#include "devices/devicedialogsettings.h"
#include "devices/devicefolder.h"
#include "devices/devicename.h"
#include "devices/linkparams.h"
#include "devices/protocolfolder.h"
#include "devices/deviceselection.h"
#include "devicetesthost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<QByteArray> Sorted(std::vector<QByteArray> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// One name per device file of both Device folders, a user's file standing in
// for the shipped one of its file name: the program folder's in the file
// system's order, then the user's own.
TEST(DeviceFolder, ListsTextBeforeSuffixOfEveryDeviceFile)
{
    DeviceTestHost host;
    for (const char* name : {"ACommunication.add", "ACommunication.add.bak", "Communication.add", "c.txt"})
        host.Put(QString("Device/") + name, "x");
    for (const char* name : {"ACommunication.add", "BCommunication.add", "d.txt"})
        host.PutUser(QString("Device/") + name, "x");
    std::vector<QByteArray> names = ListDeviceNames(host.ProgramFolder());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names.back(), "B");
    EXPECT_EQ(Sorted(names), (std::vector<QByteArray> {"", "A", "A", "B"}));
}

TEST(DeviceFolder, MissingFolderListsNothing)
{
    EXPECT_TRUE(ListDeviceNames("/nonexistent-vx4600/").empty());
}

TEST(DeviceFolder, Preselection)
{
    const std::vector<QByteArray> names {"A", "MQ71", "B", "b"};
    struct Case {
        int runIndex;
        QByteArray docName;
        int expected;
    } cases[] = {
        {-1, "B", 2},    // the document's device wins
        {3, "B", 2},
        {-1, "", 1},     // no device name: "MQ71"
        {2, "", 1},
        {2, "X", 2},     // no match: the run's index
        {9, "X", 0},     // index out of the list: entry 0
        {-1, "X", 0},
        {0, "a", 0},     // case counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreselectDevice(names, c.runIndex, c.docName), c.expected) << c.runIndex << " " << c.docName.data();
    EXPECT_EQ(PreselectDevice({}, 0, "MQ71"), -1);
    EXPECT_EQ(PreselectDevice({"A", "B"}, 1, ""), 1); // no MQ71: the run's index stays
}

TEST(ProtocolFolder, ListsBaseNamesOfExactDllFiles)
{
    DeviceTestHost host;
    for (const char* name : {"a.dll", "B.DLL", "KR3.dll", "KR3LAD.dll", "KR3-232.dll", "notes.txt"})
        host.Put(QString("Protocol/") + name, "x");
    EXPECT_EQ(Sorted(ListProtocolPlugins(host.ProgramFolder())), (std::vector<QByteArray> {"KR3-232", "a"}));
}

TEST(ProtocolFolder, BaseNameRules)
{
    struct Case {
        const char* file;
        const char* base; // nullptr: left out
    } cases[] = {
        {"ModBus Slave.dll", "ModBus Slave"},
        {"a.dll.old.dll", "a"}, // first ".dll": a duplicate of "a.dll", kept
        {"x.DLL", nullptr},
        {"y.Dll", nullptr},
        {"KR3.dll", nullptr},
        {"KR3LAD.dll", nullptr},
        {"kr3.dll", "kr3"},
        {"KR3-232.dll", "KR3-232"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> base = ProtocolBaseName(c.file);
        if (c.base)
            EXPECT_EQ(base.value_or("<none>"), QString(c.base)) << c.file;
        else
            EXPECT_FALSE(base) << c.file;
    }
}

TEST(ProtocolFolder, Preselection)
{
    const std::vector<QByteArray> plugins {"a", "ModBus Slave", "b"};
    EXPECT_EQ(PreselectProtocol(plugins, "ModBus Slave.dll"), 1);
    EXPECT_EQ(PreselectProtocol(plugins, "ModBus Slave.DLL"), 0);
    EXPECT_EQ(PreselectProtocol(plugins, ""), 0);
    EXPECT_EQ(PreselectProtocol({}, "a.dll"), -1);
}

TEST(LinkParams, EachValidFieldIsStoredOnItsOwn)
{
    struct Case {
        SerialLinkParams pending;
        SerialLinkParams expected;
    } cases[] = {
        {{2400, 1, 7, 2}, {9600, 1, 7, 2}},     // baud refused, the rest taken
        {{4800, 0, 8, 1}, {4800, 0, 8, 1}},
        {{115200, 2, 7, 2}, {115200, 2, 7, 2}},
        {{115201, 3, 6, 0}, {9600, 2, 7, 1}},   // nothing valid
        {{0, -1, 9, 3}, {9600, 2, 7, 1}},
        {{14400, 1, 8, 1}, {14400, 1, 8, 1}},   // the filter is a range
    };
    for (const Case& c : cases) {
        SerialLinkParams target {9600, 2, 7, 1};
        StoreLinkParams(target, c.pending);
        EXPECT_EQ(target.baud, c.expected.baud);
        EXPECT_EQ(target.parity, c.expected.parity);
        EXPECT_EQ(target.dataBits, c.expected.dataBits);
        EXPECT_EQ(target.stopBits, c.expected.stopBits);
    }
}

TEST(LinkParams, CommParamStateFromLinkSet)
{
    CommParamState first;
    LoadCommParamState(first, {1200, 5, 6, 0});
    // No baud radio, result untouched; odd values show even parity, 8 and 2 bits.
    EXPECT_EQ(first.baudIndex, -1);
    EXPECT_EQ(first.baud, 0);
    EXPECT_EQ(first.parityIndex, 2);
    EXPECT_EQ(first.parity, 2);
    EXPECT_EQ(first.dataBitsIndex, 1);
    EXPECT_EQ(first.dataBits, 8);
    EXPECT_EQ(first.stopBitsIndex, 1);
    EXPECT_EQ(first.stopBits, 2);

    CommParamState state;
    LoadCommParamState(state, {57600, 1, 7, 1});
    EXPECT_EQ(state.baudIndex, 4);
    EXPECT_EQ(state.baud, 57600);
    EXPECT_EQ(state.parity, 1);
    EXPECT_EQ(state.dataBitsIndex, 0);
    EXPECT_EQ(state.stopBits, 1);
    // A later unlisted baud carries the previous run's baud over.
    LoadCommParamState(state, {1200, 0, 8, 2});
    EXPECT_EQ(state.baudIndex, 4);
    EXPECT_EQ(state.baud, 57600);
    EXPECT_EQ(state.parity, 0);
}

TEST(DeviceName, NewDeviceChecks)
{
    const std::vector<QByteArray> known {"FX2N"};
    struct Case {
        QByteArray name;
        bool fileExists;
        long long buffer;
        int plugins;
        int expected;
    } cases[] = {
        {"New", false, 30, 1, 0},
        {"", false, 30, 1, 61281},
        {"a\\b", false, 30, 1, 61327},
        {"a/b", false, 30, 1, 61327},
        {"a:b", false, 30, 1, 61327},
        {"a?", false, 30, 1, 61327},
        {"<a>", false, 30, 1, 61327},
        {"a|b", false, 30, 1, 61327},
        {"a*", false, 30, 1, 61327},
        {"a\"", false, 30, 1, 61327},
        {"..", false, 30, 1, 61327},       // never part of a path
        {"FX2N", false, 30, 1, 61282},
        {"fx2n", false, 30, 1, 0},         // case counts
        {"Disk", true, 30, 1, 61282},      // on disk but not listed
        {"New", false, 7, 1, 61404},
        {"New", false, 8, 1, 0},
        {"New", false, 65535, 1, 0},
        {"New", false, 65536, 1, 61404},
        {"New", false, 30, 0, 61243},      // no plug-in found
        {"\xC9\xE8\xB1\xB8", false, 30, 1, 0}, // GBK "设备"
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckNewDevice(c.name, known, c.fileExists, c.buffer, c.plugins), c.expected) << c.name.data();
}

} // namespace

namespace {

TEST(DeviceCommand, StoresPendingValuesOnceMoreWithFilters)
{
    CZR24TextDoc doc;
    doc.GetScreenList()[0].port = 0;
    DeviceDialogSettings settings;
    settings.link485 = {2400, 2, 7, 2};
    settings.link232 = {57600, 1, 9, 1};
    settings.defaultPort = 1;
    settings.deviceIndex = 4;
    StoreDeviceDialogSettings(doc, settings);
    EXPECT_EQ(doc.m_link485.baud, 19200);
    EXPECT_EQ(doc.m_link485.parity, 2);
    EXPECT_EQ(doc.m_link232.baud, 57600);
    EXPECT_EQ(doc.m_link232.dataBits, 7);
    EXPECT_EQ(doc.m_nDefaultPort, 1);
    EXPECT_EQ(doc.GetScreenList()[0].port, 0); // screens left alone here
    EXPECT_EQ(doc.m_nDeviceIndex, 4);
    settings.defaultPort = -1;
    StoreDeviceDialogSettings(doc, settings);
    EXPECT_EQ(doc.m_nDefaultPort, 1);
}

} // namespace
