#pragma once
#include "platform/commandrouter.h"

#include <QObject>
#include <QStringList>
#include <memory>

class CZR24TextDoc;
class CMainFrame;
class CZR24TextView;

// The application object: start-up in its fixed order, the Open command, the
// About box and the recent-file list. One exists while the program runs,
// made after the QApplication.
class CZR24TextApp : public QObject {
    Q_OBJECT
public:
    CZR24TextApp();
    ~CZR24TextApp() override;

    static CZR24TextApp* Instance() { return s_pInstance; }

    // Start-up; `arguments` as QCoreApplication::arguments(). Always true.
    bool InitInstance(const QStringList& arguments);
    // Saves the recent-file list.
    int ExitInstance();

    // Opens a project named on the command line or dropped on the window;
    // false when there is no main window, or when the open is refused because
    // a running simulation holds the project.
    bool OpenProjectFile(const QString& path);
    // Files handed over by the window (drops): the project open, then the
    // path goes into the recent-file list; nothing when the open is refused.
    bool OpenDocumentFile(const QString& path);
    void OnFileOpen();
    void OnAppAbout();

    CMainFrame* GetMainFrame() const { return m_pMainWnd.get(); }
    CZR24TextDoc* GetDocument() const { return m_pDocument.get(); }
    CZR24TextView* GetView() const;

    static constexpr int kRecentFiles = 4;
    QStringList m_recentFiles;
    // The file the command line named (empty when none).
    QString m_strCmdLineFile;
    platform::CommandMap m_commands;

protected:
    // The open shared by the Open command and OpenProjectFile: File New
    // without the device dialog, then the project load. The project load
    // brings its body. False when it is refused.
    virtual bool OpenProject(const QString& path, bool commitWorkingList);

private:
    void ProcessShellFileNew();
    void LoadStdProfileSettings(int count);
    void SaveStdProfileSettings() const;
    void AddToRecentFileList(const QString& path);

    static CZR24TextApp* s_pInstance;
    std::unique_ptr<CZR24TextDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
