/*
 * Compiles alarm segments into download records, keeps password levels within the project's
 * highest user level, and packs the bit fields of the global buttons. Alarm records are derived
 * from the segments and the address table. The password clamp first commits the working list, then
 * walks the screens, the working list and the global buttons, and changes buttons through the same
 * flag helpers that other code uses. ALM key use is searched in those same three places.
 */
#include "model/panelrecords.h"

#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/czr24textdoc.h"
#include "model/functionkeyvalues.h"
#include "model/numbertext.h"
#include "model/panelkeys.h"

#include <algorithm>

#include <algorithm>

bool BuildAlarmRecord(const AddressTable& table, const AlarmSegment& seg, AlarmDownloadRecord& record)
{
    // A single entry is just the blank one, so there is nothing to compile. With three entries the
    // count is 2 and the texts are those of entries 0 and 1.
    if (seg.entries.size() < 2)
        return false;
    AlarmDownloadRecord rec;
    rec.station = DecimalTextToInt(seg.station);
    rec.port = DecimalTextToInt(seg.port);
    rec.count = int(seg.entries.size()) - 1;
    rec.groupIndex = GroupIndexOf(table, seg.group);
    for (int k = 0; k < rec.count; ++k)
        rec.texts.push_back(seg.entries[size_t(k)].text);
    // A missing group or a start outside it (a project read with another
    // device file) leaves address -1: the record never reads outside.
    rec.startAddress = -1;
    if (rec.groupIndex >= 0) {
        const ElementGroup& group = table[size_t(rec.groupIndex)];
        rec.coilFlag = group.coilFlag;
        const int start = DecimalTextToInt(seg.startIndex);
        // In a group of five elements the starts 0 to 4 are valid and 5 leaves the address at -1.
        // Because the text is read leniently, an empty start index counts as 0.
        if (start >= 0 && start < int(group.elements.size())) {
            rec.startAddress = group.elements[size_t(start)].address;
            if (group.coilFlag == 0)
                rec.startBit = group.elements[size_t(start)].bit;
        }
    } else {
        rec.coilFlag = -1;
    }
    // Filling a local record and moving it over the caller's also discards texts left in a reused
    // record.
    record = std::move(rec);
    return true;
}

// Segments without alarms are skipped, so a record's position need not equal its segment's
// position.
std::vector<AlarmDownloadRecord> AlarmRecordsOf(const AddressTable& table, const std::vector<AlarmSegment>& segments)
{
    std::vector<AlarmDownloadRecord> records;
    for (const AlarmSegment& seg : segments) {
        AlarmDownloadRecord rec;
        if (BuildAlarmRecord(table, seg, rec))
            records.push_back(std::move(rec));
    }
    return records;
}

// The records are a snapshot: after a change to the segments or the address table they stay as
// they were until this runs again.
void RebuildAlarmRecords(CZR24TextDoc& doc)
{
    doc.m_alarmRecords = AlarmRecordsOf(doc.m_addressTable, doc.m_alarmSegments);
}

bool UsesAlmKey(const CZR24TextDoc& doc)
{
    const auto almKey = [](const ElementList& list) {
        return std::any_of(list.begin(), list.end(), [](const ElementRef& r) {
            const auto* key = r.type == kFunctionKey ? dynamic_cast<const CFunctionKeyElement*>(r.element.get())
                                                     : nullptr;
            return key && key->GetKey() == panelkeys::kAlm;
        });
    };
    // The working list is searched besides the screens because it can hold elements not yet
    // committed to its screen.
    return almKey(doc.m_elements)
        || std::any_of(doc.m_screens.begin(), doc.m_screens.end(),
                       [&](const ScreenRecord& s) { return almKey(s.elements); })
        || std::any_of(doc.m_globalButtons.begin(), doc.m_globalButtons.end(),
                       [](const GlobalButton& b) { return b.keyCode == panelkeys::kGlobalAlm; });
}

int MaxPasswordLevel(const std::vector<UserPassword>& users)
{
    int max = 0;
    for (const UserPassword& u : users)
        max = std::max(max, u.level);
    return max;
}

