// The view's alarm-list and system-settings commands in the running editor:
// one modeless alarm list at a time, what OK, Cancel and the close box leave,
// and the settings the view stores after the dialog's OK.
#include "common/messagerecorder.h"
#include "devices/ui/addressgridctrl.h"
#include "editor/editorfixture.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/csystemsettingsdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

using ViewCommands = EditorFixture;

// Runs the alarm-list, system-settings and register-copy commands on a new project and checks what
// reaches the document. The alarm list is modeless, so the test works on it after Run returns. The
// other two dialogs are modal and hold Run until they close, so a zero timer queued beforehand
// fills them in and presses a button. Buttons are found by object name, "1" for OK and "2" for
// Cancel.
TEST_F(ViewCommands, AlarmListOpensOneAtATime)
{
    NewProject();
    ASSERT_TRUE(Enabled(res::ID_ALARM_LIST));
    ASSERT_TRUE(Run(res::ID_ALARM_LIST));
    // A QPointer turns null when the window is destroyed, which tells its deletion apart from the
    // view merely dropping its own pointer.
    QPointer<CAlarmListDlg> dlg = view->m_pAlarmListDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(view->m_bAlarmListAvailable, 0);
    EXPECT_FALSE(Enabled(res::ID_ALARM_LIST)) << "one at a time";

    QTest::keyClicks(dlg->Grid()->CellEdit(), "alarm");
    QTest::keyClick(dlg->Grid()->CellEdit(), Qt::Key_Return);
    dlg->findChild<QPushButton*>("1")->click();
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr);
    EXPECT_TRUE(Enabled(res::ID_ALARM_LIST));
    // Segments and records are counted apart: one typed alarm leaves eight segments but a single
    // record.
    EXPECT_EQ(doc->m_alarmSegments.size(), 8u);
    ASSERT_EQ(doc->m_alarmRecords.size(), 1u);
    EXPECT_EQ(doc->m_alarmRecords[0].texts, std::vector<QByteArray>{"alarm"});
    // Deferred deletes wait for control to return to an event loop, which a test body never does,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull()) << "the window deletes itself";

    // The close box: available again, the document as it was.
    ASSERT_TRUE(Run(res::ID_ALARM_LIST));
    dlg = view->m_pAlarmListDlg;
    QTest::mouseClick(dlg->Grid(), Qt::LeftButton, {}, QPoint(200, 45)); // the blank row
    ASSERT_NE(dlg->Grid()->CellEdit(), nullptr);
    // No Return follows, so the close box has to discard a cell edit that is still open.
    QTest::keyClicks(dlg->Grid()->CellEdit(), "dropped");
    dlg->close();
    EXPECT_TRUE(Enabled(res::ID_ALARM_LIST));
    EXPECT_EQ(doc->m_alarmRecords.size(), 1u);

    // A device or address-table change closes the open list: its working
    // copy names the old table.
    ASSERT_TRUE(Run(res::ID_ALARM_LIST));
    view->OnAddressTableChanged();
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr);
    EXPECT_TRUE(Enabled(res::ID_ALARM_LIST));

    // So does File New: the list belongs to the project it replaces.
    ASSERT_TRUE(Run(res::ID_ALARM_LIST));
    // The answer is queued before the command, because the question about saving comes up inside
    // Run.
    MessageRecorder::Instance().Answer(platform::IDNO); // not saved
    view->m_bAskDevice = 0;
    doc->m_bDeviceChosen = 1;
    ASSERT_TRUE(Run(res::ID_FILE_NEW));
    EXPECT_EQ(view->m_pAlarmListDlg, nullptr);
    EXPECT_TRUE(doc->m_alarmSegments.empty());
}

