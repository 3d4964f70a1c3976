// Project save and open of the view: the file dialog, the save file, the
// progress window, and the take-over of a project read into a fresh document.
// The load lives here rather than in the document because it drives the
// tree, the pages, the status bar and the progress window.
#include "editor/cpanectrl.h"
#include "editor/cprogressdlg.h"
#include "editor/czr24textview.h"
#include "editor/ieditorframe.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "model/projectfile.h"
#include "model/savefile.h"
#include "pages/cbargraphpage.h"
#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cregisterpage.h"
#include "pages/ctrendchartpage.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

using namespace platform;

namespace {

// The project file dialog of saving, starting in the project's folder.
FileDialogRequest ProjectFileDialog(bool save, const QString& projectPath)
{
    FileDialogRequest r;
    r.save = save;
    r.folder = FolderOf(projectPath);
    r.initialName = res::LoadString(61353);
    r.filter = res::LoadString(61354) + QStringLiteral("(*.tdcf)");
    r.defaultSuffix = QStringLiteral("tdcf");
    return r;
}

// The canvas's settings byte of the file (CPaneCtrl::WriteSettings).
int CanvasSettingsByte(const CZR24TextView* view)
{
    return view->GetCanvas() ? view->GetCanvas()->m_nSettings & 0xFF : 1;
}

void SetProgress(CProgressDlg* progress, int value)
{
    if (progress)
        progress->m_progressBar->setValue(value);
}

} // namespace

