/*
 * Checks WriteProjectFile and ReadProjectFile against each other and against bytes fixed by hand.
 * A document is filled in memory, written to a byte array and read into a second document. During
 * the read a callback installs the device address table, from which the reader rebuilds element
 * names, since the file holds group numbers and addresses. Some tests compare whole files or
 * single offsets, others compare fields after a round trip, and the last ones feed hand-built
 * older layouts, altered bytes and cut files. Many offsets are literal sums over the record
 * layout, so a layout change means recomputing them.
 */
#include "model/projectfile.h"
#include "projectfixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Four bytes for two characters. Lengths in the file count bytes, so this text followed by "1" is
// stored with length 5, as the golden file shows.
const QByteArray kGbkScreen = "\xbb\xad\xc3\xe6"; // "画面"

using projectfixture::DeviceTable;

// The numbers are picked to expose narrowing: 300 does not fit one byte, and neither -5 nor 70000
// survives 16-bit storage unchanged. Only width, register count, group and element vary between
// callers.
GlobalButton Button(int width, int registers, const QByteArray& group, const QByteArray& element)
{
    GlobalButton b;
    b.flags = 2 << 2;
    b.station = 4;
    b.registerCount = registers;
    b.jumpScreen = 300;
    b.group = group;
    b.element = element;
    b.dataWidth = width;
    b.parameter = -5;
    b.step = 10;
    b.limit = 70000;
    b.dataFormat = 2;
    b.keyCode = 9;
    b.port = 1;
    return b;
}

// A project with every panel-wide list and non-default settings.
void FillProject(CZR24TextDoc& doc)
{
    // The table has to be in the document before Write is called, because Write hands its address
    // to the writer for turning names such as "D7" into group and address.
    doc.m_addressTable = DeviceTable();
    doc.m_strDeviceName = "PLC" + kGbkScreen;
    doc.m_screens.clear();
    // Screens go in as 3, 1, 2 so that a reader or writer that sorts them is noticed. The up and
    // down links form a ring: 3 goes up to 2, 2 to 1 and 1 to 3. Screen 1 has an empty description
    // and only screen 2 has port 1.
    for (int n : {3, 1, 2}) {
        ScreenRecord s;
        s.number = n;
        s.port = n == 2;
        s.description = n == 1 ? QByteArray() : kGbkScreen + QByteArray::number(n * 11);
        s.upScreen = n == 1 ? 3 : n - 1;
        s.downScreen = n == 3 ? 1 : n + 1;
        s.elements = projectfixture::EveryKind(n);
        doc.m_screens.push_back(s);
    }
    // Index 2 holds screen 2, which is also set as the current screen below. The working list
    // therefore holds the same element objects as that screen, a sharing the reader has to
    // restore.
    doc.m_elements = doc.m_screens[2].elements;
    AlarmSegment seg;
    seg.station = "3";
    seg.port = "1";
    seg.group = "M";
    seg.startIndex = "2";
    // The empty last entry closes the list and is no alarm itself: three entries here mean two
    // alarms.
    seg.entries = {{"M10.2", "\xb8\xdf\xce\xc2"}, {"M10.3", "low"}, {}};
    // A segment with nothing but the empty entry. It still counts as a segment, but gives no alarm
    // record after reading.
    AlarmSegment blank;
    blank.group = "X";
    blank.entries = {{}};
    doc.m_alarmSegments = {seg, blank};
    doc.m_nAlarmSegment = 1;

    // A bit key: width 0 and group X. It also carries the password level and the second flag byte,
    // which the two word keys leave alone.
    GlobalButton protectedKey = Button(0, 1, "X", "X3");
    protectedKey.flags = (1 << 2) | (2 << 5);
    protectedKey.flags2 = 0x04;
    protectedKey.passwordLevel = 1;
    doc.m_globalButtons = {Button(16, 1, "D", "D7"), Button(32, 1, "DD", "DD4"), protectedKey};
    doc.m_nButtonHeadByte = 0x5A;

    doc.m_userPasswords = {{1, 1, "0007"}, {2, 3, "1234"}};
    doc.m_nMaxPasswordLevel = 3;

    // The initialiser order is baud, parity, data bits, stop bits. The file order differs: baud,
    // data bits, stop bits, then one byte joining port and parity.
    doc.m_link485 = {38400, 1, 8, 2};
    doc.m_link232 = {57600, 2, 7, 1};
    doc.m_nDefaultPort = 1;
    doc.m_nSaverMode = 0;
    doc.m_nSaverTime = 5;
    doc.m_nStation = 7;
    doc.m_bAutoSwitchScreen = 1;
    doc.m_bClearAfterSwitch = 1;
    doc.m_nControlPort = 1;
    doc.m_bReportScreen = 1;
    doc.m_nSaverScreen = 3;
    doc.m_nHomeScreen = 2;
    doc.m_nCurrentScreen = 2;
    doc.m_strControlGroup = "D";
    doc.m_strControlElement = "D5";
    doc.m_bEncryptProject = 1;

    RegisterCopyGroup g;
    g.groupNumber = 2;
    g.station = 2;
    g.startElement = "D3";
    g.count = 4;
    g.group = "D";
    g.port = 1;
    // Two items matter to DamagedFilesAreRefused: each takes 5 bytes after the 8-byte group head,
    // giving the 18 copy-group bytes it passes to SystemBlockStart.
    g.items = {{3, 0, "D10", "D"}, {4, 1, "DD2", "DD"}};
    doc.m_registerCopyGroups = {g};
    doc.m_nProjectPassword = 1234;
    doc.m_nTimeout = 500;
}

