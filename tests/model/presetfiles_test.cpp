/*
 * Checks the preset files that belong to a device: one with dynamic texts and one with registers,
 * both a 16-bit record count followed by records of varying length. Parsing and encoding are
 * tested on byte arrays, then saving and loading through real folders. Reading prefers the user's
 * copy over the shipped file, and saving writes the user's copy alone. The reader stops after
 * 10000 bytes, and a save is refused when it would produce more than that or replace a file that
 * was read in part. Values are compared through Describe, which turns a preset into one line of
 * text.
 */
#include "model/presetfiles.h"

#include "common/messagerecorder.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/recordio.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Group names as the device table holds them, two bytes per character. They are compared byte by
// byte with the table's names, so they must stay in that encoding.
const QByteArray kXianQuan = "\xcf\xdf\xc8\xa6";                                  // 线圈
const QByteArray kHoldingRegisters = "\xb1\xa3\xb3\xd6\xbc\xc4\xb4\xe6\xc6\xf7"; // 保持寄存器
const QByteArray kDoubleRegisters = "\xcb\xab\xd7\xd6\xbc\xc4\xb4\xe6\xc6\xf7";  // 双字寄存器

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Builds a preset whose count follows from the list. The loop stores by index without a check, so
// the list may have at most PresetDynText::kMaxEntries pairs.
PresetDynText DynText(const QByteArray& group, int address, int bit, int valueType,
                      std::vector<std::pair<int, QByteArray>> entries)
{
    PresetDynText p;
    p.group = group;
    p.address = address;
    p.bit = bit;
    p.valueType = valueType;
    p.count = int(entries.size());
    for (int i = 0; i < p.count; ++i) {
        p.values[i] = entries[i].first;
        p.texts[i] = entries[i].second;
    }
    return p;
}

// The parameters come in another order than the fields: the structure wants the count before the
// address, and digits and decimals before the value type. The braces depend on that field order.
PresetRegister Register(int kind, const QByteArray& group, int address, int count, int valueType, int digits,
                        int decimals, int rawLower, int rawUpper, int engLower, int engUpper)
{
    return {kind, group, count, address, digits, decimals, valueType, rawLower, rawUpper, engLower, engUpper};
}

// The presets shipped with the sample device; each names an element of it.
std::vector<PresetDynText> SampleDynTexts()
{
    return {
        DynText(kXianQuan, 0, 0, 1, {{0, "\xcd\xa3\xd6\xb9"}, {1, "\xd4\xcb\xd0\xd0"}}),           // 停止, 运行
        DynText(kHoldingRegisters, 0, 0, 1,
                {{0, "\xd7\xd4\xb6\xaf"}, {1, "\xca\xd6\xb6\xaf"}, {2, "\xb9\xca\xd5\xcf"}, {3, "\xb4\xfd\xbb\xfa"}}), // 自动 手动 故障 待机
    };
}

// One preset of each kind that has its own layout. Fields a kind does not store are 0 here,
// because reading leaves them 0 and the lists are compared after a round trip. Kind 2 has negative
// limits to cover the sign.
std::vector<PresetRegister> SampleRegisters()
{
    return {
        Register(0, kHoldingRegisters, 1, 1, 1, 4, 1, 0, 0, 0, 0),
        Register(1, kHoldingRegisters, 2, 1, 1, 0, 0, 0, 4095, 0, 1000),
        Register(2, kDoubleRegisters, 0x100, 2, 2, 8, 2, -100000, 100000, -1000, 1000),
    };
}

// Also prints entries beyond count if they are not blank, so leftovers in unused slots make a
// comparison fail.
QByteArray Describe(const PresetDynText& p)
{
    QByteArray out = p.group + "@" + QByteArray::number(p.address) + "." + QByteArray::number(p.bit) + " t"
        + QByteArray::number(p.valueType) + " n" + QByteArray::number(p.count) + ":";
    for (int i = 0; i < PresetDynText::kMaxEntries; ++i)
        if (i < p.count || !p.texts[i].isEmpty() || p.values[i] != 0)
            out += " " + QByteArray::number(p.values[i]) + "=" + p.texts[i];
    return out;
}

