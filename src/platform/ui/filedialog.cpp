#include "platform/ui/filedialog.h"

#include <QFileDialog>

namespace platform {

namespace {
IFileDialogSink* g_sink = nullptr;
}

void SetFileDialogSink(IFileDialogSink* sink)
{
    g_sink = sink;
}

QString RunFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    if (g_sink)
        return g_sink->Run(request, parent);
    QFileDialog dlg(parent);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setDefaultSuffix(request.defaultSuffix);
    dlg.setNameFilter(request.filter);
    dlg.selectFile(request.initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

} // namespace platform