// Uses EXPECT because a fatal gtest assertion needs a function returning void. When the writer
// refuses, the test is marked failed and the returned array is empty, so later size checks fail
// too.
QByteArray Write(const CZR24TextDoc& doc, int canvasByte = 1)
{
    QByteArray out;
    AddressContext ctx;
    ctx.table = &doc.m_addressTable;
    EXPECT_EQ(WriteProjectFile(doc, ctx, canvasByte, out), 0);
    return out;
}

// Reads `data` into `doc` with the device table installed by the loader.
int Read(const QByteArray& data, CZR24TextDoc& doc, ProjectFileInfo* info = nullptr)
{
    // The callback's return value decides whether reading goes on: 0 continues, and another value
    // ends the read and becomes its result. Names read after this point come from the table
    // installed here.
    return ReadProjectFile(data, doc, info, [](CZR24TextDoc& d) {
        d.m_addressTable = DeviceTable();
        return 0;
    });
}

// Hex text allows zero bytes, at which a QByteArray built from a plain C string would stop. Spaces
// between digits are ignored.
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// Start of the system block, from the end: trailer, password, copy groups
// (`copyBytes` after their count), count, second link, system block.
int SystemBlockStart(const QByteArray& file, int copyBytes = 0) { return int(file.size()) - 10 - 4 - copyBytes - 1 - 7 - 23; }

} // namespace

// Pins the exact bytes of an untouched document, so a changed default or field order shows even
// when reader and writer change together and round trips still pass.
TEST(ProjectFile, GoldenNewProject)
{
    CZR24TextDoc doc;
    // The rows follow the file: version text and header, first screen, empty alarm, button and
    // user lists, 23-byte system block, second link with the copy group count, and password,
    // time-out and trailer. Byte order is mixed: baud rates and screen numbers are little-endian,
    // while the description length, password and time-out are big-endian (012c is 300).
    const QByteArray expected = Hex("0136" "01" "010001" "00"
                                    "0005") + kGbkScreen + Hex("31" "00" "0100" "0100" "0100" "00" "00"
                                    "0000" "00" "00"
                                    "004b0000" "08" "01" "00" "01" "00" "01" "00" "00" "00" "0100" "0100" "0100" "ff00" "ff" "00"
                                    "80250000" "07" "01" "02" "00"
                                    "0000012c" "0000012c000000000000");
    const QByteArray file = Write(doc);
    EXPECT_EQ(file.size(), 72);
    EXPECT_EQ(file.toHex(), expected.toHex());

    doc.m_strDeviceName = "D";
    const QByteArray named = Write(doc);
    EXPECT_EQ(named.size(), 73);
    // Offset 6 is the length byte of the device name. An empty name stores just 00, while "D"
    // stores 01 44 and moves everything behind it by one byte.
    EXPECT_EQ(named.mid(6, 2), Hex("0144"));
}

TEST(ProjectFile, ByteCases)
{
    CZR24TextDoc doc;
    doc.m_nDefaultPort = 1;
    doc.m_link485.parity = 2;
    doc.m_nProjectPassword = 1234;
    doc.m_userPasswords = {{9, 2, "7"}};
    QByteArray file = Write(doc);
    // One user record adds 4 bytes to the 72 of a new project, so the block starts at 76 - 45 = 31
    // and the record fills the 4 bytes before it.
    const int sys = SystemBlockStart(file);
    // Port and parity share a byte: port 1 in the high half and parity 2 in the low half give
    // 0x12.
    EXPECT_EQ(uint8_t(file[sys + 6]), 0x12);
    EXPECT_EQ(uint8_t(file[sys + 23 + 6]), 0x12); // the second link repeats the port
    EXPECT_EQ(file.mid(sys - 4, 4), Hex("09020700"));
    // The password is stored twice, once in its own field 14 bytes from the end and again at the
    // start of the 10-byte trailer. Both are big-endian, 1234 being 04d2.
    EXPECT_EQ(file.mid(file.size() - 14, 2), Hex("04d2"));
    EXPECT_EQ(file.mid(file.size() - 10, 2), Hex("04d2"));

    CZR24TextDoc back;
    ASSERT_EQ(Read(file, back), 0);
    ASSERT_EQ(back.m_userPasswords.size(), 1u);
    // The file keeps a user password as a 16-bit number, so leading zeros are lost and the reader
    // pads to four digits: "7" comes back as "0007".
    EXPECT_EQ(back.m_userPasswords[0].password, QByteArray("0007"));
    EXPECT_EQ(back.m_nDefaultPort, 1);
    EXPECT_EQ(back.m_link485.parity, 2);
    // The document never set this level; the expected 2 is the level of the single user read.
    EXPECT_EQ(back.m_nMaxPasswordLevel, 2);

    doc.m_nProjectPassword = 70000;
    CZR24TextDoc wrapped;
    ASSERT_EQ(Read(Write(doc), wrapped), 0);
    // Only 16 bits are stored: 70000 - 65536 = 4464.
    EXPECT_EQ(wrapped.m_nProjectPassword, 4464);
}

