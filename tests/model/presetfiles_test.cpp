#include "model/presetfiles.h"

#include "common/messagerecorder.h"
#include "model/czr24textdoc.h"
#include "model/devicefile.h"
#include "model/recordio.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kXianQuan = "\xcf\xdf\xc8\xa6";                                  // 线圈
const QByteArray kHoldingRegisters = "\xb1\xa3\xb3\xd6\xbc\xc4\xb4\xe6\xc6\xf7"; // 保持寄存器
const QByteArray kDoubleRegisters = "\xcb\xab\xd7\xd6\xbc\xc4\xb4\xe6\xc6\xf7";  // 双字寄存器

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Encoders of the two layouts; the program itself never writes preset files.
QByteArray EncodeDynTexts(const std::vector<PresetDynText>& list)
{
    QByteArray out;
    RecordWriter w(out);
    w.BE16(int(list.size()));
    for (const PresetDynText& p : list) {
        w.U8(int(p.group.size()));
        w.Bytes(p.group);
        w.BE16(p.address);
        w.U8(p.bit);
        w.U8(p.count);
        w.U8(p.valueType);
        for (int i = 0; i < p.count; ++i) {
            w.BE16(p.values[i]);
            w.U8(int(p.texts[i].size()));
            w.Bytes(p.texts[i]);
        }
    }
    return out;
}

QByteArray EncodeRegisters(const std::vector<PresetRegister>& list)
{
    QByteArray out;
    RecordWriter w(out);
    w.BE16(int(list.size()));
    for (const PresetRegister& p : list) {
        w.U8(p.kind);
        w.U8(int(p.group.size()));
        w.Bytes(p.group);
        w.BE16(p.address);
        w.U8(p.registerCount);
        w.U8(p.valueType);
        if (p.kind == 0 || p.kind == 2) {
            w.U8(p.digits);
            w.U8(p.decimals);
        }
        if (p.kind == 1 || p.kind == 2) {
            w.BE32(uint32_t(p.rawUpper));
            w.BE32(uint32_t(p.rawLower));
            w.BE32(uint32_t(p.engUpper));
            w.BE32(uint32_t(p.engLower));
        }
    }
    return out;
}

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

std::vector<PresetRegister> SampleRegisters()
{
    return {
        Register(0, kHoldingRegisters, 1, 1, 1, 4, 1, 0, 0, 0, 0),
        Register(1, kHoldingRegisters, 2, 1, 1, 0, 0, 0, 4095, 0, 1000),
        Register(2, kDoubleRegisters, 0x100, 2, 2, 8, 2, -100000, 100000, -1000, 1000),
    };
}

QByteArray Describe(const PresetDynText& p)
{
    QByteArray out = p.group + "@" + QByteArray::number(p.address) + "." + QByteArray::number(p.bit) + " t"
        + QByteArray::number(p.valueType) + " n" + QByteArray::number(p.count) + ":";
    for (int i = 0; i < PresetDynText::kMaxEntries; ++i)
        if (i < p.count || !p.texts[i].isEmpty() || p.values[i] != 0)
            out += " " + QByteArray::number(p.values[i]) + "=" + p.texts[i];
    return out;
}

QByteArray Describe(const PresetRegister& p)
{
    QByteArray out = "k" + QByteArray::number(p.kind) + " " + p.group;
    for (int v : {p.address, p.registerCount, p.valueType, p.digits, p.decimals, p.rawLower, p.rawUpper, p.engLower,
                  p.engUpper})
        out += " " + QByteArray::number(v);
    return out;
}

template <class T>
QList<QByteArray> DescribeAll(const std::vector<T>& list)
{
    QList<QByteArray> out;
    for (const T& p : list)
        out << Describe(p);
    return out;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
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
    const QList<QByteArray> expected = {
        "k0 A 16 1 1 5 2 0 0 0 0",
        "k1 B 32 2 2 0 0 1 65535 -10 100", // raw upper, raw lower, eng upper, eng lower
        "k2  48 1 0 3 1 1 2 3 4",
        "k7 C 64 1 0 0 0 0 0 0 0",
    };
    EXPECT_EQ(DescribeAll(ParsePresetRegisters(bytes)), expected);
    EXPECT_EQ(EncodeRegisters(ParsePresetRegisters(bytes)), bytes);
}

TEST(PresetFiles, DynTextRecords)
{
    // A record without entries is followed directly by the next one.
    const QByteArray bytes = Hex("0002"
                                 "01" "47" "0102" "03" "00" "02"
                                 "02" "4748" "ffff" "09" "02" "02" "0001" "01" "61" "0002" "03" "620063");
    const QList<QByteArray> expected = {"G@258.3 t2 n0:", "GH@65535.9 t2 n2: 1=a 2=b"};
    EXPECT_EQ(DescribeAll(ParsePresetDynTexts(bytes)), expected);
}

