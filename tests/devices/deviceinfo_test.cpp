// The device definition dialog offscreen: plug-in discovery, the checks of a
// new device and the device file it writes.
#include "common/messagerecorder.h"
#include "common/shippedfolder.h"
#include "devices/ui/deviceinfodlg.h"
#include "devicetesthost.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "platform/ui/textspinbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Each test starts with a host whose document already holds a whole device, so values the dialog
// wrote can be told from values it left alone. Open() builds the dialog on that host, the test
// drives its widgets by object name, and then reads the document, the recorded messages and the
// device file. ExpectOldDevice() repeats the values of SetUp(), so the two have to be changed
// together.
class DeviceInfo : public testing::Test {
protected:
    void SetUp() override
    {
        // Two of these five end up in the plug-in box, "a" and "KR3-232": the suffix must be
        // lower-case ".dll", and KR3.dll and KR3LAD.dll are left out by name.
        for (const char* name : {"a.dll", "B.DLL", "KR3.dll", "KR3LAD.dll", "KR3-232.dll"})
            host.Put(QString("Protocol/") + name, "x");
        CZR24TextDoc& doc = host.doc;
        doc.m_strDeviceName = "Old";
        doc.m_strDllName = "KR3-232.dll";
        // Differs from the 30 the dialog opens with, so a buffer length written by mistake shows.
        doc.m_nCommBufferLength = 99;
        doc.m_bHighWordFirst = 0;
        doc.m_addressTable = {ElementGroup {{{"D0", 0x10, 0}}, "Old", 0, 16, 1}};
        // An accepted definition empties both tables and a refused one keeps both, so both start
        // filled.
        doc.m_editAddressTable = doc.m_addressTable;
        // No device file of this name is put on disk, so a refusal of "FX2N" can come from this
        // list alone.
        doc.m_deviceNames = {"FX2N"};
        // Starts at 1 so that the Cancel tests can see the dialog clear it.
        doc.m_bDeviceChanged = 1;
    }

    // Shows the dialog without a modal loop: show() returns at once, and the test can go on to
    // type, click and read result().
    std::unique_ptr<CDeviceInfoDlg> Open()
    {
        auto dlg = std::make_unique<CDeviceInfoDlg>(host);
        dlg->OnInitDialog();
        dlg->show();
        return dlg;
    }

    // The dialog reacts to setText() as to typing and may put the former text back, so the field
    // need not hold `text` afterwards. The id must name an existing line edit.
    static void Type(CDeviceInfoDlg& dlg, const char* id, const QString& text)
    {
        dlg.findChild<QLineEdit*>(id)->setText(text);
    }

    // The document's device is the one of SetUp.
    void ExpectOldDevice(const char* what)
    {
        const CZR24TextDoc& doc = host.doc;
        EXPECT_EQ(doc.m_strDeviceName, "Old") << what;
        EXPECT_EQ(doc.m_strDllName, "KR3-232.dll") << what;
        EXPECT_EQ(doc.m_nCommBufferLength, 99) << what;
        EXPECT_EQ(doc.m_bHighWordFirst, 0) << what;
        EXPECT_EQ(doc.m_addressTable.size(), 1u) << what;
        EXPECT_EQ(doc.m_editAddressTable.size(), 1u) << what;
    }

    DeviceTestHost host;
};

TEST_F(DeviceInfo, ListsPluginsAndPreselectsDocumentLibrary)
{
    auto dlg = Open();
    auto* box = dlg->findChild<QComboBox*>("1151");
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    // The plug-ins come in the file system's order. The sort is case-sensitive, so "KR3-232"
    // stands before "a".
    texts.sort();
    EXPECT_EQ(texts, (QStringList {"KR3-232", "a"}));
    EXPECT_EQ(box->currentText(), "KR3-232");
    EXPECT_EQ(dlg->m_strChosenPlugin, "KR3-232");
    // The fields open empty, 30 and low word first, whatever the document holds.
    EXPECT_EQ(dlg->findChild<QLineEdit*>("1220")->text(), "");
    EXPECT_EQ(dlg->findChild<QLineEdit*>("1000")->text(), "30");
    EXPECT_TRUE(dlg->findChild<QRadioButton*>("1182")->isChecked());

    // A library that is not among the plug-ins falls back to entry 0, not to an empty selection.
    host.doc.m_strDllName = "none.dll";
    auto other = Open();
    EXPECT_EQ(other->findChild<QComboBox*>("1151")->currentIndex(), 0);
}