// A button is a 16-byte head followed by three values. Only width 16 with one register stores them
// in 2 bytes each, 6 in all; the other combinations tested, width 0 included, use 4 bytes each, 12
// in all.
TEST(ProjectFile, ButtonValueWidths)
{
    struct Case { int width, registers, valueBytes; };
    const Case cases[] = {{16, 1, 6}, {16, 2, 12}, {32, 1, 12}, {32, 2, 12}, {0, 1, 12}};
    CZR24TextDoc empty;
    // A project without buttons already contains the button count byte, so the size difference is
    // exactly one button: 72 + 16 + 6 = 94 for the first case.
    const int base = int(Write(empty).size());
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        doc.m_addressTable = DeviceTable();
        doc.m_globalButtons = {Button(c.width, c.registers, "D", "D7")};
        const QByteArray file = Write(doc);
        EXPECT_EQ(file.size(), base + 16 + c.valueBytes) << c.width << "," << c.registers;
        // The head after the button count: address 7 of group 2.
        const int head = 26;
        EXPECT_EQ(file.mid(head + 4, 2), Hex("2c01")) << "jump screen 300";
        // Address 7 in little-endian comes first and group number 2 last. The name "D7" itself is
        // not stored.
        EXPECT_EQ(file.mid(head + 11, 4), Hex("07000002"));

        CZR24TextDoc back;
        ASSERT_EQ(Read(file, back), 0);
        ASSERT_EQ(back.m_globalButtons.size(), 1u);
        const GlobalButton& b = back.m_globalButtons[0];
        EXPECT_EQ(b.group, QByteArray("D"));
        EXPECT_EQ(b.element, QByteArray("D7"));
        EXPECT_EQ(b.step, 10);
        // 16-bit values come back zero-extended.
        EXPECT_EQ(b.parameter, c.valueBytes == 6 ? 0xFFFB : -5);
        // In the short form 70000 keeps its low 16 bits, 4464, and -5 becomes 65531. In the long
        // form both return unchanged.
        EXPECT_EQ(b.limit, c.valueBytes == 6 ? 70000 & 0xFFFF : 70000);
    }
}

