#include "app/czr24textapp.h"

#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "platform/fonts.h"
#include "platform/qttranslation.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QSettings>

CZR24TextApp* CZR24TextApp::s_pInstance = nullptr;

CZR24TextApp::CZR24TextApp()
{
    s_pInstance = this;
}

CZR24TextApp::~CZR24TextApp()
{
    m_pMainWnd.reset(); // frame and view before the document
    m_pDocument.reset();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool CZR24TextApp::InitInstance(const QStringList& arguments)
{
    // 1. The Song face stands in for the program's Chinese font: the font
    // layer registers its names as substitutions.
    platform::MapFontFamily(QStringLiteral("SimSun"));

    // Qt's standard buttons and dialogs speak the program's language; dates
    // and the file dialogs' type names follow it.
    platform::InstallQtTranslation();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    // 2. Settings under the program's key, with the 4 most recent files.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    LoadStdProfileSettings(kRecentFiles);

    // 3. and 4. The single-document template's File New: document, frame, view.
    m_commands.OnCommand(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
    m_commands.OnCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
    ProcessShellFileNew();

    // 5. Dropped files. 6. The document type's registration with the desktop
    // is installed with the program (a .desktop file and the MIME type).
    m_pMainWnd->setAcceptDrops(true);
    connect(m_pMainWnd.get(), &CMainFrame::FileDropped, this, &CZR24TextApp::OpenDocumentFile);

    // 7. The command line: its first argument that is no option names a project.
    for (int i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1Char('-'))) {
            m_strCmdLineFile = arguments[i];
            break;
        }

    // 8. Show. 9. The program folder, ending in '/'.
    m_pMainWnd->show();
    m_pMainWnd->m_strProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    // 10. A project named on the command line, opened last.
    if (!m_strCmdLineFile.isEmpty())
        OpenProjectFile(m_strCmdLineFile);
    return true;
}

int CZR24TextApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

void CZR24TextApp::ProcessShellFileNew()
{
    m_pDocument = std::make_unique<CZR24TextDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>(m_pDocument.get());
    m_pMainWnd->OnCreate();
    m_pMainWnd->SetActiveView(new CZR24TextView(m_pDocument.get(), m_pMainWnd.get()));
    m_pMainWnd->AddCommandTarget(&m_commands);
}

CZR24TextView* CZR24TextApp::GetView() const
{
    return m_pMainWnd ? m_pMainWnd->GetActiveView() : nullptr;
}

bool CZR24TextApp::OpenProjectFile(const QString& path)
{
    if (!m_pMainWnd)
        return false;
    // Paths keep their folders: every absolute path here contains '/'.
    return OpenProject(path, false);
}

bool CZR24TextApp::OpenDocumentFile(const QString& path)
{
    if (path.isEmpty() || !OpenProjectFile(path))
        return false;
    if (QFileInfo(path).isFile())
        AddToRecentFileList(QFileInfo(path).absoluteFilePath());
    return true;
}

void CZR24TextApp::OnFileOpen()
{
    platform::FileDialogRequest request;
    request.initialName = res::LoadString(61353);
    request.filter = res::LoadString(61354) + QStringLiteral("(*.tdcf)");
    request.defaultSuffix = QStringLiteral("tdcf");
    request.folder = platform::FolderOf(m_pDocument ? m_pDocument->m_strProjectPath : QString());
    const QString path = platform::RunFileDialog(request, m_pMainWnd.get());
    if (!path.isEmpty())
        OpenProject(path, true);
    else if (CZR24TextView* view = GetView())
        view->m_bAskDevice = 1;
}

void CZR24TextApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd.get());
    dlg.exec();
}

bool CZR24TextApp::OpenProject(const QString& path, bool commitWorkingList)
{
    CZR24TextView* view = GetView();
    return view && view->OpenProject(path, commitWorkingList);
}

void CZR24TextApp::LoadStdProfileSettings(int count)
{
    QSettings settings;
    m_recentFiles.clear();
    for (int i = 1; i <= count; ++i) {
        const QString f = settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!f.isEmpty())
            m_recentFiles << f;
    }
}

void CZR24TextApp::SaveStdProfileSettings() const
{
    QSettings settings;
    settings.remove(QStringLiteral("Recent File List"));
    for (int i = 0; i < m_recentFiles.size(); ++i)
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), m_recentFiles[i]);
}

void CZR24TextApp::AddToRecentFileList(const QString& path)
{
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFiles)
        m_recentFiles.removeLast();
}
