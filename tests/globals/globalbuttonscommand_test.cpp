#include "editor/editorfixture.h"
#include "model/panelkeys.h"
#include "res/commandtable.h"
#include "settings/ui/cglobalbuttonsdlg.h"

#include <QDialog>

// Global buttons from the menu and toolbar: disabled before the editor
// exists; the dialog opens on the project's buttons and its OK stores them.
TEST_F(EditorFixture, GlobalButtonsCommand)
{
    EXPECT_FALSE(Enabled(res::ID_GLOBAL_BUTTONS));
    NewProject();
    ASSERT_TRUE(Enabled(res::ID_GLOBAL_BUTTONS));
    doc->m_globalButtons = {globalbuttons::NewButton(panelkeys::kGlobalAlm, 1)};
    doc->m_bDirty = 0;
    int shown = -1;
    QTimer::singleShot(0, [&shown] {
        auto* dlg = qobject_cast<CGlobalButtonsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = int(dlg->Buttons().size());
        dlg->findChild<QAbstractButton*>(QStringLiteral("1025"))->click(); // a screen jump
        dlg->accept();
    });
    ASSERT_TRUE(Run(res::ID_GLOBAL_BUTTONS));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(doc->m_globalButtons.size(), 1u);
    EXPECT_EQ(globalbuttons::FunctionOf(doc->m_globalButtons[0]), globalbuttons::kScreenJump);
    EXPECT_EQ(doc->m_bDirty, 1);
    // A button on ALM excludes the alarm list.
    EXPECT_FALSE(Enabled(res::ID_ALARM_LIST));
}