// Writing the read document again must give the same bytes, which covers everything the writer
// stores. The field checks after it catch errors that reader and writer share, since those could
// cancel out in the byte comparison.
TEST(ProjectFile, RoundTripIsStable)
{
    CZR24TextDoc doc;
    FillProject(doc);
    const QByteArray first = Write(doc, 0);

    CZR24TextDoc back;
    ProjectFileInfo info;
    ASSERT_EQ(Read(first, back, &info), 0);
    EXPECT_EQ(info.canvasByte, 0);
    EXPECT_TRUE(info.addressTableMode);
    EXPECT_EQ(Write(back, 0).toHex(), first.toHex());

    // The document read reports version 6, the number the writer puts at the start of the file.
    EXPECT_EQ(back.m_nFileVersion, 6);
    EXPECT_EQ(back.m_strDeviceName, doc.m_strDeviceName);
    ASSERT_EQ(back.m_screens.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.m_screens[i].number, doc.m_screens[i].number); // list order, not sorted
        EXPECT_EQ(back.m_screens[i].description, doc.m_screens[i].description);
        EXPECT_EQ(back.m_screens[i].port, doc.m_screens[i].port);
        EXPECT_EQ(back.m_screens[i].upScreen, doc.m_screens[i].upScreen);
        EXPECT_EQ(back.m_screens[i].downScreen, doc.m_screens[i].downScreen);
    }
    EXPECT_EQ(back.m_nCurrentScreen, 2);

    // Elements: every kind in list order, the kinds of texts and charts, the
    // names bound again, the working list sharing the current screen's objects.
    const ElementList& elements = back.m_screens[2].elements;
    ASSERT_EQ(elements.size(), 8u);
    const int types[] = {kFunctionKey, kIndicatorLamp, kRegister, kText, kText, kChart, kChart, kPicture};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(elements[i].type, types[i]) << i;
    EXPECT_FALSE(static_cast<CTextElement&>(*elements[3].element).IsDynamic());
    EXPECT_TRUE(static_cast<CTextElement&>(*elements[4].element).IsDynamic());
    EXPECT_EQ(static_cast<CTextElement&>(*elements[4].element).m_strElement, QByteArray("M10.4"));
    EXPECT_FALSE(static_cast<CChartElement&>(*elements[5].element).IsTrend());
    EXPECT_TRUE(static_cast<CChartElement&>(*elements[6].element).IsTrend());
    EXPECT_EQ(static_cast<CFunctionKeyElement&>(*elements[0].element).m_strElement, QByteArray("D7"));
    EXPECT_EQ(static_cast<CFunctionKeyElement&>(*elements[0].element).m_nPasswordLevel, 1);
    EXPECT_EQ(static_cast<CRegisterElement&>(*elements[2].element).m_nUserLevel, 2);
    EXPECT_EQ(elements[7].element->GetSize(), QSize(8, 4));
    ASSERT_EQ(back.m_elements.size(), 8u);
    // Compares pointers, not contents: an edit through the working list must reach the element
    // held by the current screen.
    EXPECT_EQ(back.m_elements[0].element, elements[0].element);

    ASSERT_EQ(back.m_alarmSegments.size(), 2u);
    const AlarmSegment& seg = back.m_alarmSegments[0];
    EXPECT_EQ(seg.group, QByteArray("M"));
    EXPECT_EQ(seg.startIndex, QByteArray("2"));
    EXPECT_EQ(seg.station, QByteArray("3"));
    EXPECT_EQ(seg.port, QByteArray("1"));
    ASSERT_EQ(seg.entries.size(), 3u);
    EXPECT_EQ(seg.entries[1].name, QByteArray("M10.3"));
    EXPECT_EQ(seg.entries[0].text, doc.m_alarmSegments[0].entries[0].text);
    EXPECT_TRUE(seg.entries[2].name.isEmpty() && seg.entries[2].text.isEmpty());
    EXPECT_EQ(back.m_alarmSegments[1].group, QByteArray("X")); // first bit group
    EXPECT_EQ(back.m_nAlarmSegment, 1);
    // Two segments give one record, because the blank one is left out. "M10.2" is split into
    // address 10 and bit 2.
    ASSERT_EQ(back.m_alarmRecords.size(), 1u);
    EXPECT_EQ(back.m_alarmRecords[0].startAddress, 10);
    EXPECT_EQ(back.m_alarmRecords[0].startBit, 2);

    ASSERT_EQ(back.m_globalButtons.size(), 3u);
    const GlobalButton& key = back.m_globalButtons[2];
    EXPECT_EQ(key.element, QByteArray("X3"));
    EXPECT_EQ(key.typeText, QByteArray("\xce\xbb\xd4\xaa\xbc\xfe")); // "位元件"
    EXPECT_EQ(key.passwordLevel, 1);
    EXPECT_EQ(key.flags2, 0x04);
    EXPECT_EQ(back.m_globalButtons[1].typeText, QByteArray("32\xce\xbb\xd7\xd6\xd4\xaa\xbc\xfe"));
    EXPECT_EQ(back.m_nButtonHeadByte, 0x5A);
    EXPECT_EQ(back.m_nMaxPasswordLevel, 3);

    EXPECT_EQ(back.m_link485.baud, 38400);
    EXPECT_EQ(back.m_link485.stopBits, 2);
    EXPECT_EQ(back.m_link232.baud, 57600);
    EXPECT_EQ(back.m_link232.dataBits, 7);
    EXPECT_EQ(back.m_strControlGroup, QByteArray("D"));
    EXPECT_EQ(back.m_strControlElement, QByteArray("D5"));
    EXPECT_EQ(back.m_bClearAfterSwitch, 1);
    EXPECT_EQ(back.m_bEncryptProject, 1);
    ASSERT_EQ(back.m_registerCopyGroups.size(), 1u);
    EXPECT_EQ(back.m_registerCopyGroups[0].items[1].startElement, QByteArray("DD2"));
    EXPECT_EQ(back.m_nProjectPassword, 1234);
    EXPECT_EQ(back.m_nTimeout, 500);
}

