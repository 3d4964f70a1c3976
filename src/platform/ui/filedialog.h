#pragma once
#include <QString>

class QWidget;

// Every file dialog of the program goes through RunFileDialog. The production
// form is a QFileDialog; tests install a sink that answers with a scripted path.
namespace platform {

struct FileDialogRequest {
    bool save = false;       // a Save dialog, else an Open dialog (the file must exist)
    QString initialName;     // proposed file name
    QString filter;          // e.g. "VX4600组态数据文件(*.tdcf)"
    QString defaultSuffix;   // added to a name typed without one
    QString folder;          // where the dialog starts; empty: the folder last chosen in
};

class IFileDialogSink {
public:
    virtual ~IFileDialogSink() = default;
    // The chosen path, or an empty string when the dialog was cancelled.
    virtual QString Run(const FileDialogRequest& request, QWidget* parent) = 0;
};

// Installs the sink used from now on; nullptr restores the QFileDialog.
void SetFileDialogSink(IFileDialogSink* sink);

// The chosen path, or empty on Cancel. A Save dialog does not ask before
// replacing a file: its callers ask in their own words. The folder of a chosen
// path is where the next dialog without a folder starts, in this run and,
// through the settings (LastFolder), in the next.
QString RunFileDialog(const FileDialogRequest& request, QWidget* parent);

// The folder of the file `path`; empty for an empty path.
QString FolderOf(const QString& path);

} // namespace platform
