// A layout run with fonts of its own names the Chinese face it is for: that
// face must be the one drawing the windows' Chinese text, so that a missing
// font package or a font set that does not take effect fails the run instead
// of checking the usual face once more.
#include <QApplication>
#include <QFontDatabase>
#include <QRawFont>
#include <gtest/gtest.h>

TEST(LayoutFont, ChineseTextIsDrawnInTheFaceOfTheRun)
{
    const QString face = qEnvironmentVariable("VX_TEST_CHINESE_FACE");
    if (face.isEmpty())
        GTEST_SKIP() << "not a run with fonts of its own";
    const QRawFont drawn = QRawFont::fromFont(QApplication::font(), QFontDatabase::SimplifiedChinese);
    EXPECT_EQ(drawn.familyName().toStdString(), face.toStdString());
}