// What the pages follow once a read project is taken over comes back in the
// result: the width of the last key read in address-table mode and the list
// mode of the last dynamic text, over all screens in file order.
TEST(ProjectFile, ResultNamesTheLastKeyAndDynamicTextRead)
{
    const auto key = [](int width) {
        auto k = std::make_shared<CFunctionKeyElement>();
        k->m_nDataWidth = width;
        return ElementRef{kFunctionKey, k};
    };
    const auto dynamic = [](bool hex, bool sign) {
        auto t = std::make_shared<CTextElement>(true);
        t->SetHexFormat(hex);
        t->SetSigned(sign);
        return ElementRef{kText, t};
    };
    auto label = std::make_shared<CTextElement>(false);
    label->SetText("A");
    const ElementRef plain{kText, label};
    struct Case {
        const char* name;
        bool tableMode;
        std::vector<ElementList> screens;
        std::optional<int> width, mode;
    };
    // The expected mode is 3 for HEX, 2 for signed and 1 for neither, with signed winning when
    // both are set. Width 0 is a real result of a bit key and differs from nullopt, which means
    // that no key counted, either because there was none or because the file is in numeric mode.
    const Case cases[] = {
        {"the later screen wins", true, {{key(32), dynamic(true, false)}, {key(16), dynamic(false, true)}}, 16, 2},
        {"a later screen without them", true, {{key(0), dynamic(true, false)}, {plain}}, 0, 3},
        {"the last of one screen", true, {{dynamic(true, false), key(32), dynamic(false, false)}}, 32, 1},
        {"signed before HEX", true, {{dynamic(true, true)}}, std::nullopt, 2},
        {"numeric mode: no key width", false, {{key(16), dynamic(false, false)}}, std::nullopt, 1},
        {"neither", true, {{plain}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZR24TextDoc doc;
        doc.m_addressTable = DeviceTable();
        doc.m_screens.clear();
        for (const ElementList& elements : c.screens) {
            ScreenRecord s;
            // Numbering starts at 1 because a new document has screen 1 as its current screen, and
            // the reader refuses a file whose current screen is not in the list.
            s.number = int(doc.m_screens.size()) + 1;
            s.elements = elements;
            doc.m_screens.push_back(s);
        }
        AddressContext ctx;
        ctx.addressTableMode = c.tableMode;
        QByteArray file;
        ASSERT_EQ(WriteProjectFile(doc, ctx, 1, file), 0);

        CZR24TextDoc back;
        ProjectFileInfo info;
        ASSERT_EQ(Read(file, back, &info), 0);
        EXPECT_EQ(info.lastKeyDataWidth, c.width);
        EXPECT_EQ(info.lastDynamicTextMode, c.mode);
        EXPECT_TRUE(info.passwordLevelsClamped);
    }
}

// The table installed by the callback need not match the one used for writing. Names are looked up
// afresh, so a renamed group shows its new name and an element no longer in the table leaves empty
// names without failing the read.
TEST(ProjectFile, NamesComeFromTheCurrentDevice)
{
    CZR24TextDoc doc;
    FillProject(doc);
    CZR24TextDoc back;
    int calls = 0;
    ASSERT_EQ(ReadProjectFile(Write(doc), back, nullptr, [&](CZR24TextDoc& d) {
        ++calls;
        // The device name has to be known when the callback runs, so that a loader can choose the
        // table by it.
        EXPECT_EQ(d.m_strDeviceName, doc.m_strDeviceName);
        d.m_addressTable = DeviceTable();
        // After the erase, position 7 holds the element that followed D7. The button must still
        // come back empty, so the lookup may not simply take the position as the address.
        d.m_addressTable[2].elements.erase(d.m_addressTable[2].elements.begin() + 7); // D7 gone
        d.m_addressTable[2].name = "W";                                             // D renamed
        return 0;
    }), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(back.m_globalButtons[0].group.isEmpty());
    EXPECT_TRUE(back.m_globalButtons[0].element.isEmpty());
    EXPECT_EQ(back.m_strControlGroup, QByteArray("W"));
    EXPECT_EQ(back.m_registerCopyGroups[0].group, QByteArray("W"));

    CZR24TextDoc refused;
    // A loader's own error code has to reach the caller unchanged and not be turned into
    // kErrorProjectData.
    EXPECT_EQ(ReadProjectFile(Write(doc), refused, nullptr, [](CZR24TextDoc&) { return 61250; }), 61250);
}

// Most of these cases put 256 into a count or length that is stored in one byte and would wrap to
// 0. The screen description differs: its length field has two bytes, but 1000 is refused and 999
// accepted.
TEST(ProjectFile, WriterRefusesWhatOneByteCannotCount)
{
    const std::function<void(CZR24TextDoc&)> cases[] = {
        [](CZR24TextDoc& d) { d.m_globalButtons.resize(256); },
        [](CZR24TextDoc& d) { d.m_userPasswords.resize(256); },
        [](CZR24TextDoc& d) { d.m_registerCopyGroups.resize(256); },
        [](CZR24TextDoc& d) { d.m_registerCopyGroups.resize(1); d.m_registerCopyGroups[0].items.resize(256); },
        [](CZR24TextDoc& d) { d.m_alarmSegments.resize(256); },
        [](CZR24TextDoc& d) { d.m_alarmSegments.resize(1); d.m_alarmSegments[0].entries.resize(256); },
        [](CZR24TextDoc& d) { d.m_alarmSegments.resize(1); d.m_alarmSegments[0].entries = {{"a", QByteArray(256, 'x')}, {}}; },
        [](CZR24TextDoc& d) { d.m_strDeviceName = QByteArray(256, 'd'); },
        [](CZR24TextDoc& d) { d.m_screens[0].description = QByteArray(1000, 'a'); },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CZR24TextDoc doc;
        cases[i](doc);
        // Starts non-empty to prove that a refused write clears the output and leaves neither old
        // content nor a half-written file.
        QByteArray out = "old";
        EXPECT_EQ(WriteProjectFile(doc, AddressContext(), 1, out), kErrorProjectData) << "case " << i;
        EXPECT_TRUE(out.isEmpty());
    }
    CZR24TextDoc limits;
    // The largest accepted values, so the limits are tested from both sides: 255 buttons and a
    // 999-byte description.
    limits.m_globalButtons.resize(255);
    limits.m_screens[0].description = QByteArray(999, 'a');
    QByteArray out;
    EXPECT_EQ(WriteProjectFile(limits, AddressContext(), 1, out), 0);
}

namespace {

// A file in the layout of `version`, built byte by byte: one screen 4 without
// elements, one alarm segment on M10.1, one button on D7, one user, the
// system block, and from version 4 the second link with one copy group, from
// version 5 the password and time-out.
QByteArray LegacyFile(const QByteArray& versionText)
{
    // Selects the optional fields below. Versions 5 and 6 give the same bytes apart from the
    // version digit, and no trailer is added since the reader does not need it.
    const int version = versionText.toInt();
    QByteArray out;
    RecordWriter w(out);
    w.U8(int(versionText.size()));
    w.Bytes(versionText);
    w.U8(1);
    w.LE16(1);
    w.U8(1);
    w.U8(1);
    w.Bytes("D");
    w.BE16(2);
    w.Bytes("s4");
    w.U8(0);
    w.LE16(4); w.LE16(4); w.LE16(4);
    w.U8(0); w.U8(1);
    // Alarms: one segment of two entries (one alarm).
    w.U8(1); w.U8(0);
    // The alarm head begins with address 10 and has station 9 as its fourth byte. Only the real
    // alarm has a text, a length byte and "hot"; the closing empty entry takes no bytes.
    w.LE16(10); w.U8(2); w.U8(9); w.U8(1); w.U8(0); w.U8(1); w.U8(1);
    w.U8(3); w.Bytes("hot");
    // One button: 16-bit, one register, on D7.
    w.U8(1);
    w.U8(2 << 2); w.U8(0); w.U8(5); w.U8(1);
    // Version 1 has one byte for the jump screen and no port, so its button head is two bytes
    // shorter. The value 200 is used there because 300 would not fit.
    if (version < 2) {
        w.U8(200);
    } else {
        w.LE16(300);
        w.U8(1);
    }
    // Width 16 with one register makes the three values below 16-bit; any other pair would need 4
    // bytes each. The last byte is the key code.
    w.U8(16); w.U8(0); w.U8(1); w.U8(6);
    // Address 7 in group 2 is D7. The closing 0x33 ends up in the document's m_nButtonHeadByte,
    // not in the button.
    w.LE16(7); w.U8(0); w.U8(2); w.U8(0x33);
    w.LE16(1); w.LE16(2); w.LE16(3);
    // One user.
    w.U8(1);
    w.U8(1); w.U8(2); w.LE16(42);
    // System block.
    w.LE32(9600); w.U8(7); w.U8(1); w.U8(0x12);
    w.U8(0); w.U8(3); w.U8(8); w.U8(3); w.U8(1); w.U8(1);
    w.LE16(4); w.LE16(4); w.LE16(4);
    // Address 5 in group 2, read back as control element "D5".
    w.LE16(5); w.U8(2);
    // The encryption byte came with version 3, so the system block is 22 bytes before that and 23
    // from then on.
    if (version >= 3)
        w.U8(1);
    if (version >= 4) {
        w.LE32(4800); w.U8(8); w.U8(2); w.U8(0x11);
        w.U8(1);
        w.U8(1); w.U8(6); w.U8(3); w.U8(0); w.LE16(3); w.U8(2); w.U8(1);
        w.U8(7); w.U8(1); w.LE16(8); w.U8(2);
    }
    if (version >= 5) {
        w.BE16(4321); w.BE16(800);
    }
    return out;
}

} // namespace

// One content is read in six layouts. A field taken with the wrong width for its version shifts
// everything after it, so the later checks also test the earlier layout choices.
TEST(ProjectFile, OlderVersionsReadWithTheirLayouts)
{
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE(version);
        CZR24TextDoc doc;
        // Taken before reading, because files below version 4 have no second link and must leave
        // the document's own setting in place.
        const SerialLinkParams resetLink = doc.m_link232;
        ASSERT_EQ(Read(LegacyFile(QByteArray::number(version)), doc), 0);
        EXPECT_EQ(doc.m_nFileVersion, version);
        ASSERT_EQ(doc.m_screens.size(), 1u);
        EXPECT_EQ(doc.m_screens[0].number, 4);
        EXPECT_EQ(doc.m_screens[0].description, QByteArray("s4"));
        EXPECT_EQ(doc.m_nCurrentScreen, 4);
        ASSERT_EQ(doc.m_alarmSegments.size(), 1u);
        EXPECT_EQ(doc.m_alarmSegments[0].entries[0].name, QByteArray("M10.1"));
        EXPECT_EQ(doc.m_alarmSegments[0].entries[0].text, QByteArray("hot"));
        EXPECT_EQ(doc.m_alarmSegments[0].station, QByteArray("9"));

        ASSERT_EQ(doc.m_globalButtons.size(), 1u);
        const GlobalButton& b = doc.m_globalButtons[0];
        EXPECT_EQ(b.jumpScreen, version < 2 ? 200 : 300);
        EXPECT_EQ(b.port, version < 2 ? 0 : 1);
        EXPECT_EQ(b.keyCode, 6);
        EXPECT_EQ(b.element, QByteArray("D7"));
        EXPECT_EQ(b.limit, 3);
        EXPECT_EQ(doc.m_nButtonHeadByte, 0x33);
        EXPECT_EQ(doc.m_userPasswords[0].password, QByteArray("0042"));

        EXPECT_EQ(doc.m_link485.baud, 9600);
        EXPECT_EQ(doc.m_nDefaultPort, 1);
        EXPECT_EQ(doc.m_nStation, 8);
        EXPECT_EQ(doc.m_bAutoSwitchScreen, 1);
        EXPECT_EQ(doc.m_bClearAfterSwitch, 1);
        EXPECT_EQ(doc.m_strControlElement, QByteArray("D5"));
        EXPECT_EQ(doc.m_bEncryptProject, version >= 3 ? 1 : 0);
        if (version >= 4) {
            EXPECT_EQ(doc.m_link232.baud, 4800);
            EXPECT_EQ(doc.m_link232.parity, 1);
            ASSERT_EQ(doc.m_registerCopyGroups.size(), 1u);
            EXPECT_EQ(doc.m_registerCopyGroups[0].startElement, QByteArray("D3"));
            EXPECT_EQ(doc.m_registerCopyGroups[0].items[0].startElement, QByteArray("D8"));
        } else {
            EXPECT_EQ(doc.m_link232.baud, resetLink.baud);
            EXPECT_TRUE(doc.m_registerCopyGroups.empty());
        }
        EXPECT_EQ(doc.m_nProjectPassword, version >= 5 ? 4321 : 0);
        // Before version 5 the file has no time-out, so the default of 300 stays.
        EXPECT_EQ(doc.m_nTimeout, version >= 5 ? 800 : 300);
    }
}

TEST(ProjectFile, VersionAboveSixIsRefused)
{
    // "10" takes two characters, which tests the length byte of the version text, and it has to be
    // compared as a number: as text it would sort before "6".
    for (const char* text : {"7", "10"}) {
        CZR24TextDoc doc;
        bool loaded = false;
        EXPECT_EQ(ReadProjectFile(LegacyFile(text), doc, nullptr, [&](CZR24TextDoc&) { loaded = true; return 0; }),
                  kErrorVersionTooHigh) << text;
        // Refusal has to come before any effect: the loader is not called and the device name
        // stays empty.
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(doc.m_strDeviceName.isEmpty());
    }
}

TEST(ProjectFile, DamagedFilesAreRefused)
{
    CZR24TextDoc doc;
    FillProject(doc);
    const QByteArray good = Write(doc);
    struct Case { const char* what; int offset; QByteArray was, bytes; };
    // Version length and digit, one byte, three bytes and the name length come before the name.
    // With the 7-byte name of FillProject the first screen starts at offset 14.
    const int firstScreen = 2 + 1 + 3 + 1 + int(doc.m_strDeviceName.size());
    // Offset 17 in the system block is the current screen: 7 link bytes, 6 single bytes and two
    // 16-bit screen numbers precede it. For the type code, the 9 covers the port, three 16-bit
    // screen numbers and two further bytes between the 6-byte description and the first element.
    const Case cases[] = {
        {"description longer than the file", firstScreen, Hex("0006"), Hex("7fff")},
        {"screen count beyond the file", 3, Hex("0300"), Hex("ffff")},
        {"current screen missing", SystemBlockStart(good, 8 + 2 * 5) + 17, Hex("0200"), Hex("0900")},
        {"type code above 5", firstScreen + 2 + 6 + 9, Hex("00"), Hex("06")},
    };
    for (const Case& c : cases) {
        // Confirms that the offset still points at the intended field. Otherwise a layout change
        // could damage some other byte and the test would pass for the wrong reason.
        ASSERT_EQ(good.mid(c.offset, c.was.size()).toHex(), c.was.toHex()) << c.what;
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        CZR24TextDoc back;
        EXPECT_EQ(Read(bad, back), kErrorProjectData) << c.what;
    }
    // Lengths 0 to 2 cover an empty file, a version length without its digit, and a version with
    // nothing behind it.
    for (int n = 0; n < 3; ++n) {
        CZR24TextDoc back;
        EXPECT_EQ(Read(good.left(n), back), kErrorProjectData) << n;
    }

    // A text kind byte other than static (0) and dynamic (1).
    CZR24TextDoc oneText;
    auto label = std::make_shared<CTextElement>(false);
    label->SetText("a");
    oneText.m_screens[0].elements = {{kText, label}};
    QByteArray text = Write(oneText);
    // Same header as above with an empty device name, then 2 + 5 for the default description, the
    // 9 screen bytes and the element's type code. The byte before this offset is therefore the
    // type, 3 for a text.
    const int kind = 2 + 1 + 3 + 1 + 2 + 5 + 9 + 1;
    ASSERT_EQ(text.mid(kind - 1, 2), Hex("0300"));
    text[kind] = 2;
    CZR24TextDoc back;
    EXPECT_EQ(Read(text, back), kErrorProjectData);
}

// What a file holds that the current device cannot place is read around, so
// the rest of the file stays aligned.
TEST(ProjectFile, AlarmSegmentsBeyondTheirGroup)
{
    CZR24TextDoc doc;
    doc.m_addressTable = DeviceTable();
    AlarmSegment nearEnd;
    nearEnd.group = "X";
    nearEnd.startIndex = "8";
    // The names run past what the X group of the table offers. On reading, X10 and X11 come back
    // without a name but keep their texts.
    nearEnd.entries = {{"X8", "a"}, {"X9", "b"}, {"X10", "c"}, {"X11", "d"}, {}};
    AlarmSegment moved = nearEnd;
    moved.group = "D";
    moved.entries = {{"D19", "e"}, {}};
    doc.m_alarmSegments = {nearEnd, moved};
    doc.m_nAlarmSegment = 1;
    doc.m_globalButtons = {Button(16, 1, "D", "D7")};
    QByteArray file = Write(doc);
    EXPECT_EQ(file.mid(24, 1), Hex("01"));
    // With an empty device name and the default description, offset 23 is the segment count and 24
    // the current segment. Index 5 in a list of two falls back to 0 and does not fail the read.
    file[24] = 5; // current segment beyond the list

    CZR24TextDoc back;
    ASSERT_EQ(ReadProjectFile(file, back, nullptr, [](CZR24TextDoc& d) {
        d.m_addressTable = DeviceTable();
        d.m_addressTable[2].elements.pop_back(); // D19 gone
        return 0;
    }), 0);
    ASSERT_EQ(back.m_alarmSegments.size(), 2u);
    const std::vector<AlarmEntry>& entries = back.m_alarmSegments[0].entries;
    ASSERT_EQ(entries.size(), 5u);
    const char* names[] = {"X8", "X9", "", ""};
    const char* texts[] = {"a", "b", "c", "d"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i].name, QByteArray(names[i])) << i;
        EXPECT_EQ(entries[i].text, QByteArray(texts[i])) << i;
    }
    EXPECT_TRUE(back.m_alarmSegments[1].group.isEmpty()); // start element not found
    EXPECT_EQ(back.m_alarmSegments[1].entries[0].text, QByteArray("e"));
    EXPECT_EQ(back.m_nAlarmSegment, 0);
    ASSERT_EQ(back.m_globalButtons.size(), 1u);
    // The button is stored after the alarms, so finding D7 here proves that the unplaced entries
    // were consumed with their full length.
    EXPECT_EQ(back.m_globalButtons[0].element, QByteArray("D7"));
}

