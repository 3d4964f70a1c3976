// A picture of the running editor with one element of every kind, for a
// person to look at: <build>/tests/artifacts/editor.png.
#include "editorfixture.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace res;

// Places eight elements by tool command in a new project, selects the lamp, then saves a grab of
// the whole frame and one of the canvas. It checks only that placing and saving succeed; the
// pixels are compared with nothing.
TEST_F(EditorFixture, ScreenshotWithEveryKindOfElement)
{
    NewProject();
    // Deletes its folder when destroyed, so the bitmap lasts until the test ends.
    QTemporaryDir dir;
    QImage art(56, 28, QImage::Format_RGB32);
    art.fill(Qt::white);
    {
        // The inner scope destroys the painter, ending its work on the image before the save.
        QPainter p(&art);
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(2, 2, 24, 24));
        p.fillRect(QRect(30, 6, 22, 16), Qt::darkGray);
    }
    const QString bmp = dir.filePath("logo.bmp");
    ASSERT_TRUE(art.save(bmp, "BMP"));
    files.path = bmp;

    const struct {
        int command;
        QPoint at;
    } placements[] = {{ID_TOOL_STATIC_TEXT, {3, 3}}, {ID_TOOL_DYNAMIC_TEXT, {2, 45}}, {ID_TOOL_REGISTER, {2, 95}},
                      {ID_TOOL_PICTURE, {107, 95}},  {ID_TOOL_LAMP, {208, 6}},        {ID_TOOL_FUNCTION_KEY, {208, 67}},
                      {ID_TOOL_BAR_GRAPH, {259, 6}}, {ID_TOOL_TREND_CHART, {309, 6}}};
    for (const auto& p : placements)
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
    ASSERT_EQ(doc->GetElementList().size(), 8u);
    // Four pixels right of and below the lamp's placement point (208, 6).
    Click({212, 10}); // the lamp, with its selection frame

    const QImage shot = frame->grab().toImage();
    const QString folder = QStringLiteral(VX_ARTIFACT_DIR);
    // QImage::save creates no missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/editor.png")));
    EXPECT_TRUE(canvas->grab().toImage().save(folder + QStringLiteral("/canvas.png")));
}