// Prints lower limits before upper ones, the reverse of their order in the file.
QByteArray Describe(const PresetRegister& p)
{
    QByteArray out = "k" + QByteArray::number(p.kind) + " " + p.group;
    for (int v : {p.address, p.registerCount, p.valueType, p.digits, p.decimals, p.rawLower, p.rawUpper, p.engLower,
                  p.engUpper})
        out += " " + QByteArray::number(v);
    return out;
}

// Lists of text can be compared directly, and a failed comparison shows the differing fields.
template <class T>
QList<QByteArray> DescribeAll(const std::vector<T>& list)
{
    QList<QByteArray> out;
    for (const T& p : list)
        out << Describe(p);
    return out;
}

// Creates missing folders first. The data reaches its final name with commit, so a failed write
// leaves an existing file as it was.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// A file that cannot be opened gives an empty array, which the tests use to expect that no file
// exists. An empty file looks the same.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole file of random records, laid out byte by byte: every record
// complete, texts without NUL bytes, at most 50 entries.
QByteArray RandomFile(QRandomGenerator& rng, bool registers)
{
    QByteArray out;
    RecordWriter w(out);
    // Writes a length byte and characters from 1 to 127; the upper bound is exclusive. A NUL would
    // end the text on reading, and the round trip would lose bytes.
    auto text = [&](int maxLength) {
        const int n = rng.bounded(maxLength + 1);
        w.U8(n);
        for (int i = 0; i < n; ++i)
            w.U8(rng.bounded(1, 128));
    };
    const int records = rng.bounded(6);
    w.BE16(records);
    for (int r = 0; r < records; ++r) {
        if (registers) {
            // Three times out of four one of the kinds 0-2, otherwise any byte, so that unknown
            // kinds with their short layout occur too.
            const int kind = rng.bounded(4) == 3 ? rng.bounded(256) : rng.bounded(3);
            w.U8(kind);
            text(12);
            w.BE16(rng.bounded(65536));
            w.U8(rng.bounded(256));
            w.U8(rng.bounded(256));
            // Digits and decimals belong to kinds 0 and 2, the four limits to kinds 1 and 2. Kind
            // 2 thus has both parts, in this order.
            if (kind == 0 || kind == 2) {
                w.U8(rng.bounded(256));
                w.U8(rng.bounded(256));
            }
            if (kind == 1 || kind == 2)
                for (int i = 0; i < 4; ++i)
                    w.BE32(rng.generate());
        } else {
            text(12);
            w.BE16(rng.bounded(65536));
            w.U8(rng.bounded(256));
            // From 0 to 50 entries, as more would be cut on reading and break the comparison.
            const int k = rng.bounded(51);
            w.U8(k);
            w.U8(rng.bounded(256));
            for (int i = 0; i < k; ++i) {
                w.BE16(rng.bounded(65536));
                text(30);
            }
        }
    }
    return out;
}

} // namespace

TEST(PresetFiles, RegisterRecordSizesByKind)
{
    // kind 0: 8 + n bytes, kind 1: 6 + n + 16, kind 2: 8 + n + 16, any other kind 6 + n.
    const QByteArray bytes = Hex("0004"
                                 "00" "01" "41" "0010" "01" "01" "05" "02"
                                 "01" "01" "42" "0020" "02" "02" "0000ffff" "00000001" "00000064" "fffffff6"
                                 "02" "00" "0030" "01" "00" "03" "01" "00000002" "00000001" "00000004" "00000003"
                                 "07" "01" "43" "0040" "01" "00");
    // The third name has length 0, hence the two blanks after k2. Limits are signed 32-bit
    // numbers: fffffff6 is -10, while 0000ffff stays 65535.
    const QList<QByteArray> expected = {
        "k0 A 16 1 1 5 2 0 0 0 0",
        "k1 B 32 2 2 0 0 1 65535 -10 100", // raw upper, raw lower, eng upper, eng lower
        "k2  48 1 0 3 1 1 2 3 4",
        "k7 C 64 1 0 0 0 0 0 0 0",
    };
    EXPECT_EQ(DescribeAll(ParsePresetRegisters(bytes)), expected);
    EXPECT_EQ(EncodePresetRegisters(ParsePresetRegisters(bytes)), bytes);
}

