/*
 * Turns a project document into the bytes of a project file and back, section by section in one
 * fixed order from the header and screens to the password. The sections carry no tags or sizes, so
 * writer and reader must match field for field; one byte too many shifts all that follows. The
 * file refers to controller elements by address and group index while the panel-wide lists keep
 * names, so the address table must be in place before either direction starts on the screens. The
 * writer produces the current version; the reader also takes older ones with fewer fields.
 */
#include "model/projectfile.h"

#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/numbertext.h"
#include "model/panelrecords.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <algorithm>

namespace {

// In bytes, not characters. The writer refuses a longer description, while the reader shortens it.
constexpr int kMaxDescription = 999;
// Length 2, terminator 1, three screen numbers 6, element count 1 and port 1 make 11 bytes.
constexpr int kScreenBlockMin = 11; // a screen block with an empty description

// Thrown by the writer's checks (a count or length the format cannot hold,
// an element that cannot write itself); caught in WriteProjectFile.
struct CannotWrite {};

// A count the format keeps in one byte (or two, `max` 65535).
void WriteCount(RecordWriter& w, size_t n, size_t max = 255)
{
    // Checked before the value is narrowed: cut to one byte, 300 would become 44, and the reader
    // would take the remaining items for the next section.
    if (n > max)
        throw CannotWrite {};
    if (max > 255)
        w.LE16(int(n));
    else
        w.U8(int(n));
}

// A text with its one-byte length.
void WriteShortText(RecordWriter& w, const QByteArray& text)
{
    WriteCount(w, size_t(text.size()));
    w.Bytes(text);
}

// An address as the panel-wide records keep it: low part (value modulo 256)
// then high part (value / 256), so the -1 of a missing element is FF 00.
void WriteAddressLE(RecordWriter& w, int address)
{
    // Address 4660 (0x1234) is written as 34 12. Division in C++ rounds toward zero, so -1 gives
    // remainder -1 and quotient 0; a mask and shift would give FF FF instead.
    w.U8(address % 256);
    w.U8(address / 256);
}

// The last argument of NameOfAddress selects which name comes back: 0 the group's, and 1 the
// element's in ElementName.
QByteArray GroupName(const AddressTable& t, int address, int groupIndex, int bit)
{
    return NameOfAddress(t, address, groupIndex, bit, 0);
}

QByteArray ElementName(const AddressTable& t, int address, int groupIndex, int bit)
{
    return NameOfAddress(t, address, groupIndex, bit, 1);
}

// ---- element records ------------------------------------------------------

// The element of `ref` as the class its type code names; nullptr when the
// object is of another class.
template <typename T> const T* As(const ElementRef& ref) { return dynamic_cast<const T*>(ref.element.get()); }

// The type code and the object are stored side by side and could disagree. A failed cast then
// gives false, which WriteScreens turns into CannotWrite, so no record is written under the wrong
// code.
template <typename T> bool WriteAs(RecordWriter& w, const ElementRef& ref, const AddressContext& ctx)
{
    const T* e = As<T>(ref);
    return e && e->WriteRecord(w, ctx);
}

// Writes the record only; WriteScreens has already put the type code before it. The cases must
// match those of ReadElement.
bool WriteElement(RecordWriter& w, const ElementRef& ref, const AddressContext& ctx)
{
    switch (ref.type) {
    case kFunctionKey: return WriteAs<CFunctionKeyElement>(w, ref, ctx);
    case kIndicatorLamp: return WriteAs<CIndicatorLampElement>(w, ref, ctx);
    case kRegister: return WriteAs<CRegisterElement>(w, ref, ctx);
    case kText: return WriteAs<CTextElement>(w, ref, ctx);
    case kChart: return WriteAs<CChartElement>(w, ref, ctx);
    case kPicture: return WriteAs<CPictureElement>(w, ref, ctx);
    default: return false;
    }
}

template <typename T> std::shared_ptr<CPanelElement> Read(RecordReader& r, const AddressContext& ctx, std::shared_ptr<T> e)
{
    // The reader state is tested first because the callers for texts and charts have already taken
    // a kind byte, which may have run past the end.
    if (!r.Ok() || !e->ReadRecord(r, ctx))
        return nullptr;
    return e;
}

// Creates the element of `type` and reads its record; nullptr when the type
// or the kind byte is unknown or the record is bad.
std::shared_ptr<CPanelElement> ReadElement(RecordReader& r, int type, const AddressContext& ctx)
{
    switch (type) {
    case kFunctionKey: return Read(r, ctx, std::make_shared<CFunctionKeyElement>());
    case kIndicatorLamp: return Read(r, ctx, std::make_shared<CIndicatorLampElement>());
    case kRegister: return Read(r, ctx, std::make_shared<CRegisterElement>());
    case kText: {
        // The constructor needs the kind, so it is read before the object exists. WriteScreens
        // writes just the type code, so a text's own record has to begin with this byte.
        const int dynamic = r.U8();
        if (dynamic > 1) // this system never writes another kind
            return nullptr;
        return Read(r, ctx, std::make_shared<CTextElement>(dynamic == 1));
    }
    // The kind byte goes to the constructor as for a text, but here no value is refused: 1 gives
    // one kind and all others the second.
    case kChart: return Read(r, ctx, std::make_shared<CChartElement>(r.U8() == 1));
    case kPicture: return Read(r, ctx, std::make_shared<CPictureElement>());
    default: return nullptr; // codes above 5 cannot be read on
    }
}

// ---- writer ---------------------------------------------------------------

void WriteScreens(RecordWriter& w, const CZR24TextDoc& doc, const AddressContext& ctx)
{
    for (const ScreenRecord& s : doc.m_screens) {
        QByteArray description = s.description;
        // The reader cuts at the first NUL as well, so bytes behind it would be lost anyway.
        // Cutting before the length check lets a description pass whose visible part is short
        // enough.
        const int nul = int(description.indexOf('\0'));
        if (nul >= 0)
            description.truncate(nul);
        if (description.size() > kMaxDescription)
            throw CannotWrite {};
        // Big-endian, unlike the other two-byte numbers of the block. The terminator written below
        // is not included in this length.
        w.BE16(int(description.size()));
        w.Bytes(description);
        w.U8(0);
        w.LE16(s.number);
        w.LE16(s.upScreen);
        w.LE16(s.downScreen);
        // One byte limits a screen to 255 elements; a larger screen makes the whole write fail.
        WriteCount(w, s.elements.size());
        w.U8(s.port);
        for (const ElementRef& ref : s.elements) {
            w.U8(ref.type);
            // An element that cannot be written ends the save, because leaving it out would make
            // the count above wrong.
            if (!ref.element || !WriteElement(w, ref, ctx))
                throw CannotWrite {};
        }
    }
}

// A segment is stored as the address of its first element plus the texts. The names of the later
// entries are not written; the reader takes them from consecutive elements of the group.
void WriteAlarms(RecordWriter& w, const CZR24TextDoc& doc, const AddressIndex& index)
{
    WriteCount(w, doc.m_alarmSegments.size());
    w.U8(doc.m_nAlarmSegment);
    for (const AlarmSegment& seg : doc.m_alarmSegments) {
        const QByteArray first = seg.entries.empty() ? QByteArray() : seg.entries.front().name;
        // These stay -1 when the first entry has no name, as in a segment with just its blank
        // closing entry.
        int address = -1;
        int groupIndex = -1;
        if (!first.isEmpty()) {
            address = index.AddressOfElement(seg.group, first);
            groupIndex = index.GroupIndexOf(seg.group);
        }
        WriteAddressLE(w, address);
        // Counts the closing entry too, although its text is not written: 3 entries give a count
        // of 3 followed by two texts. ReadAlarms relies on this difference of one.
        WriteCount(w, seg.entries.size());
        w.U8(DecimalTextToInt(seg.station));
        w.U8(DecimalTextToInt(seg.port));
        w.U8(index.GroupCoilFlag(seg.group));
        w.U8(groupIndex);
        w.U8(index.BitOfElement(seg.group, first));
        // Written as k + 1 < size because size is unsigned: size - 1 would wrap round for a
        // segment without entries.
        for (size_t k = 0; k + 1 < seg.entries.size(); ++k)
            WriteShortText(w, seg.entries[k].text);
    }
}

// Whether a button's three values are 16-bit.
bool ShortValues(int dataWidth, int registerCount) { return dataWidth == 16 && registerCount == 1; }

// A record takes 16 bytes plus the three values, so 22 bytes with short values and 28 with long
// ones.
void WriteButtons(RecordWriter& w, const CZR24TextDoc& doc, const AddressIndex& index)
{
    WriteCount(w, doc.m_globalButtons.size());
    for (const GlobalButton& b : doc.m_globalButtons) {
        w.U8(b.flags);
        w.U8(b.flags2);
        w.U8(b.station);
        w.U8(b.registerCount);
        w.LE16(b.jumpScreen);
        w.U8(b.port);
        w.U8(b.dataWidth);
        w.U8(b.passwordLevel);
        w.U8(b.dataFormat);
        w.U8(b.keyCode);
        WriteAddressLE(w, index.AddressOfElement(b.group, b.element));
        w.U8(index.BitOfElement(b.group, b.element));
        w.U8(index.GroupIndexOf(b.group));
        // One value of the document, repeated in each record. The reader keeps the one from the
        // last button, so with no buttons it is not stored.
        w.U8(doc.m_nButtonHeadByte);
        // The order parameter, step, limit must match the pointer list in ReadButtons. Their size
        // is not marked; the reader derives it from the data width and register count written
        // earlier in the record.
        for (int v : {b.parameter, b.step, b.limit}) {
            if (ShortValues(b.dataWidth, b.registerCount))
                w.LE16(v);
            else
                w.LE32(uint32_t(v));
        }
    }
}

void WriteUsers(RecordWriter& w, const CZR24TextDoc& doc)
{
    WriteCount(w, doc.m_userPasswords.size());
    for (const UserPassword& u : doc.m_userPasswords) {
        w.U8(u.user);
        w.U8(u.level);
        // Stored as a number, so leading zeros are dropped here: "0042" is written as 42, and
        // ReadUsers pads it again.
        w.LE16(DecimalTextToInt(u.password));
    }
}

// Low nibble parity, high nibble the default port.
int ParityByte(const SerialLinkParams& link, int defaultPort) { return (link.parity & 0x0F) | (defaultPort << 4); }

// Takes 7 bytes. In the last one, parity 2 with default port 1 gives 0x12.
void WriteLink(RecordWriter& w, const SerialLinkParams& link, int defaultPort)
{
    w.LE32(uint32_t(link.baud));
    w.U8(link.dataBits);
    w.U8(link.stopBits);
    w.U8(ParityByte(link, defaultPort));
}

void WriteSystem(RecordWriter& w, const CZR24TextDoc& doc, const AddressIndex& index)
{
    WriteLink(w, doc.m_link485, doc.m_nDefaultPort);
    w.U8(doc.m_nSaverMode);
    w.U8(doc.m_nSaverTime);
    w.U8(doc.m_nStation);
    // Two switches share one byte: bit 0 for the automatic switch, bit 1 for clearing after it, so
    // both together give 3.
    w.U8((doc.m_bAutoSwitchScreen ? 1 : 0) | (doc.m_bClearAfterSwitch ? 2 : 0));
    w.U8(doc.m_nControlPort);
    w.U8(doc.m_bReportScreen);
    w.LE16(doc.m_nSaverScreen);
    w.LE16(doc.m_nHomeScreen);
    w.LE16(doc.m_nCurrentScreen);
    // No bit number is stored for the control element; ReadSystem looks its names up with bit 0.
    WriteAddressLE(w, index.AddressOfElement(doc.m_strControlGroup, doc.m_strControlElement));
    w.U8(index.GroupIndexOf(doc.m_strControlGroup));
    w.U8(doc.m_bEncryptProject);
}

void WriteCopyGroups(RecordWriter& w, const CZR24TextDoc& doc, const AddressIndex& index)
{
    // The default port goes into this link block as well, but the reader ignores it here and keeps
    // the one from the system section.
    WriteLink(w, doc.m_link232, doc.m_nDefaultPort);
    WriteCount(w, doc.m_registerCopyGroups.size());
    for (const RegisterCopyGroup& g : doc.m_registerCopyGroups) {
        w.U8(g.groupNumber);
        w.U8(g.station);
        w.U8(g.count);
        w.U8(g.port);
        WriteAddressLE(w, index.AddressOfElement(g.group, g.startElement));
        w.U8(index.GroupIndexOf(g.group));
        // This is the number of items that follow. It is separate from g.count, which is stored as
        // a plain setting and does not steer the reading.
        WriteCount(w, g.items.size());
        for (const RegisterCopyItem& item : g.items) {
            w.U8(item.station);
            w.U8(item.port);
            WriteAddressLE(w, index.AddressOfElement(item.group, item.startElement));
            w.U8(index.GroupIndexOf(item.group));
        }
    }
}

// Password and time-out; the trailer repeats them before six zero bytes.
void WritePasswordAndTrailer(RecordWriter& w, const CZR24TextDoc& doc)
{
    // Two passes of 4 bytes and the 6 zero bytes make 14. ReadProjectFile reads the first pair and
    // leaves the rest unread.
    for (int pass = 0; pass < 2; ++pass) {
        w.BE16(doc.m_nProjectPassword);
        w.BE16(doc.m_nTimeout);
    }
    w.Fill(6);
}

// ---- reader ---------------------------------------------------------------

// Notes in `info` what the pages follow of the elements of one screen read:
// its last function key in address-table mode, its last dynamic text.
void NoteLastReadElements(const ElementList& elements, ProjectFileInfo& info)
{
    // Called once for each screen in file order, so later elements overwrite earlier notes and the
    // result describes the whole project, not one screen.
    for (const ElementRef& ref : elements) {
        if (ref.type == kFunctionKey && info.addressTableMode) {
            // The static casts rely on ReadElement, which creates the class belonging to the type
            // code and leaves no null element in the list.
            info.lastKeyDataWidth = static_cast<const CFunctionKeyElement&>(*ref.element).m_nDataWidth;
        } else if (ref.type == kText) {
            const auto& text = static_cast<const CTextElement&>(*ref.element);
            // Signed is tested before hex, so a text that reports both is noted as 2; one that is
            // neither gives 1.
            if (text.IsDynamic())
                info.lastDynamicTextMode = text.IsSigned() ? 2 : text.IsHexFormat() ? 3 : 1;
        }
    }
}

// Reads one screen block and its elements into `screen`.
bool ReadScreen(RecordReader& r, ScreenRecord& screen, const AddressContext& ctx)
{
    const int length = r.BE16();
    // The full announced length is read even above 999 bytes, and shortened only afterwards;
    // otherwise the rest of the text would be taken for screen numbers.
    QByteArray description = r.Bytes(length);
    const int nul = int(description.indexOf('\0'));
    if (nul >= 0)
        description.truncate(nul);
    screen.description = platform::GbkLeft(description, kMaxDescription);
    r.U8(); // the terminator
    screen.number = r.LE16();
    screen.upScreen = r.LE16();
    screen.downScreen = r.LE16();
    const int count = r.U8();
    screen.port = r.U8();
    screen.elements.clear();
    // Stops before the loop when the block head ran past the end, since the count is then
    // meaningless.
    if (!r.Ok())
        return false;
    for (int i = 0; i < count; ++i) {
        const int type = r.U8();
        std::shared_ptr<CPanelElement> element = ReadElement(r, type, ctx);
        // An unreadable element cannot be skipped, because nothing tells how long its record is;
        // the whole screen fails.
        if (!element || !r.Ok())
            return false;
        screen.elements.push_back({type, std::move(element)});
    }
    return true;
}

bool ReadAlarms(RecordReader& r, CZR24TextDoc& doc)
{
    const AddressTable& t = doc.m_addressTable;
    const int segments = r.U8();
    // Checked against the number of segments only after they have all been read.
    const int current = r.U8();
    doc.m_alarmSegments.clear();
    doc.m_alarmRecords.clear();
    for (int s = 0; s < segments && r.Ok(); ++s) {
        const int address = r.LE16();
        const int entries = r.U8();
        const int station = r.U8();
        const int port = r.U8();
        r.U8(); // coil flag, not used
        const int groupIndex = r.U8();
        const int bit = r.U8();

        AlarmSegment seg;
        const ElementGroup* group = nullptr;
        int start = 0;
        // With a valid group index, the first element with the same address and bit gives the
        // group and start position. If none matches, the segment keeps an empty group name and its
        // entries have no names.
        if (groupIndex < int(t.size())) {
            const ElementGroup& g = t[size_t(groupIndex)];
            for (size_t i = 0; i < g.elements.size(); ++i) {
                if (g.elements[i].address == address && g.elements[i].bit == bit) {
                    group = &g;
                    start = int(i);
                    break;
                }
            }
        } else {
            // An index beyond the table, such as the 255 stored for -1, falls back to the first
            // group of width 0, starting at its first element.
            auto bitGroup = std::find_if(t.begin(), t.end(), [](const ElementGroup& g) { return g.width == 0; });
            if (bitGroup != t.end())
                group = &*bitGroup;
        }
        if (group)
            seg.group = group->name;
        // The segment keeps these numbers as text; WriteAlarms turns station and port back with
        // DecimalTextToInt.
        seg.station = QByteArray::number(station);
        seg.port = QByteArray::number(port);
        seg.startIndex = QByteArray::number(start);
        seg.number = 1;
        // Starts at 1 because the count includes the closing entry. With start 5 and a count of 4,
        // three texts are read and named after elements 5, 6 and 7.
        for (int k = 1; k < entries && r.Ok(); ++k) {
            AlarmEntry entry;
            // Entries beyond the group's end keep an empty name; their texts
            // are still read so that the file stays aligned.
            const size_t at = size_t(start + k - 1);
            if (group && at < group->elements.size())
                entry.name = group->elements[at].name;
            entry.text = r.Bytes(r.U8());
            seg.entries.push_back(std::move(entry));
        }
        // Restores the blank closing entry that the writer counted but did not write. Without it,
        // the next save would drop the last real text.
        seg.entries.push_back({});
        doc.m_alarmSegments.push_back(std::move(seg));
    }
    // The alarm editor indexes its segments with the current one.
    doc.m_nAlarmSegment = current < int(doc.m_alarmSegments.size()) ? current : 0;
    if (!r.Ok())
        return false;
    // The alarm records are not in the file. They are built from the segments, so this has to wait
    // until all segments are complete.
    RebuildAlarmRecords(doc);
    return true;
}

bool ReadButtons(RecordReader& r, CZR24TextDoc& doc, int version)
{
    const AddressTable& t = doc.m_addressTable;
    const int count = r.U8();
    doc.m_globalButtons.clear();
    for (int i = 0; i < count && r.Ok(); ++i) {
        GlobalButton b;
        b.flags = r.U8();
        b.flags2 = r.U8();
        b.station = r.U8();
        b.registerCount = r.U8();
        // Records of the oldest version are two bytes shorter: a one-byte screen number and no
        // port.
        if (version < 2) {
            b.jumpScreen = r.U8();
            b.port = 0; // the oldest files carry no port
        } else {
            b.jumpScreen = r.LE16();
            b.port = r.U8();
        }
        b.dataWidth = r.U8();
        b.passwordLevel = r.U8();
        b.dataFormat = r.U8();
        b.keyCode = r.U8();
        const int address = r.LE16();
        const int bit = r.U8();
        const int groupIndex = r.U8();
        doc.m_nButtonHeadByte = r.U8();
        // The names replace the stored numbers in the document, and the writer looks the numbers
        // up again from them. The table must therefore be the one the file was written with.
        b.group = GroupName(t, address, groupIndex, bit);
        b.element = ElementName(t, address, groupIndex, bit);
        // The type text is not in the file either; it depends on the data width alone, with one
        // string for 0, one for 16 and one for the rest.
        b.typeText = platform::LoadStringGbk(b.dataWidth == 0 ? 61298 : b.dataWidth == 16 ? 61299 : 61300);
        // Uses the same test as the writer, and needs the width and register count already read. A
        // different answer would put the next button 6 bytes off.
        const bool shortValues = ShortValues(b.dataWidth, b.registerCount);
        int* values[] = {&b.parameter, &b.step, &b.limit};
        for (int* v : values)
            *v = shortValues ? r.LE16() : int(r.LE32());
        doc.m_globalButtons.push_back(std::move(b));
    }
    return r.Ok();
}

// Has to run after the screens and before ReadSystem: until then m_nCurrentScreen is the number of
// the screen read last, which the clamping below works on.
bool ReadUsers(RecordReader& r, CZR24TextDoc& doc)
{
    const int count = r.U8();
    doc.m_userPasswords.clear();
    for (int i = 0; i < count && r.Ok(); ++i) {
        UserPassword u;
        u.user = r.U8();
        u.level = r.U8();
        // Pads to four digits, so 42 becomes "0042". A number of five digits stays as it is.
        u.password = QByteArray::number(r.LE16()).rightJustified(4, '0');
        doc.m_userPasswords.push_back(std::move(u));
    }
    if (!r.Ok())
        return false;
    // The highest level is worked out from the new users before the levels of the elements are
    // clamped.
    doc.m_nMaxPasswordLevel = MaxPasswordLevel(doc.m_userPasswords);
    // The screen read last is the working list the clamp commits.
    if (const ScreenRecord* last = doc.FindScreen(doc.m_nCurrentScreen))
        doc.m_elements = last->elements;
    // The fresh document is never held.
    return ClampReadPasswordLevels(doc);
}

void ReadLink(RecordReader& r, SerialLinkParams& link, int* defaultPort)
{
    link.baud = int(r.LE32());
    link.dataBits = r.U8();
    link.stopBits = r.U8();
    const int parityByte = r.U8();
    link.parity = parityByte & 0x0F;
    // The high nibble is the port, so 0x12 gives port 1 and parity 2. A null pointer means the
    // caller does not want it.
    if (defaultPort)
        *defaultPort = parityByte >> 4;
}

bool ReadSystem(RecordReader& r, CZR24TextDoc& doc, int version)
{
    ReadLink(r, doc.m_link485, &doc.m_nDefaultPort);
    doc.m_nSaverMode = r.U8();
    doc.m_nSaverTime = r.U8();
    doc.m_nStation = r.U8();
    const int switchBits = r.U8();
    doc.m_bAutoSwitchScreen = switchBits & 1;
    doc.m_bClearAfterSwitch = (switchBits >> 1) & 1;
    doc.m_nControlPort = r.U8();
    doc.m_bReportScreen = r.U8();
    doc.m_nSaverScreen = r.LE16();
    doc.m_nHomeScreen = r.LE16();
    // Replaces the number left by the screen loop with the screen that was current at the save.
    // ReadProjectFile then checks that it exists.
    doc.m_nCurrentScreen = r.LE16();
    const int address = r.LE16();
    const int groupIndex = r.U8();
    doc.m_strControlGroup = GroupName(doc.m_addressTable, address, groupIndex, 0);
    doc.m_strControlElement = ElementName(doc.m_addressTable, address, groupIndex, 0);
    // Older files end the section before this byte. Reading it anyway would take the first byte of
    // what follows, so the document keeps its value.
    if (version >= 3)
        doc.m_bEncryptProject = r.U8();
    return r.Ok();
}

bool ReadCopyGroups(RecordReader& r, CZR24TextDoc& doc)
{
    const AddressTable& t = doc.m_addressTable;
    // Passes null so that this second link block leaves the default port from ReadSystem alone.
    ReadLink(r, doc.m_link232, nullptr);
    const int count = r.U8();
    doc.m_registerCopyGroups.clear();
    for (int i = 0; i < count && r.Ok(); ++i) {
        RegisterCopyGroup g;
        g.groupNumber = r.U8();
        g.station = r.U8();
        g.count = r.U8();
        g.port = r.U8();
        const int address = r.LE16();
        const int groupIndex = r.U8();
        g.group = GroupName(t, address, groupIndex, 0);
        g.startElement = ElementName(t, address, groupIndex, 0);
        const int items = r.U8();
        // The inner loop tests the reader too, so a cut file ends both loops early. A half-read
        // group may then be in the list, but the false result rejects the file.
        for (int k = 0; k < items && r.Ok(); ++k) {
            RegisterCopyItem item;
            item.station = r.U8();
            item.port = r.U8();
            const int itemAddress = r.LE16();
            const int itemGroup = r.U8();
            item.group = GroupName(t, itemAddress, itemGroup, 0);
            item.startElement = ElementName(t, itemAddress, itemGroup, 0);
            g.items.push_back(std::move(item));
        }
        doc.m_registerCopyGroups.push_back(std::move(g));
    }
    return r.Ok();
}

} // namespace

