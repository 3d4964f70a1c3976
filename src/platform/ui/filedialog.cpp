#include "platform/ui/filedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace platform {

namespace {
IFileDialogSink* g_sink = nullptr;
const QString kLastFolder = QStringLiteral("LastFolder");

// The folder of the last chosen file: read from the settings once, then kept
// here and written back at every choice.
QString& LastFolder()
{
    static QString folder = QSettings().value(kLastFolder).toString();
    return folder;
}

QString Run(const FileDialogRequest& request, QWidget* parent)
{
    if (g_sink)
        return g_sink->Run(request, parent);
    QFileDialog dlg(parent);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setDefaultSuffix(request.defaultSuffix);
    dlg.setNameFilter(request.filter);
    if (!request.folder.isEmpty() && QFileInfo(request.folder).isDir())
        dlg.setDirectory(request.folder);
    dlg.selectFile(request.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}
} // namespace

void SetFileDialogSink(IFileDialogSink* sink)
{
    g_sink = sink;
}

QString RunFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    FileDialogRequest r = request;
    if (r.folder.isEmpty())
        r.folder = LastFolder();
    const QString path = Run(r, parent);
    if (!path.isEmpty()) {
        LastFolder() = FolderOf(path);
        QSettings().setValue(kLastFolder, LastFolder());
    }
    return path;
}

QString FolderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace platform
