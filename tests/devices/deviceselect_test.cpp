// The device selection dialog offscreen against a program folder of fixture
// device files.
#include "common/messagerecorder.h"
#include "devices/devicedialogsettings.h"
#include "devices/ui/commparamdlg.h"
#include "devices/ui/deviceselectdlg.h"
#include "devicetesthost.h"
#include "platform/gbk.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds a device file from a GBK version line, the given header and one address group "Coil". The
// header must end its own lines with CRLF, because [ADDRESS] follows it directly. The default
// items make two elements, the count the tests expect after loading.
QByteArray DeviceFile(const QByteArray& header, const QByteArray& items = "Y0=0;Y1=1;")
{
    return platform::ToGbk(QStringLiteral("版本号:1;")) + "\r\n" + header + "[ADDRESS]\r\nLIST:Coil;0;1;1;\r\n" +
           items + "\r\nEND:\r\n";
}

// Each of the four values differs from the old device of SetUp(), so a field that was not loaded
// shows up.
const QByteArray kGoodHeader = "DLLNAME:ModBus Slave.dll;\r\nCANEDIT:0;\r\nCOMMBUFFLTH:64;\r\nHIGHFRONT:1;\r\n";

// The dialog shares two objects with the test: the host with its document, and the settings with
// the pending links, default port and device index. Open() lists and selects, a test may then
// change the settings, and OnOK() loads the device file and stores the pending values in the
// document. The settings outlive a dialog, so a second Open() in the same test sees what the first
// one left.
class DeviceSelect : public testing::Test {
protected:
    void SetUp() override
    {
        settings = DeviceDialogSettings();
        host.Put("Device/ModbusRTUCommunication.add", DeviceFile(kGoodHeader));
        // These tests list and preselect this device but do not accept it with OK, so a DLLNAME
        // line is enough.
        host.Put("Device/OtherCommunication.add", DeviceFile("DLLNAME:Other.dll;\r\n"));
        // The project's current device.
        CZR24TextDoc& doc = host.doc;
        doc.m_strDeviceName = "Old";
        doc.m_strDllName = "Old.dll";
        doc.m_bCanEdit = 1;
        doc.m_nCommBufferLength = 30;
        doc.m_bHighWordFirst = 0;
        doc.m_addressTable = {ElementGroup{{{"D0", 0x10, 0}}, "Old", 0, 16, 1}};
    }

    // A shown dialog with `name` selected as the user would.
    std::unique_ptr<CDeviceSelectDlg> Open(const QByteArray& name = QByteArray())
    {
        auto dlg = std::make_unique<CDeviceSelectDlg>(host, settings);
        dlg->OnInitDialog();
        dlg->show();
        // Null and empty differ here: Open() keeps the dialog's own preselection, while Open("")
        // picks the entry whose name is empty.
        if (!name.isNull()) {
            auto* box = dlg->findChild<QComboBox*>("1116");
            // findText() gives -1 for a name that is not listed, which clears the selection. The
            // device file therefore has to exist before Open() is called.
            box->setCurrentIndex(box->findText(platform::FromGbk(name)));
            dlg->OnSelchangeDeviceType();
        }
        return dlg;
    }

    DeviceTestHost host;
    DeviceDialogSettings settings;
};

TEST_F(DeviceSelect, ListsDevicesIntoBoxAndDocument)
{
    // A name is the text before "Communication.add", so this file and the .bak below both give
    // "A", Communication.add gives an empty name, and c.txt gives none.
    host.Put("Device/ACommunication.add", "x");
    host.Put("Device/ACommunication.add.bak", "x");
    host.Put("Device/Communication.add", "x");
    host.Put("Device/c.txt", "x");
    host.PutUser("Device/OtherCommunication.add", "x");
    host.PutUser("Device/MineCommunication.add", "x");
    auto dlg = Open();
    auto* box = dlg->findChild<QComboBox*>("1116");
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    // Sorted as a copy, so the document keeps its own order. The listing follows the file system,
    // which promises no order.
    std::vector<QByteArray> docNames = host.doc.m_deviceNames;
    texts.sort();
    std::sort(docNames.begin(), docNames.end());
    // One entry per device file; the user's "Other" stands in for the shipped one.
    EXPECT_EQ(texts, (QStringList{"", "A", "A", "Mine", "ModbusRTU", "Other"}));
    EXPECT_EQ(docNames, (std::vector<QByteArray>{"", "A", "A", "Mine", "ModbusRTU", "Other"}));
}

