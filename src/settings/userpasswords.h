#pragma once
// The user passwords as the password-level dialog edits them: six rows, each
// switched on or off, with a four-digit password and a level 1 to 3.
#include <QByteArray>
#include <QString>
#include <array>

class CZR24TextDoc;

namespace userpasswords {

constexpr int kRows = 6;
constexpr int kPasswordLength = 4;
// The password of a row that is switched off or newly switched on.
extern const char kDefaultPassword[];

struct PasswordRow {
    bool enabled = false;
    QByteArray password = kDefaultPassword;
    int level = 1; // 1 low, 2 middle, 3 high
};
using PasswordRows = std::array<PasswordRow, kRows>;

// Row n shows the project's user number n + 1, when there is one.
PasswordRows RowsFromProject(const CZR24TextDoc& doc);

// The enabled rows become the project's users (user number = row number);
// the highest level is computed again and every password level of the
// project is brought in line (ClampPasswordLevels, whose notice the pages
// follow). The caller marks the project modified. False, with nothing
// changed, while the project is held.
[[nodiscard]] bool ApplyRows(CZR24TextDoc& doc, const PasswordRows& rows);

// The text of a password box after an edit, with the digits to select next.
struct PasswordEdit {
    QString text;
    int selStart = 0;
    int selEnd = 0;
};

// A password box is typed over: `before` is its text before the edit, `after`
// the edited text and `caret` the end of the selection after the edit. A text
// with anything but digits gives `before` back. A shortened text keeps the
// digits before the caret (the one just before it taken from `after`) and
// turns the rest into "0". The digit after the caret is selected next.
PasswordEdit EditPassword(const QString& before, const QString& after, int caret);

} // namespace userpasswords
