#pragma once

// Qt's own texts (the standard buttons of message boxes, the file dialogs) in
// the program's language: Qt's Simplified Chinese translation from the Qt
// installation, installed once for the running application before the first
// window. False when the translation is not installed; Qt then stays English.
namespace platform {

bool InstallQtTranslation();

} // namespace platform
