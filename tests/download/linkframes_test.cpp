/*
 * Checks the download link's Modbus CRC, its fixed start and end frames, the block frame builder
 * and the reply check against one another. CRC values are pinned by known vectors first, and the
 * later tests then use Crc16Modbus to judge frames. A frame carries its CRC in the last two bytes,
 * low byte first, which is also the order CheckReply demands.
 */
#include "download/cseriallink.h"
#include "download/linkframes.h"

#include <gtest/gtest.h>
#include <vector>

TEST(Crc16Modbus, KnownVectors)
{
    struct Case { std::vector<unsigned char> bytes; uint16_t crc; };
    const Case cases[] = {
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
        {{0x01, 0x02}, 0xE181},
        {{0x01, 0x10}, 0xEC01},
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x02}, 0x0BC4},
        {{}, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crc16Modbus(int(c.bytes.size()), c.bytes.data()), c.crc) << c.bytes.size() << " bytes";
}

TEST(LinkFrames, StartAndEndFramesCarryTheirCrcLowByteFirst)
{
    for (const unsigned char* frame : {kStartFrame, kEndFrame}) {
        const uint16_t crc = Crc16Modbus(2, frame);
        EXPECT_EQ(frame[0], kLinkStation);
        EXPECT_EQ(frame[2], crc & 0xFF);
        EXPECT_EQ(frame[3], crc >> 8);
    }
}

TEST(LinkFrames, AllZeroBlockTwo)
{
    const std::vector<unsigned char> data(kBlockSize, 0);
    std::vector<unsigned char> frame(kDataFrameSize + 4, 0xAA);
    const uint16_t crc = BuildBlockFrame(data.data(), frame.data(), 2);

    EXPECT_EQ(frame[0], 0x01);
    EXPECT_EQ(frame[1], 0x05);
    EXPECT_EQ(frame[2], 0x02);
    for (int i = 3; i < 3 + kBlockSize; ++i)
        ASSERT_EQ(frame[i], 0) << i;
    // The CRC covers the three header bytes and the 1024 data bytes, 3 + 1024 = 1027, so it lands
    // at offsets 1027 and 1028.
    EXPECT_EQ(crc, Crc16Modbus(1027, frame.data()));
    EXPECT_EQ(frame[1027], crc & 0xFF);
    EXPECT_EQ(frame[1028], crc >> 8);
    EXPECT_EQ(frame[1029], 0xAA) << "wrote past the frame";
}

TEST(LinkFrames, BlockFrameCarriesStationNumberAndData)
{
    std::vector<unsigned char> data(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    std::vector<unsigned char> frame(kDataFrameSize);
    BuildBlockFrame(data.data(), frame.data(), 0x123, 9);
    EXPECT_EQ(frame[0], 9);
    // Only the low byte of the block number fits in the frame: 0x123 goes out as 0x23.
    EXPECT_EQ(frame[2], 0x23);
    EXPECT_EQ(std::vector<unsigned char>(frame.begin() + 3, frame.begin() + 1027), data);
    CSerialLink link;
    EXPECT_TRUE(link.CheckReply(frame.data(), kDataFrameSize));
}

TEST(CSerialLink, CheckReply)
{
    struct Case { std::vector<unsigned char> reply; bool good; };
    // The CRC of 01 02 is 0xE181, so a good reply ends in 81 E1. Two bytes are the least that can
    // pass, being a CRC with nothing before it.
    const Case cases[] = {
        {{0x01, 0x02, 0x81, 0xE1}, true},
        {{0x01, 0x02, 0x81, 0xE0}, false}, // last byte changed
        {{0x01, 0x02, 0xE1, 0x81}, false}, // CRC high byte first
        {{0x01, 0x05, 0x02, 0x00, 0x00}, false},
        {{0xFF, 0xFF}, true},               // the CRC of no bytes
        {{0x01}, false},
        {{}, false},
    };
    CSerialLink link;
    for (const Case& c : cases)
        EXPECT_EQ(link.CheckReply(c.reply.data(), int(c.reply.size())), c.good) << c.reply.size() << " bytes";
}