TEST_F(DeviceSelect, PreselectsDocumentDeviceThenMq71ThenRunIndex)
{
    host.Put("Device/MQ71Communication.add", DeviceFile(kGoodHeader));
    // The preselection is made while the dialog opens, so each question needs a new dialog.
    auto textOf = [this] {
        auto dlg = Open();
        return dlg->findChild<QComboBox*>("1116")->currentText();
    };
    host.doc.m_strDeviceName = "Other";
    EXPECT_EQ(textOf(), "Other");
    host.doc.m_strDeviceName.clear();
    EXPECT_EQ(textOf(), "MQ71");
    // A name not listed leaves the run's choice selected.
    host.doc.m_strDeviceName = "Gone";
    // The folder holds three devices, so 2 is the last valid index. The result does not depend on
    // the order in which they are listed.
    settings.deviceIndex = 2;
    auto dlg = Open();
    EXPECT_EQ(dlg->findChild<QComboBox*>("1116")->currentIndex(), 2);
}

TEST_F(DeviceSelect, OkLoadsDeviceShowsPanesAndPresets)
{
    // One dynamic-text preset: group "Coil", address 1, bit 0, one entry 5 "on".
    host.Put("PreSetDText/ModbusRTUPreSetDText.psd", QByteArray::fromHex("0001") +
                                                         "\x04"
                                                         "Coil" +
                                                         QByteArray::fromHex("0001000101") +
                                                         QByteArray::fromHex("0005") +
                                                         "\x02"
                                                         "on");
    auto dlg = Open("ModbusRTU");
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    const CZR24TextDoc& doc = host.doc;
    EXPECT_EQ(doc.m_strDeviceName, "ModbusRTU");
    EXPECT_EQ(doc.m_strDllName, "ModBus Slave.dll");
    EXPECT_EQ(doc.m_bCanEdit, 0);
    EXPECT_EQ(doc.m_nCommBufferLength, 64);
    EXPECT_EQ(doc.m_bHighWordFirst, 1);
    ASSERT_EQ(doc.m_addressTable.size(), 1u);
    EXPECT_EQ(doc.m_addressTable[0].name, "Coil");
    EXPECT_EQ(doc.m_addressTable[0].elements.size(), 2u);
    // A failed OK leaves this mode at 0, as FailedOkKeepsOldDeviceWholeAndDialogOpen checks.
    EXPECT_EQ(host.addressTableMode, 1);
    EXPECT_EQ(host.panes[1], "ModbusRTU");
    // The pane shows the library name without its ".dll".
    EXPECT_EQ(host.panes[2], "ModBus Slave");
    ASSERT_EQ(doc.m_presetDynTexts.size(), 1u);
    EXPECT_EQ(doc.m_presetDynTexts[0].texts[0], "on");
    EXPECT_EQ(doc.m_nDeviceIndex, settings.deviceIndex);
}

// The user's device file and presets stand in for the shipped ones of the
// name until the user deletes them.
TEST_F(DeviceSelect, TheUsersCopyIsReadUntilDeleted)
{
    // The literal is split after \x04 because a hex escape takes in all hex digits that follow,
    // and the C of "Coil" is one.
    const QByteArray preset = QByteArray::fromHex("0001") + "\x04" "Coil" + QByteArray::fromHex("000100010100050102") + "on";
    host.PutUser("Device/ModbusRTUCommunication.add", DeviceFile(kGoodHeader, "Y0=0;Y1=1;Y2=2;"));
    host.PutUser("PreSetDText/ModbusRTUPreSetDText.psd", preset);
    // The order matters: the first pass ends by deleting the user's folder, which leaves the
    // shipped file for the second.
    for (const bool usersCopy : {true, false}) {
        SCOPED_TRACE(usersCopy ? "the user's copy" : "as shipped");
        auto dlg = Open("ModbusRTU");
        dlg->OnOK();
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
        ASSERT_EQ(host.doc.m_addressTable.size(), 1u);
        EXPECT_EQ(host.doc.m_addressTable[0].elements.size(), usersCopy ? 3u : 2u);
        // The second pass also shows that the presets of the first do not linger: the count has to
        // fall back to 0.
        EXPECT_EQ(host.doc.m_presetDynTexts.size(), usersCopy ? 1u : 0u);
        ASSERT_TRUE(QDir(UserFolder()).removeRecursively());
    }
}

