/*
 * Pins down the text format of device files by driving the writer and the two readers against each
 * other and against handwritten bytes. Writer tests compare the produced file byte by byte or read
 * it back, and reader tests prepend a fixed head to small bodies and compare the result as text.
 * The fixture gives each test its own temporary folder, where one default path is reused, so a
 * write replaces what the previous case left there. Several tests also check that the message
 * recorder stays empty, since failures have to arrive as return values.
 */
#include "model/devicefile.h"

#include "common/messagerecorder.h"
#include "model/czr24textdoc.h"
#include "model/plainfilename.h"
#include "res/stringtable.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The names are kept as the raw bytes that stand in a device file, not as UTF-8. The path test
// below shows the conversion, where these four bytes become two characters of a QString.
const QByteArray kXianQuan = "\xcf\xdf\xc8\xa6";                     // 线圈
const QByteArray kHoldingRegisters = "\xb1\xa3\xb3\xd6\xbc\xc4\xb4\xe6\xc6\xf7"; // 保持寄存器
const QByteArray kDoubleRegisters = "\xcb\xab\xd7\xd6\xbc\xc4\xb4\xe6\xc6\xf7";  // 双字寄存器

ElementGroup Group(const QByteArray& name, int width, int coil, int interval,
                   std::vector<AddressElement> elements = {})
{
    ElementGroup g;
    g.name = name;
    g.width = width;
    g.coilFlag = coil;
    g.interval = interval;
    g.elements = std::move(elements);
    return g;
}

// `count` elements prefix0, prefix1, ... from `address` on, `step` apart.
std::vector<AddressElement> Elements(const QByteArray& prefix, int count, int address, int step)
{
    std::vector<AddressElement> v;
    for (int i = 0; i < count; ++i)
        v.push_back({prefix + QByteArray::number(i), address + i * step, 0});
    return v;
}

// The shipped sample: a generic Modbus RTU controller with coils, holding
// registers and register pairs.
DeviceHeader SampleHeader()
{
    // The fields are DLL name, edit flag, communication buffer length and high-word-first flag, in
    // that order.
    return {"ModBus Slave.dll", 1, 30, 1};
}

// The round-trip test compares this table with the shipped file, so a change here needs that file
// rewritten too. The register pairs step by 2, the same as their group's interval: DR0 is at 0x100
// and DR63 at 0x100 + 63 * 2 = 0x17e.
AddressTable SampleTable()
{
    return {Group(kXianQuan, 0, 1, 1, Elements("Q", 256, 0, 1)),
            Group(kHoldingRegisters, 16, 0, 1, Elements("HR", 256, 0, 1)),
            Group(kDoubleRegisters, 32, 0, 2, Elements("DR", 64, 0x100, 2))};
}

// One line per group: name(width,coil,interval) then name=address.bit items.
QByteArray Describe(const AddressTable& table)
{
    // Addresses come out in hex but bits in decimal, so an item stored as 1a.f is described as
    // 1a.15. Expected strings in the reader cases have to follow this form, not the file's.
    QByteArray out;
    for (const ElementGroup& g : table) {
        out += g.name + "(" + QByteArray::number(g.width) + "," + QByteArray::number(g.coilFlag) + ","
            + QByteArray::number(g.interval) + ")";
        for (const AddressElement& e : g.elements)
            out += " " + e.name + "=" + QByteArray::number(e.address, 16) + "." + QByteArray::number(e.bit);
        out += "\n";
    }
    return out;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// results says nothing about either file existing.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DeviceFileTest : public testing::Test {
protected:
    QString Path(const QString& name = "TestCommunication.add") const { return m_dir.filePath(name); }
    // Returns the path so that a call can be nested in a reader's arguments. The local QFile is
    // closed on return, which flushes the bytes before the reader opens the file. The check is
    // EXPECT_TRUE because ASSERT_TRUE works only in functions that return void.
    QString Write(const QByteArray& bytes, const QString& name = "TestCommunication.add") const
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir m_dir;
};

