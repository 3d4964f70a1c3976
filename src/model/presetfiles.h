#pragma once
// The device's two preset files: "PreSetDText/" D "PreSetDText.psd" and
// "PreSetReg/" D "PreSetReg.psd" for the device D, read from the user's
// folder or the program folder and saved into the user's
// (model/datafolders.h). They come with the device, and the preset editors
// write them back. Byte files
// with big-endian numbers: a BE16 record count, then the records.
#include "model/presets.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Only this many bytes of a preset file are read.
constexpr int kMaxPresetFileSize = 10000;

// The two files' names under either data folder; empty when the device name
// is neither empty nor a plain file name.
QString PresetDynTextFileName(const QByteArray& deviceName);
QString PresetRegisterFileName(const QByteArray& deviceName);

// The records of a file's bytes, in file order. Reading stops at the first
// record that runs past the end; the records before it are kept. A record of
// more than 50 entries keeps its first 50. *whole, when given, tells whether
// every record the file announces was read in full (a dynamic text of more
// than 50 entries is not).
std::vector<PresetDynText> ParsePresetDynTexts(const QByteArray& bytes, bool* whole = nullptr);
std::vector<PresetRegister> ParsePresetRegisters(const QByteArray& bytes, bool* whole = nullptr);

// The bytes of the two layouts, which the parsers read back as they were
// given. A dynamic text keeps the low 16 bits of each value and at most 50
// entries; a group name or text longer than its length byte can count is cut
// on a character boundary.
QByteArray EncodePresetDynTexts(const std::vector<PresetDynText>& list);
QByteArray EncodePresetRegisters(const std::vector<PresetRegister>& list);

// Writes one file of the device into the user's folder through a safe save;
// a failed write leaves the old file as it was. False when the name is no
// plain file name, the bytes exceed kMaxPresetFileSize (the reader would lose
// the records at the end), the file the editor's list was read from is one
// the reader did not read whole (longer than kMaxPresetFileSize, damaged, a dynamic text of
// more than 50 entries: writing over it would lose what was left unread), or
// the write fails.
bool WritePresetDynTexts(const QString& programFolder, const QByteArray& deviceName,
                         const std::vector<PresetDynText>& list);
bool WritePresetRegisters(const QString& programFolder, const QByteArray& deviceName,
                          const std::vector<PresetRegister>& list);

// Replaces both lists with the device's files; a file that cannot be opened
// leaves its list empty. Shows nothing.
void ReadPresetFiles(const QString& programFolder, const QByteArray& deviceName, std::vector<PresetDynText>& dynTexts,
                     std::vector<PresetRegister>& registers);
