#include "devices/newgroup.h"

#include "model/devicefile.h"

int CheckNewGroup(const QByteArray& name, const AddressTable& groups)
{
    if (name.isEmpty())
        return 61231;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return 61279;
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
