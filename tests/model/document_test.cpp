#include "model/czr24textdoc.h"

#include <gtest/gtest.h>

TEST(Document, DefaultsHoldOneScreen)
{
    CZR24TextDoc doc;
    ASSERT_EQ(doc.m_screens.size(), 1u);
    const ScreenRecord& s = doc.m_screens[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.description, QByteArray("\xbb\xad\xc3\xe6" "1"));
    EXPECT_EQ(s.upScreen, 1);
    EXPECT_EQ(s.downScreen, 1);
    EXPECT_EQ(doc.m_nCurrentScreen, 1);
    EXPECT_EQ(doc.m_link485.baud, 19200);
    EXPECT_EQ(doc.m_link232.parity, 2);
    EXPECT_EQ(doc.m_link232.dataBits, 7);
    EXPECT_EQ(doc.m_strDownloadPort, QByteArray("COM1"));
    EXPECT_EQ(doc.m_nSaverMode, 1);
    EXPECT_EQ(doc.m_nCommBufferLength, 30);
    EXPECT_EQ(doc.m_nTimeout, 300);
    EXPECT_EQ(doc.m_bCanEdit, 1);
    EXPECT_EQ(doc.m_nScreenPrefixId, 61366);
}

TEST(Document, PanelCodes)
{
    CZR24TextDoc doc;
    const int saver[][2] = {{0, 0}, {1, 180}, {2, 300}, {3, 600}, {4, 900}, {5, 1200},
                            {6, 1800}, {7, 2700}, {8, 3600}, {9, 20}, {10, -1}, {-1, -1}};
    for (auto& c : saver) {
        doc.m_nSaverTime = c[0];
        EXPECT_EQ(doc.ScreenSaverSeconds(), c[1]) << "code " << c[0];
    }
    const int baud[][2] = {{4800, 1}, {9600, 2}, {19200, 3}, {38400, 4}, {57600, 5}, {115200, 6}, {2400, -1}};
    for (auto& c : baud) {
        doc.m_link485.baud = c[0];
        EXPECT_EQ(doc.BaudCode(0), c[1]) << c[0];
    }
    EXPECT_EQ(doc.BaudCode(1), 2); // RS232 set keeps its 9600

    struct Frame { int data, stop, parity, code; };
    const Frame frames[] = {{8, 1, 0, 4}, {7, 1, 2, 34}, {6, 2, 1, 25}, {8, 1, 3, 4}, {5, 1, 0, 0}};
    for (const Frame& f : frames) {
        doc.m_link232 = {9600, f.parity, f.data, f.stop};
        EXPECT_EQ(doc.SerialFrameByte(1), f.code) << f.data << f.stop << f.parity;
    }
}
