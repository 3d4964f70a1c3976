// The file dialogs as the program runs them: Qt's own dialog, in Chinese
// throughout.
#include "editorfixture.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>

using namespace res;

namespace {

using FileDialogs = EditorFixture;

// True at the first character from U+4E00 to U+9FFF. Digits, Latin letters, Chinese punctuation
// and an empty text give false.
bool HasChinese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The texts of the open file dialog's detail rows in `folder`, by name:
// size, type, date. Cancels the dialog.
void ReadRows(const QString& folder, const QStringList& names, QMap<QString, QStringList>& rows)
{
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->setDirectory(folder);
    auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // Polled, because the file system model fills its rows in the background. Each try starts from
    // an empty map, so nothing read before the folder was loaded lingers.
    const auto read = [&] {
        rows.clear();
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << model->index(r, c, view->rootIndex()).data().toString();
            // The name leaves the list before the rest is stored: {"a.bmp", size, type, date}
            // becomes rows["a.bmp"] = {size, type, date}, so the date is at index 2.
            rows[cells.takeFirst()] = cells;
        }
        for (const QString& name : names)
            if (!rows.contains(name) || rows[name].at(2).isEmpty())
                return false;
        return true;
    };
    // A timeout is only noted, not returned on: the reject below must still run, or the dialog
    // would stay open and the command that opened it would not return.
    EXPECT_TRUE(QTest::qWaitFor(read, 5000));
    dlg->reject();
}

} // namespace

TEST_F(FileDialogs, NameTypesSizesAndDatesInChinese)
{
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    NewProject();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"a.tdcf", "a.bmp"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is given because the text holds NUL bytes; these four bytes are the "4 字节"
        // expected below.
        file.write("BM\0\0", 4);
    }
    platform::SetFileDialogSink(nullptr); // Qt's own dialog
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const struct {
        int command;
        const char* file; // the file its filter shows
    } cases[] = {{ID_FILE_OPEN, "a.tdcf"}, {ID_FILE_SAVE_AS, "a.tdcf"}, {ID_TOOL_PICTURE, "a.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString file = QString::fromLatin1(c.file);
        QMap<QString, QStringList> rows;
        // Queued before the command runs: Run is held up by the modal dialog, whose own event loop
        // fires the timer. The captured locals outlive the call for the same reason.
        QTimer::singleShot(0, [&] { ReadRows(dir.path(), {QStringLiteral("sub"), file}, rows); });
        Run(c.command);
        // Stops here if a row is missing, since at() on the empty list that rows[...] would then
        // give is out of range.
        ASSERT_TRUE(rows.contains("sub") && rows.contains(file)) << rows.keys().join(' ').toStdString();
        EXPECT_EQ(rows["sub"].at(1), QStringLiteral("文件夹"));
        EXPECT_EQ(rows[file].at(0), QStringLiteral("4 字节"));
        EXPECT_TRUE(HasChinese(rows[file].at(1))) << rows[file].at(1).toStdString();
        const QFileInfo info(dir.filePath(file));
        EXPECT_EQ(rows[file].at(2), chinese.toString(info.lastModified(), QLocale::ShortFormat));
    }
}
