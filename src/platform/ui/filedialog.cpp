/*
 * Fills in a missing start folder, takes a path from the installed sink or else from a
 * QFileDialog, and keeps the folder of a chosen path for the next call. The sink gets the request
 * with its folder already filled in, and its paths are remembered like the dialog's. An empty path
 * leaves the kept folder and the settings as they were.
 */
#include "platform/ui/filedialog.h"

#include "platform/ui/chinesefileiconprovider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSettings>

namespace platform {

namespace {
IFileDialogSink* g_sink = nullptr;
const QString kLastFolder = QStringLiteral("LastFolder");

// The folder of the last chosen file: read from the settings once, then kept
// here and written back at every choice.
QString& LastFolder()
{
    // Runs at the first call only, so the application's organization and name must be set before
    // then for QSettings to find the value.
    static QString folder = QSettings().value(kLastFolder).toString();
    return folder;
}

// The file list's sizes and dates in the default locale: Qt writes them in
// the system's.
class LocaleFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        // A folder has no size to format, so its cell falls through to the model's own text below.
        if (index.column() == kSizeColumn && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

QString Run(const FileDialogRequest& request, QWidget* parent)
{
    if (g_sink)
        return g_sink->Run(request, parent);
    ChineseFileIconProvider icons; // outlives the dialog's file model
    QFileDialog dlg(parent);
    dlg.setIconProvider(&icons);
    // The dialog, as parent, deletes the proxy.
    dlg.setProxyModel(new LocaleFileColumns(&dlg));
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setDefaultSuffix(request.defaultSuffix);
    dlg.setNameFilter(request.filter);
    // A remembered folder may be gone by now; the dialog then starts where it would by default.
    if (!request.folder.isEmpty() && QFileInfo(request.folder).isDir())
        dlg.setDirectory(request.folder);
    // Follows setDirectory so that a bare name is proposed in that folder.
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
    // "/data/a.tdcf" gives "/data"; a relative path is first resolved against the working
    // directory.
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace platform
