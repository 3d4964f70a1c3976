/*
 * Writes the binary form of the screens into one byte stream. CompileScreen appends an eight-byte
 * header, in address-table mode the read entries, and then a record per element in list order. The
 * slots must be collected before the element records are written, since those look their slots up
 * in the collected lists. Some header bytes are known only later and are patched in place through
 * the noted header offset. CompileAlarmScreen appends a pseudo-screen with the same header form
 * for the alarm list. On failure the bytes written so far stay in the stream, so the caller must
 * drop it.
 */
#include "download/screenstream.h"

#include "download/functionkeyrecords.h"
#include "download/imageblocks.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/numbertext.h"
#include "model/panelkeys.h"
#include "platform/gbk.h"

#include <set>

namespace {

// Display format of registers and charts: 0 HEX/BCD, 1 unsigned, 3 signed.
int DisplayFormat(bool hex, bool isSigned) { return hex ? 0 : (isSigned ? 3 : 1); }

// Whether `upper` >= `lower` (and the engineering pair alike) in the
// comparison the display format asks for.
bool InOrder(int upper, int lower, bool signedCompare, bool narrow)
{
    // Unsigned order makes a stored -1 the largest value, 0xFFFFFFFF.
    if (!signedCompare)
        return uint32_t(upper) >= uint32_t(lower);
    // Cut to 16 bits first, as the panel gets only these: an upper limit of 65535 counts as -1 and
    // is refused over a lower limit of 0.
    if (narrow)
        return int16_t(upper) >= int16_t(lower);
    return upper >= lower;
}

// The running state of one screen's records.
struct ScreenState {
    // CompileScreen fills the members from here to the error reference by position, so their order
    // must match that initialiser.
    CompileContext& c;
    int screen;
    int number;
    ScreenMembers members;
    QByteArray& out;
    // An offset and not a pointer, because appending to the stream may move its bytes.
    int headerAt; // offset of the screen's header in `out`
    CompileError& error;
    int registers = 0;
    bool settableSeen = false;
    // Trends written so far, which is also the number given to the next one.
    int trends = 0;
    // Sum of the points of the trends written so far, and so the place where the next trend's
    // points begin.
    int trendPoints = 0;

    bool Fail(int id, int element, int type, const QString& prefix = QString())
    {
        // The false result lets a record writer report and leave in a single return statement.
        error = ElementError(id, screen, element, type, prefix);
        return false;
    }
    bool Overflow()
    {
        error = ScreenOverflow(screen, number);
        return false;
    }
    // [length][encoded text]; the length byte must hold the text.
    bool AppendText(const QByteArray& text, int element)
    {
        // Encoded into a buffer of its own because the length byte goes in front of the text.
        QByteArray encoded;
        if (!EncodeText(text, c.glyphs, encoded, error)) {
            // EncodeText is given only the text, so the place of the fault is added here; a
            // negative element number stands for no element.
            error.screenIndex = screen;
            error.elementIndex = element;
            error.elementType = element >= 0 ? kText : -1;
            return false;
        }
        if (encoded.size() > 255)
            return Overflow();
        AppendU8(out, int(encoded.size()));
        out.append(encoded);
        return true;
    }
    const std::vector<ReadBlockMember>& BitList(const QByteArray& group) const
    {
        // Must choose by the same test as AddBit, or a bit would be looked up in the list it was
        // not filed in.
        return GroupCoilFlag(c.doc.m_addressTable, group) == 1 ? members.coilBits : members.registerBits;
    }

