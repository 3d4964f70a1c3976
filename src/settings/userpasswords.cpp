/*
 * Moves user passwords between the project's list, keyed by user number, and a fixed array in
 * which row i stands for user i + 1. Reading fills the rows that have a user and leaves the others
 * at their defaults. Writing rebuilds the list from the enabled rows, but only after the project
 * has accepted the commit. A separate helper works out a password box's text and selection after
 * an edit.
 */
#include "settings/userpasswords.h"

#include "model/czr24textdoc.h"
#include "model/panelrecords.h"

#include <algorithm>

namespace userpasswords {

const char kDefaultPassword[] = "0000";

PasswordRows RowsFromProject(const CZR24TextDoc& doc)
{
    PasswordRows rows;
    for (const UserPassword& u : doc.m_userPasswords) {
        if (u.user < 1 || u.user > kRows)
            continue;
        PasswordRow& row = rows[size_t(u.user - 1)];
        row.enabled = true;
        row.password = u.password.left(kPasswordLength);
        row.level = std::clamp(u.level, 1, 3);
    }
    return rows;
}

bool ApplyRows(CZR24TextDoc& doc, const PasswordRows& rows)
{
    // A held project refuses the commit before its users change.
    if (!doc.CommitWorkingList())
        return false;
    doc.m_userPasswords.clear();
    for (int i = 0; i < kRows; ++i) {
        const PasswordRow& row = rows[size_t(i)];
        if (!row.enabled)
            continue;
        UserPassword u;
        u.user = i + 1;
        u.level = std::clamp(row.level, 1, 3);
        u.password = row.password;
        doc.m_userPasswords.push_back(std::move(u));
    }
    doc.m_nMaxPasswordLevel = MaxPasswordLevel(doc.m_userPasswords);
    return ClampPasswordLevels(doc);
}

PasswordEdit EditPassword(const QString& before, const QString& after, int caret)
{
    caret = std::clamp(caret, 0, kPasswordLength);
    const bool digits = std::all_of(after.begin(), after.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || after.size() > kPasswordLength)
        return {before, caret, caret};
    QString text = after;
    if (after.size() < kPasswordLength) {
        // With before "1234", after "134" and caret 1, the first digit comes from after and the
        // other three become zeros: the box shows "1000" with the digit from 1 to 2 selected.
        text = before.leftJustified(kPasswordLength, u'0', true);
        if (caret > 0 && caret - 1 < after.size())
            text[caret - 1] = after[caret - 1];
        for (int k = caret; k < kPasswordLength; ++k)
            text[k] = u'0';
    }
    return {text, caret, std::min(caret + 1, kPasswordLength)};
}

} // namespace userpasswords
