/*
 * Runs the main frame's download commands from the command table down to the bytes that reach a
 * panel fixture. An environment variable points COM1 at the fixture's port, while a file dialog
 * sink and a queued answer to the modal dialog play the user. Answers must be in place before
 * Execute(), which returns when the command is done. Afterwards the tests compare the received
 * pages, the recorded messages and the values the frame keeps.
 */
#include "app/cmainframe.h"
#include "common/messagerecorder.h"
#include "download/fontfileglyphs.h"
#include "editor/czr24textview.h"
#include "fixtures/panelfixture.h"
#include "model/czr24textdoc.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace res;

namespace {
// Answers every file dialog with one path and remembers what was asked.
class FileAnswer : public platform::IFileDialogSink {
public:
    // The sink is process-wide and is this very object, so the destructor unregisters it and no
    // dangling pointer stays behind.
    explicit FileAnswer(QString path) : m_path(std::move(path)) { platform::SetFileDialogSink(this); }
    ~FileAnswer() override { platform::SetFileDialogSink(nullptr); }
    QString Run(const platform::FileDialogRequest& request, QWidget*) override
    {
        requests.push_back(request);
        return m_path;
    }
    std::vector<platform::FileDialogRequest> requests;

private:
    QString m_path;
};

// Fills the modal dialog that opens next and presses its button `button`.
void AnswerModal(std::vector<std::pair<const char*, QString>> fields, const char* button, QString* title)
{
    // The zero timer fires once the dialog's event loop runs. The fields are copied into the
    // lambda, but `title` must outlive it. With no modal dialog open nothing is done, and the
    // caller's check of the title fails.
    QTimer::singleShot(0, [fields, button, title] {
        QWidget* dlg = QApplication::activeModalWidget();
        if (!dlg)
            return;
        *title = dlg->windowTitle();
        for (const auto& [id, text] : fields)
            dlg->findChild<QLineEdit*>(QString::fromLatin1(id))->setText(text);
        dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}

// The frame with its view, COM1 pointing at a panel fixture in page mode.
struct FrameCommands : testing::Test {
    FrameCommands() : panel(PageMode()), frame(&doc)
    {
        qputenv("VX4600_COM1", panel.PortPath().toLocal8Bit());
        frame.OnCreate();
        frame.SetActiveView(new CZR24TextView(&doc, &frame));
    }
    ~FrameCommands() override { qunsetenv("VX4600_COM1"); }
    static PanelFixture::Script PageMode()
    {
        PanelFixture::Script s;
        s.pageFrames = true;
        return s;
    }
    QStringList Messages() const { return MessageRecorder::Instance().texts; }

    // Declaration order counts: the panel's port exists before the constructor body names it, and
    // the frame is destroyed before the document it points to.
    PanelFixture panel;
    CZR24TextDoc doc;
    CMainFrame frame;
    QTemporaryDir dir;
    QString title;
};
} // namespace

TEST_F(FrameCommands, GlyphDownloadAndPingSetSitBesideTheDownload)
{
    QMenu* options = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == QStringLiteral("选项(&O)"))
            options = a->menu();
    ASSERT_TRUE(options);
    QList<int> ids;
    for (QAction* a : options->actions())
        if (!a->isSeparator())
            ids << a->data().toInt();
    EXPECT_EQ(ids, (QList<int>{ID_DOWNLOAD, ID_GLYPH_DOWNLOAD, ID_PING_SET, ID_SIMULATE}));
    // Page download is not in the menu list above, yet it must be enabled and have F4 as its
    // shortcut.
    for (int id : {ID_PAGE_DOWNLOAD, ID_GLYPH_DOWNLOAD, ID_PING_SET})
        EXPECT_TRUE(frame.Commands().Query(id).m_bEnabled) << id;
    EXPECT_EQ(frame.Commands().Action(ID_PAGE_DOWNLOAD)->shortcut(), QKeySequence(Qt::Key_F4));
}

TEST_F(FrameCommands, PageDownloadAsksFileAndRangeAndKeepsTheRange)
{
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(4 * 256, 0);
    // Each byte holds its page number plus one, so page 2 is all 3s and page 3 all 4s.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i / 256 + 1);
    file.write(bytes);
    file.close();
    FileAnswer answer(path);

    AnswerModal({{"1057", "2"}, {"1058", "3"}}, "1", &title);
    ASSERT_TRUE(frame.Commands().Execute(ID_PAGE_DOWNLOAD));
    EXPECT_EQ(title, QStringLiteral("PAGE SET"));
    ASSERT_EQ(answer.requests.size(), 1u);
    EXPECT_FALSE(answer.requests[0].save);
    EXPECT_EQ(answer.requests[0].defaultSuffix, QStringLiteral("bin"));
    EXPECT_EQ(panel.BlockOrder(), (std::vector<int>{2, 3}));
    // A page travels as 258 bytes: its own 256 and the first two of the next page.
    std::vector<unsigned char> page2(258, 3);
    page2[256] = page2[257] = 4;
    EXPECT_EQ(panel.Block(2), page2);
    EXPECT_EQ(Messages(), QStringList{LoadString(61216)});
    EXPECT_EQ(frame.m_nFirstPage, 2);
    EXPECT_EQ(frame.m_nLastPage, 3);
}

TEST_F(FrameCommands, GlyphDownloadSendsTheFramesGlyphs)
{
    // The font file is looked up through the current folder, so the test moves there and back.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile font(fontfile::FileName());
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    // Offset 45120 is (0xB0 - 0xA1) * 94 * 32, fifteen rows of 94 glyphs at 32 bytes each; the
    // last 32 bytes are the glyph itself.
    QByteArray bytes(45120 + 32, 0);
    bytes[45120] = char(0x80); // the top-left dot of 0xB0A1
    font.write(bytes);
    font.close();
    frame.Glyphs().Append(0xB0, 0xA1);

    ASSERT_TRUE(frame.Commands().Execute(ID_GLYPH_DOWNLOAD));
    QDir::setCurrent(previous);
    std::vector<unsigned char> page(258, 0);
    page[0] = 0x01;
    EXPECT_EQ(panel.BlockOrder(), std::vector<int>{96});
    EXPECT_EQ(panel.Block(96), page);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FrameCommands, PingSetStoresTheStation)
{
    AnswerModal({{"1143", "1a"}}, "1", &title);
    ASSERT_TRUE(frame.Commands().Execute(ID_PING_SET));
    EXPECT_EQ(title, QStringLiteral("Ping Set"));
    EXPECT_EQ(frame.m_nPingStation, 26);
}