TEST_F(DeviceSelect, ShippedModbusDeviceLoadsWithPresets)
{
    for (const char* file : {"Device/ModbusRTUCommunication.add", "PreSetDText/ModbusRTUPreSetDText.psd",
                             "PreSetReg/ModbusRTUPreSetReg.psd"}) {
        // QFile::copy() does not overwrite, so the fixture's own ModbusRTU file has to go first.
        QFile::remove(host.ProgramFolder() + file);
        ASSERT_TRUE(QFile::copy(QString(VX_SOURCE_DIR "/data/") + file, host.ProgramFolder() + file)) << file;
    }
    auto dlg = Open("ModbusRTU");
    dlg->OnOK();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    const CZR24TextDoc& doc = host.doc;
    // The counts here and below are those of the files under data, so a change to that data has to
    // be followed here.
    ASSERT_EQ(doc.m_addressTable.size(), 3u);
    EXPECT_EQ(doc.m_addressTable[0].name, platform::ToGbk(QStringLiteral("线圈")));
    EXPECT_EQ(doc.m_addressTable[0].elements.size(), 256u);
    EXPECT_EQ(doc.m_bHighWordFirst, 1);
    EXPECT_EQ(host.panes[1], "ModbusRTU");
    EXPECT_EQ(host.panes[2], "ModBus Slave");
    EXPECT_EQ(doc.m_presetDynTexts.size(), 2u);
    EXPECT_EQ(doc.m_presetRegisters.size(), 3u);
}

TEST_F(DeviceSelect, FailedOkKeepsOldDeviceWholeAndDialogOpen)
{
    // Each case breaks one thing: the file itself, a missing DLLNAME, a DLLNAME line without its
    // closing semicolon, and an address value that is not a number.
    struct Case {
        const char* name;
        QByteArray file; // empty: the file vanishes after listing
        int messages;
    } cases[] = {
        {"Gone", QByteArray(), 1},
        {"NoDll", DeviceFile("CANEDIT:0;\r\nCOMMBUFFLTH:64;\r\n"), 1},
        {"Open", DeviceFile("DLLNAME:a.dll\r\nCOMMBUFFLTH:64;\r\n"), 1},
        {"BadTable", DeviceFile(kGoodHeader, "Y0=0G;"), 2}, // the reader's 61250, then ours
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        const QString file = QString("Device/%1Communication.add").arg(c.name);
        // Even the file that is to vanish is written first, with a placeholder, or the box would
        // have no entry to select.
        host.Put(file, c.file.isEmpty() ? QByteArray("x") : c.file);
        auto dlg = Open(c.name);
        if (c.file.isEmpty())
            QFile::remove(host.ProgramFolder() + file);
        dlg->OnOK();
        EXPECT_EQ(MessageRecorder::Instance().texts.size(), c.messages) << c.name;
        // value() returns an empty string for an index out of range, so a missing message fails
        // the comparison instead of stopping the run.
        EXPECT_EQ(MessageRecorder::Instance().texts.value(c.messages - 1), QStringLiteral("没选设备或地址表文件出错!"));
        EXPECT_TRUE(dlg->isVisible()) << c.name;
        // 0 is also QDialog::Rejected, so it is the visible dialog above that proves it is still
        // open.
        EXPECT_EQ(dlg->result(), 0) << c.name;
        const CZR24TextDoc& doc = host.doc;
        EXPECT_EQ(doc.m_strDeviceName, "Old") << c.name;
        EXPECT_EQ(doc.m_strDllName, "Old.dll") << c.name;
        EXPECT_EQ(doc.m_bCanEdit, 1) << c.name;
        EXPECT_EQ(doc.m_nCommBufferLength, 30) << c.name;
        EXPECT_EQ(doc.m_bHighWordFirst, 0) << c.name;
        ASSERT_EQ(doc.m_addressTable.size(), 1u) << c.name;
        EXPECT_EQ(doc.m_addressTable[0].name, "Old") << c.name;
        // A failed load must leave the panes and the table mode alone, not just the document.
        EXPECT_EQ(host.panes[1], "old device");
        EXPECT_EQ(host.addressTableMode, 0);
        // Keeps the file of this case out of the listing of the next.
        QFile::remove(host.ProgramFolder() + file);
    }
}

TEST_F(DeviceSelect, EmptyBoxFailsAsMissingFile)
{
    // With no folder there are no entries and no selection, and OK has to answer as for a device
    // file that cannot be read.
    QDir(host.ProgramFolder() + "Device").removeRecursively();
    auto dlg = Open();
    dlg->OnOK();
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{QStringLiteral("没选设备或地址表文件出错!")});
    EXPECT_EQ(host.doc.m_strDeviceName, "Old");
}