    bool Lamp(int i, const CIndicatorLampElement& e);
    bool Register(int i, const CRegisterElement& e);
    bool Chart(int i, const CChartElement& e);
    bool DynamicText(int i, const CTextElement& e);
    bool StaticText(int i, const CTextElement& e);
    bool Picture(int i, const CPictureElement& e);
};

bool ScreenState::Lamp(int i, const CIndicatorLampElement& e)
{
    int word = 0, position = 0;
    if (!FindBitSlot(screen, i, word, position, BitList(e.m_strGroup)))
        return Fail(61294, i, kIndicatorLamp);
    for (int v : {6, e.GetPos().x(), e.GetPos().y(), word, position})
        AppendU8(out, v);
    // Any logic other than 1 sets bit 1. A double-size lamp with logic 0 and shape 1 gives 1 + 2 +
    // 4 = 7.
    AppendU8(out, (e.IsDoubleSize() ? 1 : 0) | (e.GetLogic() != 1 ? 2 : 0) | (e.GetShape() == 1 ? 4 : 0));
    return true;
}

bool ScreenState::Register(int i, const CRegisterElement& e)
{
    const bool narrow = e.m_nDataWidth == 16 && e.m_nRegisterCount == 1;
    // A pair of 16-bit registers counts as wide, just like one 32-bit value.
    const bool wide = e.m_nDataWidth == 32 || e.m_nRegisterCount == 2;
    // Kept for station 0 and in numeric mode, where no slot is looked up. It is 99, one above the
    // last slot where a word value may start.
    int slot = 0x63;
    if (e.GetStation() != 0 && c.addressTableMode && !FindWordSlot(screen, i, slot, members.words))
        return Fail(61294, i, kRegister);
    // HEX/BCD values are compared as unsigned even when the element is marked signed.
    const bool signedCompare = !e.IsHex() && e.IsSigned();
    if (!InOrder(e.m_nRawUpper, e.m_nRawLower, signedCompare, narrow)
        || !InOrder(e.m_nEngUpper, e.m_nEngLower, signedCompare, narrow))
        return Fail(61370, i, kRegister);
    if (registers >= 127)
        return Overflow(); // header byte 1 keeps the count in 7 bits

    const int group = GroupIndexOf(c.doc.m_addressTable, e.m_strGroup);
    AppendU8(out, 9);
    AppendU8(out, e.GetPos().x());
    AppendU8(out, e.GetPos().y());
    // One is added so that user level 0 with a password differs from no password at all.
    AppendU8(out, e.IsPasswordProtected() ? e.m_nUserLevel + 1 : 0);
    AppendU8(out, e.m_nRegisterCount - 1);
    // 0xFF marks a group that is not in the address table.
    AppendU8(out, group < 0 ? 0xFF : group);
    AppendU8(out, e.IsSettable() ? 1 : 0);
    AppendU8(out, slot);
    // The display format takes bits 2 and 3. A plain unsigned 32-bit register gives 1 << 2 | 0x10
    // = 0x14.
    AppendU8(out, (e.IsDoubleSize() ? 0x01 : 0) | (e.IsInverse() ? 0x02 : 0)
                      | (DisplayFormat(e.IsHex(), e.IsSigned()) << 2) | (narrow ? 0 : 0x10)
                      | (e.IsPasswordProtected() ? 0x20 : 0) | (e.IsScaling() ? 0x40 : 0)
                      | (e.GetIndent() == 1 ? 0x80 : 0));
    // Decimals in the high four bits, digits in the low four: 2 decimals and 5 digits give 0x25.
    AppendU8(out, e.m_nDecimals * 16 + e.m_nDigits);
    // Written before the count goes up, so registers are numbered from 0 within the screen.
    AppendU8(out, registers);
    ++registers;
    settableSeen = settableSeen || e.IsSettable();
    // Bit 7 stays set until a settable register appears: two read-only registers give 0x82, and a
    // settable third makes it 0x03. The byte is rewritten after each register, so it is right
    // whichever one comes last.
    out[headerAt + 1] = char(registers | (settableSeen ? 0 : 0x80));

    const bool signedDisplay = e.IsSigned() && !e.IsHex();
    const bool limits = e.IsSettable() || e.IsScaling();
    // The length of this part follows from the flags written above: 4 bytes for a narrow value or
    // 8 for a wide one, and twice that with scaling. Without own limits a fixed pair is written,
    // which keeps the length the same.
    if (narrow) {
        if (limits) {
            AppendLe16(out, e.m_nRawUpper);
            AppendLe16(out, e.m_nRawLower);
        } else {
            AppendLe16(out, signedDisplay ? 0x7FFF : 0xFFFF);
            AppendLe16(out, 0);
        }
        if (e.IsScaling()) {
            AppendLe16(out, e.m_nEngUpper);
            AppendLe16(out, e.m_nEngLower);
        }
    } else if (wide) {
        if (limits) {
            AppendLe32(out, uint32_t(e.m_nRawUpper));
            AppendLe32(out, uint32_t(e.m_nRawLower));
        } else {
            AppendLe32(out, signedDisplay ? 0x7FFFFFFFu : 0xFFFFFFFFu);
            AppendLe32(out, 0);
        }
        if (e.IsScaling()) {
            AppendLe32(out, uint32_t(e.m_nEngUpper));
            AppendLe32(out, uint32_t(e.m_nEngLower));
        }
    }

    if (e.IsSettable()) {
        if (c.addressTableMode) {
            const int address = AddressOfElement(c.doc.m_addressTable, e.m_strGroup, e.m_strElement);
            // The request is built with zeros as values; the record stores its form, not a value
            // to write.
            const unsigned char zero[4] = {};
            const PluginRequest q =
                WriteRegisterRequest(*c.plugin, e.GetStation(), address, zero, narrow ? 1 : 2, c.protocolContext, 140);
            if (!q.WriteOk())
                return Fail(61245, i, kRegister);
            q.AppendTo(out);
            AppendU8(out, q.valueFormat);
            AppendU8(out, q.dataOffset);
        } else if (narrow) {
            // In numeric mode no plug-in builds a request, so three fixed bytes chosen by the
            // value's width take its place.
            for (int v : {0, 3, 0})
                AppendU8(out, v);
        } else {
            for (int v : {0, 4, 3})
                AppendU8(out, v);
        }
    }
    return true;
}

bool ScreenState::Chart(int i, const CChartElement& e)
{
    const int count = e.IsTrend() ? e.m_nTrendRegisterCount : e.m_nBarRegisterCount;
    const bool narrow = count == 1 && e.m_nDataWidth == 16;
    int slot = 0;
    if (c.addressTableMode) {
        if (!FindWordSlot(screen, i, slot, members.words))
            return Fail(61294, i, kChart);
    } else {
        // In numeric mode the address text itself is the slot number.
        slot = DecimalTextToInt(e.m_strAddress);
    }
    if (!InOrder(e.m_nFullScale, e.m_nZeroScale, !e.IsHex() && e.IsSigned(), narrow))
        return Fail(61369, i, kChart);
    const int format = (narrow ? 0 : 0x10) | (DisplayFormat(e.IsHex(), e.IsSigned()) << 2);
    const QPoint pos = e.GetPos();
    const QSize size = e.GetSize();
    if (e.IsTrend()) {
        // The limit is for all trends of the screen together, and it is tested before a byte of
        // the record is written.
        if (trendPoints + e.m_nDataPoints > kMaxTrendPoints) {
            // The message names the limit the check applies.
            error = ElementError(61387, screen, i, kChart);
            error.text.replace(QStringLiteral("576"), QString::number(kMaxTrendPoints));
            return false;
        }
        // A trend is placed by its bottom row: y 10 with height 40 gives 49. A bar, below, is
        // placed by its top row.
        for (int v : {11, pos.x(), pos.y() + size.height() - 1, count - 1, size.width(), size.height(), slot, format,
                      e.m_nDataPoints})
            AppendU8(out, v);
        AppendLe16(out, e.m_nSampleInterval);
        // Number and first point of this trend: after a first trend of 100 points, the second one
        // gets 1 and 100.
        AppendU8(out, trends);
        AppendLe16(out, trendPoints);
        ++trends;
        trendPoints += e.m_nDataPoints;
    } else {
        // The direction shares the format byte, in the two low bits the display format leaves
        // free: direction 3 is stored as 2.
        for (int v : {10, pos.x(), pos.y(), count - 1, slot, format | ((e.GetBarDirection() - 1) & 0x03), size.width(),
                      size.height()})
            AppendU8(out, v);
    }
    if (narrow) {
        AppendLe16(out, e.m_nFullScale);
        AppendLe16(out, e.m_nZeroScale);
    } else {
        AppendLe32(out, uint32_t(e.m_nFullScale));
        AppendLe32(out, uint32_t(e.m_nZeroScale));
    }
    return true;
}

bool ScreenState::DynamicText(int i, const CTextElement& e)
{
    const bool word = e.m_nDataWidth == 16;
    int slot = 0, position = 0;
    if (c.addressTableMode) {
        const bool found = word ? FindWordSlot(screen, i, slot, members.words)
                                : FindBitSlot(screen, i, slot, position, BitList(e.m_strGroup));
        if (!found)
            return Fail(61294, i, kText);
    } else {
        // In numeric mode the address text gives the slot and a separate byte the bit position; no
        // collected list is used.
        slot = DecimalTextToInt(e.m_strAddress);
        position = e.m_nAddressByte2;
    }
    std::vector<const TextEntry*> entries;
    // Entries without a value are dropped here, so the checks, the count byte and the texts below
    // deal only with the used ones.
    for (const TextEntry& entry : e.m_entries)
        if (!entry.value.isEmpty())
            entries.push_back(&entry);
    if (word && c.addressTableMode) {
        std::set<QByteArray> values;
        // The insertion reports false for a value already in the set, so a second text for the
        // same value is refused.
        for (const TextEntry* entry : entries)
            if (!values.insert(entry->value).second)
                return Fail(61379, i, kText);
    }
    if (entries.size() > 255)
        return Overflow();
    const int format = e.IsHexFormat() ? 0 : (e.IsSigned() ? 3 : 1);
    for (int v : {8, e.GetPos().x(), e.GetPos().y(), slot})
        AppendU8(out, v);
    // Bit 2 tells a bit text from a word text, on which the layout of the rest depends. The format
    // sits in the top two bits, so signed gives 0xC0.
    AppendU8(out, (e.IsDoubleSize() ? 1 : 0) | (e.IsInverse() ? 2 : 0) | (word ? 0 : 4) | (format << 6));
    if (word) {
        AppendU8(out, int(entries.size()));
        for (const TextEntry* entry : entries) {
            AppendLe16(out, DecimalTextToInt(entry->value));
            if (!AppendText(entry->text, i))
                return false;
        }
    } else {
        AppendU8(out, position);
        // A bit text has exactly two texts. A missing one is written with an empty text, so the
        // record keeps its two parts.
        for (size_t k = 0; k < 2; ++k)
            if (!AppendText(k < entries.size() ? entries[k]->text : QByteArray(), i))
                return false;
    }
    return true;
}

bool ScreenState::StaticText(int i, const CTextElement& e)
{
    const QByteArray text = e.GetText();
    QByteArray encoded;
    if (!EncodeText(text, c.glyphs, encoded, error)) {
        // Only the message number is kept; the new error adds the element, which EncodeText was
        // not given.
        error = ElementError(error.messageId, screen, i, kText);
        return false;
    }
    int characters = 0;
    for (int k = 0; k < int(text.size()); ++k) {
        ++characters;
        // A byte from 0x80 up starts a two-byte character, so its second byte is skipped. Two such
        // characters followed by A1 are 6 bytes but 4 characters.
        if (uint8_t(text[k]) >= 0x80)
            ++k;
    }
    // The record stores the number of characters, not of encoded bytes, so the limit of one byte
    // applies to that count.
    if (characters > 255)
        return Overflow();
    for (int v : {1, e.GetPos().x(), e.GetPos().y(), (e.IsDoubleSize() ? 1 : 0) | (e.IsInverse() ? 2 : 0), characters})
        AppendU8(out, v);
    out.append(encoded);
    return true;
}

bool ScreenState::Picture(int i, const CPictureElement& e)
{
    const int depth = e.m_bmHeader.bmBitsPixel;
    if (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return Fail(61262, i, kPicture); // a record the panel could not skip
    const int w = std::clamp(e.GetSize().width(), 0, CPictureElement::kMaxWidth);
    const int h = std::clamp(e.GetSize().height(), 0, CPictureElement::kMaxHeight);
    // The picture is sent in bands of 8 rows, with a last band for the remainder: 20 rows make 3
    // bands.
    const int bands = (h + 7) / 8;
    for (int v : {2, e.GetPos().x(), e.GetPos().y(), w, h, depth / 8})
        AppendU8(out, v);
    // Size of the pixel data that follows, one byte per column and band.
    AppendLe16(out, bands * w);
    // One-bit rows are padded to whole 16-bit words: 20 pixels take 4 bytes. Rows of the other
    // depths are read without padding, so 10 pixels of 24 bits take 30 bytes.
    const int stride = depth == 1 ? (w + 15) / 16 * 2 : w * depth / 8;
    auto dark = [&](int x, int y) {
        // At one bit per pixel a clear bit is dark, and the leftmost pixel is the highest bit of
        // its byte.
        if (depth == 1)
            return !(e.PixelByte(size_t(y) * size_t(stride) + size_t(x / 8)) & (0x80 >> (x % 8)));
        // At the other depths the first byte of the pixel decides alone: the pixel is dark when
        // that byte is 0.
        return e.PixelByte(size_t(y) * size_t(stride) + size_t(x) * size_t(depth / 8)) == 0;
    };
    for (int band = 0; band < bands; ++band) {
        for (int x = 0; x < w; ++x) {
            int byte = 0;
            // Bit 0 is the top row of the band. Rows below the picture's edge are not read and
            // leave their bits 0.
            for (int j = 0; j < 8 && 8 * band + j < h; ++j)
                if (dark(x, 8 * band + j))
                    byte |= 1 << j;
            AppendU8(out, byte);
        }
    }
    return true;
}

// Appends one read entry per block: the request, the value format and the
// member table.
bool AppendReadEntries(ScreenState& s, const std::vector<ReadBlock>& blocks)
{
    const ScreenRecord& record = s.c.doc.GetScreenList()[size_t(s.screen)];
    for (const ReadBlock& b : blocks) {
        // There is a first member, since BuildReadBlocks adds one right after it opens a block.
        const ReadBlockMember& first = b.members.front();
        const PluginRequest q = b.kind == ReadBlock::kCoilBits
            ? ReadBitRequest(*s.c.plugin, b.station, b.start, b.count, s.c.protocolContext)
            : ReadRegisterRequest(*s.c.plugin, b.station, b.start, b.count, s.c.protocolContext);
        // A request serves several elements, so a failure is reported at the first of them in
        // address order.
        if (!q.Ok())
            return s.Fail(b.kind == ReadBlock::kCoilBits ? 61255 : 61256, first.elementIndex,
                          record.elements[size_t(first.elementIndex)].type);
        if (b.memberCount > 255)
            return s.Overflow();
        q.AppendTo(s.out);
        AppendU8(s.out, q.valueFormat);
        AppendU8(s.out, b.memberCount);
        for (const ReadBlockMember& m : b.members) {
            // Coil offsets are used as GetReadCoilPos gave them. Register offsets count from the
            // start of the data: 8 bytes in, with data beginning at byte 3, gives 11.
            const int offset = m.replyOffset + (b.kind == ReadBlock::kCoilBits ? 0 : q.dataOffset);
            if (offset < 0 || offset > 255)
                return s.Overflow();
            for (int v : {offset, m.slotCode, m.slotPosition, m.groupIndex})
                AppendU8(s.out, v);
        }
    }
    return true;
}

} // namespace

bool CompileScreen(CompileContext& c, int screenIndex, QByteArray& stream, CompileError& error)
{
    CZR24TextDoc& doc = c.doc;
    const ScreenRecord& record = doc.GetScreenList()[size_t(screenIndex)];
    ScreenState s {c, screenIndex, record.number, {}, stream, int(stream.size()), error};
    const QString name = QString::number(record.number);
    // Both neighbours are checked before anything is written, because the header stores their
    // indexes and needs valid ones.
    if (!ScreenExists(doc, record.upScreen)) {
        error = MessageError(61253, QStringLiteral("画面") + name);
        error.screenIndex = screenIndex;
        return false;
    }
    if (!ScreenExists(doc, record.downScreen)) {
        error = MessageError(61254, QStringLiteral("画面") + name);
        error.screenIndex = screenIndex;
        return false;
    }
    if (record.elements.size() > 255)
        return s.Overflow();
    AppendU8(stream, int(record.elements.size()));
    // Placeholder for the register count and its flag; it stays 0 on a screen without registers.
    AppendU8(stream, 0);
    AppendLe16(stream, ScreenIndexOf(doc, record.upScreen));
    AppendLe16(stream, ScreenIndexOf(doc, record.downScreen));
    AppendU8(stream, c.addressTableMode ? record.port : 0);
    // Placeholder for the number of read entries, which stays 0 in numeric mode.
    AppendU8(stream, 0);

    // The document holds the read blocks of one screen at a time, so those of the screen compiled
    // before must go.
    doc.m_readBlocks.clear();
    doc.m_readBlockMembers.clear();
    if (c.addressTableMode) {
        if (!CollectScreenAddresses(doc, screenIndex, s.members, error))
            return false;
        // The members are passed as a copy; the lists in the state stay as collected for the
        // lookups of the element records.
        doc.m_readBlocks = BuildReadBlocks(doc, *c.plugin, s.members);
        for (const auto* list : {&s.members.coilBits, &s.members.registerBits, &s.members.words})
            doc.m_readBlockMembers.insert(doc.m_readBlockMembers.end(), list->begin(), list->end());
        if (doc.m_readBlocks.size() > 255)
            return s.Overflow();
        // Patched before the entries are appended, after the check that the count fits the byte.
        stream[s.headerAt + 7] = char(doc.m_readBlocks.size());
        if (!AppendReadEntries(s, doc.m_readBlocks))
            return false;
    }

    const int ownIndex = ScreenIndexOf(doc, record.number);
    for (int i = 0; i < int(record.elements.size()); ++i) {
        const ElementRef& ref = record.elements[size_t(i)];
        const CPanelElement* e = ref.element.get();
        bool ok = true;
        switch (ref.type) {
        case kFunctionKey: {
            const auto& key = *static_cast<const CFunctionKeyElement*>(e);
            ok = WriteFunctionKeyRecord(c, screenIndex, i, key, stream, error);
            // A function key on Up or Down replaces the header's neighbour in that direction by
            // this screen's own index, so the header no longer names another screen there. The two
            // bytes are written low byte first, as AppendLe16 wrote the ones they replace.
            if (ok && (key.GetKey() == panelkeys::kUp || key.GetKey() == panelkeys::kDown)) {
                const int at = s.headerAt + (key.GetKey() == panelkeys::kUp ? 2 : 4);
                stream[at] = char(ownIndex & 0xFF);
                stream[at + 1] = char(ownIndex >> 8);
            }
            break;
        }
        case kIndicatorLamp:
            ok = s.Lamp(i, *static_cast<const CIndicatorLampElement*>(e));
            break;
        case kRegister:
            ok = s.Register(i, *static_cast<const CRegisterElement*>(e));
            break;
        case kText: {
            const auto& text = *static_cast<const CTextElement*>(e);
            ok = text.IsDynamic() ? s.DynamicText(i, text) : s.StaticText(i, text);
            break;
        }
        case kChart:
            ok = s.Chart(i, *static_cast<const CChartElement*>(e));
            break;
        case kPicture:
            ok = s.Picture(i, *static_cast<const CPictureElement*>(e));
            break;
        default:
            ok = false;
            error = ElementError(61262, screenIndex, i, ref.type);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool CompileAlarmScreen(CompileContext& c, QByteArray& stream, std::vector<int>& requestOffsets, CompileError& error)
{
    CZR24TextDoc& doc = c.doc;
    const auto& records = doc.m_alarmRecords;
    const AddressTable& table = doc.m_addressTable;
    if (records.size() > size_t(kMaxAlarmRecords)) {
        error = MessageError(61262);
        return false;
    }
    // Each record's segment: the segments with at least one alarm, in order.
    std::vector<const AlarmSegment*> segments;
    for (const AlarmSegment& seg : doc.m_alarmSegments)
        if (seg.entries.size() >= 2)
            segments.push_back(&seg);
    // Record i belongs to the i-th segment kept above, so both lists must be in the same order. A
    // record without a segment gets index 0.
    auto startIndex = [&](size_t i) { return i < segments.size() ? DecimalTextToInt(segments[i]->startIndex) : 0; };

    const int screens = int(doc.GetScreenList().size());
    AppendU8(stream, 1);
    AppendU8(stream, 0);
    // The pseudo-screen follows the ordinary ones, so their number is its own index; up and down
    // both lead back to itself.
    AppendLe16(stream, screens);
    AppendLe16(stream, screens);
    AppendU8(stream, 0);
    AppendU8(stream, c.addressTableMode ? int(records.size()) : 0);

    if (c.addressTableMode) {
        for (size_t i = 0; i < records.size(); ++i) {
            const AlarmDownloadRecord& r = records[i];
            if (r.startAddress < 0 || r.groupIndex < 0) {
                error = MessageError(61265); // the segment's elements are not in the table
                return false;
            }
            const int a = r.startAddress, n = r.count, g = r.groupIndex;
            // Taken before the request is appended, so it points at the first byte of the entry,
            // counted from the start of the stream.
            requestOffsets.push_back(int(stream.size()));
            if (r.coilFlag == 1) {
                // The read starts at a multiple of 16 and covers whole words: alarms from coil 37
                // on, 20 of them, start at 32 and ask for (20 + 5 + 15) / 16 * 16 = 32 coils.
                const int a0 = a - a % 16;
                const PluginRequest q =
                    ReadBitRequest(*c.plugin, r.station, a0, (n + a % 16 + 15) / 16 * 16, c.protocolContext);
                if (!q.Ok()) {
                    error = MessageError(61255);
                    return false;
                }
                q.AppendTo(stream);
                int bit = 0;
                const int byte = c.plugin->GetReadCoilPos ? c.plugin->GetReadCoilPos(a0, a, &bit) : 0;
                // The same layout as a screen's read entry with one member, except that the number
                // of alarms stands where the slot position would be.
                for (int v : {0, 1, byte, startIndex(i) % 8, n, g})
                    AppendU8(stream, v);
            } else {
                // The alarms begin at this bit of the first register, which the length of the read
                // must allow for.
                const int b = BitOfElementIndex(table, table[size_t(g)].name, startIndex(i));
                if (!IsBitOfWord(b)) {
                    error = MessageError(61230); // the device file gives the start element no bit of a word
                    return false;
                }
                const PluginRequest q =
                    ReadRegisterRequest(*c.plugin, r.station, a, (n + b + 1 + 15) / 16, c.protocolContext);
                if (!q.Ok()) {
                    error = MessageError(61256);
                    return false;
                }
                q.AppendTo(stream);
                // The code 16 + b tells register bits from the coil entries above, whose code is
                // below 8, and carries the start bit as well.
                for (int v : {q.valueFormat, 1, q.dataOffset, 16 + b, n, g})
                    AppendU8(stream, v);
            }
        }
    }

    // The alarm list record; its word offsets count words by their own rule.
    AppendU8(stream, 12);
    AppendU8(stream, int(records.size()));
    int words = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const AlarmDownloadRecord& r = records[i];
        // Both numbers go into single bytes, so they are tested before the record's first byte.
        // The word total is counted and limited in numeric mode too, although 0 is written there.
        if (r.count > 255 || words > 255) {
            error = MessageError(61262);
            return false;
        }
        const int startBit = r.coilFlag == 1 ? startIndex(i) % 16 : r.startBit;
        AppendU8(stream, r.count);
        AppendU8(stream, c.addressTableMode ? words : 0);
        AppendU8(stream, c.addressTableMode ? startBit : 0);
        // Start address 37 with 20 alarms adds (5 + 20) / 16 + 1 = 2 words; the next record's
        // offset begins after them.
        words += (r.startAddress % 16 + r.count) / 16 + (r.count % 16 != 0 ? 1 : 0);
        for (int k = 0; k < r.count; ++k) {
            QByteArray encoded;
            // A missing text is written as an empty one, so the number of texts agrees with the
            // count byte.
            const QByteArray text = size_t(k) < r.texts.size() ? r.texts[size_t(k)] : QByteArray();
            if (!EncodeText(text, c.glyphs, encoded, error))
                return false;
            if (encoded.size() > 255) {
                error = MessageError(61262);
                return false;
            }
            AppendU8(stream, int(encoded.size()));
            stream.append(encoded);
        }
    }
    return true;
}