TEST(PresetFiles, DynTextRecords)
{
    // A record without entries is followed directly by the next one.
    const QByteArray bytes = Hex("0002"
                                 "01" "47" "0102" "03" "00" "02"
                                 "02" "4748" "ffff" "09" "02" "02" "0001" "01" "61" "0002" "03" "620063");
    // In the file the entry count comes before the value type, so 00 02 means no entries and type
    // 2. The last text has length 3 but ends at its NUL: "b" is kept, and all three bytes are
    // passed over.
    const QList<QByteArray> expected = {"G@258.3 t2 n0:", "GH@65535.9 t2 n2: 1=a 2=b"};
    EXPECT_EQ(DescribeAll(ParsePresetDynTexts(bytes)), expected);
}

// Any whole file, read and written again, gives its own bytes.
TEST(PresetFiles, ReadAndWrittenAgainGiveTheSameBytes)
{
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    QRandomGenerator rng(4601);
    for (int round = 0; round < 300; ++round) {
        const QByteArray dyn = RandomFile(rng, false);
        ASSERT_EQ(EncodePresetDynTexts(ParsePresetDynTexts(dyn)), dyn) << dyn.toHex().constData();
        const QByteArray reg = RandomFile(rng, true);
        ASSERT_EQ(EncodePresetRegisters(ParsePresetRegisters(reg)), reg) << reg.toHex().constData();
    }
}

// What the editors hand over: values beyond 16 bits (a signed -1), names
// beyond a length byte, more than 50 entries.
TEST(PresetFiles, EncodingKeepsWhatTheLayoutHolds)
{
    // Values keep their low 16 bits: -1 becomes ffff and 0x12345 becomes 2345.
    PresetDynText dyn = DynText("G", 7, 1, 2, {{-1, "a"}, {0x12345, "b"}});
    // A length byte allows 255 bytes, but the 255th would be the first half of a character. The
    // text is therefore cut to 254 bytes, length fe.
    const QByteArray wide = QByteArray(254, 'x') + kXianQuan; // a double-byte character across byte 255
    dyn.texts[1] = wide;
    EXPECT_EQ(EncodePresetDynTexts({dyn}).toHex(),
              QByteArray("0001" "0147" "0007" "01" "02" "02" "ffff" "0161" "2345" "fe") + QByteArray(254, 'x').toHex());
    dyn.count = 60;
    EXPECT_EQ(ParsePresetDynTexts(EncodePresetDynTexts({dyn}))[0].count, 50);

    PresetRegister reg = Register(2, wide, 1, 2, 2, 10, 0, -100, -1, 0, 1000);
    const std::vector<PresetRegister> back = ParsePresetRegisters(EncodePresetRegisters({reg}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].group, QByteArray(254, 'x'));
    // Skips "k2 ", the group and one blank, which is 4 characters plus the name, to compare the
    // numbers alone.
    EXPECT_EQ(Describe(back[0]).mid(back[0].group.size() + 4), QByteArray("1 2 2 10 0 -100 -1 0 1000"));
}

