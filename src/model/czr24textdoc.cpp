/*
 * Holds a panel project: its screens, the working list of elements of the current screen, the
 * device's address table, the alarm list and the serial settings. Edits go to m_elements and reach
 * the screen's own list through StoreWorkingList or CommitWorkingList; both lists then share the
 * same element objects. Methods that take elements away keep them alive in a local list, bring the
 * document to its new state and only then announce the dropped pointers. While m_bHeld is set, the
 * methods that check it refuse and change nothing. Screens form a ring in number order through
 * upScreen and downScreen.
 */
#include "model/czr24textdoc.h"

#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/devicefile.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

#include <algorithm>
#include <iterator>
#include <utility>

CZR24TextDoc::CZR24TextDoc()
{
    // The document starts with one screen, which is its own neighbour in both directions.
    // ReleaseScreens and RemoveCurrentScreen also leave one screen, so code here can count on the
    // list not being empty.
    ScreenRecord first;
    first.number = 1;
    first.port = 0;
    first.description = DefaultScreenName(1);
    first.upScreen = 1;
    first.downScreen = 1;
    m_screens.push_back(first);
}

CZR24TextDoc::~CZR24TextDoc() = default;

void CZR24TextDoc::Announce(const DocumentNotice& notice) const
{
    // Without a listener the notice is simply lost.
    if (m_notice)
        m_notice(notice);
}

// The notice carries plain pointers, so `released` must keep the elements alive until the listener
// has returned. An element held by both the working list and a screen can be named twice.
void CZR24TextDoc::AnnounceDropped(const ElementList& released) const
{
    ElementsDropped dropped;
    for (const ElementRef& ref : released)
        if (ref.element)
            dropped.elements.push_back(ref.element.get());
    if (!dropped.elements.empty())
        Announce(dropped);
}

bool CZR24TextDoc::ReleaseScreens()
{
    if (m_bHeld)
        return false;
    ElementList released = std::exchange(m_elements, {});
    for (ScreenRecord& s : m_screens) {
        released.insert(released.end(), std::make_move_iterator(s.elements.begin()),
                        std::make_move_iterator(s.elements.end()));
        s.elements.clear();
    }
    // The last screen in the list stays, now without elements; the others are erased.
    if (m_screens.size() > 1)
        m_screens.erase(m_screens.begin(), m_screens.end() - 1);
    AnnounceDropped(released);
    return true;
}

ScreenRecord* CZR24TextDoc::FindScreen(int number)
{
    for (ScreenRecord& s : m_screens)
        if (s.number == number)
            return &s;
    return nullptr;
}

QByteArray CZR24TextDoc::DefaultScreenName(int number) const
{
    return platform::LoadStringGbk(m_nScreenPrefixId) + QByteArray::number(number);
}

void CZR24TextDoc::StoreWorkingList()
{
    // This copies the references, not the elements, so a later change to an element shows in both
    // lists. Nothing happens if no screen has the current number.
    if (ScreenRecord* current = FindScreen(m_nCurrentScreen))
        current->elements = m_elements;
}

bool CZR24TextDoc::CommitWorkingList()
{
    if (m_bHeld)
        return false;
    ScreenRecord* current = FindScreen(m_nCurrentScreen);
    if (current)
        current->elements.clear();
    for (ElementRef& ref : m_elements)
        if (ref.element)
            ref.element->m_bSelected = 0;
    // A static text with no characters would be invisible, so it is dropped on commit. Dynamic
    // texts stay even without entries.
    const auto emptyStaticText = [](const ElementRef& ref) {
        const auto* text = ref.type == kText ? dynamic_cast<const CTextElement*>(ref.element.get()) : nullptr;
        return text && !text->IsDynamic() && text->GetText().isEmpty();
    };
    // The stable partition keeps the remaining elements in their order and gathers the dropped
    // ones at the end.
    const auto kept = std::stable_partition(m_elements.begin(), m_elements.end(),
                                            [&](const ElementRef& ref) { return !emptyStaticText(ref); });
    // Moved out before the erase, which would otherwise destroy elements that the notice still has
    // to name.
    const ElementList dropped(std::make_move_iterator(kept), std::make_move_iterator(m_elements.end()));
    m_elements.erase(kept, m_elements.end());
    if (current)
        current->elements = m_elements;
    AnnounceDropped(dropped);
    return true;
}