TEST_F(DeviceSelect, EmptyEntryLoadsFileButLeavesDeviceUnnamed)
{
    host.Put("Device/Communication.add", DeviceFile(kGoodHeader));
    // Picks the entry that Device/Communication.add produces, with nothing before the suffix.
    auto dlg = Open("");
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(host.doc.m_strDeviceName.isEmpty());
    EXPECT_EQ(host.doc.m_strDllName, "ModBus Slave.dll");
    // The library is loaded, but with an empty device name the pane keeps its former text.
    EXPECT_EQ(host.panes[1], "old device");
}

// What a device change strips from the project.
void FillPanelWideLists(CZR24TextDoc& doc)
{
    // No list is left empty and no flag at 0, so the same filling serves the tests that expect a
    // reset and those that expect none.
    doc.m_alarmSegments.resize(2);
    doc.m_alarmRecords.resize(1);
    doc.m_globalButtons.resize(3);
    doc.m_registerCopyGroups.resize(1);
    doc.m_userPasswords.resize(2);
    doc.m_bAutoSwitchScreen = doc.m_bClearAfterSwitch = doc.m_bReportScreen = 1;
    doc.m_nButtonHeadByte = 7;
}

TEST_F(DeviceSelect, ChangedDeviceEmptiesPanelWideListsAndResetsPages)
{
    // Stands for an open editor. Without it even a changed device resets nothing, as the next test
    // shows.
    host.canvas = true;
    FillPanelWideLists(host.doc);
    auto dlg = Open("ModbusRTU");
    dlg->OnOK();
    const CZR24TextDoc& doc = host.doc;
    EXPECT_TRUE(doc.m_alarmSegments.empty());
    EXPECT_TRUE(doc.m_alarmRecords.empty());
    EXPECT_TRUE(doc.m_globalButtons.empty());
    EXPECT_TRUE(doc.m_registerCopyGroups.empty());
    EXPECT_TRUE(doc.m_userPasswords.empty());
    // One sum covers four fields. It works because FillPanelWideLists() makes them all positive,
    // so none can cancel out another.
    EXPECT_EQ(doc.m_bAutoSwitchScreen + doc.m_bClearAfterSwitch + doc.m_bReportScreen + doc.m_nButtonHeadByte, 0);
    // The flag is down again at the end, although the log below has the refresh running with
    // changed=1.
    EXPECT_EQ(doc.m_bDeviceChanged, 0);
    // The order is part of the check: six pages are reset, then one refresh runs, then the station
    // fields are enabled. Bar graph, register and trend chart are reset with 16, the others with
    // 0.
    EXPECT_EQ(host.log, (QStringList{"FunctionKey.Reset(0)", "BarGraph.Reset(16)", "DynamicText.Reset(0)",
                                     "IndicatorLamp.Reset(0)", "Register.Reset(16)", "TrendChart.Reset(16)",
                                     "Refresh(changed=1)", "FunctionKey.EnableStation(1)", "BarGraph.EnableStation(1)",
                                     "DynamicText.EnableStation(1)", "IndicatorLamp.EnableStation(1)",
                                     "Register.EnableStation(1)", "TrendChart.EnableStation(1)"}));
}

TEST_F(DeviceSelect, SameDeviceOrNoEditorResetsNothing)
{
    struct Case {
        QByteArray current;
        bool canvas;
    } cases[] = {
        {"ModbusRTU", true}, // re-chosen: loaded again, nothing reset
        {"Old", false},      // first File>New: no editor yet
    };
    for (const Case& c : cases) {
        // The name is set in each round because the OK of the first case leaves "ModbusRTU" in the
        // document, which would make the second case a re-chosen device too.
        host.doc.m_strDeviceName = c.current;
        host.canvas = c.canvas;
        host.log.clear();
        FillPanelWideLists(host.doc);
        auto dlg = Open("ModbusRTU");
        dlg->OnOK();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(host.doc.m_alarmSegments.size(), 2u) << c.current.data();
        EXPECT_EQ(host.doc.m_globalButtons.size(), 3u);
        EXPECT_EQ(host.doc.m_userPasswords.size(), 2u);
        EXPECT_EQ(host.doc.m_nButtonHeadByte, 7);
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(' ').toStdString();
    }
}