TEST(PresetFiles, DynTextOfMoreThanFiftyEntriesKeepsFifty)
{
    QByteArray bytes = Hex("0002") + QByteArray(1, 1) + "G" + Hex("0001" "00" "3c" "01");
    for (int i = 0; i < 60; ++i)
        bytes += Hex("00") + char(i) + Hex("01") + char('a' + i % 26);
    bytes += EncodeDynTexts({DynText("H", 2, 0, 0, {{7, "x"}})}).mid(2);
    const std::vector<PresetDynText> list = ParsePresetDynTexts(bytes);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].count, 50);
    EXPECT_EQ(list[0].values[49], 49);
    EXPECT_EQ(list[0].texts[49], QByteArray(1, char('a' + 49 % 26)));
    EXPECT_EQ(Describe(list[1]), QByteArray("H@2.0 t0 n1: 7=x"));
}

TEST(PresetFiles, RecordsRunningPastTheEndAreDropped)
{
    const QByteArray dyn = EncodeDynTexts(SampleDynTexts());
    const QByteArray reg = EncodeRegisters(SampleRegisters());
    EXPECT_EQ(ParsePresetDynTexts(dyn.left(dyn.size() - 1)).size(), 1u);
    EXPECT_EQ(ParsePresetRegisters(reg.left(reg.size() - 1)).size(), 2u);
    EXPECT_TRUE(ParsePresetRegisters(Hex("00")).empty());
    // A count beyond the records present.
    QByteArray more = reg;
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
    ASSERT_TRUE(WriteBytes(PresetRegisterPath(folder, "D"), EncodeRegisters(list)));
    CZR24TextDoc doc;
    doc.m_strDeviceName = "D";
    doc.ReadPresetFiles(folder);
    EXPECT_EQ(doc.m_presetRegisters.size(), 99u);
}

TEST(PresetFiles, MissingFilesEmptyTheLists)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(WriteBytes(PresetRegisterPath(folder, "Only"), EncodeRegisters(SampleRegisters())));
    CZR24TextDoc doc;
    doc.m_presetDynTexts = SampleDynTexts();
    doc.m_presetRegisters = SampleRegisters();
    doc.m_strDeviceName = "Other";
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetDynTexts.empty());
    EXPECT_TRUE(doc.m_presetRegisters.empty());

    doc.m_presetDynTexts = SampleDynTexts();
    doc.m_strDeviceName = "Only";
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetDynTexts.empty());
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(SampleRegisters()));

    // A name that is no plain file name reaches no file.
    EXPECT_TRUE(PresetDynTextPath(folder, "../Only").isEmpty());
    doc.m_strDeviceName = "../Only";
    doc.ReadPresetFiles(folder);
    EXPECT_TRUE(doc.m_presetRegisters.empty());
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

// The shipped preset files hold the sample presets and each names an element
// of the shipped device. VX_WRITE_SAMPLE_DATA=1 rewrites them.
TEST(PresetFiles, SamplePresets)
{
    const QString source = VX_SOURCE_DIR "/data/";
    if (qEnvironmentVariableIsSet("VX_WRITE_SAMPLE_DATA")) {
        ASSERT_TRUE(WriteBytes(PresetDynTextPath(source, "ModbusRTU"), EncodeDynTexts(SampleDynTexts())));
        ASSERT_TRUE(WriteBytes(PresetRegisterPath(source, "ModbusRTU"), EncodeRegisters(SampleRegisters())));
    }
    CZR24TextDoc doc;
    doc.m_strDeviceName = "ModbusRTU";
    doc.ReadPresetFiles(VX_TEST_BIN_DIR "/");
    EXPECT_EQ(DescribeAll(doc.m_presetDynTexts), DescribeAll(SampleDynTexts()));
    EXPECT_EQ(DescribeAll(doc.m_presetRegisters), DescribeAll(SampleRegisters()));

    ASSERT_EQ(doc.ReadAddressTable(DeviceFilePath(VX_TEST_BIN_DIR "/", "ModbusRTU")), 0);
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
    for (const PresetRegister& p : doc.m_presetRegisters)
        EXPECT_TRUE(hasElement(p.group, p.address, 0)) << p.address;
}

// Random and damaged inputs never make a parser read outside its buffer (the
// sanitizers watch).
TEST(PresetFiles, FuzzedPresetFiles)
{
    const QByteArray samples[] = {EncodeDynTexts(SampleDynTexts()), EncodeRegisters(SampleRegisters())};
    QRandomGenerator rng(4600);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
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
        ParsePresetRegisters(bytes);
    }
}
