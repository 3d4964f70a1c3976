// The device selection in the running frame: device and protocol in the
// status panes, the program folder from the frame.
#include "app/cmainframe.h"
#include "common/messagerecorder.h"
#include "devices/devicedialogsettings.h"
#include "devices/ui/deviceselectdlg.h"
#include "editor/czr24textview.h"
#include "editor/editordevicehost.h"
#include "model/czr24textdoc.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Calls the dialog's init and OK handlers directly, without a modal loop, then checks that the
// choice reached both the frame and the document.
TEST(EditorDeviceHost, ShippedDeviceReachesFrameAndDocument)
{
    QTemporaryDir dir;
    // QFile::copy does not create folders, so Device must exist first.
    QDir(dir.path()).mkpath("Device");
    ASSERT_TRUE(QFile::copy(VX_SOURCE_DIR "/data/Device/ModbusRTUCommunication.add",
                            dir.path() + "/Device/ModbusRTUCommunication.add"));
    CZR24TextDoc doc;
    CMainFrame frame(&doc);
    frame.OnCreate();
    auto* view = new CZR24TextView(&doc, &frame);
    frame.SetActiveView(view);
    // The trailing slash is needed because relative paths are appended straight to this folder.
    frame.m_strProgramFolder = dir.path() + "/";
    // Starts at 0 so that the 1 expected below can only come from the device selection.
    frame.m_bAddressTableMode = 0;

    EditorDeviceHost host(frame, view);
    // No project has been made with File New here, so the host must cope with a view that has
    // neither canvas nor pages.
    EXPECT_FALSE(host.HasCanvas());
    EXPECT_EQ(host.Pages(), nullptr);
    DeviceDialogSettings settings;
    CDeviceSelectDlg dlg(host, settings);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.findChild<QComboBox*>("1116")->currentText(), "ModbusRTU");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    EXPECT_EQ(frame.StatusPaneText(1), "ModbusRTU");
    EXPECT_EQ(frame.StatusPaneText(2), "ModBus Slave");
    EXPECT_EQ(frame.m_bAddressTableMode, 1);
    EXPECT_EQ(doc.m_addressTable.size(), 3u);
}

} // namespace
