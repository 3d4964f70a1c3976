/*
 * Loads one translator, owned by the application and found again by its object name, so a repeated
 * call installs no second one.
 */
#include "platform/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool InstallQtTranslation()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString name = QStringLiteral("qtbase_zh_CN");
    if (app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(app); // lives as long as the application
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Deletion also removes the named child, so a later call tries again instead of reporting
        // success.
        delete translator;
        return false;
    }
    return true;
}

} // namespace platform