TEST_F(DeviceInfo, OkWritesTheDeviceFile)
{
    auto dlg = Open();
    auto* box = dlg->findChild<QComboBox*>("1151");
    // KR3-232 is preselected, so the "a.dll" expected below can only come from this choice.
    box->setCurrentIndex(box->findText("a"));
    dlg->OnSelchangeProtocol();
    Type(*dlg, "1220", QStringLiteral("  新设备 "));
    Type(*dlg, "1000", "65535");
    dlg->findChild<QRadioButton*>("1252")->click();
    // Clicking the button instead of calling OnOK() also covers its connection.
    dlg->findChild<QPushButton*>("1")->click();

    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty()) << MessageRecorder::Instance().texts.join(' ').toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const CZR24TextDoc& doc = host.doc;
    // The surrounding spaces are gone and the document holds GBK bytes, while the file name below
    // is built from the Unicode text.
    EXPECT_EQ(doc.m_strDeviceName, platform::ToGbk(QStringLiteral("新设备")));
    EXPECT_EQ(doc.m_strDllName, "a.dll");
    EXPECT_EQ(doc.m_nCommBufferLength, 65535);
    EXPECT_EQ(doc.m_bHighWordFirst, 1);
    EXPECT_TRUE(doc.m_addressTable.empty());
    EXPECT_TRUE(doc.m_editAddressTable.empty());

    // The new device goes into the user's folder.
    EXPECT_FALSE(QFile::exists(host.ProgramFolder() + QStringLiteral("Device/新设备Communication.add")));
    QFile file(UserFolder() + QStringLiteral("Device/新设备Communication.add"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the line ends, the semicolons and the order
    // of the lines all count. Nothing follows [ADDRESS] because the new device starts with an
    // empty table.
    EXPECT_EQ(file.readAll(), platform::ToGbk(QStringLiteral("版本号:1;"))
                                  + "\r\nDLLNAME:a.dll;\r\nCANEDIT:1;\r\nCOMMBUFFLTH:65535;\r\nHIGHFRONT:1;\r\n[ADDRESS]\r\n");
}

// The new device goes into the user's folder, whatever the program folder
// allows; the program folder stays as shipped.
TEST_F(DeviceInfo, OkSavesIntoTheUsersFolder)
{
    const ShippedFolder shipped;
    host.programFolder = shipped.Path();
    auto dlg = Open();
    // The document still names KR3-232.dll, so this text shows that the list comes from the
    // replaced program folder.
    EXPECT_EQ(dlg->findChild<QComboBox*>("1151")->currentText(), "ModBus Slave");
    Type(*dlg, "1220", "New");
    dlg->findChild<QPushButton*>("1")->click();
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty()) << MessageRecorder::Instance().texts.join(' ').toStdString();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    DeviceHeader header;
    ASSERT_TRUE(ReadDeviceHeader(UserFolder() + "Device/NewCommunication.add", header));
    EXPECT_EQ(header.dllName, "ModBus Slave.dll");
    shipped.ExpectAsShipped();
}

TEST_F(DeviceInfo, RefusedDefinitionsKeepDialogOpenAndDocumentUnchanged)
{
    // Both files hold just "x": the existence of the file is enough to refuse the name, whatever
    // it contains.
    host.Put("Device/DiskCommunication.add", "x");
    host.PutUser("Device/MineCommunication.add", "x");
    struct Case {
        QString name;
        QString buffer;
        int message;
    } cases[] = {
        {"   ", "30", 61281},
        {"a/b", "30", 61327},
        {"a\"b", "30", 61327},
        {"..", "30", 61327},
        {" FX2N ", "30", 61282}, // listed when the device selection last opened
        {"Disk", "30", 61282},   // not listed, but its file is in Device
        {"Mine", "30", 61282},   // not listed, but the user has its file
        {"New", "7", 61404},     // accepted while typing, refused at OK
    };
    const QString texts[] = {QStringLiteral("设备名不能为空!"), QStringLiteral("设备名不能包括以下字符:\\ / : ? > < | * \" "),
                             QStringLiteral("该设备已经存在!"), QStringLiteral("通讯缓存长度为8-65535!")};
    for (const Case& c : cases) {
        // Without the reset, messages of earlier cases would still be in the list, which must hold
        // exactly one text.
        MessageRecorder::Instance().Reset();
        auto dlg = Open();
        Type(*dlg, "1220", c.name);
        Type(*dlg, "1000", c.buffer);
        EXPECT_EQ(dlg->findChild<QLineEdit*>("1000")->text(), c.buffer);
        dlg->OnOK();
        const QString expected = c.message == 61281 ? texts[0] : c.message == 61327 ? texts[1]
                               : c.message == 61282 ? texts[2] : texts[3];
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList {expected}) << c.name.toStdString();
        EXPECT_TRUE(dlg->isVisible());
        ExpectOldDevice(c.name.toUtf8().constData());
    }
    EXPECT_FALSE(QFile::exists(DataFileToRead(host.ProgramFolder(), "Device/NewCommunication.add")));
}

