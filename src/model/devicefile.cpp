/*
 * Writes and reads the text file that describes a device: "KEY:value;" lines, then after
 * "[ADDRESS]" one block per element group from "LIST:" to "END:", holding name=address items in
 * hexadecimal. Writing builds the whole text first and refuses names that would not read back.
 * Reading takes two independent passes, one for the header keys and one for the groups, both
 * through LineReader, which enforces the line limit the writer checks its group lines against. The
 * document's methods at the end pass its device fields to these functions and back.
 */
#include "model/devicefile.h"

#include "model/czr24textdoc.h"
#include "model/numbertext.h"
#include "model/plainfilename.h"
#include "model/savefile.h"
#include "platform/gbk.h"
#include "platform/numberformat.h"

#include <QFile>
#include <algorithm>
#include <climits>

namespace {

const char kDeviceSuffix[] = "Communication.add";
const char kVersionLine[] = "\xb0\xe6\xb1\xbe\xba\xc5:1;"; // "版本号:1;"
// An element name can open a line, where the readers would take one of these for a keyword. The
// header keys belong here too, because ReadDeviceHeader scans the whole file and not just the part
// before "[ADDRESS]".
const char* const kReservedStarts[] = {"DLLNAME:", "CANEDIT:", "COMMBUFFLTH:", "HIGHFRONT:",
                                       "[ADDRESS]", "LIST:", "END:"};

// Decimal number at the start of `text` as atoi reads it: leading blanks, a sign,
// digits; 0 when there is none. Values beyond int are clamped.
int Atoi(const QByteArray& text)
{
    const QByteArray s = platform::WithoutLeadingBlanks(text);
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const qint64 v = platform::ReadDigits(s, i, 10).value;
    return int(std::clamp<qint64>(negative ? -v : v, INT_MIN, INT_MAX));
}

// The text from `pos` up to the next ";", after which `pos` continues; empty,
// and `pos` at the end, when no ";" follows.
QByteArray Field(const QByteArray& line, int& pos)
{
    const int semi = line.indexOf(';', pos);
    if (semi < 0) {
        pos = int(line.size());
        return {};
    }
    QByteArray text = line.mid(pos, semi - pos);
    pos = semi + 1;
    return text;
}

// `keyLength` counts the colon: "COMMBUFFLTH:30;" with 12 gives "30". Without a closing ";" the
// value is empty, which Atoi turns into 0.
QByteArray KeyValue(const QByteArray& line, int keyLength)
{
    int pos = keyLength;
    return Field(line, pos);
}

bool IsHexText(const QByteArray& s)
{
    return platform::ReadDigits(s, 0, 16).end == s.size();
}

enum class LineRead { Line, End, Bad };

// Reads a file line by line into one buffer of a line's limit.
class LineReader {
public:
    // The 3 extra bytes hold "\r\n" and the terminating null that QFile::readLine appends, so a
    // line of exactly the limit still fits in one read.
    explicit LineReader(QFile& file) : m_file(file), m_buffer(kMaxDeviceFileLine + 3, '\0') {}