// A save goes into the user's folder, whose file stands in for the shipped
// one from then on; the program folder's file stays as shipped.
TEST(PresetFiles, SavesIntoTheUsersFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // Kind 3 does not occur among the samples, so it is plain which of the two files was read.
    const std::vector<PresetRegister> shipped = {Register(3, "S", 1, 1, 0, 0, 0, 0, 0, 0, 0)};
    ASSERT_TRUE(WriteBytes(folder + "PreSetReg/DPreSetReg.psd", EncodePresetRegisters(shipped)));
    ASSERT_TRUE(WritePresetDynTexts(folder, "D", SampleDynTexts()));
    ASSERT_TRUE(WritePresetRegisters(folder, "D", SampleRegisters()));
    EXPECT_EQ(ReadBytes(UserFolder() + "PreSetDText/DPreSetDText.psd"), EncodePresetDynTexts(SampleDynTexts()));
    EXPECT_EQ(ReadBytes(UserFolder() + "PreSetReg/DPreSetReg.psd"), EncodePresetRegisters(SampleRegisters()));
    EXPECT_FALSE(QFile::exists(folder + "PreSetDText/DPreSetDText.psd"));
    EXPECT_EQ(ReadBytes(folder + "PreSetReg/DPreSetReg.psd"), EncodePresetRegisters(shipped));

    CZR24TextDoc doc;
    doc.m_strDeviceName = "D";
    doc.ReadPresetFiles(folder);
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(SampleRegisters()));
    // Without the user's copy the next read falls back to the shipped file.
    ASSERT_TRUE(QFile::remove(UserFolder() + "PreSetReg/DPreSetReg.psd"));
    doc.ReadPresetFiles(folder);
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(shipped));

    // Bytes the reader would not read whole are not written; the old file stays.
    ASSERT_TRUE(WritePresetRegisters(folder, "D", SampleRegisters()));
    // A record takes 6 + 94 bytes, so 100 of them with the count make 10002, two more than the
    // reader takes. One record fewer makes 9902 and is accepted.
    std::vector<PresetRegister> big(100, Register(3, QByteArray(94, 'g'), 1, 1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(WritePresetRegisters(folder, "D", big));
    big.pop_back();
    // Checked before the next save, as it must still find the file that the refused one left in
    // place.
    EXPECT_EQ(ReadBytes(UserFolder() + "PreSetReg/DPreSetReg.psd"), EncodePresetRegisters(SampleRegisters()));
    EXPECT_TRUE(WritePresetRegisters(folder, "D", big));
    // A device name containing a path is refused, so a save cannot leave the preset folder.
    EXPECT_FALSE(WritePresetDynTexts(folder, "../D", SampleDynTexts()));

    // A user's folder that cannot be made.
    ASSERT_TRUE(QDir(UserFolder()).removeRecursively());
    // An ordinary file takes the folder's name, without the trailing slash, so the folder cannot
    // be created and even an empty list fails to save.
    ASSERT_TRUE(WriteBytes(UserFolder().chopped(1), "x"));
    EXPECT_FALSE(WritePresetDynTexts(folder, "D", {}));
}

// The file in place is written over only when the reader read all of it:
// what it left unread would be lost with the old file.
TEST(PresetFiles, AFileReadInPartIsNotWrittenOver)
{
    const QByteArray dyn = EncodePresetDynTexts(SampleDynTexts());
    const QByteArray reg = EncodePresetRegisters(SampleRegisters());
    // One record for group "G" that announces 0x3c = 60 entries and has them all. The file is
    // complete, but the reader keeps 50, so ten entries would be lost by saving.
    QByteArray sixty = Hex("0001"
                           "0147"
                           "0001"
                           "00"
                           "3c"
                           "01");
    for (int i = 0; i < 60; ++i)
        sixty += Hex("0000"
                     "0178");
    const std::vector<PresetRegister> hundred(100, Register(3, QByteArray(94, 'g'), 1, 1, 0, 0, 0, 0, 0, 0, 0));
    struct Case {
        const char* what;
        bool registers;
        QByteArray old;
        bool written;
    } cases[] = {
        {"a whole file", false, dyn, true},
        {"an empty file", true, QByteArray(), true},
        {"the last record cut", false, dyn.left(dyn.size() - 1), false},
        {"more records announced", true, Hex("0009") + reg.mid(2), false},
        {"a dynamic text of 60 entries", false, sixty, false},
        {"beyond the bytes read", true, EncodePresetRegisters(hundred), false},
    };
    // The file checked is the one the editor's list was read from: the
    // user's copy, else the shipped one, which a save never writes over.
    for (const Case& c : cases) {
        for (const bool usersCopy : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (usersCopy ? ", the user's copy" : ", as shipped"));
            QTemporaryDir dir;
            const QString folder = dir.path() + "/";
            const QString file = c.registers ? PresetRegisterFileName("D") : PresetDynTextFileName("D");
            ASSERT_TRUE(WriteBytes((usersCopy ? UserFolder() : folder) + file, c.old));
            const bool written = c.registers ? WritePresetRegisters(folder, "D", SampleRegisters())
                                             : WritePresetDynTexts(folder, "D", SampleDynTexts());
            EXPECT_EQ(written, c.written);
            const QByteArray saved = c.registers ? reg : dyn;
            // After a refused save the user's copy keeps its old bytes, and where there was none,
            // none appears.
            EXPECT_EQ(ReadBytes(UserFolder() + file), c.written ? saved : usersCopy ? c.old : QByteArray());
            if (!usersCopy) {
                EXPECT_EQ(ReadBytes(folder + file), c.old);
            }
            // A user's copy left behind would be preferred to the shipped file of the next round
            // and spoil it.
            ASSERT_TRUE(QDir(UserFolder()).removeRecursively());
        }
    }
}