// Every prefix of a real file and random byte flips: the reader never reads
// outside the data (the sanitizer build checks) and fails cleanly.
TEST(ProjectFile, TruncatedAndCorruptedFiles)
{
    CZR24TextDoc doc;
    FillProject(doc);
    const QByteArray good = Write(doc);
    // The trailer is never read: from the end of section 11 on a prefix reads.
    const int complete = int(good.size()) - 10;
    for (int n = 0; n < good.size(); ++n) {
        CZR24TextDoc back;
        const QByteArray prefix(good.constData(), n); // a copy: reads past it are caught
        EXPECT_EQ(Read(prefix, back), n < complete ? kErrorProjectData : 0) << n;
    }

    // A fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> at(0, int(good.size()) - 1), flips(1, 4), byte(0, 255);
    int loaded = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        for (int k = flips(random); k > 0; --k)
            bad[at(random)] = char(byte(random));
        CZR24TextDoc back;
        const int result = Read(bad, back);
        // These three are the only results to expect, because the loader in Read returns 0 and
        // adds no code of its own.
        EXPECT_TRUE(result == 0 || result == kErrorProjectData || result == kErrorVersionTooHigh) << round;
        if (result == 0) {
            ++loaded;
            // Whatever was read can be written and read again.
            QByteArray again;
            AddressContext ctx;
            // The writer may refuse a damaged document that was still readable. Only what it
            // accepts has to read back.
            if (WriteProjectFile(back, ctx, 1, again) == 0) {
                CZR24TextDoc third;
                EXPECT_EQ(Read(again, third), 0) << round;
            }
        }
    }
    // If each damaged file were refused, the write-and-read check inside the loop would never run
    // and the test would pass without testing it.
    EXPECT_GT(loaded, 0);
}
