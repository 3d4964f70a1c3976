#pragma once
#include "model/addresstable.h"
#include "model/documentnotice.h"
#include "model/elementref.h"
#include "model/panelrecords.h"
#include "model/presets.h"
#include "model/readblock.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct DeviceHeader;

// Baud, parity (0 none, 1 odd, 2 even), data bits and stop bits of one of the
// panel's serial links.
struct SerialLinkParams {
    int baud = 19200;
    int parity = 0;
    int dataBits = 8;
    int stopBits = 1;
};

// One screen.
struct ScreenRecord {
    ElementList elements;   // drawing order
    int number = 1;         // 1-65535, unique
    int port = 0;           // 0 RS232, 1 RS485
    QByteArray description; // GBK; the dialogs accept at most 20 bytes
    int upScreen = 1;
    int downScreen = 1;
};

// The project in memory. Texts are GBK bytes.
class CZR24TextDoc {
public:
    CZR24TextDoc();
    ~CZR24TextDoc();
    CZR24TextDoc(const CZR24TextDoc&) = delete;
    CZR24TextDoc& operator=(const CZR24TextDoc&) = delete;
    CZR24TextDoc& operator=(CZR24TextDoc&&) = default;

    // The one subscriber of the document's notices (the view); an empty
    // handler unsubscribes.
    void Subscribe(DocumentNoticeHandler handler) { m_notice = std::move(handler); }
    // Passes `notice` to the subscriber, if there is one.
    void Announce(const DocumentNotice& notice) const;

    // The running simulation holds the project: while it is held nothing
    // replaces it, drops its elements or replaces the device, address table
    // and alarms the polling reads. The operations that would
    // (ReleaseScreens, CommitWorkingList, DeleteSelectedElements,
    // CopyCurrentScreenTo, DeleteCurrentScreen, TakeProject, TakeDevice,
    // CommitAddressTable, SetAlarmList) then change nothing and report the
    // refusal; their callers stop there. Set by the simulation alone.
    void Hold(bool held) { m_bHeld = held; }
    bool IsHeld() const { return m_bHeld; }

    // The working element list of the current screen; callers may change it.
    ElementList& GetElementList() { return m_elements; }
    // The working list becomes a copy of `list` (entries only, no new objects).
    void SetElementList(ElementList list) { m_elements = std::move(list); }
    std::vector<ScreenRecord>& GetScreenList() { return m_screens; }

    // The project reset's release of every element: only the last screen
    // stays, its list and the working list emptied; the elements are
    // announced as dropped. False while held.
    [[nodiscard]] bool ReleaseScreens();

    // The screen whose number is `number`, or nullptr.
    ScreenRecord* FindScreen(int number);
    // Default screen name: string 61366 followed by the number.
    QByteArray DefaultScreenName(int number) const;

    // Screens and their up/down ring.
    // The two ways the working list goes back into the current screen's
    // record. The plain copy: the list as it is (a screen change, the enable
    // rules, a device change).
    void StoreWorkingList();
    // The commit that ends its editing (save, download, new and copy screen):
    // selected flags cleared, static texts without text removed from the list
    // and released (announced as dropped), then the copy. False while held.
    [[nodiscard]] bool CommitWorkingList();
    // The canvas's Delete: the selected elements leave the working list, the
    // current screen's list follows, and they are announced as dropped.
    // False while held.
    [[nodiscard]] bool DeleteSelectedElements();
    // One new element of the same class and kind per entry, filled by the
    // source's CopyTo; entries whose type code is not 0-5 are skipped.
    static ElementList CloneElementList(const ElementList& list);
    // Links `screen` into the ring of the other screens, ordered by number
    // and wrapping at both ends: up = next smaller, down = next greater number;
    // the two neighbours are pointed at it.
    void LinkIntoRing(ScreenRecord& screen);
    // The new-screen dialog's screen: appended with an empty list, the
    // default port and `description`, linked into the ring and made current
    // with an empty working list. `number` must be unused.
    ScreenRecord& AddScreen(int number, const QByteArray& description);
    // Copy screen onto `target` (not the current screen): the working list
    // becomes a clone of the current screen's committed elements and `target`
    // holds the same list under its default name. An existing target keeps
    // its targets and port (its old elements are announced as dropped once
    // `target` is current); a new one is appended with the default port and
    // linked into the ring. `target` becomes current. Nothing while held.
    enum class Copied { kRefused, kReplaced, kAdded };
    [[nodiscard]] Copied CopyCurrentScreenTo(int target);
    // Deletes the current screen, first emptying the working list; its
    // neighbours in the ring are linked to each other. The only screen is
    // emptied and becomes screen 1 instead. The screen after it by number (the
    // one before when it was the greatest) becomes current with its elements
    // in the working list; returns its number, which may be 0. The deleted
    // screen's elements and the old working list's are announced as dropped
    // at the end. Nothing while held.
    [[nodiscard]] std::optional<int> DeleteCurrentScreen();
    // Takes over the project read into `loaded`, a fresh document: screens,
    // lists, settings, device, address table and presets; what belongs to the
    // session (download port, device list, editor state, the subscriber) stays.
    // The elements of the replaced project are announced as dropped. False
    // while held: `loaded` is left as it is.
    [[nodiscard]] bool TakeProject(CZR24TextDoc& loaded);
    // A device chosen or defined: its name, the header keys and its address
    // table replace the project's. False while held.
    [[nodiscard]] bool TakeDevice(const QByteArray& name, const DeviceHeader& header, AddressTable table);
    // The address-table editor's table becomes the project's. False while held.
    [[nodiscard]] bool CommitAddressTable(const AddressTable& table);
    // The alarm list's OK: its segments, the segment shown and the records
    // compiled from them replace the project's. False while held.
    [[nodiscard]] bool SetAlarmList(std::vector<AlarmSegment> segments, int current,
                                    std::vector<AlarmDownloadRecord> records);