bool CZR24TextDoc::DeleteSelectedElements()
{
    if (m_bHeld)
        return false;
    // Each reference must hold an element here, as the selected flag is read without a null check.
    const auto kept = std::stable_partition(m_elements.begin(), m_elements.end(),
                                            [](const ElementRef& ref) { return !ref.element->m_bSelected; });
    const ElementList dropped(std::make_move_iterator(kept), std::make_move_iterator(m_elements.end()));
    m_elements.erase(kept, m_elements.end());
    // The screen's list has to lose the elements too before they are announced as dropped.
    StoreWorkingList();
    AnnounceDropped(dropped);
    return true;
}

namespace {
template <typename T> std::shared_ptr<CPanelElement> CloneAs(const CPanelElement* source, std::shared_ptr<T> target)
{
    // A type code that does not match the element's class gives null, and CloneElementList then
    // leaves the element out.
    const auto* from = dynamic_cast<const T*>(source);
    if (!from)
        return nullptr;
    // What the element's Assign leaves out keeps its default in the clone: a cloned register has
    // the address text "0".
    from->CopyTo(*target);
    return target;
}
} // namespace

ElementList CZR24TextDoc::CloneElementList(const ElementList& list)
{
    ElementList copy;
    for (const ElementRef& ref : list) {
        const CPanelElement* e = ref.element.get();
        std::shared_ptr<CPanelElement> clone;
        switch (ref.type) {
        case kFunctionKey:
            clone = CloneAs(e, std::make_shared<CFunctionKeyElement>());
            break;
        case kIndicatorLamp:
            clone = CloneAs(e, std::make_shared<CIndicatorLampElement>());
            break;
        case kRegister:
            clone = CloneAs(e, std::make_shared<CRegisterElement>());
            break;
        case kText: {
            const auto* text = dynamic_cast<const CTextElement*>(e);
            // The argument is evaluated before CloneAs can reject the element, so the cast result
            // is tested for null first.
            clone = CloneAs(e, std::make_shared<CTextElement>(text && text->IsDynamic()));
            break;
        }
        case kChart: {
            const auto* chart = dynamic_cast<const CChartElement*>(e);
            clone = CloneAs(e, std::make_shared<CChartElement>(chart && chart->IsTrend()));
            break;
        }
        case kPicture:
            clone = CloneAs(e, std::make_shared<CPictureElement>());
            break;
        default:
            break;
        }
        if (clone)
            copy.push_back({ref.type, std::move(clone)});
    }
    return copy;
}

// Neighbours are found by number, not by position in m_screens. Adding 3 to screens 1, 2 and 5
// gives it up = 2 and down = 5, then sets the down link of 2 and the up link of 5 to 3. The screen
// must already be in m_screens, as it is recognised by its address.
void CZR24TextDoc::LinkIntoRing(ScreenRecord& screen)
{
    const int n = screen.number;
    ScreenRecord *prev = nullptr, *next = nullptr, *first = nullptr, *last = nullptr;
    for (ScreenRecord& s : m_screens) {
        if (&s == &screen || s.number == n)
            continue;
        if (s.number < n && (!prev || s.number > prev->number))
            prev = &s;
        if (s.number > n && (!next || s.number < next->number))
            next = &s;
        if (!first || s.number < first->number)
            first = &s;
        if (!last || s.number > last->number)
            last = &s;
    }
    if (!first) { // alone
        screen.upScreen = screen.downScreen = n;
        return;
    }
    // With a single other screen, both neighbours turn out to be that one, so the two screens
    // point at each other.
    if (!prev)
        prev = last; // the smallest number: up wraps to the greatest
    if (!next)
        next = first; // the greatest: down wraps to the smallest
    screen.upScreen = prev->number;
    screen.downScreen = next->number;
    prev->downScreen = n;
    next->upScreen = n;
}

ScreenRecord& CZR24TextDoc::AddScreen(int number, const QByteArray& description)
{
    ScreenRecord screen;
    screen.number = number;
    screen.port = m_nDefaultPort;
    screen.description = description;
    // The append can move all records in memory, so screen pointers obtained earlier are no longer
    // valid; the returned reference likewise lasts only until the list changes.
    m_screens.push_back(std::move(screen));
    LinkIntoRing(m_screens.back());
    // The working list is emptied without being stored or announced, so the previous screen's
    // edits must have been committed before.
    m_elements.clear();
    m_nCurrentScreen = number;
    return m_screens.back();
}

