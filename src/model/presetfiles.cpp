/*
 * Converts the two preset lists to and from their byte layouts and reads and saves the files that
 * hold them. Loading goes from a device name to a path, a size-limited read and a parser that
 * keeps the records it got in full. Saving encodes the list first, then parses the file now in
 * place to learn whether it can be replaced without loss. The layouts have no tags or record
 * lengths, so each encoder and its parser must keep the same field order and conditions.
 */
#include "model/presetfiles.h"

#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/plainfilename.h"
#include "model/recordio.h"
#include "model/savefile.h"
#include "platform/gbk.h"

#include <QFile>

namespace {

// For kind "PreSetReg", device "A" gives "PreSetReg/APreSetReg.psd" and an empty device name gives
// "PreSetReg/PreSetReg.psd". A name that could leave the folder gives an empty string.
QString PresetFileName(const char* kind, const QByteArray& deviceName)
{
    if (!deviceName.isEmpty() && !IsPlainFileName(deviceName))
        return {};
    return kind + QStringLiteral("/") + platform::FromGbk(deviceName) + kind + ".psd";
}

// A text of the file: `n` bytes, cut at a NUL byte.
QByteArray Text(RecordReader& in, int n)
{
    // All `n` bytes are consumed before the cut, so the next field is read from its own place even
    // when a NUL comes early.
    QByteArray text = in.Bytes(n);
    const int nul = text.indexOf('\0');
    return nul < 0 ? text : text.left(nul);
}

// The first kMaxPresetFileSize bytes of the file; false when it cannot be opened.
bool ReadHead(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.read(kMaxPresetFileSize);
    return true;
}

// A length byte and the bytes it counts, cut to 255 on a character boundary.
void Text(RecordWriter& out, const QByteArray& text)
{
    // The length byte counts the cut text, not the given one: 128 two-byte characters take 256
    // bytes, so 127 are kept and the length is 254.
    const QByteArray cut = platform::GbkLeft(text, 255);
    out.U8(int(cut.size()));
    out.Bytes(cut);
}

// True when there is no file at `path` or the reader reads all of it.
bool ReadWhole(const QString& path, bool (*whole)(const QByteArray&))
{
    QFile file(path);
    // Without a file there is nothing a save could destroy.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPresetFileSize)
        return false;
    const QByteArray bytes = file.read(kMaxPresetFileSize);
    // An empty file holds no records to lose, so it may be replaced without asking the parser.
    return bytes.isEmpty() || whole(bytes);
}

// Saves `file` into the user's folder, unless the file the editor's list came
// from was not read whole.
bool WritePresetFile(const QString& programFolder, const QString& file, const QByteArray& bytes,
                     bool (*whole)(const QByteArray&))
{
    const QString path = DataFileToWrite(file);
    // The file checked is the one the reader would pick, which may be the program folder's and not
    // the one at `path`.
    if (path.isEmpty() || bytes.size() > kMaxPresetFileSize || !ReadWhole(DataFileToRead(programFolder, file), whole))
        return false;
    return SaveFileBytes(path, bytes, true);
}

} // namespace

QString PresetDynTextFileName(const QByteArray& deviceName)
{
    return PresetFileName("PreSetDText", deviceName);
}

QString PresetRegisterFileName(const QByteArray& deviceName)
{
    return PresetFileName("PreSetReg", deviceName);
}

std::vector<PresetDynText> ParsePresetDynTexts(const QByteArray& bytes, bool* whole)
{
    std::vector<PresetDynText> list;
    RecordReader in(bytes);
    // The count is only a claim; the loop also ends as soon as the reader runs out of bytes.
    const int records = in.BE16();
    bool cut = false;
    for (int r = 0; r < records && in.Ok(); ++r) {
        PresetDynText p;
        p.group = Text(in, in.U8());
        p.address = in.BE16();
        p.bit = in.U8();
        const int k = in.U8();
        p.valueType = in.U8();
        // Every entry is read so that the next record starts in its place.
        for (int i = 0; i < k; ++i) {
            const int value = in.BE16();
            const QByteArray text = Text(in, in.U8());
            if (i < PresetDynText::kMaxEntries) {
                p.values[i] = value;
                p.texts[i] = text;
            }
        }
        p.count = qMin(k, PresetDynText::kMaxEntries);
        // Remembers dropped entries: a record announcing 60 keeps 50 and still counts as read, so
        // the number of records alone would not show the loss.
        cut = cut || k > PresetDynText::kMaxEntries;
        if (in.Ok())
            list.push_back(p);
    }
    if (whole)
        *whole = in.Ok() && !cut && int(list.size()) == records;
    return list;
}