// The readers need the [ADDRESS] line before any group, so table cases start with this head. It is
// also exactly what the writer puts out for the header used in the layout test.
const char kHead[] = "\xb0\xe6\xb1\xbe\xba\xc5:1;\r\nDLLNAME:p.dll;\r\nCANEDIT:1;\r\nCOMMBUFFLTH:30;\r\n"
                     "HIGHFRONT:0;\r\n[ADDRESS]\r\n";

} // namespace

TEST_F(DeviceFileTest, WriterLayout)
{
    const AddressTable table = {
        Group("I", 0, 0, 1, {{"I0", 0x1a, 0xf}, {"I1", 0x1b, 0}}), // word.bit group
        Group("Y", 0, 1, 1, {{"Y0", 0x1a, 3}}),                       // coil group: no bit
        Group("D", 16, 0, 1, {{"D0", 0x1a, 2}}),                      // word group
        Group("W", 16, 1, 1, {{"W0", 0xABCD, 0}}),                    // word group flagged as coil
        Group("Odd", 5, 0, 1, {{"O0", 1, 1}}),                        // width 5 is no bit group
        Group("E", 32, 0, 2),                                         // no elements
        Group(kXianQuan, 0, 1, 1, {{"\xcd\xa3\xd6\xb9", 0, 0}}),
    };
    // The header passed here has an edit flag of 0, yet the expected head holds CANEDIT:1, so the
    // writer does not copy that field as it is.
    ASSERT_EQ(WriteDeviceFile(Path(), {"p.dll", 0, 30, 0}, table), 0);
    // Only a group with width 0 and coil flag 0 stores the bit: I0 becomes 1a.f, while D0 drops
    // its bit 2 and becomes 1a. Hex digits are lower case, and a group without elements still gets
    // its blank item line.
    const QByteArray expected = QByteArray(kHead)
        + "LIST:I;0;0;1;\r\nI0=1a.f;I1=1b.0;\r\nEND:\r\n"
          "LIST:Y;0;1;1;\r\nY0=1a;\r\nEND:\r\n"
          "LIST:D;16;0;1;\r\nD0=1a;\r\nEND:\r\n"
          "LIST:W;16;1;1;\r\nW0=abcd;\r\nEND:\r\n"
          "LIST:Odd;5;0;1;\r\nO0=1;\r\nEND:\r\n"
          "LIST:E;32;0;2;\r\n\r\nEND:\r\n"
          "LIST:" + kXianQuan + ";0;1;1;\r\n\xcd\xa3\xd6\xb9=0;\r\nEND:\r\n";
    EXPECT_EQ(ReadAll(Path()), expected);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST_F(DeviceFileTest, WriterBreaksItemLinesAfterEveryHundredthItem)
{
    // The break follows the items with index 100, 200 and so on, so the first line holds one item
    // more than the next. With 250 items the lines hold indexes 0 to 100, 101 to 200 and 201 to
    // 249, that is 101, 100 and 49.
    struct Case { int items; std::vector<int> perLine; };
    const Case cases[] = {
        {250, {101, 100, 49}},
        {201, {101, 100, 0}}, // the break after item 200 and the closing one
        {100, {100}},
        {1, {1}},
        {0, {0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(WriteDeviceFile(Path(), {"p.dll", 1, 30, 0}, {Group("M", 0, 1, 1, Elements("M", c.items, 0, 1))}), 0);
        // Splitting at the line feed leaves the carriage return on each line, which is why the
        // searched texts below end in \r. Each item ends in one semicolon, so counting semicolons
        // counts items.
        const QList<QByteArray> lines = ReadAll(Path()).split('\n');
        const int list = int(lines.indexOf("LIST:M;0;1;1;\r"));
        const int end = int(lines.indexOf("END:\r"));
        ASSERT_GT(list, 0);
        std::vector<int> perLine;
        for (int i = list + 1; i < end; ++i)
            perLine.push_back(int(lines[i].count(';')));
        EXPECT_EQ(perLine, c.perLine) << c.items << " items";

        AddressTable back;
        ASSERT_EQ(ReadAddressTable(Path(), back), 0);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].elements.size(), size_t(c.items));
    }
}

TEST_F(DeviceFileTest, WriterRefusesWhatWouldNotReadBack)
{
    // This content is a marker: it must still be there after all the refusals below, which shows
    // that a refused write leaves an existing file as it was.
    Write("old");
    // Each name would change the meaning of the file: a semicolon ends an item, an equals sign
    // starts the address, outer blanks are trimmed on reading, and a keyword at the start of a
    // line can be taken for a header or group line. Each is tried as an element name and as a
    // group name.
    const QByteArray badNames[] = {"a;b", "a=b", " a", "a ", "a\t", "a\r\nb", "END:1", "LIST:x", "DLLNAME:x"};
    for (const QByteArray& name : badNames) {
        EXPECT_EQ(WriteDeviceFile(Path(), {"p.dll", 1, 30, 0}, {Group("G", 16, 0, 1, {{name, 1, 0}})}),
                  kErrorDeviceFile)
            << name.data();
        EXPECT_EQ(WriteDeviceFile(Path(), {"p.dll", 1, 30, 0}, {Group(name, 16, 0, 1)}), kErrorDeviceFile)
            << name.data();
    }
    const QByteArray badDlls[] = {"", "../p.dll", "a/p.dll", "a\\p.dll", "p;.dll"};
    for (const QByteArray& dll : badDlls)
        EXPECT_EQ(WriteDeviceFile(Path(), {dll, 1, 30, 0}, {}), kErrorDeviceFile) << dll.data();
    // An item line the readers could not take.
    const QByteArray longName(kMaxDeviceFileLine / 100, 'n');
    // All 101 items fall on the first item line, because the break comes only after index 100.
    // Each takes more than a hundredth of the limit, so together they exceed it although no single
    // name does.
    EXPECT_EQ(WriteDeviceFile(Path(), {"p.dll", 1, 30, 0}, {Group("G", 16, 0, 1, Elements(longName, 101, 0, 1))}),
              kErrorDeviceFile);
    EXPECT_EQ(ReadAll(Path()), QByteArray("old"));
    // The model reports; only its callers show messages.
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());

    // Names the readers take as they are.
    const AddressTable good = {Group("", 0, 0, 1, {{"", 0, 0}, {"A.B", 1, 2}, {"a b", 2, 0}, {"x:END:", 3, 0}})};
    // A dot in a name does no harm, as the bit belongs to the part after the equals sign: A.B=1.2
    // reads back as address 1, bit 2. A keyword inside a name is accepted too, as long as the name
    // does not begin with it.
    ASSERT_EQ(WriteDeviceFile(Path(), {"p.dll", 1, 30, 0}, good), 0);
    AddressTable back;
    ASSERT_EQ(ReadAddressTable(Path(), back), 0);
    EXPECT_EQ(Describe(back), Describe(good));
}