// All 60 entries must be passed over although 50 are kept; otherwise the record "H" behind them
// would be read from the middle of an entry.
TEST(PresetFiles, DynTextOfMoreThanFiftyEntriesKeepsFifty)
{
    QByteArray bytes = Hex("0002") + QByteArray(1, 1) + "G" + Hex("0001" "00" "3c" "01");
    for (int i = 0; i < 60; ++i)
        bytes += Hex("00") + char(i) + Hex("01") + char('a' + i % 26);
    // Drops the two bytes of the record count, since the first record's header already announces
    // both.
    bytes += EncodePresetDynTexts({DynText("H", 2, 0, 0, {{7, "x"}})}).mid(2);
    const std::vector<PresetDynText> list = ParsePresetDynTexts(bytes);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].count, 50);
    EXPECT_EQ(list[0].values[49], 49);
    EXPECT_EQ(list[0].texts[49], QByteArray(1, char('a' + 49 % 26)));
    EXPECT_EQ(Describe(list[1]), QByteArray("H@2.0 t0 n1: 7=x"));
}

// A record missing one byte is dropped whole, and those before it stay: one of two dynamic texts
// and two of three registers remain. A single byte is too short even for the record count.
TEST(PresetFiles, RecordsRunningPastTheEndAreDropped)
{
    const QByteArray dyn = EncodePresetDynTexts(SampleDynTexts());
    const QByteArray reg = EncodePresetRegisters(SampleRegisters());
    EXPECT_EQ(ParsePresetDynTexts(dyn.left(dyn.size() - 1)).size(), 1u);
    EXPECT_EQ(ParsePresetRegisters(reg.left(reg.size() - 1)).size(), 2u);
    EXPECT_TRUE(ParsePresetRegisters(Hex("00")).empty());
    // A count beyond the records present.
    QByteArray more = reg;
    // Announces 255 records; reading ends quietly after the three that exist.
    more[1] = char(0xff);
    EXPECT_EQ(ParsePresetRegisters(more).size(), 3u);
    // Texts end at a NUL byte.
    EXPECT_EQ(ParsePresetRegisters(Hex("0001" "03" "03" "410042" "0001" "01" "00"))[0].group, QByteArray("A"));
}

TEST(PresetFiles, ReadsOnlyTheFirstTenThousandBytes)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    // Records of 6 + 94 bytes: the 100th ends at byte 2 + 100 * 100 = 10002.
    std::vector<PresetRegister> list(100, Register(3, QByteArray(94, 'g'), 1, 1, 0, 0, 0, 0, 0, 0, 0));
    // Written directly, because WritePresetRegisters would refuse a list of this size.
    ASSERT_TRUE(WriteBytes(folder + PresetRegisterFileName("D"), EncodePresetRegisters(list)));
    CZR24TextDoc doc;
    doc.m_strDeviceName = "D";
    doc.ReadPresetFiles(folder);
    // The 99th record ends at byte 9902; the 100th crosses the limit and is dropped, not kept in
    // part.
    EXPECT_EQ(doc.m_presetRegisters.size(), 99u);
}

