#include "model/presetfiles.h"

#include "model/czr24textdoc.h"
#include "model/plainfilename.h"
#include "model/recordio.h"
#include "platform/gbk.h"

#include <QFile>

namespace {

QString PresetPath(const QString& programFolder, const char* kind, const QByteArray& deviceName)
{
    if (!deviceName.isEmpty() && !IsPlainFileName(deviceName))
        return {};
    return programFolder + kind + "/" + platform::FromGbk(deviceName) + kind + ".psd";
}

// A text of the file: `n` bytes, cut at a NUL byte.
QByteArray Text(RecordReader& in, int n)
{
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

} // namespace

QString PresetDynTextPath(const QString& programFolder, const QByteArray& deviceName)
{
    return PresetPath(programFolder, "PreSetDText", deviceName);
}

QString PresetRegisterPath(const QString& programFolder, const QByteArray& deviceName)
{
    return PresetPath(programFolder, "PreSetReg", deviceName);
}

std::vector<PresetDynText> ParsePresetDynTexts(const QByteArray& bytes)
{
    std::vector<PresetDynText> list;
    RecordReader in(bytes);
    const int records = in.BE16();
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
        if (in.Ok())
            list.push_back(p);
    }
    return list;
}

std::vector<PresetRegister> ParsePresetRegisters(const QByteArray& bytes)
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
        if (p.kind == 0 || p.kind == 2) {
            p.digits = in.U8();
            p.decimals = in.U8();
        }
        if (p.kind == 1 || p.kind == 2) {
            p.rawUpper = int(in.BE32());
            p.rawLower = int(in.BE32());
            p.engUpper = int(in.BE32());
            p.engLower = int(in.BE32());
        }
        if (in.Ok())
            list.push_back(p);
    }
    return list;
}

void ReadPresetFiles(const QString& programFolder, const QByteArray& deviceName,
                     std::vector<PresetDynText>& dynTexts, std::vector<PresetRegister>& registers)
{
    QByteArray bytes;
    dynTexts.clear();
    if (ReadHead(PresetDynTextPath(programFolder, deviceName), bytes))
        dynTexts = ParsePresetDynTexts(bytes);
    registers.clear();
    if (ReadHead(PresetRegisterPath(programFolder, deviceName), bytes))
        registers = ParsePresetRegisters(bytes);
}

void CZR24TextDoc::ReadPresetFiles(const QString& programFolder)
{
    ::ReadPresetFiles(programFolder, m_strDeviceName, m_presetDynTexts, m_presetRegisters);
}
