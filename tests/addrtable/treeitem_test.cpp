// The workspace tree's "地址表" item opens the address-table editor: after
// the device definition while the project has no device, directly once it
// has one; the editor's OK re-binds the screens' elements.
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "common/nextdialog.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/deviceinfodlg.h"
#include "editor/editorfixture.h"
#include "model/datafolders.h"
#include "model/devicefile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <functional>

namespace {

void SetEdit(QDialog* dlg, const char* id, const QString& text)
{
    dlg->findChild<QLineEdit*>(id)->setText(text);
}

void ClickOk(QDialog* dlg)
{
    dlg->findChild<QPushButton*>("1")->click();
}

struct TreeItem : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        NewProject();
        for (const char* sub : {"Device", "Protocol", "PreSetDText", "PreSetReg"})
            QDir(folder.path()).mkpath(sub);
        // Opening for writing creates an empty Plug.dll, the name the last test gives as its
        // device's plug-in. The QFile closes it on leaving SetUp.
        QFile plugin(folder.path() + "/Protocol/Plug.dll");
        ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
        frame->m_strProgramFolder = folder.path() + "/";
    }

    // The dialogs run inside this click, so a test arms OnNextDialog beforehand and checks the
    // outcome once the call has returned.
    void ClickAddressTable()
    {
        CCJTreeCtrl* tree = &frame->GetWorkspaceTree();
        QTreeWidgetItem* item = tree->AddressTableRoot();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    QTemporaryDir folder;
};

TEST_F(TreeItem, DefinitionFirstThenTheEditorOverTheNewDevice)
{
    doc->m_strDeviceName.clear();
    // One group with one element: an editor that copied the table before the definition was
    // confirmed would show a tab here instead of none.
    doc->m_addressTable = {ElementGroup{{{"D0", 0, 0}}, "Stale", 1, 16, 1}};
    bool editorShown = false;
    OnNextDialog([&](QDialog* dlg) {
        ASSERT_TRUE(qobject_cast<CDeviceInfoDlg*>(dlg));
        SetEdit(dlg, "1220", "Fresh");
        // Armed before OK is clicked, because the editor opens within the same tree click, and
        // from inside the first handler, so that it meets the second dialog and not the
        // definition.
        OnNextDialog([&](QDialog* editor) {
            auto* table = qobject_cast<CAddressTableDlg*>(editor);
            ASSERT_TRUE(table);
            editorShown = true;
            // The copy is taken after the definition: the new device's empty table.
            EXPECT_TRUE(table->m_editTable.empty());
            EXPECT_EQ(table->m_tab->count(), 0);
            table->reject();
        });
        ClickOk(dlg);
    });
    ClickAddressTable();
    // The checks on the editor sit in its handler and would be passed over silently if it never
    // opened; the flag catches that.
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(doc->m_strDeviceName, "Fresh");
}

TEST_F(TreeItem, CancelledDefinitionOpensNoEditor)
{
    doc->m_strDeviceName.clear();
    int dialogs = 0;
    OnNextDialog([&](QDialog* dlg) {
        ++dialogs;
        EXPECT_TRUE(qobject_cast<CDeviceInfoDlg*>(dlg));
        dlg->reject();
    });
    ClickAddressTable();
    EXPECT_EQ(dialogs, 1);
    // The count shows that the definition came up; this shows that no window stayed open after it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(TreeItem, NamedDeviceOpensTheEditorWhoseOkRebindsElements)
{
    doc->m_strDeviceName = "Dev";
    doc->m_strDllName = "Plug.dll";
    // Group D has an element and W has none. Deleting index 0 must leave W, so the name read later
    // tells which of the two went.
    doc->m_addressTable = {ElementGroup{{{"D0", 0, 0}}, "D", 1, 16, 1}, ElementGroup{{}, "W", 1, 16, 1}};
    OnNextDialog([&](QDialog* dlg) {
        auto* table = qobject_cast<CAddressTableDlg*>(dlg);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->m_tab->count(), 2);
        MessageRecorder::Instance().Answer(platform::IDYES);
        table->m_tab->setCurrentIndex(0);
        table->OnDeleteElementGroup();
        ClickOk(dlg);
    });
    ClickAddressTable();
    ASSERT_EQ(doc->m_addressTable.size(), 1u);
    EXPECT_EQ(doc->m_addressTable[0].name, "W");
    AddressTable read;
    // Read back from disk, where 0 means success: device "Dev" gives DevCommunication.add, under
    // the user folder and not the program folder set in SetUp.
    ASSERT_EQ(ReadAddressTable(UserFolder() + "Device/DevCommunication.add", read), 0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "W");
}

} // namespace
