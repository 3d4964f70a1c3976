// A layout run with fonts of its own names the Latin and the Chinese face it
// is for: those faces must be the ones drawing the windows' Latin and Chinese
// text, so that a missing font package or a font set that does not take
// effect fails the run instead of checking the usual faces once more.
#include <QApplication>
#include <QFontDatabase>
#include <QRawFont>
#include <gtest/gtest.h>

TEST(LayoutFont, TextIsDrawnInTheFacesOfTheRun)
{
    const struct {
        const char* variable;
        QFontDatabase::WritingSystem script;
    } kFaces[] = {{"VX_TEST_LATIN_FACE", QFontDatabase::Latin},
                  {"VX_TEST_CHINESE_FACE", QFontDatabase::SimplifiedChinese}};
    bool named = false;
    for (const auto& f : kFaces) {
        const QString face = qEnvironmentVariable(f.variable);
        if (face.isEmpty())
            continue;
        named = true;
        const QRawFont drawn = QRawFont::fromFont(QApplication::font(), f.script);
        EXPECT_EQ(drawn.familyName().toStdString(), face.toStdString()) << f.variable;
    }
    if (!named)
        GTEST_SKIP() << "not a run with fonts of its own";
}