TEST_F(DeviceInfo, NoPluginRefusesOk)
{
    // An absent folder has to count as no plug-ins, just like an empty one.
    QDir(host.ProgramFolder() + "Protocol").removeRecursively();
    auto dlg = Open();
    EXPECT_EQ(dlg->findChild<QComboBox*>("1151")->count(), 0);
    // The name is valid and the buffer stays at 30, so the missing plug-in is the one reason left
    // to refuse.
    Type(*dlg, "1220", "New");
    dlg->OnOK();
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList {QStringLiteral("DLL文件出错!")});
    ExpectOldDevice("no plug-in");
    EXPECT_FALSE(QFile::exists(DataFileToRead(host.ProgramFolder(), "Device/NewCommunication.add")));
}

TEST_F(DeviceInfo, NameKeepsAtMostTwentyBytes)
{
    auto dlg = Open();
    auto* edit = dlg->findChild<QLineEdit*>("1220");
    const QString twenty = QStringLiteral("一二三四五六七八九十"); // 10 double-byte characters
    edit->setText(twenty);
    // This would make 21 bytes in GBK. The edit is refused as a whole and the former text comes
    // back, so no character is cut in half.
    edit->setText(twenty + "x");
    EXPECT_EQ(edit->text(), twenty);
    EXPECT_EQ(dlg->m_strDeviceName, platform::ToGbk(twenty));
}

TEST_F(DeviceInfo, BufferEditRestoresRefusedValues)
{
    auto dlg = Open();
    auto* edit = dlg->findChild<QLineEdit*>("1000");
    // The cases build on each other in one dialog: a refused entry brings back the last accepted
    // one, so "abc" and "65536" both show the 7 of the first case.
    struct Case {
        QString typed;
        QString shown;
        QString prompt;
    } cases[] = {
        {"7", "7", QString()},
        {"abc", "7", QStringLiteral("请输入正整数!")},
        {"65536", "7", QStringLiteral("请输入0到65535之间的整数!")},
        {"65535", "65535", QString()},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        edit->setText(c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(MessageRecorder::Instance().texts, c.prompt.isEmpty() ? QStringList() : QStringList {c.prompt});
    }
    // The spin button steps the buddy within 0..65535.
    auto* spin = dlg->findChild<platform::TextSpinButton*>("1037");
    // 65535 + 1 stays at 65535, and five steps down from there give 65530.
    spin->StepBy(1);
    EXPECT_EQ(edit->text(), "65535");
    spin->StepBy(-5);
    EXPECT_EQ(dlg->m_nBufferLength, 65530u);
}

TEST_F(DeviceInfo, CancelAfterFailedWriteRestoresPreviousDefinition)
{
    // UserFolder() ends in a slash. Without it the path names a plain file, which blocks a folder
    // of the same name.
    host.Write(UserFolder().chopped(1), "x"); // the user's folder cannot be made
    auto dlg = Open();
    Type(*dlg, "1220", "New");
    dlg->OnOK();
    EXPECT_EQ(MessageRecorder::Instance().texts,
              (QStringList {QStringLiteral("没选设备或地址表文件出错!"), QStringLiteral("保存地址表文件失败!")}));
    EXPECT_TRUE(dlg->isVisible());
    // Unlike a refused check, a failed write comes after the document has taken the new device.
    // Cancel has to bring the old one back.
    EXPECT_EQ(host.doc.m_strDeviceName, "New");
    dlg->findChild<QPushButton*>("2")->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    ExpectOldDevice("cancel after failed write");
    EXPECT_EQ(host.doc.m_bDeviceChanged, 0);
}

TEST_F(DeviceInfo, PlainCancelOnlyClearsDeviceChangeFlag)
{
    auto dlg = Open();
    Type(*dlg, "1220", "New");
    // QDialog runs reject() for the Esc key too, so this is the way out without the button.
    dlg->reject();
    ExpectOldDevice("cancel");
    EXPECT_EQ(host.doc.m_bDeviceChanged, 0);
}

} // namespace
