#pragma once
// The device's two preset files, read-only: "PreSetDText/" D "PreSetDText.psd"
// and "PreSetReg/" D "PreSetReg.psd" in the program folder for the device D.
// Byte files with big-endian numbers: a BE16 record count, then the records.
#include "model/presets.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Only this many bytes of a preset file are read.
constexpr int kMaxPresetFileSize = 10000;

// The two files' paths; empty when the device name is neither empty nor a
// plain file name.
QString PresetDynTextPath(const QString& programFolder, const QByteArray& deviceName);
QString PresetRegisterPath(const QString& programFolder, const QByteArray& deviceName);

// The records of a file's bytes, in file order. Reading stops at the first
// record that runs past the end; the records before it are kept. A record of
// more than 50 entries keeps its first 50.
std::vector<PresetDynText> ParsePresetDynTexts(const QByteArray& bytes);
std::vector<PresetRegister> ParsePresetRegisters(const QByteArray& bytes);

// Replaces both lists with the device's files; a file that cannot be opened
// leaves its list empty. Shows nothing.
void ReadPresetFiles(const QString& programFolder, const QByteArray& deviceName,
                     std::vector<PresetDynText>& dynTexts, std::vector<PresetRegister>& registers);
