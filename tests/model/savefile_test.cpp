// Every save of a device or preset file puts the whole new file in place of
// the old one, or fails and leaves the old file byte for byte: on a full disk
// too, whether the new file fits Qt's 16 KiB write buffer or not.
#include "common/filesizelimit.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/presetfiles.h"
#include "model/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A table of one word group whose device file is about `bytes` long.
AddressTable TableOfSize(int bytes)
{
    ElementGroup group;
    group.name = "D";
    group.width = 16;
    for (int i = 0; i * 8 < bytes; ++i)
        group.elements.push_back({"D" + QByteArray::number(i), i, 0});
    return {group};
}

// `list`'s record repeated to make a file of at least `bytes`.
template <class Preset, class Encode> std::vector<Preset> PresetsOfSize(int bytes, const Preset& record, Encode encode)
{
    std::vector<Preset> list{record};
    while (encode(list).size() < bytes)
        list.push_back(record);
    return list;
}

PresetDynText DynText(const QByteArray& text)
{
    PresetDynText p;
    p.group = "D";
    p.count = 1;
    p.texts[0] = text;
    return p;
}

PresetRegister Register(const QByteArray& group)
{
    PresetRegister p;
    p.kind = 1;
    p.group = group;
    p.registerCount = 1;
    return p;
}

} // namespace

TEST(SaveOnAFullDisk, FailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString program = dir.path() + "/";
    ASSERT_TRUE(QDir(program).mkdir("project"));
    const QString device = dir.filePath("DCommunication.add");
    const QString dynText = DataFileToWrite(PresetDynTextFileName("D"));
    const QString registers = DataFileToWrite(PresetRegisterFileName("D"));
    // Each writes a first version, then a second of about `size` bytes, and
    // tells whether the write succeeded.
    const struct {
        const char* what;
        QString path;
        std::function<bool(int size, bool second)> write;
    } writers[] = {
        {"the bytes of a save", dir.filePath("project/p.tdcf"),
         [&](int size, bool second) {
             return SaveFileBytes(dir.filePath("project/p.tdcf"), QByteArray(size, second ? 'n' : 'o'));
         }},
        {"the device writer", device,
         [&](int size, bool second) {
             return WriteDeviceFile(device, {second ? "new.dll" : "old.dll", 1, 30, 0}, TableOfSize(size)) == 0;
         }},
        {"the dynamic-text preset writer", dynText,
         [&](int size, bool second) {
             return WritePresetDynTexts(program, "D",
                                        PresetsOfSize(size, DynText(second ? "new" : "old"), EncodePresetDynTexts));
         }},
        {"the register preset writer", registers,
         [&](int size, bool second) {
             return WritePresetRegisters(program, "D",
                                         PresetsOfSize(size, Register(second ? "N" : "O"), EncodePresetRegisters));
         }},
    };
    const struct {
        int size;  // of the new file
        int limit; // what the disk takes
        bool presets;
    } disks[] = {
        {1000, 0, true},       // full
        {1000, 500, true},     // full halfway, within Qt's buffer
        {9000, 8192, true},    // full near the end
        {40000, 20000, false}, // past Qt's buffer (a preset file is never that long)
    };
    for (const auto& disk : disks) {
        for (const auto& writer : writers) {
            if (!disk.presets && QString(writer.what).contains("preset"))
                continue;
            SCOPED_TRACE(testing::Message()
                         << writer.what << ", " << disk.size << " bytes on a disk of " << disk.limit);
            ASSERT_TRUE(writer.write(100, false));
            const QByteArray old = Contents(writer.path);
            ASSERT_FALSE(old.isEmpty());
            {
                const FileSizeLimit full(disk.limit);
                EXPECT_FALSE(writer.write(disk.size, true));
            }
            EXPECT_EQ(Contents(writer.path), old);
            EXPECT_EQ(QDir(QFileInfo(writer.path).path()).entryList(QDir::Files).size(), 1) << "a temporary is left";
            // The same save completes on a disk with room.
            EXPECT_TRUE(writer.write(disk.size, true));
            EXPECT_GT(Contents(writer.path).size(), disk.limit);
        }
    }
}
