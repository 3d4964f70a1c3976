// The simulator dialog: clicks on the panel picture, the keys queued while
// the alarm lines show, and the F1 picture.
#include "download/simkeys.h"
#include "download/ui/csimulatordlg.h"
#include "simtestutil.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Runs the dialog over the simulation of SimHarness and clicks it at picture coordinates. Commands
// the simulation posts go back into the dialog through postCommand, so a key held back until a
// cycle ends still reaches it. Screen 1 holds one settable register without a password, so SET
// opens it at once. The tests that click keys call Start first; the F1 test needs no running
// simulation.
struct DialogHarness : SimHarness {
    CSimulatorDlg dlg{sim, nullptr};
    CRegisterElement* reg = nullptr;
    DialogHarness()
    {
        sim.postCommand = [this](int command) { dlg.PostCommand(command); };
        const int s = project.AddScreen(1);
        reg = &project.Register(s, "R", "R1");
        reg->SetSettable(true);
        dlg.resize(CSimulatorDlg::kPictureWidth, CSimulatorDlg::kPictureHeight);
        dlg.show();
    }
    void Click(int x, int y)
    {
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(x, y));
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST(SimulatorDialog, ClicksReachTheKeysOfThePicture)
{
    DialogHarness h;
    ASSERT_TRUE(h.Start());
    h.Click(436, 257); // SET
    ASSERT_EQ(h.reg->m_bEditing, 1);
    EXPECT_EQ(h.reg->GetText(), "00000");
    h.Click(203, 300); // '7'
    h.Click(110, 257); // on the bound of '0': nothing
    EXPECT_EQ(h.reg->GetText(), "00007");
    // The left bound is excluded: x = 110 misses and 111 is the first column that hits.
    h.Click(111, 257); // '0'
    EXPECT_EQ(h.reg->GetText(), "00070");

    // The hidden buttons carry the same commands.
    auto* nine = h.dlg.findChild<QPushButton*>("1152");
    ASSERT_NE(nine, nullptr);
    EXPECT_FALSE(nine->isVisible());
    nine->click();
    // Digits enter from the right and the leading one drops out: 00070 becomes 00709.
    EXPECT_EQ(h.reg->GetText(), "00709");
}

TEST(SimulatorDialog, AKeyClickedOverTheAlarmLinesWaitsForTheNextCycle)
{
    DialogHarness h;
    ASSERT_TRUE(h.Start());
    h.sim.m_bAlarmShown = 1;
    h.Click(343, 257); // ESC
    // The queue has its own numbering: ESC is 15 here but 4 for CSimulatorKeys::Press.
    EXPECT_EQ(h.sim.m_nQueuedKey.load(), 15);
    EXPECT_EQ(h.sim.m_bAlarmShown, 1);
    ASSERT_TRUE(h.Cycles());
    QCoreApplication::processEvents();
    EXPECT_EQ(h.sim.m_bAlarmShown, 0);
}

TEST(SimulatorDialog, F1ShowsItsPressedPictureWhileHeld)
{
    DialogHarness h;
    const QRect f1(531, 60, 58, 35);
    const QImage released = h.dlg.grab().toImage().copy(f1);
    // Press and release are sent apart, since Click would do both before the held picture could be
    // grabbed.
    QTest::mousePress(&h.dlg, Qt::LeftButton, {}, QPoint(560, 77));
    EXPECT_TRUE(h.dlg.F1Pressed());
    const QImage pressed = h.dlg.grab().toImage().copy(f1);
    QTest::mouseRelease(&h.dlg, Qt::LeftButton, {}, QPoint(560, 77));
    EXPECT_FALSE(h.dlg.F1Pressed());
    EXPECT_NE(pressed, released);
    EXPECT_EQ(h.dlg.grab().toImage().copy(f1), released);
}