int WriteProjectFile(const CZR24TextDoc& doc, const AddressContext& context, int canvasByte, QByteArray& out)
{
    // Works on a copy because the table, version and index are filled in here and the caller's
    // context must stay as it is.
    AddressContext ctx = context;
    if (!ctx.table)
        ctx.table = &doc.m_addressTable;
    ctx.fileVersion = kProjectFileVersion;
    // Built over the same table the elements use, so screens and panel-wide sections resolve names
    // alike. The context points to this local object and must not be kept after the call.
    const AddressIndex index(*ctx.table);
    ctx.index = &index;

    out.clear();
    RecordWriter w(out);
    try {
        // The version is decimal text with a length byte, and it comes first because the layout of
        // later fields depends on it.
        WriteShortText(w, QByteArray::number(kProjectFileVersion));
        w.U8(canvasByte);
        WriteCount(w, doc.m_screens.size(), 65535);
        w.U8(ctx.addressTableMode ? 1 : 0);
        WriteShortText(w, doc.m_strDeviceName);
        WriteScreens(w, doc, ctx);
        WriteAlarms(w, doc, index);
        WriteButtons(w, doc, index);
        WriteUsers(w, doc);
        WriteSystem(w, doc, index);
        WriteCopyGroups(w, doc, index);
        WritePasswordAndTrailer(w, doc);
    } catch (const CannotWrite&) {
        // Drops the sections already written, so a caller does not get half a project along with
        // the error.
        out.clear();
        return kErrorProjectData;
    }
    return 0;
}

