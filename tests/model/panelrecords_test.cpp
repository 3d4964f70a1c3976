/*
 * Checks the steps that derive or correct document data: building alarm download records from
 * alarm segments, lowering password levels that are too high, and listing text ids for the levels.
 * The tests fill a CZR24TextDoc directly, call one function and look at the changed document.
 * Alarm segments name a group and a start index as text, and the address table turns these into
 * numbers.
 */
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/czr24textdoc.h"
#include "model/panelrecords.h"

#include <gtest/gtest.h>

namespace {

// A coil group, a word.bit group and a word group.
AddressTable AlarmTable()
{
    // The position in this table is what a record reports as groupIndex. X0-X3 lie at 0x100-0x103;
    // M20.0-M20.3 share address 20 and differ by bit.
    AddressTable t(3);
    t[0].name = "X";
    t[0].coilFlag = 1;
    for (int i = 0; i < 4; ++i)
        t[0].elements.push_back({"X" + QByteArray::number(i), 0x100 + i, 0});
    t[1].name = "M";
    t[1].coilFlag = 0;
    for (int b = 0; b < 4; ++b)
        t[1].elements.push_back({"M20." + QByteArray::number(b), 20, b});
    t[2].name = "D";
    t[2].width = 16;
    return t;
}

// Builds a segment with the given number of alarms plus one blank entry at the end, which must not
// be counted or copied into the record.
AlarmSegment Segment(const QByteArray& group, const QByteArray& start, int alarms)
{
    AlarmSegment s;
    s.station = "5";
    s.port = "1";
    s.group = group;
    s.startIndex = start;
    for (int i = 0; i < alarms; ++i)
        s.entries.push_back({"n" + QByteArray::number(i), "alarm" + QByteArray::number(i)});
    s.entries.push_back({});
    return s;
}

} // namespace

TEST(PanelRecords, RebuildAlarmRecords)
{
    CZR24TextDoc doc;
    doc.m_addressTable = AlarmTable();
    doc.m_alarmSegments = {
        Segment("X", "1", 0), // only the blank entry: no record
        Segment("X", "1", 3),
        Segment("M", "2", 1),
        Segment("Y", "0", 1), // group missing
        Segment("X", "4", 1), // start beyond the group
    };
    RebuildAlarmRecords(doc);
    // Five segments give four records: an empty segment is skipped, but one that cannot be
    // resolved still gets a record, with -1 marking what was not found.
    ASSERT_EQ(doc.m_alarmRecords.size(), 4u);

    const AlarmDownloadRecord& coil = doc.m_alarmRecords[0];
    EXPECT_EQ(coil.count, 3);
    // Start index 1 picks the second element of the group, X1 at 0x100 + 1.
    EXPECT_EQ(coil.startAddress, 0x101);
    EXPECT_EQ(coil.station, 5);
    EXPECT_EQ(coil.port, 1);
    EXPECT_EQ(coil.coilFlag, 1);
    EXPECT_EQ(coil.groupIndex, 0);
    EXPECT_EQ(coil.texts, (std::vector<QByteArray>{"alarm0", "alarm1", "alarm2"}));

    const AlarmDownloadRecord& wordBit = doc.m_alarmRecords[1];
    EXPECT_EQ(wordBit.startAddress, 20);
    EXPECT_EQ(wordBit.startBit, 2);
    EXPECT_EQ(wordBit.coilFlag, 0);
    EXPECT_EQ(wordBit.groupIndex, 1);

    EXPECT_EQ(doc.m_alarmRecords[2].groupIndex, -1);
    EXPECT_EQ(doc.m_alarmRecords[2].startAddress, -1);
    // The group is found, but its indexes end at 3, so start index 4 has no address.
    EXPECT_EQ(doc.m_alarmRecords[3].groupIndex, 0);
    EXPECT_EQ(doc.m_alarmRecords[3].startAddress, -1);

    doc.m_alarmSegments.clear();
    // The list is rebuilt from nothing and not appended to, so old records disappear with their
    // segments.
    RebuildAlarmRecords(doc);
    EXPECT_TRUE(doc.m_alarmRecords.empty());
}

// A level is kept while it is below the maximum: with maximum 3, level 2 stays and 3 falls to 0.
// Falling to 0 also clears the password bit.
TEST(PanelRecords, ClampPasswordLevelsOfButtons)
{
    struct Case { int maxLevel, level, keptLevel; bool keptProtected; };
    const Case cases[] = {{0, 0, 0, false}, {0, 2, 0, false}, {3, 2, 2, true}, {3, 3, 0, false}, {2, 2, 0, false}, {2, 1, 1, true}};
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        GlobalButton b;
        b.passwordLevel = c.level;
        b.flags2 = kButtonPasswordBit | 0x01;
        doc.m_globalButtons = {b};
        doc.m_nMaxPasswordLevel = c.maxLevel;
        ASSERT_TRUE(ClampPasswordLevels(doc));
        EXPECT_EQ(doc.m_globalButtons[0].passwordLevel, c.keptLevel) << c.maxLevel << " " << c.level;
        EXPECT_EQ((doc.m_globalButtons[0].flags2 & kButtonPasswordBit) != 0, c.keptProtected) << c.maxLevel << " " << c.level;
        EXPECT_EQ(doc.m_globalButtons[0].flags2 & 0x01, 0x01); // other bits stay
    }
}

// Same rule as for buttons, applied to elements on the current screen, on another screen and in
// the working list m_elements.
TEST(PanelRecords, ClampPasswordLevelsOfElements)
{
    struct Case { int maxLevel, level, kept; };
    const Case cases[] = {{2, 2, 0}, {2, 1, 1}, {3, 2, 2}, {3, 3, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        CZR24TextDoc doc;
        auto key = std::make_shared<CFunctionKeyElement>();
        key->m_nPasswordLevel = c.level;
        auto reg = std::make_shared<CRegisterElement>();
        reg->m_nUserLevel = c.level;
        // Lies in m_elements alone, so it is reached only if the working list is taken into
        // account as well as the stored screens.
        auto uncommitted = std::make_shared<CFunctionKeyElement>();
        uncommitted->m_nPasswordLevel = c.level;
        // The register lies on another screen; the current one is committed first.
        doc.m_screens[0].elements = {{kFunctionKey, key}};
        ScreenRecord other;
        other.number = 2;
        other.elements.push_back({kRegister, reg});
        doc.m_screens.push_back(other);
        doc.m_elements = {{kFunctionKey, key}, {kFunctionKey, uncommitted}};
        doc.m_nMaxPasswordLevel = c.maxLevel;
        ASSERT_TRUE(ClampPasswordLevels(doc));
        EXPECT_EQ(key->m_nPasswordLevel, c.kept) << c.maxLevel << " " << c.level;
        EXPECT_EQ(reg->m_nUserLevel, c.kept) << c.maxLevel << " " << c.level;
        EXPECT_EQ(uncommitted->m_nPasswordLevel, c.kept) << c.maxLevel << " " << c.level;
    }
}

// Level n has the text id 61380 + n. Level 0 gets an id of its own, higher maxima list levels 1 up
// to the maximum, and 4 yields nothing.
TEST(PanelRecords, PasswordLevelsUpToTheHighestUserLevel)
{
    EXPECT_EQ(PasswordLevelIds(0), std::vector<int>{61380});
    EXPECT_EQ(PasswordLevelIds(2), (std::vector<int>{61381, 61382}));
    EXPECT_EQ(PasswordLevelIds(3), (std::vector<int>{61381, 61382, 61383}));
    EXPECT_TRUE(PasswordLevelIds(4).empty());
}