    // Next line without its line break. Bad on a read error or a line longer
    // than kMaxDeviceFileLine.
    LineRead Next(QByteArray& line)
    {
        if (m_file.atEnd())
            return LineRead::End;
        const qint64 n = m_file.readLine(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            return LineRead::Bad;
        line = m_buffer.left(int(n));
        // A last line without a line break is complete too. Otherwise a missing "\n" means the
        // buffer filled up before the line ended.
        const bool complete = line.endsWith('\n') || m_file.atEnd();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Both tests are needed: a line one byte over the limit that ends in a bare "\n" still
        // fits the buffer and counts as complete.
        return complete && line.size() <= kMaxDeviceFileLine ? LineRead::Line : LineRead::Bad;
    }

private:
    QFile& m_file;
    QByteArray m_buffer;
};

// Splits an item line (carried text already in front) into elements of
// `group`; what follows the last ";" becomes the new carried text. False on an
// address that is not hexadecimal or an item without "=".
bool ReadItemLine(const QByteArray& joined, ElementGroup& group, QByteArray& carry)
{
    // "A=1;B=1f;C" yields the elements A and B and carries "C"; a next line "=20;" then arrives
    // here joined as "C=20;". Without any ";" lastSemi is -1, the loop does not run and the whole
    // text is carried.
    const int lastSemi = joined.lastIndexOf(';');
    carry = joined.mid(lastSemi + 1).trimmed();
    int pos = 0;
    while (pos <= lastSemi) {
        const QByteArray item = Field(joined, pos);
        if (item.trimmed().isEmpty())
            continue;
        const int eq = item.indexOf('=');
        if (eq < 0)
            return false;
        const QByteArray value = item.mid(eq + 1).trimmed();
        const int dot = value.indexOf('.');
        const QByteArray addressText = dot < 0 ? value : value.left(dot);
        if (!IsHexText(addressText))
            return false;
        AddressElement e;
        e.name = item.left(eq).trimmed();
        e.address = HexTextToInt(addressText);
        // The part after the dot is the bit, in hexadecimal: "1f.a" means address 31, bit 10. In a
        // group that is not a word-bit group it is ignored and the bit is 0.
        e.bit = dot >= 0 && IsWordBitGroup(group) ? HexTextToInt(value.mid(dot + 1)) : 0;
        group.elements.push_back(e);
    }
    return true;
}

// The file's text, or false when something in it would not read back.
bool DeviceFileText(const DeviceHeader& header, const AddressTable& table, QByteArray& out)
{
    const QByteArray eol = "\r\n";
    // A ";" or line break in the name would end the DLLNAME value early when it is read back.
    if (!IsPlainFileName(header.dllName) || header.dllName.contains(';') || header.dllName.contains('\n')
        || header.dllName.contains('\r'))
        return false;
    out = kVersionLine + eol;
    out += "DLLNAME:" + header.dllName + ";" + eol;
    out += "CANEDIT:1;" + eol;
    out += "COMMBUFFLTH:" + QByteArray::number(header.commBufferLength) + ";" + eol;
    out += "HIGHFRONT:" + QByteArray::number(header.highWordFirst) + ";" + eol;
    out += "[ADDRESS]" + eol;
    for (const ElementGroup& g : table) {
        if (!IsStorableName(g.name))
            return false;
        const QByteArray list = "LIST:" + g.name + ";" + QByteArray::number(g.width) + ";"
            + QByteArray::number(g.coilFlag) + ";" + QByteArray::number(g.interval) + ";";
        if (list.size() > kMaxDeviceFileLine)
            return false;
        out += list + eol;
        QByteArray line;
        for (size_t j = 0; j < g.elements.size(); ++j) {
            const AddressElement& e = g.elements[j];
            if (!IsStorableName(e.name))
                return false;
            // The cast to uint keeps a minus sign out of the text: -1 is written as ffffffff.
            line += e.name + "=" + QByteArray::number(uint(e.address), 16);
            if (IsWordBitGroup(g))
                line += "." + QByteArray::number(uint(e.bit), 16);
            line += ";";
            if (line.size() > kMaxDeviceFileLine)
                return false;
            // The break comes after the elements with index 100, 200 and so on, so the first line
            // holds 101 elements and later ones up to 100: 250 elements give lines of 101, 100 and
            // 49.
            if (j > 0 && j % 100 == 0) {
                out += line + eol;
                line.clear();
            }
        }
        // Writes the remainder, which is an empty line for an empty group or when the last element
        // has just caused a break. ReadAddressTable skips empty lines.
        out += line + eol;
        out += "END:" + eol;
    }
    return true;
}

} // namespace

// "ModbusRTU" gives "Device/ModbusRTUCommunication.add". An empty name is allowed and gives the
// bare suffix as file name; a name that is not a plain file name gives an empty string.
QString DeviceFileName(const QByteArray& deviceName)
{
    if (!deviceName.isEmpty() && !IsPlainFileName(deviceName))
        return {};
    return "Device/" + platform::FromGbk(deviceName) + kDeviceSuffix;
}

// `isDevice` may be null. It tells apart the two cases that return an empty name: a file called
// just "Communication.add" (true) and one without the suffix (false).
QByteArray DeviceNameOfFile(const QString& fileName, bool* isDevice)
{
    const int at = fileName.indexOf(QLatin1String(kDeviceSuffix));
    if (isDevice)
        *isDevice = at >= 0;
    return at < 0 ? QByteArray() : platform::ToGbk(fileName.left(at));
}

bool IsStorableName(const QByteArray& name)
{
    if (name.contains(';') || name.contains('=') || name.contains('\n') || name.contains('\r'))
        return false;
    // ReadItemLine trims names, so a blank at either end would be lost on reading.
    if (!name.isEmpty() && (platform::IsBlank(name.front()) || platform::IsBlank(name.back())))
        return false;
    for (const char* start : kReservedStarts)
        if (name.startsWith(start))
            return false;
    return true;
}

// The text is complete before the file is touched, so a name or line that is refused leaves an
// existing file as it was.
int WriteDeviceFile(const QString& path, const DeviceHeader& header, const AddressTable& table)
{
    QByteArray text;
    bool ok = DeviceFileText(header, table, text);
    if (ok)
        ok = SaveFileBytes(path, text, true);
    return ok ? 0 : kErrorDeviceFile;
}

bool ReadDeviceHeader(const QString& path, DeviceHeader& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Works on a copy, so a failure midway leaves `header` unchanged, and a key the file lacks
    // keeps the caller's value. Where a key occurs twice the later one wins.
    DeviceHeader h = header;
    LineReader reader(file);
    QByteArray line;
    for (;;) {
        const LineRead r = reader.Next(line);
        if (r == LineRead::Bad)
            return false;
        if (r == LineRead::End)
            break;
        line = platform::WithoutLeadingBlanks(line);
        if (line.startsWith("DLLNAME:"))
            h.dllName = KeyValue(line, 8);
        else if (line.startsWith("CANEDIT:"))
            h.canEdit = Atoi(KeyValue(line, 8));
        else if (line.startsWith("COMMBUFFLTH:"))
            h.commBufferLength = Atoi(KeyValue(line, 12));
        else if (line.startsWith("HIGHFRONT:"))
            h.highWordFirst = Atoi(KeyValue(line, 10));
    }
    header = h;
    return true;
}

int ReadAddressTable(const QString& path, AddressTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kErrorOpenDeviceFile;
    // Cleared only once the file is open: a failed open leaves the caller's table alone, while a
    // later error leaves the groups completed up to there.
    table.clear();
    bool addressSeen = false;
    bool inGroup = false;
    QByteArray carry;
    ElementGroup group;
    LineReader reader(file);
    QByteArray line;
    for (;;) {
        const LineRead r = reader.Next(line);
        if (r == LineRead::Bad)
            break;
        if (r == LineRead::End) {
            // Reaching the end counts as success only after "[ADDRESS]"; a file with that line and
            // no groups gives an empty table.
            if (addressSeen)
                return 0;
            break;
        }
        line = platform::WithoutLeadingBlanks(line);
        if (!addressSeen) {
            addressSeen = line.startsWith("[ADDRESS]");
            continue;
        }
        if (line.startsWith("LIST:")) {
            // The elements collected stay: they are empty after every "END:".
            int pos = 5;
            // "LIST:X;16;0;5;" gives name X, width 16, coilFlag 0 and interval 5. Missing fields
            // come back empty and so become 0.
            group.name = Field(line, pos).trimmed();
            group.width = Atoi(Field(line, pos));
            group.coilFlag = Atoi(Field(line, pos));
            group.interval = Atoi(Field(line, pos));
            inGroup = true;
            carry.clear();
            continue;
        }
        if (!inGroup || line.isEmpty())
            continue;
        // Tested on the line alone, before the carried text is put in front, so an item left
        // without its ";" cannot hide the end of the group; that item is dropped.
        if (line.startsWith("END:")) {
            table.push_back(group);
            group.elements.clear();
            inGroup = false;
            carry.clear();
            continue;
        }
        // `carry + line` is a new array, so ReadItemLine can overwrite `carry` while still reading
        // the joined text.
        if (!ReadItemLine(carry + line, group, carry))
            break;
    }
    return kErrorDeviceFile;
}

// The document's forms: the device fields of the document.

int CZR24TextDoc::WriteDeviceFile(const QString& path)
{
    DeviceHeader header {m_strDllName, 1, m_nCommBufferLength, m_bHighWordFirst};
    // The "::" is needed, since the member of the same name hides the free function here.
    return ::WriteDeviceFile(path, header, m_addressTable);
}

bool CZR24TextDoc::ReadDeviceHeader(const QString& path)
{
    // Filled with the current fields first, so that keys the file lacks keep the document's
    // values.
    DeviceHeader header {m_strDllName, m_bCanEdit, m_nCommBufferLength, m_bHighWordFirst};
    if (!::ReadDeviceHeader(path, header))
        return false;
    m_strDllName = header.dllName;
    m_bCanEdit = header.canEdit;
    m_nCommBufferLength = header.commBufferLength;
    m_bHighWordFirst = header.highWordFirst;
    return true;
}

int CZR24TextDoc::ReadAddressTable(const QString& path)
{
    // Reads straight into the project's table, so unlike the header fields it may be left partly
    // filled when an error is returned.
    return ::ReadAddressTable(path, m_addressTable);
}
