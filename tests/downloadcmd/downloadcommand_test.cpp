#include "app/cmainframe.h"
#include "common/messagerecorder.h"
#include "download/ui/cselectportdlg.h"
#include "downloadcmd/sampleproject.h"
#include "editor/cprogressdlg.h"
#include "editor/czr24textview.h"
#include "fixtures/panelfixture.h"
#include "res/stringtable.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the port dialog on `doc`: picks entry `pick` (-1 none) and presses
// button `button` ("1" OK, "2" Cancel). Returns the entry selected on opening.
QString RunPortDialog(CZR24TextDoc& doc, int pick, const char* button)
{
    CSelectPortDlg dlg(doc);
    auto* box = dlg.findChild<QComboBox*>(QStringLiteral("1115"));
    const QString opened = box->currentText();
    if (pick >= 0)
        box->setCurrentIndex(pick);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    return opened;
}
} // namespace

TEST(CSelectPortDlg, ListsThePortsAndStoresTheChoiceOnOk)
{
    CZR24TextDoc doc;
    {
        CSelectPortDlg dlg(doc);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择通信口"));
        auto* box = dlg.findChild<QComboBox*>(QStringLiteral("1115"));
        ASSERT_EQ(box->count(), 32);
        EXPECT_EQ(box->itemText(0), QStringLiteral("COM1"));
        EXPECT_EQ(box->itemText(31), QStringLiteral("COM32"));
    }
    struct Step {
        int pick;
        const char* button;
        const char* opened; // entry selected when the dialog opens
        int port;           // document's number afterwards
        const char* name;
    };
    const Step steps[] = {
        {-1, "1", "COM1", 1, "COM1"},   // first opening, OK without a change
        {11, "2", "COM1", 1, "COM1"},   // COM12 then Cancel: nothing changes
        {11, "1", "COM1", 12, "COM12"}, // COM12 then OK
        {2, "2", "COM12", 12, "COM12"}, // the next opening shows the stored port
    };
    for (const Step& s : steps) {
        EXPECT_EQ(RunPortDialog(doc, s.pick, s.button), QString::fromLatin1(s.opened)) << s.pick << s.button;
        EXPECT_EQ(doc.m_nDownloadPort, s.port);
        EXPECT_EQ(doc.m_strDownloadPort, QByteArray(s.name));
    }
    doc.m_strDownloadPort.clear(); // no name: the number chooses
    doc.m_nDownloadPort = 7;
    EXPECT_EQ(RunPortDialog(doc, -1, "2"), QStringLiteral("COM7"));
}

// The command through the view: the chosen port, mapped by the serial layer,
// reaches the panel; the progress window is gone after every outcome.
TEST(DownloadCommand, SendsTheProjectOverTheChosenPort)
{
    CZR24TextDoc doc;
    BuildSampleProject(doc, 2, 30);
    CMainFrame frame(&doc);
    frame.OnCreate();
    frame.m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
    auto* view = new CZR24TextView(&doc, &frame);
    frame.SetActiveView(view);
    RunPortDialog(doc, 11, "1"); // COM12

    {
        PanelFixture panel;
        qputenv("VX4600_COM12", panel.PortPath().toLocal8Bit());
        MessageRecorder::Instance().Reset();
        view->OnDownload();
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{res::LoadString(61266)});
        EXPECT_EQ(panel.EndFrames(), 1);
        EXPECT_FALSE(panel.BlockOrder().empty());
        EXPECT_EQ(view->m_pProgressDlg, nullptr);
        EXPECT_EQ(view->m_pActiveProgress, nullptr);
        EXPECT_EQ(frame.m_glyphs.Count(), 60);
        EXPECT_EQ(frame.m_glyphs.Pairs()[0], 0xB0);
        EXPECT_EQ(frame.m_glyphs.Pairs()[1], 0xA1);
    }
    {
        PanelFixture::Script script;
        script.wrongCodeFor = 0x02;
        PanelFixture panel(script);
        qputenv("VX4600_COM12", panel.PortPath().toLocal8Bit());
        MessageRecorder::Instance().Reset();
        view->OnDownload();
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{res::LoadString(61209)});
        EXPECT_EQ(view->m_pProgressDlg, nullptr);
    }
    qunsetenv("VX4600_COM12");
}
