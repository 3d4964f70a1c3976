#pragma once
#include <QFileIconProvider>

namespace platform {

// The file dialogs' icons, with the type names Qt gives without a translation
// ("Folder", "Drive", "Shortcut", "File") in Chinese. File types named by the
// MIME database follow the default locale. Safe to call from the file
// model's worker thread.
class ChineseFileIconProvider : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

} // namespace platform