// A highest level of 2 gives 61381 and 61382; the "无密码" entry 61380 appears only for level 0.
std::vector<int> PasswordLevelIds(int maxLevel)
{
    if (maxLevel == 0)
        return {61380};
    if (maxLevel < 0 || maxLevel > 3)
        return {};
    std::vector<int> ids;
    for (int level = 1; level <= maxLevel; ++level)
        ids.push_back(61380 + level); // 61381 "低级", 61382 "中级", 61383 "高级"
    return ids;
}

// The notice goes out after the last level is changed, so the subscriber sees final values; a
// refused commit announces nothing.
bool ClampPasswordLevels(CZR24TextDoc& doc)
{
    if (!ClampReadPasswordLevels(doc))
        return false;
    doc.Announce(PasswordLevelsClamped{});
    return true;
}

bool ClampReadPasswordLevels(CZR24TextDoc& doc)
{
    // The commit comes before any level is touched, so a refusal leaves every level as it was.
    if (!doc.CommitWorkingList())
        return false;
    const int max = doc.m_nMaxPasswordLevel;
    // Levels must stay below the maximum: with max 2, the levels 0 and 1 stay and 2 becomes 0.
    // With max 0 everything ends at 0. The elements are shared objects, so one reached through
    // both a screen and the working list is clamped twice, with the same result.
    auto clamp = [max](const ElementList& list) {
        for (const ElementRef& ref : list) {
            if (ref.type == kFunctionKey) {
                if (auto* key = dynamic_cast<CFunctionKeyElement*>(ref.element.get());
                    key && key->m_nPasswordLevel >= max)
                    key->m_nPasswordLevel = 0;
            } else if (ref.type == kRegister) {
                if (auto* reg = dynamic_cast<CRegisterElement*>(ref.element.get()); reg && reg->m_nUserLevel >= max)
                    reg->m_nUserLevel = 0;
            }
        }
    };
    for (const ScreenRecord& screen : doc.m_screens)
        clamp(screen.elements);
    clamp(doc.m_elements); // elements not yet committed to their screen
    for (GlobalButton& b : doc.m_globalButtons) {
        // With max 0 this holds even for level 0, so every button with a level of 0 or more also
        // loses its password bit.
        if (b.passwordLevel >= max)
            globalbuttons::SetPasswordProtected(b, false);
    }
    return true;
}

namespace globalbuttons {

namespace {

// Both fields are three bits wide and adjacent. Flags 0x4C hold function 3 (0x4C >> 2, masked) and
// coil action 2 (0x4C >> 5, masked).
constexpr int kFunctionShift = 2;
constexpr int kCoilShift = 5;
constexpr int kFieldMask = 0x07;

} // namespace

int FunctionOf(const GlobalButton& b)
{
    return (b.flags >> kFunctionShift) & kFieldMask;
}

void SetFunction(GlobalButton& b, int function)
{
    // The old field is cleared before the new one is merged in, and the other bits survive:
    // function 3 set on 0x40 gives 0x4C. Masking the value keeps a too large function out of the
    // coil action bits; 8 would be stored as 0.
    b.flags = (b.flags & ~(kFieldMask << kFunctionShift)) | ((function & kFieldMask) << kFunctionShift);
}

int CoilActionOf(const GlobalButton& b)
{
    return (b.flags >> kCoilShift) & kFieldMask;
}

void SetCoilAction(GlobalButton& b, int action)
{
    b.flags = (b.flags & ~(kFieldMask << kCoilShift)) | ((action & kFieldMask) << kCoilShift);
}

bool IsPasswordProtected(const GlobalButton& b)
{
    return (b.flags2 & kButtonPasswordBit) != 0;
}

// Bit and level are cleared together, so an unprotected button does not keep an old level.
// Switching protection on sets the bit alone; the level is the caller's to set.
void SetPasswordProtected(GlobalButton& b, bool on)
{
    if (on) {
        b.flags2 |= kButtonPasswordBit;
    } else {
        b.flags2 &= ~kButtonPasswordBit;
        b.passwordLevel = 0;
    }
}

int ElementFunction(int function)
{
    // The dialog's function radio buttons stand in the order of the page's.
    return functionkey::FunctionOfRadio(function);
}

} // namespace globalbuttons