TEST_F(ViewCommands, SystemSettingsStoresAfterOk)
{
    NewProject();
    ASSERT_TRUE(Enabled(res::ID_SYSTEM_SETTINGS));
    doc->m_bDirty = 0;
    auto answer = [](bool ok) {
        // The flag is captured by value: the timer fires after this lambda has returned.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CSystemSettingsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->m_stationEdit->setText("9");
            dlg->m_saverTimeBox->setCurrentIndex(3);
            // The index was set from code, so the selection handler is called by hand.
            dlg->OnSelchangeSaverTime();
            // A click toggles the box, so this gives 1 only if the project still holds 0; the
            // cancelled round must not have changed it.
            dlg->m_encryptCheck->click();
            dlg->findChild<QPushButton*>(ok ? "1" : "2")->click();
        });
    };
    answer(false);
    ASSERT_TRUE(Run(res::ID_SYSTEM_SETTINGS));
    EXPECT_EQ(doc->m_nStation, 1) << "Cancel stores nothing";
    EXPECT_EQ(doc->m_bEncryptProject, 0);
    EXPECT_EQ(doc->m_bDirty, 0);

    // The same edits as before, so only the button pressed can explain the different result.
    answer(true);
    ASSERT_TRUE(Run(res::ID_SYSTEM_SETTINGS));
    EXPECT_EQ(doc->m_nStation, 9);
    EXPECT_EQ(doc->m_nSaverTime, 3);
    EXPECT_EQ(doc->m_bEncryptProject, 1);
    EXPECT_EQ(doc->m_bDirty, 1);
}

TEST_F(ViewCommands, RegisterCopyStoresAfterOkAndSurvivesSaving)
{
    NewProject();
    ASSERT_TRUE(Enabled(res::ID_REGISTER_COPY));
    doc->m_bDirty = 0;
    // Two copy-to entries as the picker gives them at once, then OK or Cancel.
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<CCopyRegisterDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            // Stands in for the modal picker, which would otherwise open inside OnNew and wait for
            // input.
            dlg->m_runPicker = [](CElementSelectDlg&) { return platform::IDOK; };
            dlg->m_countEdit->setText("3");
            dlg->OnNew();
            dlg->OnNew();
            // Leaves the second entry selected when the dialog closes, so the checks that
            // m_selectedRows is empty have something to catch.
            QTest::mouseClick(dlg->m_list->viewport(), Qt::LeftButton, {}, dlg->m_list->GetItemRect(1).center());
            dlg->findChild<QPushButton*>(ok ? "1" : "2")->click();
        });
    };
    answer(false);
    ASSERT_TRUE(Run(res::ID_REGISTER_COPY));
    EXPECT_TRUE(doc->m_registerCopyGroups.empty()) << "Cancel leaves the project as it was";
    EXPECT_EQ(doc->m_bDirty, 0);
    EXPECT_TRUE(doc->m_selectedRows.empty());

    answer(true);
    ASSERT_TRUE(Run(res::ID_REGISTER_COPY));
    ASSERT_EQ(doc->m_registerCopyGroups.size(), 1u);
    EXPECT_EQ(doc->m_bDirty, 1);
    EXPECT_TRUE(doc->m_selectedRows.empty());
    // A copy, not a reference, because opening the file below replaces the project these groups
    // belong to.
    const std::vector<RegisterCopyGroup> stored = doc->m_registerCopyGroups;
    EXPECT_EQ(stored[0].count, 3);
    EXPECT_EQ(stored[0].items.size(), 2u);
    // The comparison after reopening would also pass on two empty names, so the name must be set
    // here.
    EXPECT_FALSE(stored[0].items[1].startElement.isEmpty());

    QTemporaryDir dir;
    // The path that Save As receives in place of a user's choice.
    files.path = dir.filePath(QStringLiteral("copy.tdcf"));
    view->OnFileSaveAs();
    ASSERT_TRUE(app->OpenProjectFile(files.path));
    const std::vector<RegisterCopyGroup>& back = app->GetDocument()->m_registerCopyGroups;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].group, stored[0].group);
    EXPECT_EQ(back[0].startElement, stored[0].startElement);
    EXPECT_EQ(back[0].count, 3);
    ASSERT_EQ(back[0].items.size(), 2u);
    EXPECT_EQ(back[0].items[1].group, stored[0].items[1].group);
    EXPECT_EQ(back[0].items[1].startElement, stored[0].items[1].startElement);
}