    // Panel codes for the download's header block; -1 for values out of range.
    int ScreenSaverSeconds() const;
    int BaudCode(int link) const; // link 0: RS485 set, else RS232 set
    int SerialFrameByte(int link) const;

    // Device file and preset files of the device (devicefile.h, presetfiles.h).
    // WriteDeviceFile and ReadAddressTable return 0 or the id of their
    // message, for the caller to show.
    [[nodiscard]] int WriteDeviceFile(const QString& path);
    bool ReadDeviceHeader(const QString& path);
    [[nodiscard]] int ReadAddressTable(const QString& path);
    void ReadPresetFiles(const QString& programFolder);

    AddressTable m_addressTable;
    AddressTable m_editAddressTable;
    std::vector<ReadBlockMember> m_readBlockMembers;
    std::vector<ReadBlock> m_readBlocks;
    std::vector<int> m_selectedRows;
    std::vector<QByteArray> m_deviceNames;
    std::vector<GlobalButton> m_globalButtons;
    std::vector<RegisterCopyGroup> m_registerCopyGroups;
    std::vector<PresetDynText> m_presetDynTexts;
    std::vector<PresetRegister> m_presetRegisters;
    ElementList m_elements;
    std::vector<ScreenRecord> m_screens;
    int m_nCurrentScreen = 1;
    int m_nDownloadPort = 1;
    QByteArray m_strDownloadPort = "COM1";
    SerialLinkParams m_link485{19200, 0, 8, 1};
    SerialLinkParams m_link232{9600, 2, 7, 1};
    int m_nDeviceIndex = 0;
    int m_nDefaultPort = 0;
    QByteArray m_strDeviceName;
    int m_nSaverMode = 1;
    int m_nSaverTime = 0;
    int m_nStation = 1;
    QByteArray m_strControlElement;
    int m_bAutoSwitchScreen = 0;
    int m_nControlPort = 0;
    int m_bReportScreen = 0;
    int m_bClearAfterSwitch = 0;
    int m_nSaverScreen = 1;
    int m_nHomeScreen = 1;
    int m_bEncryptProject = 0;
    QByteArray m_strControlGroup;
    int m_bDirty = 0;
    QString m_strProjectPath;
    int m_nAlarmSegment = 0;
    int m_bSaveCancelled = 0;
    int m_bHighWordFirst = 0;
    QByteArray m_strDllName;
    int m_nScreenPrefixId = 61366;
    int m_bCanEdit = 1;
    int m_nEditGroupIndex = 0;
    int m_nButtonHeadByte = 0;
    int m_nMaxPasswordLevel = 0;
    int m_nCommBufferLength = 30;
    int m_bDeviceChosen = 0;
    int m_nFileVersion = 0;
    std::vector<AlarmSegment> m_alarmSegments;
    std::vector<AlarmDownloadRecord> m_alarmRecords;
    int m_bAutoScrollDown = 0;
    int m_bAutoScrollUp = 0;
    int m_nProjectPassword = 0;
    int m_nTimeout = 300;
    int m_bDeviceChanged = 0;
    std::vector<UserPassword> m_userPasswords;

private:
    // Announces the elements of `released` as dropped; `released` keeps them
    // alive until the subscriber has let go of them.
    void AnnounceDropped(const ElementList& released) const;
    // DeleteCurrentScreen without its announcement: the deleted screen's
    // elements are added to `released`.
    int RemoveCurrentScreen(ElementList& released);

    DocumentNoticeHandler m_notice;
    bool m_bHeld = false;
};
