// The preset commands of the toolbar: their dialogs' OK keeps the presets in
// the project and writes the device's preset files into the user's folder,
// from where the reader reads them back and the pages apply them to the next
// element placed.
#include "common/messagerecorder.h"
#include "common/shippedfolder.h"
#include "editor/editorfixture.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/datafolders.h"
#include "model/presetfiles.h"
#include "pages/cvaluetextlistctrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(EditorFixture, PresetCommandsWriteTheDevicePresetFiles)
{
    NewProject();
    const ShippedFolder shipped; // read-only
    frame->m_strProgramFolder = shipped.Path();
    doc->m_presetDynTexts.clear();
    doc->m_presetRegisters.clear();
    ASSERT_TRUE(Enabled(res::ID_PRESET_DYN_TEXT));
    ASSERT_TRUE(Enabled(res::ID_PRESET_REGISTER));
    const QString dynPath = UserFolder() + "PreSetDText/ModbusRTUPreSetDText.psd";
    const QString regPath = UserFolder() + "PreSetReg/ModbusRTUPreSetReg.psd";

    // The first coil's two states; Cancel first, which keeps nothing.
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            auto* list = dlg->findChild<CValueTextListCtrl*>(QStringLiteral("1026"));
            ASSERT_NE(list, nullptr);
            list->SetCellText(0, 2, "off");
            list->SetCellText(1, 1, "1");
            list->SetCellText(1, 2, "on");
            dlg->findChild<QPushButton*>(ok ? QStringLiteral("1") : QStringLiteral("2"))->click();
        });
        ASSERT_TRUE(Run(res::ID_PRESET_DYN_TEXT));
        if (!ok) {
            EXPECT_TRUE(doc->m_presetDynTexts.empty());
            EXPECT_FALSE(QFile::exists(dynPath));
        }
    }
    EXPECT_EQ(ReadBytes(dynPath).toHex(), QByteArray("0001"
                                                     "04cfdfc8a6"
                                                     "0000"
                                                     "00"
                                                     "02"
                                                     "01"
                                                     "0000036f6666"
                                                     "0001026f6e"));

    // The first holding register: 4 digits and a raw maximum of 4095.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto* digits = dlg->findChild<QLineEdit*>(QStringLiteral("1068"));
        digits->selectAll();
        QTest::keyClicks(digits, "4");
        auto* rawMax = dlg->findChild<QLineEdit*>(QStringLiteral("1259"));
        rawMax->selectAll();
        QTest::keyClicks(rawMax, "4095");
        dlg->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_TRUE(Run(res::ID_PRESET_REGISTER));
    EXPECT_EQ(ReadBytes(regPath).toHex(), QByteArray("0001"
                                                     "02"
                                                     "0ab1a3b3d6bcc4b4e6c6f7"
                                                     "0000"
                                                     "01"
                                                     "01"
                                                     "0400"
                                                     "00000fff"
                                                     "00000000"
                                                     "0000ffff"
                                                     "00000000"));

    // The device's reader reads what was written.
    CZR24TextDoc other;
    other.m_strDeviceName = doc->m_strDeviceName;
    other.ReadPresetFiles(frame->m_strProgramFolder);
    EXPECT_EQ(EncodePresetDynTexts(other.m_presetDynTexts), ReadBytes(dynPath));
    EXPECT_EQ(EncodePresetRegisters(other.m_presetRegisters), ReadBytes(regPath));
    shipped.ExpectAsShipped();

    // And the pages apply them to the elements placed.
    auto* text = dynamic_cast<CTextElement*>(Place(res::ID_TOOL_DYNAMIC_TEXT, {40, 40}));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetEntryCount(), 2);
    EXPECT_EQ(text->GetEntryText(0), "off");
    EXPECT_EQ(text->GetEntryText(1), "on");
    auto* reg = dynamic_cast<CRegisterElement*>(Place(res::ID_TOOL_REGISTER, {200, 100}));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_nDigits, 4);
    EXPECT_EQ(reg->m_nRawUpper, 4095);
}

// A preset file the reader read only in part stays as it was: OK without an
// edit leaves it alone, OK after one reports that it could not be written.
TEST_F(EditorFixture, PresetCommandsKeepAFileReadInPart)
{
    NewProject();
    QTemporaryDir dir;
    frame->m_strProgramFolder = dir.path() + "/";
    const QString path = frame->m_strProgramFolder + PresetDynTextFileName(doc->m_strDeviceName);
    PresetDynText coil;
    coil.group = "\xcf\xdf\xc8\xa6"; // the first coil
    coil.count = 1;
    coil.texts[0] = "off";
    QByteArray damaged = EncodePresetDynTexts({coil, coil});
    damaged.chop(1);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(damaged) == damaged.size());
    }
    doc->ReadPresetFiles(frame->m_strProgramFolder);
    ASSERT_EQ(doc->m_presetDynTexts.size(), 1u);

    for (const bool edit : {false, true}) {
        MessageRecorder::Instance().Reset();
        QTimer::singleShot(0, [edit] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            if (edit) {
                auto* list = dlg->findChild<CValueTextListCtrl*>(QStringLiteral("1026"));
                list->SetCellText(1, 1, "1");
                list->SetCellText(1, 2, "on");
            }
            dlg->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        ASSERT_TRUE(Run(res::ID_PRESET_DYN_TEXT));
        EXPECT_EQ(ReadBytes(path), damaged);
        EXPECT_FALSE(QFile::exists(DataFileToWrite(PresetDynTextFileName(doc->m_strDeviceName))));
        EXPECT_EQ(MessageRecorder::Instance().texts,
                  edit ? QStringList{QStringLiteral("保存或打开文件出错!")} : QStringList{});
    }
    EXPECT_EQ(doc->m_presetDynTexts[0].count, 2) << "the project keeps the edit";

    // Without a device there are no preset files to edit.
    doc->m_strDeviceName.clear();
    EXPECT_FALSE(Enabled(res::ID_PRESET_DYN_TEXT));
    EXPECT_FALSE(Enabled(res::ID_PRESET_REGISTER));
}