TEST_F(DeviceSelect, NameDifferingInCaseIsAChange)
{
    host.canvas = true;
    // Names are compared exactly, here as in the preselection, so a difference in case alone
    // triggers the full reset.
    host.doc.m_strDeviceName = "modbusrtu";
    FillPanelWideLists(host.doc);
    auto dlg = Open("ModbusRTU");
    dlg->OnOK();
    EXPECT_TRUE(host.doc.m_alarmSegments.empty());
}

TEST_F(DeviceSelect, LinkSetsAreFilteredFieldByField)
{
    auto dlg = Open("ModbusRTU");
    // Set after Open(), because opening the dialog fills the pending sets from the document and
    // would overwrite these.
    settings.link485 = {2400, 1, 7, 2};  // baud refused, the rest taken
    settings.link232 = {38400, 9, 8, 5}; // baud and data bits taken
    dlg->OnOK();
    const CZR24TextDoc& doc = host.doc;
    // The refused baud leaves the document's own value in place. In the other set, parity 9 and 5
    // stop bits are refused the same way and stay 2 and 1.
    EXPECT_EQ(doc.m_link485.baud, 19200);
    EXPECT_EQ(doc.m_link485.parity, 1);
    EXPECT_EQ(doc.m_link485.dataBits, 7);
    EXPECT_EQ(doc.m_link485.stopBits, 2);
    EXPECT_EQ(doc.m_link232.baud, 38400);
    EXPECT_EQ(doc.m_link232.parity, 2);
    EXPECT_EQ(doc.m_link232.dataBits, 8);
    EXPECT_EQ(doc.m_link232.stopBits, 1);
}

TEST_F(DeviceSelect, ChangedDefaultPortGoesIntoEveryScreenAndScreenPage)
{
    host.canvas = true;
    // The document already has this device, so OK resets nothing even with an editor open, and the
    // changes below come from the port alone.
    host.doc.m_strDeviceName = "ModbusRTU";
    host.doc.GetScreenList().resize(3);
    auto dlg = Open("ModbusRTU");
    auto* rs485 = dlg->findChild<QRadioButton*>("1165");
    EXPECT_TRUE(dlg->findChild<QRadioButton*>("1164")->isChecked());
    rs485->click();
    // The click goes into the pending settings at once, while the document waits for OK.
    EXPECT_EQ(settings.defaultPort, 1);
    dlg->OnOK();
    EXPECT_EQ(host.doc.m_nDefaultPort, 1);
    for (const ScreenRecord& s : host.doc.GetScreenList())
        EXPECT_EQ(s.port, 1);
    EXPECT_EQ(host.pages.screenPage.port, 1);

    // Unchanged port: screens keep their own option.
    host.doc.GetScreenList()[1].port = 0;
    // Like the 0 in the screen above, -1 differs from the default port 1, so an unwanted write
    // would show.
    host.pages.screenPage.port = -1;
    auto again = Open("ModbusRTU");
    again->OnOK();
    EXPECT_EQ(host.doc.GetScreenList()[1].port, 0);
    EXPECT_EQ(host.pages.screenPage.port, -1);
}

TEST_F(DeviceSelect, OkCommitsCurrentScreenWorkingList)
{
    CZR24TextDoc& doc = host.doc;
    // Goes into the working list only. The record of the current screen gets it when OK commits
    // that list.
    doc.GetElementList().push_back(ElementRef{kText, nullptr});
    auto dlg = Open("ModbusRTU");
    dlg->OnOK();
    EXPECT_EQ(doc.FindScreen(doc.m_nCurrentScreen)->elements.size(), 1u);
}

TEST_F(DeviceSelect, CancelRestoresNameAndTableOnly)
{
    auto dlg = Open("ModbusRTU");
    // Changed behind the open dialog, so Cancel can only restore the name and the table from what
    // it kept at opening.
    host.doc.m_strDeviceName = "Changed";
    host.doc.m_addressTable.clear();
    dlg->findChild<QPushButton*>("2")->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(host.doc.m_strDeviceName, "Old");
    ASSERT_EQ(host.doc.m_addressTable.size(), 1u);
    // The run's device index survives Cancel.
    EXPECT_EQ(settings.deviceIndex, dlg->findChild<QComboBox*>("1116")->currentIndex());
}

// Accepts the parameter dialog that the device dialog runs, after clicking `radios`.
void AcceptParamsWith(QStringList radios)
{
    // Has to be called before the click that opens the parameter dialog, because that click does
    // not return until the dialog closes. The timer then fires inside the modal loop, when the
    // dialog is the active modal widget. The list is captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [radios] {
        auto* params = qobject_cast<CCommParamDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(params);
        for (const QString& id : radios)
            params->findChild<QRadioButton*>(id)->click();
        params->findChild<QPushButton*>("1")->click();
    });
}

