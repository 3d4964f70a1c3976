#include "editor/czr24textview.h"

#include "app/cmainframe.h"
#include "editor/cprogressdlg.h"
#include "editor/download.h"
#include "model/czr24textdoc.h"
#include "platform/message.h"
#include "res/commandtable.h"
#include "res/stringtable.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>

using namespace res;

CZR24TextView::CZR24TextView(CZR24TextDoc* doc, CMainFrame* frame) : m_pDocument(doc), m_pFrame(frame)
{
    setObjectName(QStringLiteral("view"));
    InstallCommands();
}

CZR24TextView::~CZR24TextView()
{
    delete m_pProgressDlg;
}

bool CZR24TextView::EditorEnabled() const
{
    return m_pCanvas && !m_pFrame->m_bSimulating;
}

void CZR24TextView::InstallCommands()
{
    const auto editor = [this](platform::CCmdUI& c) { c.Enable(EditorEnabled()); };
    // Commands whose rule is "editor". Some rules add a condition on the
    // working list (32793 a selected element, 32775 at most 23 function keys,
    // 32780 fewer than 10 trend charts, 32790 the alarm-list conditions);
    // those conditions come with the canvas, which alone can satisfy them.
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_DEVICE, ID_DELETE_ELEMENT, ID_DOWNLOAD, ID_SHOW_GRID,
                   ID_DELETE_SCREEN, ID_SCREEN_PROPERTIES, ID_ALARM_LIST, ID_SYSTEM_SETTINGS, ID_TOOL_LAMP,
                   ID_TOOL_FUNCTION_KEY, ID_TOOL_STATIC_TEXT, ID_TOOL_DYNAMIC_TEXT, ID_TOOL_REGISTER, ID_TOOL_BAR_GRAPH,
                   ID_TOOL_TREND_CHART, ID_TOOL_PICTURE})
        m_commands.OnUpdate(id, editor);
    m_commands.OnUpdate(ID_DOWNLOAD_PORT, [](platform::CCmdUI& c) { c.Enable(); });
    m_commands.OnCommand(ID_DOWNLOAD, [this] { OnDownload(); });
    m_commands.OnCommand(ID_DOWNLOAD_PORT, [this] { RunSelectPort(*m_pDocument); });
}

void CZR24TextView::OnDownload()
{
    RunDownload(*this, *m_pFrame, {});
}

void CZR24TextView::SaveProject()
{
    // The project file writers carry this out.
}

bool CZR24TextView::OpenProgress(int titleId, int textId, int maximum)
{
    if (!m_pProgressDlg) {
        m_pProgressDlg = new CProgressDlg(nullptr);
        if (!m_pProgressDlg->Create()) {
            platform::ShowMessage(61248);
            delete m_pProgressDlg;
            m_pProgressDlg = nullptr;
            return false;
        }
        m_pProgressDlg->show();
    }
    m_pActiveProgress = m_pProgressDlg;
    m_pActiveProgress->m_progressBar->setFocus();
    m_pActiveProgress->setWindowTitle(LoadString(titleId));
    m_pActiveProgress->m_textLine->setText(LoadString(textId));
    m_pActiveProgress->m_progressBar->setRange(0, maximum);
    return true;
}

void CZR24TextView::CloseProgress()
{
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
    m_pActiveProgress = nullptr;
}

void CZR24TextView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 211, 206));
    m_pFrame->UpdateTitle();
}
