#pragma once
// The project file: version prefix, canvas byte and the document's body,
// written and read as whole byte arrays without any window.
#include "model/recordio.h"

#include <QByteArray>
#include <functional>
#include <optional>

class CZR24TextDoc;

// The version text this system writes, and the highest version it reads.
constexpr int kProjectFileVersion = 6;

// Error ids of the writer and reader (string-table ids).
constexpr int kErrorVersionTooHigh = 61329; // "软件版本太低!"
constexpr int kErrorProjectData = 61346;    // "工程数据错误!"

// What the file carries beside the document: the canvas's settings byte and
// the main frame's address mode. Then what the pages follow once the read
// project is taken over: the data width of the last function key read in
// address-table mode, the list display mode of the last dynamic text read
// (1 decimal unsigned, 2 decimal signed, 3 HEX), each empty when the file has
// none, and whether the users' levels were clamped.
struct ProjectFileInfo {
    int canvasByte = 1;
    bool addressTableMode = true;
    std::optional<int> lastKeyDataWidth;
    std::optional<int> lastDynamicTextMode;
    bool passwordLevelsClamped = false;
};

// Run by the reader once the device name is in doc.m_strDeviceName: loads the
// device file (and presets) into doc, so that every later name is bound
// against doc.m_addressTable. Returns 0 or the error id to stop with.
using DeviceLoader = std::function<int(CZR24TextDoc& doc)>;

// Writes the whole file into `out`: the version, `canvasByte` and the body in
// ctx's address mode (names looked up in ctx.table, or doc.m_addressTable
// when that is null). The caller commits the working list first. Returns 0,
// or kErrorProjectData (out left empty) when a list exceeds a count or length
// that the format keeps in one byte (or a description of more than 999 bytes).
int WriteProjectFile(const CZR24TextDoc& doc, const AddressContext& ctx, int canvasByte, QByteArray& out);

// Reads a whole file into `doc`, which must be a freshly reset project that
// nobody else uses: a failure leaves it half filled, and the caller keeps its
// current project and takes `doc` over only on success. Returns 0,
// kErrorVersionTooHigh, kErrorProjectData for a short or damaged file or a
// current screen that is not among the screens, or the loader's error. On
// success the working list holds the current screen's elements and `info`
// all of its fields. The read changes nothing but `doc`.
int ReadProjectFile(const QByteArray& data, CZR24TextDoc& doc, ProjectFileInfo* info = nullptr,
                    const DeviceLoader& loadDevice = {});