void CZR24TextView::InstallProjectCommands()
{
    m_commands.OnCommand(res::ID_FILE_SAVE, [this] { OnFileSave(); });
    m_commands.OnCommand(res::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

void CZR24TextView::OnFileSave()
{
    m_bSaveAs = 0;
    SaveProject();
    if (m_bSaveCompleted)
        m_pDocument->m_bDirty = 0;
}

void CZR24TextView::OnFileSaveAs()
{
    m_bSaveAs = 1;
    SaveProject();
    if (m_bSaveCompleted)
        m_pDocument->m_bDirty = 0;
}

void CZR24TextView::SaveProject()
{
    CZR24TextDoc& doc = *m_pDocument;
    // Every save starts with clear flags; one that does not complete sets
    // both, so that neither the close nor File New goes on without the file.
    doc.m_bSaveCancelled = 0;
    m_bSaveCancelledView = 0;
    m_bSaveCompleted = 0;
    const auto abandon = [&] {
        doc.m_bSaveCancelled = 1;
        m_bSaveCancelledView = 1;
    };
    // A held project is not saved: nothing is written, the save does not complete.
    if (!doc.CommitWorkingList())
        return abandon();

    if (!doc.m_strProjectPath.isEmpty() && !m_bSaveAs) {
        if (!WriteProject(doc.m_strProjectPath))
            return abandon();
        m_bSaveCompleted = 1;
        return;
    }
    for (;;) {
        const QString path = RunFileDialog(ProjectFileDialog(true, doc.m_strProjectPath), m_pFrame->DialogParent());
        if (path.isEmpty())
            return abandon();
        if (QFileInfo::exists(path) && ShowMessage(path + res::LoadString(61225), MB_YESNO) != IDYES)
            continue;
        if (!WriteProject(path))
            return abandon();
        // The path is the project's only once its file is written.
        doc.m_strProjectPath = path;
        m_pFrame->UpdateTitle();
        m_bSaveCompleted = 1;
        return;
    }
}

bool CZR24TextView::WriteProject(const QString& path)
{
    CZR24TextDoc& doc = *m_pDocument;
    const bool shown = m_bAskDevice == 1;
    const int screens = int(doc.m_screens.size());
    if (shown && !OpenProgress(61377, 61378, screens + 3))
        return false;
    AddressContext ctx;
    ctx.addressTableMode = m_pFrame->AddressTableMode() != 0;
    QByteArray bytes;
    const int error = WriteProjectFile(doc, ctx, CanvasSettingsByte(this), bytes);
    SetProgress(m_pActiveProgress, 1 + screens);
    const bool written = !error && SaveFileBytes(path, bytes);
    SetProgress(m_pActiveProgress, 2 + screens);
    if (shown)
        CloseProgress();
    if (error)
        ShowMessage(error);
    else if (!written)
        ShowMessage(61226);
    else if (shown)
        ShowMessage(61249);
    update();
    return written;
}

bool CZR24TextView::LoadProject(const QByteArray& data, CZR24TextDoc& loaded, ProjectFileInfo& info)
{
    if (!OpenProgress(61375, 61376, 15))
        return false;
    // The range follows the screen count of the file's head.
    RecordReader head(data);
    head.Skip(head.U8());
    head.U8();
    const int screens = head.LE16();
    m_pActiveProgress->m_progressBar->setRange(0, (head.Ok() ? screens : 0) + 4);

    const QString folder = m_pFrame->ProgramFolder();
    CProgressDlg* progress = m_pActiveProgress;
    const auto loadDevice = [&](CZR24TextDoc& d) {
        const QString path = DataFileToRead(folder, DeviceFileName(d.m_strDeviceName));
        if (path.isEmpty() || !d.ReadDeviceHeader(path) || d.m_strDllName.isEmpty())
            return 61250;
        if (const int readError = d.ReadAddressTable(path)) {
            ShowMessage(readError);
            return 61250;
        }
        d.ReadPresetFiles(folder);
        SetProgress(progress, 2);
        return 0;
    };
    const int error = ReadProjectFile(data, loaded, &info, loadDevice);
    if (!error)
        SetProgress(progress, screens + 3);
    CloseProgress();
    if (error)
        ShowMessage(error);
    return !error;
}

bool CZR24TextView::OpenProject(const QString& path, bool commitWorkingList)
{
    CZR24TextDoc& doc = *m_pDocument;
    // Nothing is read while a running simulation holds the project.
    if (doc.IsHeld())
        return false;
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    CZR24TextDoc loaded;
    loaded.m_nScreenPrefixId = doc.m_nScreenPrefixId;
    ProjectFileInfo info;
    if (readable && !LoadProject(file.readAll(), loaded, info)) {
        m_bAskDevice = 1;
        m_pFrame->UpdateTitle();
        return true;
    }

    // File New without the device dialog: it may ask to save, and resets.
    m_bAskDevice = 0;
    doc.m_bDeviceChosen = 1;
    if (commitWorkingList && !doc.CommitWorkingList())
        return false;
    m_pFrame->ExecuteCommand(res::ID_FILE_NEW);
    const bool reset = m_bAskDevice == 1 || (doc.m_screens.size() == 1 && doc.m_bDirty == 0);
    m_bAskDevice = 1;
    if (!reset)
        return true;
    if (!readable) {
        // Nothing to read: the fresh project keeps the path, where a later Save writes.
        doc.m_strProjectPath = path;
        m_pFrame->UpdateTitle();
        return true;
    }

    // The file's address mode is the editor's from here on: the save question
    // above still wrote the old project in its own.
    if (!doc.TakeProject(loaded))
        return false;
    m_pFrame->SetAddressTableMode(info.addressTableMode ? 1 : 0);
    doc.m_strProjectPath = path;
    doc.m_bDirty = 0;
    if (!doc.m_strDeviceName.isEmpty())
        m_pFrame->SetStatusPaneText(1, FromGbk(doc.m_strDeviceName));
    if (!doc.m_strDllName.isEmpty()) {
        const int dot = doc.m_strDllName.lastIndexOf('.');
        m_pFrame->SetStatusPaneText(2, dot < 0 ? QString() : FromGbk(doc.m_strDllName.left(dot)));
    }
    const std::pair<CPropertyDlg*, int> combos[] = {{m_pLampPage, 0},
                                                    {m_pBarGraphPage, 16},
                                                    {m_pDynamicTextPage, 0},
                                                    {m_pRegisterPage, 16},
                                                    {m_pTrendChartPage, 16}};
    for (const auto& [page, width] : combos)
        if (page)
            page->ResetAddressCombos(width);
    // What the pages follow of the elements read, now that they are the open
    // project's: the boxes of the last key, the list mode of the last dynamic
    // text, and the clamped levels as after any clamp of the open project.
    if (m_pFunctionKeyPage && info.lastKeyDataWidth)
        m_pFunctionKeyPage->ResetAddressCombos(*info.lastKeyDataWidth);
    if (m_pDynamicTextPage && info.lastDynamicTextMode)
        m_pDynamicTextPage->SetListDisplayMode(*info.lastDynamicTextMode);
    if (info.passwordLevelsClamped)
        OnDocumentNotice(PasswordLevelsClamped{});
    if (m_pCanvas && info.canvasByte == 0)
        m_pCanvas->m_nSettings = 0;
    m_pFrame->RebuildScreenTree();
    m_pFrame->ShowScreenPage(doc.m_nCurrentScreen);
    m_pFrame->UpdateTitle();
    update();
    return true;
}
