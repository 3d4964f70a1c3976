#pragma once
#include "platform/commandrouter.h"

#include <QWidget>

class CZR24TextDoc;
class CMainFrame;
class CPaneCtrl;
class CFunctionKeyPage;
class CBarGraphPage;
class CDynamicTextPage;
class CIndicatorLampPage;
class CPicturePage;
class CRegisterPage;
class CScreenPage;
class CStaticTextPage;
class CTrendChartPage;
class CAlarmListDlg;
class CProgressDlg;

// The screen editor. Its canvas and the nine property pages are made by the
// first File New or open that completes; until then nearly every command is
// disabled. The canvas, pages and the commands' handlers arrive with the editor.
class CZR24TextView : public QWidget {
    Q_OBJECT
public:
    CZR24TextView(CZR24TextDoc* doc, CMainFrame* frame);
    ~CZR24TextView() override;

    CZR24TextDoc* GetDocument() const { return m_pDocument; }
    CPaneCtrl* GetCanvas() const { return m_pCanvas; }

    // The download (command 32785).
    void OnDownload();
    // The project save of Save, Save As, the frame's close and File New;
    // reports a cancelled file dialog through the save-cancelled flags.
    void SaveProject();

    // Shows the progress window of a save, a load or the download: title and
    // text from the string table, range 0 to `maximum`. False (after 61248)
    // when the window cannot be made; the operation then does nothing.
    bool OpenProgress(int titleId, int textId, int maximum);
    // Ends the operation's progress window.
    void CloseProgress();

    // Handlers and enable rules of the view's commands.
    platform::CommandMap m_commands;

    int m_bSaveCancelledView = 0;
    CPaneCtrl* m_pCanvas = nullptr;
    CFunctionKeyPage* m_pFunctionKeyPage = nullptr;
    CBarGraphPage* m_pBarGraphPage = nullptr;
    CDynamicTextPage* m_pDynamicTextPage = nullptr;
    CIndicatorLampPage* m_pLampPage = nullptr;
    CPicturePage* m_pPicturePage = nullptr;
    CRegisterPage* m_pRegisterPage = nullptr;
    CScreenPage* m_pScreenPage = nullptr;
    CStaticTextPage* m_pStaticTextPage = nullptr;
    CTrendChartPage* m_pTrendChartPage = nullptr;
    int m_bSaveAs = 1;
    int m_bAskDevice = 1;
    int m_bAlarmListAvailable = 1;
    CAlarmListDlg* m_pAlarmListDlg = nullptr;
    CProgressDlg* m_pProgressDlg = nullptr;
    CProgressDlg* m_pActiveProgress = nullptr;

protected:
    // OnDraw: the client area in RGB(214,211,206), then the frame's title.
    void paintEvent(QPaintEvent*) override;

private:
    // The rule "editor": the canvas exists and no simulation runs.
    bool EditorEnabled() const;
    void InstallCommands();

    CZR24TextDoc* m_pDocument;
    CMainFrame* m_pFrame;
};