// Fills `doc` directly and expects a freshly reset one. After an error the document is partly
// filled and should not be used as a project.
int ReadProjectFile(const QByteArray& data, CZR24TextDoc& doc, ProjectFileInfo* info, const DeviceLoader& loadDevice)
{
    RecordReader r(data);
    const QByteArray versionText = r.Bytes(r.U8());
    if (!r.Ok())
        return kErrorProjectData;
    const int version = DecimalTextToInt(versionText);
    doc.m_nFileVersion = version;
    // Checked before further fields are read, since the layout of a newer version is unknown. The
    // version is already in the document by then.
    if (version > kProjectFileVersion)
        return kErrorVersionTooHigh;

    ProjectFileInfo head;
    head.canvasByte = r.U8();
    // A damaged header can announce up to 65535 screens, so the count is compared with the bytes
    // left before the list grows: 10 screens need at least 110.
    const int screens = r.LE16();
    head.addressTableMode = r.U8() != 0;
    doc.m_strDeviceName = r.Bytes(r.U8());
    // Every screen block takes at least 11 bytes.
    if (!r.Ok() || screens > r.Left() / kScreenBlockMin)
        return kErrorProjectData;
    // Handed out early so that the header is available to the caller even when the device or a
    // later section fails.
    if (info)
        *info = head;
    // Runs when the device name is known and before the first address is looked up. Its error code
    // is passed on unchanged.
    if (loadDevice) {
        if (const int error = loadDevice(doc))
            return error;
    }

    AddressContext ctx;
    ctx.addressTableMode = head.addressTableMode;
    ctx.table = &doc.m_addressTable;
    // The element records get the file's own version, not the current one, so that they can read
    // older layouts.
    ctx.fileVersion = version;
    doc.m_elements.clear();
    // The first block overwrites the reset project's one screen.
    if (screens > 0)
        doc.m_screens.resize(1);
    for (int i = 0; i < screens; ++i) {
        if (i > 0)
            doc.m_screens.emplace_back();
        ScreenRecord& screen = doc.m_screens.back();
        if (!ReadScreen(r, screen, ctx))
            return kErrorProjectData;
        NoteLastReadElements(screen.elements, head);
        // After the loop this is the last screen's number, which ReadUsers needs.
        doc.m_nCurrentScreen = screen.number;
    }

    // The order is that of the file, and || stops at the first section that fails.
    if (!ReadAlarms(r, doc) || !ReadButtons(r, doc, version) || !ReadUsers(r, doc))
        return kErrorProjectData;
    // Set once ReadUsers has done the clamping. It reaches the caller only if the rest succeeds
    // too.
    head.passwordLevelsClamped = true;
    if (!ReadSystem(r, doc, version))
        return kErrorProjectData;
    // Files up to version 3 end after the system section, and those of version 4 after the copy
    // groups.
    if (version > 3 && !ReadCopyGroups(r, doc))
        return kErrorProjectData;
    if (version > 4) {
        doc.m_nProjectPassword = r.BE16();
        doc.m_nTimeout = r.BE16();
        if (!r.Ok())
            return kErrorProjectData;
    }

    // The stored current screen may not be among those read, and a file with such a number is
    // refused.
    const ScreenRecord* current = doc.FindScreen(doc.m_nCurrentScreen);
    if (!current)
        return kErrorProjectData;
    // Replaces the working list used for clamping. The references are copied, not the elements, so
    // the screen and the working list share the same objects.
    doc.m_elements = current->elements;
    // The second copy adds what was noted while reading the elements and the clamp flag.
    if (info)
        *info = head;
    return 0;
}
