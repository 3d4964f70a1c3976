#pragma once
#include <QByteArray>
#include <QString>

// The program's string table: message texts (ids 61204 to 61410), command
// prompts (command id: status-bar prompt, "\n", tool tip) and item texts.
namespace res {

// Text of entry `id`; empty when the table has no such entry.
QString LoadString(int id);

// True when the table holds `id`.
bool HasString(int id);

} // namespace res