std::vector<PresetRegister> ParsePresetRegisters(const QByteArray& bytes, bool* whole)
{
    std::vector<PresetRegister> list;
    RecordReader in(bytes);
    const int records = in.BE16();
    for (int r = 0; r < records && in.Ok(); ++r) {
        PresetRegister p;
        p.kind = in.U8();
        p.group = Text(in, in.U8());
        p.address = in.BE16();
        p.registerCount = in.U8();
        p.valueType = in.U8();
        // Kind decides which blocks follow: 0 has the two digit bytes, 1 the four ranges, 2 both
        // in this order. Another kind has neither.
        if (p.kind == 0 || p.kind == 2) {
            p.digits = in.U8();
            p.decimals = in.U8();
        }
        if (p.kind == 1 || p.kind == 2) {
            // The cast restores the sign, so FF FF FF FF becomes -1. The file has upper before
            // lower, the reverse of the struct.
            p.rawUpper = int(in.BE32());
            p.rawLower = int(in.BE32());
            p.engUpper = int(in.BE32());
            p.engLower = int(in.BE32());
        }
        if (in.Ok())
            list.push_back(p);
    }
    if (whole)
        *whole = in.Ok() && int(list.size()) == records;
    return list;
}

QByteArray EncodePresetDynTexts(const std::vector<PresetDynText>& list)
{
    QByteArray bytes;
    RecordWriter out(bytes);
    // An empty record already takes 6 bytes, so the 10000-byte limit in WritePresetFile stops a
    // list at about 1666 records, well before two bytes overflow.
    out.BE16(int(list.size()));
    for (const PresetDynText& p : list) {
        // The written count and the loop below must agree, and the loop must stay inside the
        // arrays: -1 becomes 0 and 60 becomes 50.
        const int count = qBound(0, p.count, PresetDynText::kMaxEntries);
        Text(out, p.group);
        out.BE16(p.address);
        out.U8(p.bit);
        out.U8(count);
        out.U8(p.valueType);
        for (size_t i = 0; i < size_t(count); ++i) {
            // The mask keeps negative values within two bytes: -1 is written as FF FF.
            out.BE16(p.values[i] & 0xFFFF);
            Text(out, p.texts[i]);
        }
    }
    return bytes;
}

QByteArray EncodePresetRegisters(const std::vector<PresetRegister>& list)
{
    QByteArray bytes;
    RecordWriter out(bytes);
    out.BE16(int(list.size()));
    for (const PresetRegister& p : list) {
        out.U8(p.kind);
        Text(out, p.group);
        out.BE16(p.address);
        out.U8(p.registerCount);
        out.U8(p.valueType);
        if (p.kind == 0 || p.kind == 2) {
            out.U8(p.digits);
            out.U8(p.decimals);
        }
        if (p.kind == 1 || p.kind == 2) {
            out.BE32(uint32_t(p.rawUpper));
            out.BE32(uint32_t(p.rawLower));
            out.BE32(uint32_t(p.engUpper));
            out.BE32(uint32_t(p.engLower));
        }
    }
    return bytes;
}

bool WritePresetDynTexts(const QString& programFolder, const QByteArray& deviceName,
                         const std::vector<PresetDynText>& list)
{
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // WritePresetFile takes.
    return WritePresetFile(programFolder, PresetDynTextFileName(deviceName), EncodePresetDynTexts(list),
                           [](const QByteArray& bytes) {
                               bool whole = false;
                               ParsePresetDynTexts(bytes, &whole);
                               return whole;
                           });
}

bool WritePresetRegisters(const QString& programFolder, const QByteArray& deviceName,
                          const std::vector<PresetRegister>& list)
{
    return WritePresetFile(programFolder, PresetRegisterFileName(deviceName), EncodePresetRegisters(list),
                           [](const QByteArray& bytes) {
                               bool whole = false;
                               ParsePresetRegisters(bytes, &whole);
                               return whole;
                           });
}

void ReadPresetFiles(const QString& programFolder, const QByteArray& deviceName, std::vector<PresetDynText>& dynTexts,
                     std::vector<PresetRegister>& registers)
{
    QByteArray bytes;
    dynTexts.clear();
    // No `whole` is asked for here, so a damaged or overlong file still shows its leading records;
    // only a later save is refused.
    if (ReadHead(DataFileToRead(programFolder, PresetDynTextFileName(deviceName)), bytes))
        dynTexts = ParsePresetDynTexts(bytes);
    registers.clear();
    if (ReadHead(DataFileToRead(programFolder, PresetRegisterFileName(deviceName)), bytes))
        registers = ParsePresetRegisters(bytes);
}

// The leading :: in the body picks the free function; without it the name would find this member,
// which takes other arguments.
void CZR24TextDoc::ReadPresetFiles(const QString& programFolder)
{
    ::ReadPresetFiles(programFolder, m_strDeviceName, m_presetDynTexts, m_presetRegisters);
}
