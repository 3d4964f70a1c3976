/*
 * Decides whether a typed group name can join the table, answering with the first check that
 * fails, and builds the empty group from the dialog's choices.
 */
#include "devices/newgroup.h"

#include "model/devicefile.h"

int CheckNewGroup(const QString& typed, const AddressTable& groups)
{
    if (typed.isEmpty())
        return 61231;
    // Checked as typed: the code page would turn what it cannot hold into "?".
    for (QChar c : typed)
        if (c.unicode() >= 0x80)
            return 61279;
    // Every character is below 0x80 by now, so Latin-1 yields exactly the typed ASCII bytes.
    const QByteArray name = typed.toLatin1();
    if (!IsStorableName(name))
        return 61279;
    if (FindGroup(groups, name))
        return 61280;
    if (int(groups.size()) >= kMaxElementGroups)
        return 61277;
    return 0;
}

ElementGroup MakeNewGroup(const QByteArray& name, int kind, int coilChoice, int interval)
{
    ElementGroup g;
    g.name = name;
    g.width = kind == kDoubleWordKind ? 32 : kind == kWordKind ? 16 : 0;
    g.interval = g.width == 32 ? interval : 1;
    g.coilFlag = coilChoice == 0 ? 1 : 0;
    return g;
}
