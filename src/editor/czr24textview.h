#pragma once
#include "model/documentnotice.h"
#include "platform/commandrouter.h"
#include "settings/userpasswords.h"

#include <QPointer>
#include <QWidget>
#include <array>

class CAddressPage;
class CPropertyDlg;
class CZR24TextDoc;
struct ElementRef;
struct ScreenRecord;
struct ProjectFileInfo;
class IEditorFrame;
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
class CSimulatorDlg;

// The screen editor: the canvas at the top and, below it, the nine property
// pages, of which at most one shows. The first File New that completes (or
// the first open) makes them; until then nearly every command is disabled.
// The view reaches the window around it through IEditorFrame only and hands
// that (as IEditorContext) to the pages and dialogs it makes.
class CZR24TextView : public QWidget {
    Q_OBJECT
public:
    CZR24TextView(CZR24TextDoc* doc, IEditorFrame* frame);
    ~CZR24TextView() override;

    CZR24TextDoc* GetDocument() const { return m_pDocument; }
    CPaneCtrl* GetCanvas() const { return m_pCanvas; }

    // Commands of the view.
    void OnFileNew();
    // File New's reset of the project to one empty screen; false, with
    // nothing changed, while the project is held.
    [[nodiscard]] bool ResetProject();
    void OnDevice();
    void OnToolPicture();
    void OnDeleteElement();
    void OnShowGrid();
    void OnAlarmList();
    void OnSystemSettings();
    void OnDownloadPort();
    // User passwords (32824): the password-level dialog; its OK applies the rows.
    void OnUserPasswords();
    // The device's presets: OK keeps the edited presets and writes the
    // device's preset file.
    void OnPresetDynText();
    void OnPresetRegister();
    // The register-copy groups: stored after OK.
    void OnRegisterCopy();
    // The rows become the project's users, the password levels of the project
    // and the pages' level lists follow the highest level, the project is modified.
    void ApplyUserPasswords(const userpasswords::PasswordRows& rows);
    // Global buttons (32834): the global-buttons dialog.
    void OnGlobalButtons();
    // The download (command 32785).
    void OnDownload();

    // Lays the simulator over the view with the canvas in its display window
    // (on), or back to the editor (off).
    void ShowSimulation(bool on);
    CSimulatorDlg* SimulatorDlg() const { return m_pSimulatorDlg; }

    // Makes screen `row` of the screen list current and selects its element
    // `index` of type code `kind`, showing its page (a picture: no page).
    void GoToElement(int row, int index, int kind);
    // Follows a device or address-table change: an open alarm list is
    // cancelled (it edits segments of the old table), every element of every
    // screen is re-bound to the table and the pages' group boxes refilled;
    // afterwards the selected element's page shows and edits it, or, with
    // none selected, the screen page shows.
    void OnAddressTableChanged();
    // Each page forgets its element; the page of the working list's first
    // selected element is loaded from it again and shown, or, with none
    // selected, the screen page alone shows.
    void ShowSelectionInPages();

    // The page that edits `ref`'s kind of element.
    CPropertyDlg* PageOf(const ElementRef& ref) const;
    // The element page with an address triple that edits `ref`; nullptr for
    // static texts, pictures and unknown kinds.
    CAddressPage* AddressPageOf(const ElementRef& ref) const;
    // The six element pages with an address triple, in the order function
    // key, bar graph, dynamic text, indicator lamp, register, trend chart.
    std::array<CAddressPage*, 6> AddressPages() const;
    // Hides every page but `page`, then shows `page`.
    void ShowOnlyPage(CPropertyDlg* page);
    // Hands `ref`'s element to its page and loads the page from it; shows
    // only that page.
    void ShowElementPage(const ElementRef& ref);
    // The nine pages in creation order (null before the editor exists).
    std::array<CPropertyDlg*, 9> Pages() const;
    // The page that shows; nullptr when none does.
    CPropertyDlg* ShownPage() const;

