#include "model/panelrecords.h"

#include "model/addressqueries_pending.h"
#include "model/czr24textdoc.h"

#include <climits>

int AtoiText(const QByteArray& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

void RebuildAlarmRecords(CZR24TextDoc& doc)
{
    const AddressTable& table = doc.m_addressTable;
    doc.m_alarmRecords.clear();
    for (const AlarmSegment& seg : doc.m_alarmSegments) {
        AlarmDownloadRecord rec;
        rec.station = AtoiText(seg.station);
        rec.port = AtoiText(seg.port);
        rec.count = int(seg.entries.size()) - 1;
        rec.groupIndex = GroupIndexOf(table, seg.group);
        if (rec.count < 1)
            continue;
        for (int k = 0; k < rec.count; ++k)
            rec.texts.push_back(seg.entries[size_t(k)].text);
        // A missing group or a start outside it (a project read with another
        // device file) leaves address -1: the record never reads outside.
        rec.startAddress = -1;
        if (rec.groupIndex >= 0) {
            const ElementGroup& group = table[size_t(rec.groupIndex)];
            rec.coilFlag = group.coilFlag;
            const int start = AtoiText(seg.startIndex);
            if (start >= 0 && start < int(group.elements.size())) {
                rec.startAddress = group.elements[size_t(start)].address;
                if (group.coilFlag == 0)
                    rec.startBit = group.elements[size_t(start)].bit;
            }
        } else {
            rec.coilFlag = -1;
        }
        doc.m_alarmRecords.push_back(std::move(rec));
    }
}

void ClampPasswordLevels(CZR24TextDoc& doc)
{
    const int max = doc.m_nMaxPasswordLevel;
    // TODO(elements): function key and register levels.
    for (GlobalButton& b : doc.m_globalButtons) {
        if (b.passwordLevel >= max) {
            b.passwordLevel = 0;
            b.flags2 &= ~kButtonPasswordBit;
        }
    }
}
