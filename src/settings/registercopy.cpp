/*
 * Applies the limits and list operations of register-copy groups to a vector owned by the caller.
 * AddItem uses CurrentGroup to decide between extending a group and starting one, and ListRows
 * turns a group into display texts through PortText. Failures come back as message ids, null
 * pointers or false, and a refused entry leaves the groups unchanged.
 */
#include "settings/registercopy.h"

namespace regcopy {

int MaxElementCount(const QByteArray& deviceName)
{
    if (deviceName == "MQ71" || deviceName == "HK520")
        return 16;
    if (deviceName == "DW520")
        return 4;
    return 10;
}

bool ElementCountAccepted(const QByteArray& deviceName, int count)
{
    return count >= 1 && count <= MaxElementCount(deviceName);
}

bool StationAccepted(int station)
{
    return station >= kMinStation && station <= kMaxStation;
}

RegisterCopyGroup* CurrentGroup(std::vector<RegisterCopyGroup>& groups, int groupNumber)
{
    if (groupNumber < 0)
        return nullptr;
    for (RegisterCopyGroup& g : groups)
        if (g.groupNumber == groupNumber)
            return &g;
    return nullptr;
}

const RegisterCopyGroup* CurrentGroup(const std::vector<RegisterCopyGroup>& groups, int groupNumber)
{
    // Casting away const is harmless here because the other overload only reads the vector.
    return CurrentGroup(const_cast<std::vector<RegisterCopyGroup>&>(groups), groupNumber);
}

int AddItem(std::vector<RegisterCopyGroup>& groups, const RegisterCopyGroup& candidate)
{
    if (candidate.items.size() != 1)
        return kMsgEmptyName;
    const RegisterCopyItem& item = candidate.items.front();
    if (item.startElement.isEmpty() || item.group.isEmpty())
        return kMsgEmptyName;
    if (candidate.group.isEmpty() || candidate.startElement.isEmpty())
        return kMsgEmptyName;
    // When the group exists, only the entry is taken; the candidate's own source settings are
    // dropped.
    if (RegisterCopyGroup* g = CurrentGroup(groups, candidate.groupNumber)) {
        if (g->items.size() >= size_t(kMaxItems))
            return kMsgGroupFull;
        g->items.push_back(item);
        return 0;
    }
    groups.push_back(candidate);
    return 0;
}

bool DeleteItem(RegisterCopyGroup& group, int row)
{
    if (row >= 0 && size_t(row) < group.items.size())
        group.items.erase(group.items.begin() + row);
    // Tested against the size after the erase: of three entries, deleting row 1 gives true because
    // the old row 2 moved up, while deleting row 2 gives false.
    return row >= 0 && size_t(row) < group.items.size();
}

std::vector<std::vector<QByteArray>> ListRows(const RegisterCopyGroup* group)
{
    std::vector<std::vector<QByteArray>> rows;
    if (!group)
        return rows;
    int number = 1;
    for (const RegisterCopyItem& item : group->items)
        rows.push_back({QByteArray::number(number++), QByteArray::number(item.station), item.group, item.startElement,
                        QByteArray::number(group->count), PortText(item.port)});
    return rows;
}

QByteArray PortText(int port)
{
    return port == 1 ? QByteArrayLiteral("COM1") : QByteArrayLiteral("RS485");
}

int PortOfText(const QByteArray& text)
{
    // Unknown or empty text also gives 1, although PortText shows unknown port numbers as RS485.
    return text == "RS485" ? 0 : 1;
}

bool SourceGroupTakenOver(int elementCount)
{
    return elementCount > 0;
}

} // namespace regcopy