    // A press on the canvas gives the keyboard to the dynamic text page's
    // list, shown or hidden, which holds it for the canvas until the user
    // goes into the list (Tab, a press on any part of it, an edit): the
    // canvas takes every key but Tab, which leads into the shown page. A
    // switch of pages or of windows, a popup or the menu bar leaves the list
    // holding it.
    void FocusAfterCanvasPress();
    // The keyboard's two panes in the view, on the main window's ring: the
    // canvas (the view, or the list a press on the canvas gave the keyboard
    // to, while it has it) and the shown page.
    bool CanvasHasKeyboard() const;
    void FocusCanvas();
    // The shown page's first control (or its last); false when no page shows.
    bool FocusShownPage(bool first = true);
    // Fills the screen page from `screen` and shows only that page.
    void ShowScreenPage(const ScreenRecord& screen);
    // The project save of Save, Save As, the frame's close and File New;
    // reports a cancelled file dialog through the save-cancelled flags, as
    // it does a held project, of which it writes nothing.
    void SaveProject();

    // Shows the progress window of a save, a load or the download: title and
    // text from the string table, range 0 to `maximum`. False (after 61248)
    // when the window cannot be made; the operation then does nothing.
    bool OpenProgress(int titleId, int textId, int maximum);
    // Ends the operation's progress window.
    void CloseProgress();

    // Project save and open (projectsaveopen.cpp).
    // Save (57603) and Save As (57604): m_bDirty cleared when the save completed.
    void OnFileSave();
    void OnFileSaveAs();
    // Writes the project file at `path` through a save file, under the progress
    // window when m_bAskDevice is 1. False when nothing was written: the old
    // file, if any, is unchanged.
    bool WriteProject(const QString& path);
    // The Open steps after its dialog: `path` read into a fresh project (a
    // failure leaves the open project, device and path as they are), File New
    // without the device dialog, then the read project taken over. False,
    // having read nothing, while a running simulation holds the project.
    bool OpenProject(const QString& path, bool commitWorkingList);
    // Reads project file bytes into the fresh document `loaded` under the
    // progress window, the device file and presets from the program folder,
    // and what the file carries beside it into `info`; shows the failure's
    // message and returns false. Touches no page.
    bool LoadProject(const QByteArray& data, CZR24TextDoc& loaded, ProjectFileInfo& info);
    void InstallProjectCommands();
    int m_bSaveCompleted = 0; // the last SaveProject wrote its file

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
    CSimulatorDlg* m_pSimulatorDlg = nullptr; // hidden until a simulation runs

protected:
    // OnDraw: the client area in RGB(214,211,206), then the frame's title.
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override; // OnSize
    // PreTranslateMessage: every key-down for the view, the canvas or the
    // list a press on the canvas gave the keyboard to (all but Tab there)
    // goes to the canvas only.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Runs a preset editor of the device: after OK the project takes its
    // presets and, when they changed, the device's file is written again.
    template <typename Dialog, typename Presets>
    void RunPresetEditor(Presets& presets, QByteArray (*encode)(const Presets&),
                         bool (*write)(const QString&, const QByteArray&, const Presets&));
    // Canvas and page geometry for the client rectangle.
    void Layout();
    // The nine pages and the canvas, made by the first File New.
    void CreateEditor();
    // Runs the device selection; IDOK or IDCANCEL.
    int RunDeviceSelectDlg();
    // The document's notices go to every page; the screen page shows instead
    // of a page that lost its element. After clamped password levels the
    // page of a key or register that ends the working list shows it.
    void OnDocumentNotice(const DocumentNotice& notice);
    // The rule "editor": the canvas exists and no simulation runs.
    bool EditorEnabled() const;
    void InstallCommands();

    CZR24TextDoc* m_pDocument;
    IEditorFrame* m_pFrame;
    // The list a press on the canvas gave the keyboard to, until the user goes into it.
    QPointer<QWidget> m_pCanvasKeys;
};
