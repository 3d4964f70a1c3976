/*
 * Asks the base class for a file's type name and swaps four fixed English names for Chinese ones.
 */
#include "platform/ui/chinesefileiconprovider.h"

#include <QFileInfo>

namespace platform {

QString ChineseFileIconProvider::type(const QFileInfo& info) const
{
    static const struct {
        const char* english;
        const char* chinese;
    } kNames[] = {
        {"Folder", "文件夹"},
        {"Drive", "驱动器"},
        {"Shortcut", "快捷方式"},
        {"File", "文件"},
    };
    const QString name = QFileIconProvider::type(info);
    for (const auto& n : kNames)
        if (name == QLatin1String(n.english))
            return QString::fromUtf8(n.chinese);
    // Only a whole, case-exact match is replaced; a longer name containing "File" passes
    // unchanged.
    return name;
}

} // namespace platform