CZR24TextDoc::Copied CZR24TextDoc::CopyCurrentScreenTo(int target)
{
    if (m_bHeld)
        return Copied::kRefused;
    const ScreenRecord* source = FindScreen(m_nCurrentScreen);
    // Clones come from the list stored in the screen, so uncommitted edits are not copied. The
    // source screen keeps its own elements, and the clones become the working list.
    m_elements = CloneElementList(source ? source->elements : m_elements);
    ScreenRecord* existing = FindScreen(target);
    ElementList replaced;
    if (existing) {
        // A replaced screen keeps its port and its links. If the target is the current screen
        // itself, its elements are exchanged for their clones and the old ones are announced.
        replaced = std::exchange(existing->elements, m_elements);
        existing->description = DefaultScreenName(target);
    } else {
        ScreenRecord screen;
        screen.elements = m_elements;
        screen.number = target;
        screen.port = m_nDefaultPort;
        screen.description = DefaultScreenName(target);
        m_screens.push_back(std::move(screen));
        LinkIntoRing(m_screens.back());
    }
    m_nCurrentScreen = target;
    AnnounceDropped(replaced);
    // `existing` tells here whether the target was there before; it was looked up before the
    // append and stays null for an added screen.
    return existing ? Copied::kReplaced : Copied::kAdded;
}

std::optional<int> CZR24TextDoc::DeleteCurrentScreen()
{
    if (m_bHeld)
        return std::nullopt;
    // The working list may hold elements its screen's list does not have yet.
    ElementList released = std::exchange(m_elements, {});
    // Adds the screen's own elements to `released`, which outlives the notice below.
    const int shown = RemoveCurrentScreen(released);
    AnnounceDropped(released);
    return shown;
}

int CZR24TextDoc::RemoveCurrentScreen(ElementList& released)
{
    const auto current = std::find_if(m_screens.begin(), m_screens.end(),
                                      [this](const ScreenRecord& s) { return s.number == m_nCurrentScreen; });
    if (current == m_screens.end())
        return m_nCurrentScreen;
    released.insert(released.end(), current->elements.begin(), current->elements.end());
    // The only screen is not erased but reset to an empty screen 1 linked to itself; its port
    // stays.
    if (m_screens.size() == 1) {
        ScreenRecord& only = m_screens.front();
        only.elements.clear();
        only.number = 1;
        only.upScreen = only.downScreen = 1;
        only.description = DefaultScreenName(1);
        m_nCurrentScreen = 1;
        return 1;
    }
    // Saved first because erasing invalidates the iterator. The neighbours are also searched after
    // the erase, which moves the later records.
    const int deleted = current->number;
    m_screens.erase(current);
    const ScreenRecord *prev = nullptr, *next = nullptr, *first = nullptr, *last = nullptr;
    for (const ScreenRecord& s : m_screens) {
        if (s.number < deleted && (!prev || s.number > prev->number))
            prev = &s;
        if (s.number > deleted && (!next || s.number < next->number))
            next = &s;
        if (!first || s.number < first->number)
            first = &s;
        if (!last || s.number > last->number)
            last = &s;
    }
    // The next higher number is shown, or the next lower one after deleting the highest. From 1, 2
    // and 5, deleting 2 shows 5 and links 1 with 5; deleting 5 shows 2, and the ring closes from 2
    // down to 1.
    const int shown = next ? next->number : prev->number;
    const int up = (prev ? prev : last)->number;
    const int down = (next ? next : first)->number;
    // Every screen of that number is re-linked.
    for (ScreenRecord& s : m_screens) {
        if (s.number == up)
            s.downScreen = down;
        if (s.number == down)
            s.upScreen = up;
    }
    m_nCurrentScreen = shown;
    // The working list must follow the current number, or the next store would put the old
    // elements into this screen.
    m_elements = FindScreen(shown)->elements;
    return shown;
}