TEST_F(DeviceSelect, ParameterButtonsEditPendingSetsOnly)
{
    // None of the four values has a button of its own. The dialog opens with no baud, even parity,
    // 8 data bits and 2 stop bits, so the results below are these plus the one parity click.
    host.doc.m_link485 = {1200, 5, 6, 0};
    auto dlg = Open("ModbusRTU");
    // RS485 opens with no baud radio; OK without a baud click leaves 0.
    AcceptParamsWith({"1045"});
    dlg->findChild<QPushButton*>("1001")->click();
    EXPECT_EQ(settings.link485.baud, 0);
    EXPECT_EQ(settings.link485.parity, 1);
    EXPECT_EQ(settings.link485.dataBits, 8);
    EXPECT_EQ(settings.link485.stopBits, 2);
    // These buttons stand for 38400 baud, 7 data bits and no parity, as the pending set shows
    // afterwards.
    AcceptParamsWith({"1020", "1113", "1044"});
    dlg->findChild<QPushButton*>("1141")->click();
    EXPECT_EQ(settings.link232.baud, 38400);
    EXPECT_EQ(settings.link232.dataBits, 7);
    EXPECT_EQ(settings.link232.parity, 0);
    EXPECT_EQ(host.doc.m_link232.baud, 9600); // nothing before the device OK
    dlg->OnOK();
    EXPECT_EQ(host.doc.m_link485.baud, 1200); // 0 refused
    // The refused baud does not hold back the rest of its set: the parity is still stored.
    EXPECT_EQ(host.doc.m_link485.parity, 1);
    EXPECT_EQ(host.doc.m_link232.baud, 38400);
}

// The parameter dialog, one for both sets, opens with the keyboard on the
// checked baud rate each time, wherever the last opening left it.
TEST_F(DeviceSelect, ParameterDialogOpensOnItsCheckedBaudRate)
{
    host.doc.m_link485 = {19200, 0, 8, 1};
    host.doc.m_link232 = {9600, 0, 8, 1};
    auto dlg = Open("ModbusRTU");
    // The sequence covers a change of set, the same set twice in a row and the way back to the
    // first.
    const struct {
        const char* button; // RS485 or RS232 parameters
        const char* checked;
    } openings[] = {{"1001", "1019"}, {"1141", "1018"}, {"1141", "1018"}, {"1001", "1019"}};
    for (const auto& o : openings) {
        QString focus;
        // Capturing the local by reference works because the click below returns only after this
        // has run and closed the dialog.
        QTimer::singleShot(0, [&focus] {
            auto* params = qobject_cast<CCommParamDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(params);
            focus = params->focusWidget() ? params->focusWidget()->objectName() : QString();
            // Left with the keyboard on another button, checked.
            params->findChild<QRadioButton*>("1022")->setFocus();
            // Checks 115200 and then cancels, so the next opening has to come back to the baud of
            // the set and not to this button.
            params->findChild<QRadioButton*>("1022")->click();
            params->findChild<QPushButton*>("2")->click();
        });
        dlg->findChild<QPushButton*>(o.button)->click();
        EXPECT_EQ(focus.toStdString(), o.checked) << o.button;
    }
}

TEST(CommParamDlg, OpensOnSelectedSetAndCancelKeepsSettings)
{
    DeviceDialogSettings settings;
    settings.link485 = {57600, 0, 8, 1};
    settings.link232 = {4800, 2, 7, 2};
    CCommParamDlg dlg(settings);
    // 0 selects the RS232 set and 1 the RS485 set. No modal loop is needed, as OnInitDialog()
    // alone loads the chosen set.
    dlg.m_nSetSelector = 0;
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1112")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1111")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1113")->isChecked());
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1028")->isChecked());
    dlg.m_nSetSelector = 1;
    // The same dialog object is loaded a second time, so the buttons of the first set have to give
    // way to those of the second.
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("1021")->isChecked());
    EXPECT_FALSE(dlg.findChild<QRadioButton*>("1112")->isChecked());
    dlg.findChild<QRadioButton*>("1022")->click();
    dlg.reject();
    // Baud() still reports the click after Cancel, while the pending set keeps its 57600. A caller
    // has to check how the dialog ended before using Baud().
    EXPECT_EQ(dlg.Baud(), 115200);
    EXPECT_EQ(settings.link485.baud, 57600);
}

} // namespace
