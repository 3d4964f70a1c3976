/*
 * Checks the record writer and reader against each other and against a fixed byte string, so that
 * a byte order swapped on both sides still shows.
 */
#include "model/recordio.h"

#include <gtest/gtest.h>

TEST(RecordIo, WritesAndReadsEveryWidth)
{
    QByteArray buf;
    RecordWriter w(buf);
    // Only the low byte is written: 0x1FF goes out as FF.
    w.U8(0x1FF);
    w.BE16(0x1234);
    w.LE16(0x1234);
    w.BE32(0x01020304);
    w.LE32(0x01020304);
    EXPECT_EQ(buf.toHex(), QByteArray("ff123434120102030404030201"));
    RecordReader r(buf);
    EXPECT_EQ(r.U8(), 0xFF);
    EXPECT_EQ(r.BE16(), 0x1234);
    EXPECT_EQ(r.LE16(), 0x1234);
    EXPECT_EQ(r.BE32(), 0x01020304u);
    EXPECT_EQ(r.LE32(), 0x01020304u);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Left(), 0);
}

TEST(RecordIo, ReadPastTheEndFailsAndStaysFailed)
{
    const QByteArray buf("\x01\x02\x03", 3);
    RecordReader r(buf);
    EXPECT_EQ(r.BE16(), 0x0102);
    // Two bytes are asked for and one is left, so none is returned.
    EXPECT_TRUE(r.Bytes(2).isEmpty());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0); // the remaining byte is not handed out after a failure
    RecordReader r2(buf);
    EXPECT_FALSE(r2.Skip(-1));
    EXPECT_TRUE(RecordReader(buf).Skip(3));
}
