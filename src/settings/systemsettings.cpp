/*
 * Holds the checks and texts behind the system settings and copies accepted values into the
 * document. The storing is split in two: StoreDialogValues writes one set of fields,
 * StoreOpenerValues writes the rest and sets the modified flag. Neither checks ranges, so
 * CheckRanges has to run before them.
 */
#include "settings/systemsettings.h"

#include "model/czr24textdoc.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

namespace syssettings {

QByteArray AutoSwitchText(const std::vector<AddressElement>& list, int p)
{
    if (p < 0 || p >= int(list.size()))
        return {};
    return platform::LoadStringGbk(61357) + list[size_t(p)].name;
}

QByteArray ReportText(const std::vector<AddressElement>& list, int p)
{
    // The register after p must exist as well: in a list of one element, p = 0 gives an
    // auto-switch text but no report text.
    if (p < 0 || p + 1 >= int(list.size()))
        return {};
    return platform::LoadStringGbk(61357) + list[size_t(p) + 1].name;
}

ControlEnables ControlRule(bool autoSwitch, bool report, bool addressTableMode)
{
    ControlEnables e;
    e.group = e.element = e.port = autoSwitch || report;
    e.station = e.group && addressTableMode;
    return e;
}

RangeFault CheckRanges(const SystemSettings& s)
{
    // This table and the values array below are matched by index, so a new entry must go at the
    // same place in both. Their order also decides which fault is reported when several fields are
    // out of range.
    const RangeFault checks[] = {
        {1061, kMinStation, kMaxStation},   {1118, kMinScreen, kMaxScreen},   {1122, kMinScreen, kMaxScreen},
        {1250, kMinPassword, kMaxPassword}, {1251, kMinTimeout, kMaxTimeout},
    };
    const int values[] = {s.station, s.homeScreen, s.saverScreen, s.password, s.timeout};
    for (size_t i = 0; i < std::size(checks); ++i)
        if (values[i] < checks[i].min || values[i] > checks[i].max)
            return checks[i];
    return {};
}

void StoreDialogValues(const SystemSettings& s, CZR24TextDoc& doc)
{
    doc.m_strControlGroup = s.group;
    doc.m_strControlElement = s.element;
    doc.m_bClearAfterSwitch = s.clearAfterSwitch;
    doc.m_bEncryptProject = s.encrypt;
    doc.m_nTimeout = s.timeout;
    doc.m_nProjectPassword = s.password;
}

void StoreOpenerValues(const SystemSettings& s, CZR24TextDoc& doc)
{
    doc.m_nSaverMode = s.saverMode;
    doc.m_nSaverScreen = s.saverScreen;
    doc.m_nHomeScreen = s.homeScreen;
    doc.m_nSaverTime = s.saverTime;
    doc.m_nStation = s.station;
    doc.m_bAutoSwitchScreen = s.autoSwitch;
    doc.m_nControlPort = s.port;
    doc.m_bReportScreen = s.report;
    doc.m_bDirty = 1;
}

} // namespace syssettings