TEST(PresetFiles, MissingFilesEmptyTheLists)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(WriteBytes(folder + PresetRegisterFileName("Only"), EncodePresetRegisters(SampleRegisters())));
    CZR24TextDoc doc;
    // Filled beforehand to show that a missing file clears the old lists, so the presets of one
    // device do not remain after changing to another.
    doc.m_presetDynTexts = SampleDynTexts();
    doc.m_presetRegisters = SampleRegisters();
    doc.m_strDeviceName = "Other";
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetDynTexts.empty());
    EXPECT_TRUE(doc.m_presetRegisters.empty());

    doc.m_presetDynTexts = SampleDynTexts();
    doc.m_strDeviceName = "Only";
    // The two files are read independently: this device has no dynamic texts, yet its registers
    // load.
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetDynTexts.empty());
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(SampleRegisters()));

    // A name that is no plain file name reaches no file.
    EXPECT_TRUE(PresetDynTextFileName("../Only").isEmpty());
    doc.m_strDeviceName = "../Only";
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetRegisters.empty());
    // A missing preset file is a normal case and leaves no text in the message recorder.
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

// The shipped preset files hold the sample presets and each names an element
// of the shipped device. VX_WRITE_SAMPLE_DATA=1 rewrites them.
TEST(PresetFiles, SamplePresets)
{
    const QString source = VX_SOURCE_DIR "/data/";
    // Rewriting goes to the source tree, but the checks below read from VX_TEST_BIN_DIR, so they
    // see new samples only when the files there match.
    if (qEnvironmentVariableIsSet("VX_WRITE_SAMPLE_DATA")) {
        ASSERT_TRUE(WriteBytes(source + PresetDynTextFileName("ModbusRTU"), EncodePresetDynTexts(SampleDynTexts())));
        ASSERT_TRUE(WriteBytes(source + PresetRegisterFileName("ModbusRTU"), EncodePresetRegisters(SampleRegisters())));
    }
    CZR24TextDoc doc;
    doc.m_strDeviceName = "ModbusRTU";
    doc.ReadPresetFiles(VX_TEST_BIN_DIR "/");
    EXPECT_EQ(DescribeAll(doc.m_presetDynTexts), DescribeAll(SampleDynTexts()));
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(SampleRegisters()));

    ASSERT_EQ(doc.ReadAddressTable(VX_TEST_BIN_DIR "/" + DeviceFileName("ModbusRTU")), 0);
    // Goes on to later groups when a group of the right name lacks the element, since several
    // groups may share a name.
    auto hasElement = [&](const QByteArray& group, int address, int bit) {
        for (const ElementGroup& g : doc.m_addressTable)
            if (g.name == group)
                for (const AddressElement& e : g.elements)
                    if (e.address == address && e.bit == bit)
                        return true;
        return false;
    };
    for (const PresetDynText& p : doc.m_presetDynTexts)
        EXPECT_TRUE(hasElement(p.group, p.address, p.bit)) << p.address;
    // Register presets have no bit, so the element is looked up with bit 0.
    for (const PresetRegister& p : doc.m_presetRegisters)
        EXPECT_TRUE(hasElement(p.group, p.address, 0)) << p.address;
}

// Random and damaged inputs never make a parser read outside its buffer (the
// sanitizers watch).
TEST(PresetFiles, FuzzedPresetFiles)
{
    const QByteArray samples[] = {EncodePresetDynTexts(SampleDynTexts()), EncodePresetRegisters(SampleRegisters())};
    QRandomGenerator rng(4600);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        // Odd rounds use up to 63 random bytes, which seldom form a valid record. Even rounds
        // change one to five bytes of a valid file and cut it at a random length, which gets
        // deeper into the parsers.
        if (round % 2) {
            bytes.resize(rng.bounded(64));
            for (char& c : bytes)
                c = char(rng.bounded(256));
        } else {
            bytes = samples[rng.bounded(2)];
            for (int n = rng.bounded(1, 6); n > 0; --n)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
            bytes.truncate(rng.bounded(int(bytes.size()) + 1));
        }
        for (const PresetDynText& p : ParsePresetDynTexts(bytes))
            EXPECT_LE(p.count, PresetDynText::kMaxEntries);
        // The result is dropped, as reading without a memory error is what counts here.
        ParsePresetRegisters(bytes);
    }
}