TEST_F(DeviceFileTest, WriterReportsAFileThatCannotBeCreated)
{
    // A missing folder is made; one that cannot be made fails the write.
    EXPECT_EQ(WriteDeviceFile(m_dir.filePath("missing/xCommunication.add"), {"p.dll", 1, 30, 0}, {}), 0);
    // Depends on the write before it: xCommunication.add now exists as a file, so no folder of
    // that name can be made.
    EXPECT_EQ(WriteDeviceFile(m_dir.filePath("missing/xCommunication.add/x"), {"p.dll", 1, 30, 0}, {}),
              kErrorDeviceFile);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST_F(DeviceFileTest, AddressTableReader)
{
    struct Case {
        const char* name;
        QByteArray body; // after the header
        bool ok;
        QByteArray table;
    };
    // Items end at a semicolon, not at a line end, so "A1=1", a line break and "0;" give address
    // 0x10, and text without a closing semicolon is lost. Group numbers follow the same rule,
    // hence width 0 for "LIST:A;16". An unreadable bit becomes -1 and reading goes on, whereas an
    // unreadable address fails the whole read.
    const Case cases[] = {
        {"item split over two lines", "LIST:A;16;0;1;\r\nA0=2;A1=1\r\n0;\r\nEND:\r\n", true, "A(16,0,1) A0=2.0 A1=10.0\n"},
        {"upper and lower case digits", "LIST:A;16;0;1;\r\nA0=1a;A1=1A;A2=;\r\nEND:\r\n", true,
         "A(16,0,1) A0=1a.0 A1=1a.0 A2=0.0\n"},
        {"word.bit group keeps its bits", "LIST:I;0;0;1;\r\nI0=1a.f;I1=2;I2=3.;I3=4.g;\r\nEND:\r\n", true,
         "I(0,0,1) I0=1a.15 I1=2.0 I2=3.0 I3=4.-1\n"},
        {"other groups ignore a bit", "LIST:Y;0;1;1;\r\nY0=1a.f;\r\nEND:\r\nLIST:W;16;0;1;\r\nW0=5.3;\r\nEND:\r\n", true,
         "Y(0,1,1) Y0=1a.0\nW(16,0,1) W0=5.0\n"},
        {"empty group", "LIST:E;32;0;2;\r\n\r\nEND:\r\n", true, "E(32,0,2)\n"},
        {"blanks and bare line feeds", "  LIST: A ;16;0;1;\n\t A0 = 1 ;  A1=2;\nEND:\n", true, "A(16,0,1) A0=1.0 A1=2.0\n"},
        {"vertical tabs and form feeds lead lines", "\v\fLIST:A;16;0;1;\r\n\fA0=1;\r\n\v END:\r\n", true,
         "A(16,0,1) A0=1.0\n"},
        {"last group without END: is dropped", "LIST:A;16;0;1;\r\nA0=1;\r\nEND:\r\nLIST:B;16;0;1;\r\nB0=1;\r\n", true,
         "A(16,0,1) A0=1.0\n"},
        {"lines outside a group are ignored", "junk\r\nA0=1;\r\nEND:\r\nLIST:A;16;0;1;\r\nA0=1;\r\nEND:\r\n", true,
         "A(16,0,1) A0=1.0\n"},
        {"text after the last ; of a group is dropped", "LIST:A;16;0;1;\r\nA0=1;A1=2\r\nEND:\r\nLIST:B;16;0;1;\r\nB0=3;\r\nEND:\r\n",
         true, "A(16,0,1) A0=1.0\nB(16,0,1) B0=3.0\n"},
        {"missing group numbers are 0", "LIST:A;16\r\nEND:\r\n", true, "A(0,0,0)\n"},
        {"bad address keeps earlier groups", "LIST:A;16;0;1;\r\nA0=1;\r\nEND:\r\nLIST:X;16;0;1;\r\nX=1G;\r\nEND:\r\n", false,
         "A(16,0,1) A0=1.0\n"},
        {"signed address", "LIST:A;16;0;1;\r\nA0=-1;\r\nEND:\r\n", false, ""},
        {"item without =", "LIST:A;16;0;1;\r\nA0;\r\nEND:\r\n", false, ""},
    };
    for (const Case& c : cases) {
        // Starting from a filled table shows that the reader discards the old contents, even in
        // the cases where it fails.
        AddressTable table = SampleTable();
        EXPECT_EQ(ReadAddressTable(Write(kHead + c.body), table), c.ok ? 0 : kErrorDeviceFile) << c.name;
        EXPECT_EQ(Describe(table), c.table) << c.name;
    }
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST_F(DeviceFileTest, AddressTableReaderFailures)
{
    AddressTable table = SampleTable();
    // A file that cannot be opened has its own error code and leaves the caller's table alone. A
    // file that opens but lacks the [ADDRESS] line, as below, gives the general error and empties
    // the table.
    EXPECT_EQ(ReadAddressTable(Path("absent"), table), kErrorOpenDeviceFile);
    EXPECT_EQ(Describe(table), Describe(SampleTable()));

    EXPECT_EQ(ReadAddressTable(Write("DLLNAME:p.dll;\r\nLIST:A;16;0;1;\r\nA0=1;\r\nEND:\r\n"), table),
              kErrorDeviceFile);
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());

    // A line at the limit is read; a longer one fails instead of being cut.
    for (int extra : {0, 1}) {
        // "A0=" and the semicolon take 4 characters, so the line is exactly at the limit for extra
        // 0 and one over for extra 1, not counting the line ending. Using only zeros keeps the
        // address at 0 whatever the length.
        const QByteArray line = "A0=" + QByteArray(kMaxDeviceFileLine - 4 + extra, '0') + ";";
        const QByteArray file = kHead + QByteArray("LIST:A;16;0;1;\r\nB0=1;\r\nEND:\r\nLIST:A;16;0;1;\r\n") + line
            + "\r\nEND:\r\n";
        EXPECT_EQ(ReadAddressTable(Write(file), table), extra == 0 ? 0 : kErrorDeviceFile) << extra;
        EXPECT_EQ(table.size(), extra == 0 ? 2u : 1u);
        DeviceHeader header;
        // The header reader fails on the same line although it comes after [ADDRESS], so it does
        // not stop at the end of the header.
        EXPECT_EQ(ReadDeviceHeader(Path(), header), extra == 0);
    }
}

TEST_F(DeviceFileTest, HeaderReader)
{
    struct Case {
        QByteArray text;
        DeviceHeader expected;
    };
    // Values that differ from each other and from the defaults of the cases make it visible which
    // fields a text leaves untouched.
    const DeviceHeader before {"old.dll", 7, 8, 9};
    // A key counts only at the start of a line and in upper case, and only the first value on the
    // line is taken, so "CANEDIT:-3;CANEDIT:5;" gives -3. A number too large for an int ends at
    // 2147483647.
    const Case cases[] = {
        {"DLLNAME:a b.dll;\r\nCANEDIT:0;\r\nCOMMBUFFLTH:64;\r\nHIGHFRONT:1;\r\n", {"a b.dll", 0, 64, 1}},
        {"COMMBUFFLTH:12\r\n", {"old.dll", 7, 0, 9}},                 // no ";": empty value
        {"  HIGHFRONT: 1x;\r\nDLLNAME:\r\n", {"", 7, 8, 1}},          // atoi; leading blanks
        {"CANEDIT:-3;CANEDIT:5;\r\nCOMMBUFFLTH:;\r\n", {"old.dll", -3, 0, 9}},
        {"dllname:x;\r\nXDLLNAME:y;\r\nCOMMBUFFLTH:99999999999;\r\n", {"old.dll", 7, 2147483647, 9}},
        {"DLLNAME:a;\r\nDLLNAME:b;\r\n[ADDRESS]\r\n", {"b", 7, 8, 9}}, // later lines win
    };
    for (const Case& c : cases) {
        DeviceHeader h = before;
        ASSERT_TRUE(ReadDeviceHeader(Write(c.text), h));
        EXPECT_EQ(h.dllName, c.expected.dllName) << c.text.data();
        EXPECT_EQ(h.canEdit, c.expected.canEdit) << c.text.data();
        EXPECT_EQ(h.commBufferLength, c.expected.commBufferLength) << c.text.data();
        EXPECT_EQ(h.highWordFirst, c.expected.highWordFirst) << c.text.data();
    }
    DeviceHeader h = before;
    EXPECT_FALSE(ReadDeviceHeader(Path("absent"), h));
    EXPECT_EQ(h.dllName, before.dllName);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

// The shipped device is what the writer writes, and reads back as the same
// table through the document. VX_WRITE_SAMPLE_DATA=1 rewrites it.
TEST_F(DeviceFileTest, SampleDeviceRoundTrips)
{
    const QString shipped = VX_SOURCE_DIR "/data/" + DeviceFileName("ModbusRTU");
    if (qEnvironmentVariableIsSet("VX_WRITE_SAMPLE_DATA")) {
        ASSERT_EQ(WriteDeviceFile(shipped, SampleHeader(), SampleTable()), 0);
    }
    ASSERT_EQ(WriteDeviceFile(Path(), SampleHeader(), SampleTable()), 0);
    EXPECT_EQ(ReadAll(shipped), ReadAll(Path()));

    CZR24TextDoc doc;
    // The document reads the copy in the test binary folder, not the one in the source tree that
    // the branch above rewrites.
    const QString installed = VX_TEST_BIN_DIR "/" + DeviceFileName("ModbusRTU");
    ASSERT_TRUE(doc.ReadDeviceHeader(installed));
    ASSERT_EQ(doc.ReadAddressTable(installed), 0);
    EXPECT_EQ(doc.m_strDllName, QByteArray("ModBus Slave.dll"));
    EXPECT_EQ(doc.m_bCanEdit, 1);
    EXPECT_EQ(doc.m_nCommBufferLength, 30);
    EXPECT_EQ(doc.m_bHighWordFirst, 1);
    EXPECT_EQ(Describe(doc.m_addressTable), Describe(SampleTable()));

    // The document writes from the fields it has just read, so equal bytes show that reading lost
    // nothing the file holds.
    ASSERT_EQ(doc.WriteDeviceFile(Path()), 0);
    EXPECT_EQ(ReadAll(Path()), ReadAll(shipped));
}

TEST(DeviceNames, PathsAndPlainNames)
{
    EXPECT_EQ(DeviceFileName("ModbusRTU"), QString("Device/ModbusRTUCommunication.add"));
    EXPECT_EQ(DeviceFileName(""), QString("Device/Communication.add"));
    EXPECT_EQ(DeviceFileName(kXianQuan), QString::fromUtf8("Device/线圈Communication.add"));
    // The explicit length 3 keeps the zero byte inside the name; without it the array would end at
    // "a" and be a valid name. A refused name gives an empty path.
    for (const QByteArray& bad : {QByteArray("../x"), QByteArray("a/b"), QByteArray("a\\b"), QByteArray(".."),
                                  QByteArray("a\0b", 3)})
        EXPECT_TRUE(DeviceFileName(bad).isEmpty()) << bad.data();

    // The flag is needed because an empty name has two meanings: a device file with nothing before
    // "Communication.add", or no device file at all. Text after that ending is ignored.
    struct Case { const char* file; bool isDevice; QByteArray name; };
    const Case cases[] = {
        {"ModbusRTUCommunication.add", true, "ModbusRTU"},
        {"Communication.add", true, ""},
        {"XCommunication.add.bak", true, "X"},
        {"线圈Communication.add", true, kXianQuan},
        {"Modbus.add", false, ""},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value makes the check fail if the function leaves the flag
        // unset.
        bool isDevice = !c.isDevice;
        EXPECT_EQ(DeviceNameOfFile(QString::fromUtf8(c.file), &isDevice), c.name) << c.file;
        EXPECT_EQ(isDevice, c.isDevice) << c.file;
    }
    EXPECT_TRUE(IsPlainFileName("ModBus Slave.dll"));
    EXPECT_FALSE(IsPlainFileName(""));
    EXPECT_FALSE(IsPlainFileName("a..dll"));
}

// Damaged copies of the sample never make a reader crash or read outside the
// line (the sanitizers watch), nor loop.
TEST_F(DeviceFileTest, FuzzedDeviceFiles)
{
    // The sample has its own file name because each round overwrites the default path.
    ASSERT_EQ(WriteDeviceFile(Path("sample"), SampleHeader(), SampleTable()), 0);
    const QByteArray sample = ReadAll(Path("sample"));
    const char noise[] = {';', '=', '.', '\n', '\r', ' ', 'L', 'E', '\0', '\xb0', 'G'};
    // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    QRandomGenerator rng(4600);
    for (int round = 0; round < 300; ++round) {
        // The upper bound is exclusive, so the + 1 lets a round start from the complete sample as
        // well as from a cut or empty one.
        QByteArray bytes = sample.left(rng.bounded(int(sample.size()) + 1));
        for (int n = rng.bounded(1, 20); n > 0 && !bytes.isEmpty(); --n) {
            const int at = rng.bounded(int(bytes.size()));
            switch (rng.bounded(3)) {
            case 0: bytes[at] = noise[rng.bounded(int(sizeof noise))]; break;
            case 1: bytes.insert(at, noise[rng.bounded(int(sizeof noise))]); break;
            default: bytes.remove(at, rng.bounded(1, 40)); break;
            }
        }
        Write(bytes);
        DeviceHeader header;
        ReadDeviceHeader(Path(), header);
        AddressTable table;
        // Either result is acceptable for damaged input, so it is dropped on purpose; the test is
        // that the call returns.
        static_cast<void>(ReadAddressTable(Path(), table));
    }
}
