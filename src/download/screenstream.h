#pragma once
#include "download/compilecontext.h"
#include "download/readblocks.h"

#include <QByteArray>
#include <vector>

// Largest sum of trend data points on one screen: the panel's trend memory.
inline constexpr int kMaxTrendPoints = 384;

// Appends screen `screenIndex` to the stream: its 8-byte header, one read
// entry per read block (address-table mode) and one record per element.
// The screen's read blocks and members are left in the document's scratch
// lists. False with `error` at the first check that fails.
bool CompileScreen(CompileContext& c, int screenIndex, QByteArray& stream, CompileError& error);

// Appends the alarm pseudo-screen (header, one read entry per alarm record
// in address-table mode, the alarm list record); the stream offset of each
// read entry goes to `requestOffsets`.
bool CompileAlarmScreen(CompileContext& c, QByteArray& stream, std::vector<int>& requestOffsets, CompileError& error);
