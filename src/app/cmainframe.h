#pragma once
#include "download/cseriallink.h"
#include "download/glyphtable.h"
#include "download/protocolplugin.h"
#include "editor/ieditorframe.h"
#include "platform/commandrouter.h"

#include <QMainWindow>
#include <memory>

class CZR24TextDoc;
class CZR24TextView;
class CSimulation;
class CCoolBar;
class CCoolTabCtrl;
class CCJTreeCtrl;
class QLabel;
class QToolBar;
namespace platform {
class IdleCommandUpdater;
}

// The program's main window: menu, toolbar, status bar with the device and
// protocol panes, and the workspace bar at the left. Its size is fixed by the
// screen's dpi and re-applied, with the title, on every repaint. It is the
// editor the view, the pages and the dialogs are handed (IEditorFrame), and
// holds the editor's one glyph table and one protocol plug-in.
class CMainFrame : public QMainWindow, public IEditorFrame {
    Q_OBJECT
public:
    explicit CMainFrame(CZR24TextDoc* doc);
    ~CMainFrame() override;

    // Builds toolbar, status bar, workspace bar, tab control and tree (OnCreate).
    bool OnCreate();
    // Makes `view` the frame's client and the first target of command routing.
    void SetActiveView(CZR24TextView* view);
    // Appends a command map to the routing order after the view's.
    void AddCommandTarget(platform::CommandMap* map) { m_router.AddTarget(map); }

    CZR24TextDoc* GetActiveDocument() const { return m_pDocument; }
    CZR24TextView* GetActiveView() const { return m_pView; }
    CCJTreeCtrl& GetWorkspaceTree() { return *m_workspaceTree; }
    const platform::CommandRouter& Commands() const { return m_router; }

    // IEditorContext and IEditorFrame.
    CZR24TextDoc& Document() override { return *m_pDocument; }
    void SetModified() override;
    void RefreshCanvas() override;
    void RenameScreenItem(int number, const QString& text) override;
    void InsertScreenItem(int number) override;
    void SelectScreenItem(int number) override;
    void ShowScreenPage(int number) override;
    int AddressTableMode() const override { return m_bAddressTableMode; }
    void SetAddressTableMode(int mode) override { m_bAddressTableMode = mode; }
    QString ProgramFolder() const override { return m_strProgramFolder; }
    int Station() const override { return m_nLinkStation; }
    GlyphTable& Glyphs() override { return m_glyphs; }
    ProtocolPlugin& Protocol() override { return m_protocol; }
    QWidget* DialogParent() override { return this; }
    void ExecuteCommand(int id) override { m_router.Execute(id); }
    // The simulation answers: it alone keeps whether it runs.
    bool IsSimulating() const override;
    void OpenScreenTree(const QString& firstItemText) override;
    void ResetScreenTree(const QString& text) override;
    void RebuildScreenTree() override;
    void SelectTreeRow(int row) override;

    // Sets status-bar pane `pane` (1 device, 2 protocol) and repaints the bar.
    void SetStatusPaneText(int pane, const QString& text) override;
    QString StatusPaneText(int pane) const;
    // Bits per pixel of the screen.
    int GetColorDepth() const;

    // "VX4600系列组态软件-" and the project path.
    void UpdateTitle() override;
    // The fixed window size of the screen's dpi (OnPaint steps 2 and 3); while
    // simulating, large enough for the view to show the whole panel picture.
    void RecalcLayoutForDpi();
    // Outer window width at `dpi`: 778 * dpi / 96.
    static int FrameWidthForDpi(int dpi) { return 778 * dpi / 96; }

    // WM_WORKSPACE_SELECT: makes the tree's selected screen current.
    void OnTreeSelChanged();

    // The help file beside the program, or message 61408.
    void OnHelpContents();
    // The page download of a binary file over COM1 (F4): file, "PAGE SET", pages.
    void OnPageDownload();
    // The glyph download: the glyph table's characters from the font file as page 96.
    void OnGlyphDownload();
    // "Ping Set": the ping station.
    void OnPingSet();

    // Command 32816: starts the panel simulation (the device's plug-in, the
    // controller link at the project's settings, timer 1) or stops it.
    void OnSimulate();
    // Ends a running simulation: timer 1, the link's thread, then the port.
    void StopSimulation();
    // A timer message: timer 1 drives the simulation's polling.
    void OnTimer(int id);
    CSimulation& Simulation() override { return *m_pSimulation; }

    CSerialLink m_serialLink; // closed; the page download, the poller and the simulator use it
    int m_bAddressTableMode = 1;
    QString m_strProgramFolder;
    GlyphTable m_glyphs;       // the characters of the last download
    ProtocolPlugin m_protocol; // the device's plug-in, loaded by the first download that needs it
    int m_nFirstPage = 40;
    int m_nLastPage = 40;
    int m_nLinkStation = 1;
    int m_nPingStation = 0; // written by "Ping Set"; nothing reads it
    int m_bTreeClick = 0;

    // The document's commands (new and copy screen), routed after the view's.
    platform::CommandMap m_documentCommands;
    platform::CommandMap m_commands;

signals:
    // A file dropped on the window.
    void FileDropped(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override; // OnClose
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void InstallCommands();
    // Moves the keyboard from the pane that has it to the next (or previous)
    // pane of the window: the screen tree, the canvas, the shown page, round.
    // False when the keyboard is in none of them.
    bool FocusNextPane(bool next);
    // Ctrl+Tab and Ctrl+Shift+Tab lead round the panes from any control.
    void InstallPaneRing();

    CZR24TextDoc* m_pDocument;
    CZR24TextView* m_pView = nullptr;
    platform::CommandRouter m_router;
    platform::IdleCommandUpdater* m_pUpdater = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_panes[3] = {};
    CCoolBar* m_wndWorkspace = nullptr;
    CCoolTabCtrl* m_tabCtrl = nullptr;
    CCJTreeCtrl* m_workspaceTree = nullptr;
    std::unique_ptr<CSimulation> m_pSimulation;
    int m_nSimulationTimer = 0; // Qt's id of timer 1
};