bool CZR24TextDoc::TakeProject(CZR24TextDoc& loaded)
{
    if (m_bHeld)
        return false;
    // The replaced project's elements live until the pages have let go.
    ElementList released = m_elements;
    for (const ScreenRecord& s : m_screens)
        released.insert(released.end(), s.elements.begin(), s.elements.end());
    // These members belong to the running session rather than to the project. They are handed to
    // `loaded` so that the assignment of the whole object below brings them back; a new session
    // member needs a line here as well.
    loaded.m_editAddressTable = std::move(m_editAddressTable);
    loaded.m_selectedRows = std::move(m_selectedRows);
    loaded.m_deviceNames = std::move(m_deviceNames);
    loaded.m_nDownloadPort = m_nDownloadPort;
    loaded.m_strDownloadPort = m_strDownloadPort;
    loaded.m_nDeviceIndex = m_nDeviceIndex;
    loaded.m_nScreenPrefixId = m_nScreenPrefixId;
    loaded.m_nEditGroupIndex = m_nEditGroupIndex;
    loaded.m_bDeviceChosen = m_bDeviceChosen;
    loaded.m_bSaveCancelled = m_bSaveCancelled;
    // Keeps the listener connected, so that the notice after the exchange still reaches it.
    loaded.m_notice = std::move(m_notice);
    *this = std::move(loaded);
    AnnounceDropped(released);
    return true;
}

bool CZR24TextDoc::TakeDevice(const QByteArray& name, const DeviceHeader& header, AddressTable table)
{
    if (m_bHeld)
        return false;
    m_strDeviceName = name;
    m_strDllName = header.dllName;
    m_bCanEdit = header.canEdit;
    m_nCommBufferLength = header.commBufferLength;
    m_bHighWordFirst = header.highWordFirst;
    // Name, header values and table are replaced together, so they describe the same device.
    m_addressTable = std::move(table);
    return true;
}

bool CZR24TextDoc::CommitAddressTable(const AddressTable& table)
{
    if (m_bHeld)
        return false;
    m_addressTable = table;
    return true;
}

bool CZR24TextDoc::SetAlarmList(std::vector<AlarmSegment> segments, int current,
                                std::vector<AlarmDownloadRecord> records)
{
    if (m_bHeld)
        return false;
    m_alarmSegments = std::move(segments);
    // Stored as given, without a check against the number of segments.
    m_nAlarmSegment = current;
    m_alarmRecords = std::move(records);
    return true;
}

int CZR24TextDoc::ScreenSaverSeconds() const
{
    static const int seconds[] = {0, 180, 300, 600, 900, 1200, 1800, 2700, 3600, 20};
    // The setting is an index into the table: 3 gives 600 seconds and 9 gives 20, out of ascending
    // order. The bound 9 must follow the table's length; other settings give -1.
    return m_nSaverTime >= 0 && m_nSaverTime <= 9 ? seconds[m_nSaverTime] : -1;
}

int CZR24TextDoc::BaudCode(int link) const
{
    // Link 0 is the 485 port, and any other number means the 232 port. An unlisted baud rate gives
    // -1, which callers must tell apart from a code.
    switch ((link == 0 ? m_link485 : m_link232).baud) {
    case 4800:
        return 1;
    case 9600:
        return 2;
    case 19200:
        return 3;
    case 38400:
        return 4;
    case 57600:
        return 5;
    case 115200:
        return 6;
    default:
        return -1;
    }
}

int CZR24TextDoc::SerialFrameByte(int link) const
{
    const SerialLinkParams& p = link == 0 ? m_link485 : m_link232;
    // Builds the byte from separate bits: 1, 2 or 4 for six, seven or eight data bits, 8 for two
    // stop bits, and 16 or 32 for parity 1 or 2. Eight data bits, two stop bits and parity 1 give
    // 4 + 8 + 16 = 28.
    int code = 0;
    switch (p.dataBits) {
    case 6:
        code += 1;
        break;
    case 7:
        code += 2;
        break;
    case 8:
        code += 4;
        break;
    // Other data bit counts add nothing, so the low three bits stay 0 and no error is reported.
    default:
        break;
    }
    if (p.stopBits == 2)
        code += 8;
    if (p.parity == 1)
        code += 16;
    else if (p.parity == 2)
        code += 32;
    return code;
}
