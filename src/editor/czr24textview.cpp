/*
 * Runs the editor's main view: it enables and handles commands, creates the canvas, property pages
 * and simulator once a device is chosen, and keeps the shown page in step with the document. A
 * null m_pCanvas means no editor exists yet; OnFileNew either creates it through CreateEditor or
 * clears the open project through ResetProject. Document notices arrive through the subscription
 * made in the constructor and are passed on to the pages, which may let go of their element. Keys
 * run through eventFilter, which uses m_pCanvasKeys to decide whether a page's list holds the
 * keyboard for the canvas or for itself. When the address table changes, the elements are bound
 * again with the help of their pages, after which the pages must be released.
 */
#include "editor/czr24textview.h"

#include "devices/devicedialogsettings.h"
#include "devices/deviceselection.h"
#include "devices/ui/deviceselectdlg.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetregisterdlg.h"
#include "download/glyphtable.h"
#include "download/simulation.h"
#include "download/ui/csimulatordlg.h"
#include "editor/cpanectrl.h"
#include "editor/cprogressdlg.h"
#include "editor/download.h"
#include "editor/editordevicehost.h"
#include "editor/ieditorframe.h"
#include "editor/pictureimport.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "model/panelrecords.h"
#include "model/presetfiles.h"
#include "pages/cbargraphpage.h"
#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cpicturepage.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "pages/cstatictextpage.h"
#include "pages/ctrendchartpage.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/taborder.h"
#include "res/commandtable.h"
#include "res/stringtable.h"
#include "settings/systemsettings.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cpasswordleveldlg.h"
#include "settings/ui/csystemsettingsdlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

using namespace res;

namespace {

// The address fields that every bound element kind carries.
struct BoundFields {
    // A null group marks an element without an address, such as a static text or a picture.
    // OnAddressTableChanged tests it before it uses the other pointers.
    QByteArray* group = nullptr;
    QByteArray* type = nullptr;
    QByteArray* element = nullptr;
    // The code in OnAddressTableChanged works with 0 for a bit address and 16 for a word address.
    int* width = nullptr;
    int* byte2 = nullptr; // kinds with a second address byte
};

// Works for each kind that names its address members alike. The pointers lead into the element
// itself, so a write through them changes the element, and they are valid only as long as it
// lives.
template <class E> BoundFields FieldsOf(E& e)
{
    return {&e.m_strGroup, &e.m_strType, &e.m_strElement, &e.m_nDataWidth, nullptr};
}

// The type tag alone decides the cast, so ref.type must match the real class of the element.
// Function keys, lamps and dynamic texts also get byte2, while registers and charts leave it null.
// Kinds without an address give a BoundFields with nothing but null pointers.
BoundFields AddressFieldsOf(const ElementRef& ref)
{
    switch (ref.type) {
    case kFunctionKey: {
        auto& e = static_cast<CFunctionKeyElement&>(*ref.element);
        BoundFields f = FieldsOf(e);
        f.byte2 = &e.m_nAddressByte2;
        return f;
    }
    case kIndicatorLamp: {
        auto& e = static_cast<CIndicatorLampElement&>(*ref.element);
        BoundFields f = FieldsOf(e);
        f.byte2 = &e.m_nAddressByte2;
        return f;
    }
    case kRegister:
        return FieldsOf(static_cast<CRegisterElement&>(*ref.element));
    case kText: {
        auto& e = static_cast<CTextElement&>(*ref.element);
        if (!e.IsDynamic())
            return {};
        BoundFields f = FieldsOf(e);
        f.byte2 = &e.m_nAddressByte2;
        return f;
    }
    case kChart:
        return FieldsOf(static_cast<CChartElement&>(*ref.element));
    default:
        return {};
    }
}

} // namespace

// The view filters its own events, so that keys reach eventFilter before the ordinary key
// handlers. The subscription captures this, which is why the destructor has to replace it with an
// empty one.
CZR24TextView::CZR24TextView(CZR24TextDoc* doc, IEditorFrame* frame) : m_pDocument(doc), m_pFrame(frame)
{
    setObjectName(QStringLiteral("view"));
    setFocusPolicy(Qt::StrongFocus);
    installEventFilter(this);
    InstallCommands();
    InstallProjectCommands();
    m_pDocument->Subscribe([this](const DocumentNotice& notice) { OnDocumentNotice(notice); });
}

// The alarm list is created with the frame's dialog parent and the progress dialog with none, so
// the view deletes both itself. The closed handler is emptied first: it writes to members of this
// view and must not run while the view is going away.
CZR24TextView::~CZR24TextView()
{
    m_pDocument->Subscribe({});
    if (m_pAlarmListDlg) {
        m_pAlarmListDlg->SetClosedHandler({});
        delete m_pAlarmListDlg;
    }
    delete m_pProgressDlg;
}

// False before CreateEditor has run and during a simulation. Command handlers that use m_pCanvas
// without a test of their own, such as the tool commands, rely on this check through their update
// handlers.
bool CZR24TextView::EditorEnabled() const
{
    return m_pCanvas && !m_pFrame->IsSimulating();
}

// Binds each command id to an update handler, which decides whether it is enabled, and to a
// command handler. The update handlers work out their answer from the document each time they run,
// so nothing has to be told when an element is added or removed.
void CZR24TextView::InstallCommands()
{
    using platform::CCmdUI;
    const auto editor = [this](CCmdUI& c) { c.Enable(EditorEnabled()); };
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_DEVICE, ID_DOWNLOAD, ID_DELETE_SCREEN, ID_SCREEN_PROPERTIES,
                   ID_SYSTEM_SETTINGS, ID_TOOL_LAMP, ID_TOOL_STATIC_TEXT, ID_TOOL_DYNAMIC_TEXT, ID_TOOL_REGISTER,
                   ID_TOOL_BAR_GRAPH, ID_TOOL_PICTURE})
        m_commands.OnUpdate(id, editor);
    // Has no condition, so the port can be chosen even before an editor exists.
    m_commands.OnUpdate(ID_DOWNLOAD_PORT, [](CCmdUI& c) { c.Enable(); });
    m_commands.OnUpdate(ID_SHOW_GRID, [this](CCmdUI& c) {
        c.Enable(EditorEnabled());
        c.SetCheck(g_bShowGrid == 1);
    });
    m_commands.OnUpdate(ID_DELETE_ELEMENT, [this](CCmdUI& c) {
        const ElementList& list = m_pDocument->GetElementList();
        c.Enable(EditorEnabled() &&
                 std::any_of(list.begin(), list.end(), [](const ElementRef& r) { return r.element->m_bSelected; }));
    });
    m_commands.OnUpdate(ID_TOOL_FUNCTION_KEY, [this](CCmdUI& c) {
        const ElementList& list = m_pDocument->GetElementList();
        // Counts the keys of the working element list only. With 23 keys the tool is still enabled
        // and a 24th can be placed; with 24 it is disabled.
        const auto keys =
            std::count_if(list.begin(), list.end(), [](const ElementRef& r) { return r.type == kFunctionKey; });
        c.Enable(EditorEnabled() && keys <= 23);
    });
    m_commands.OnUpdate(ID_TOOL_TREND_CHART, [this](CCmdUI& c) {
        const ElementList& list = m_pDocument->GetElementList();
        // Trend charts and bar graphs share the type kChart, so IsTrend has to tell them apart.
        // Nine trends leave the tool enabled, ten disable it; bar graphs do not count.
        const auto trends = std::count_if(list.begin(), list.end(), [](const ElementRef& r) {
            return r.type == kChart && static_cast<const CChartElement&>(*r.element).IsTrend();
        });
        c.Enable(EditorEnabled() && trends < 10);
    });
    m_commands.OnUpdate(ID_ALARM_LIST, [this](CCmdUI& c) {
        CZR24TextDoc& doc = *m_pDocument;
        // The working list is stored before UsesAlmKey looks at the document. This update handler
        // therefore has a side effect on the document, and the order of the two calls matters.
        doc.StoreWorkingList();
        c.Enable(EditorEnabled() && m_bAlarmListAvailable == 1 && !doc.m_strDeviceName.isEmpty() && !UsesAlmKey(doc));
    });

    m_commands.OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    m_commands.OnCommand(ID_DEVICE, [this] { OnDevice(); });
    m_commands.OnCommand(ID_DOWNLOAD_PORT, [this] { OnDownloadPort(); });
    m_commands.OnCommand(ID_DELETE_ELEMENT, [this] { OnDeleteElement(); });
    m_commands.OnCommand(ID_DOWNLOAD, [this] { OnDownload(); });
    m_commands.OnCommand(ID_SHOW_GRID, [this] { OnShowGrid(); });
    m_commands.OnCommand(ID_ALARM_LIST, [this] { OnAlarmList(); });
    m_commands.OnCommand(ID_SYSTEM_SETTINGS, [this] { OnSystemSettings(); });
    m_commands.OnUpdate(ID_USER_PASSWORDS, editor);
    m_commands.OnCommand(ID_USER_PASSWORDS, [this] { OnUserPasswords(); });
    m_commands.OnUpdate(ID_GLOBAL_BUTTONS, editor);
    m_commands.OnCommand(ID_GLOBAL_BUTTONS, [this] { OnGlobalButtons(); });
    // The preset files are named after the device.
    for (int id : {ID_PRESET_DYN_TEXT, ID_PRESET_REGISTER})
        m_commands.OnUpdate(
            id, [this](CCmdUI& c) { c.Enable(EditorEnabled() && !m_pDocument->m_strDeviceName.isEmpty()); });
    m_commands.OnCommand(ID_PRESET_DYN_TEXT, [this] { OnPresetDynText(); });
    m_commands.OnCommand(ID_PRESET_REGISTER, [this] { OnPresetRegister(); });
    m_commands.OnUpdate(ID_REGISTER_COPY, editor);
    m_commands.OnCommand(ID_REGISTER_COPY, [this] { OnRegisterCopy(); });
    // The position in this array gives the canvas its tool number, i + 1: the lamp is 1, the
    // function key 2 and the trend chart 7. Reordering the entries would make the buttons pick
    // other tools. The picture tool is not listed because it needs a file first.
    const int tools[] = {ID_TOOL_LAMP,     ID_TOOL_FUNCTION_KEY, ID_TOOL_STATIC_TEXT, ID_TOOL_DYNAMIC_TEXT,
                         ID_TOOL_REGISTER, ID_TOOL_BAR_GRAPH,    ID_TOOL_TREND_CHART};
    for (int i = 0; i < 7; ++i)
        m_commands.OnCommand(tools[i], [this, i] { m_pCanvas->m_nTool = i + 1; });
    m_commands.OnCommand(ID_TOOL_PICTURE, [this] { OnToolPicture(); });
}

// ---- File New -------------------------------------------------------------

void CZR24TextView::OnFileNew()
{
    // Without a canvas this creates the editor, otherwise it resets the open project, in both
    // cases only once m_bDeviceChosen is set. A cancelled device dialog leaves that flag as it
    // was, so with the flag at 0 the method returns and the project stays untouched.
    CZR24TextDoc& doc = *m_pDocument;
    // Whatever the route: not even the save question under a running simulation.
    if (doc.IsHeld())
        return;
    if (!m_pCanvas) {
        if (m_bAskDevice)
            OnDevice();
        if (doc.m_bDeviceChosen == 0)
            return;
        CreateEditor();
    } else {
        // Only an edited project leads to the question. Cancel leaves at once, Yes saves before
        // the device dialog can change anything, and No goes on to the device dialog without
        // saving.
        if (doc.m_bDirty == 1) {
            const int answer = platform::ShowMessage(61212, platform::MB_YESNOCANCEL | platform::MB_ICONINFORMATION);
            if (answer == platform::IDCANCEL)
                return;
            if (answer == platform::IDYES) {
                m_bSaveAs = 1;
                SaveProject();
                if (m_bAskDevice == 1 && m_bSaveCancelledView == 0)
                    OnDevice();
                m_bSaveCancelledView = 0;
                if (doc.m_bDeviceChosen == 0)
                    return;
                if (doc.m_bSaveCancelled == 1) {
                    doc.m_bSaveCancelled = 0;
                    return;
                }
            } else {
                if (m_bAskDevice)
                    OnDevice();
                if (doc.m_bDeviceChosen == 0)
                    return;
            }
        } else {
            if (m_bAskDevice)
                OnDevice();
            if (doc.m_bDeviceChosen == 0)
                return;
        }
        // ResetProject refuses a held project. Returning here keeps m_bDeviceChosen and
        // m_bAskDevice as they are, since no new project was begun.
        if (!ResetProject())
            return;
    }
    // The choice is used up by this project. With m_bAskDevice back at 1, the next File New runs
    // the device dialog again.
    doc.m_bDeviceChosen = 0;
    m_bAskDevice = 1;
}

// Builds the child windows in an order that the rest of the view depends on: all pages come before
// the canvas, so a non-null m_pCanvas also means that Pages() holds no null pointer. Layout uses
// the pages without a test for that reason.
void CZR24TextView::CreateEditor()
{
    CZR24TextDoc& doc = *m_pDocument;
    IEditorContext& editor = *m_pFrame;
    m_pFunctionKeyPage = new CFunctionKeyPage(editor, this);
    m_pBarGraphPage = new CBarGraphPage(editor, this);
    m_pDynamicTextPage = new CDynamicTextPage(editor, this);
    m_pLampPage = new CIndicatorLampPage(editor, this);
    m_pPicturePage = new CPicturePage(editor, this);
    m_pRegisterPage = new CRegisterPage(editor, this);
    m_pScreenPage = new CScreenPage(editor, this);
    m_pStaticTextPage = new CStaticTextPage(editor, this);
    m_pTrendChartPage = new CTrendChartPage(editor, this);
    for (CPropertyDlg* page : Pages())
        page->hide();
    // A page's list that holds the keyboard for the canvas, and where a press
    // on any of its parts (cells, header, scroll bars) tells that the user
    // went into it.
    for (CPropertyDlg* page : Pages())
        if (QWidget* list = page->CanvasKeyList()) {
            list->installEventFilter(this);
            for (QWidget* part : list->findChildren<QWidget*>())
                part->installEventFilter(this);
        }

    // From here on EditorEnabled can return true and Layout does its work. The canvas gets the
    // view as event filter, so keys that reach it are handled in the same place as keys that reach
    // the view.
    m_pCanvas = new CPaneCtrl(this);
    m_pCanvas->installEventFilter(this);
    m_pCanvas->show();

    CSimulation& sim = m_pFrame->Simulation();
    m_pSimulatorDlg = new CSimulatorDlg(sim, this);
    // Both callbacks hold a copy of the pointer, not the view. If the canvas or the simulator
    // dialog were ever created anew, the callbacks would have to be set again.
    sim.repaint = [canvas = m_pCanvas] { canvas->update(); };
    sim.postCommand = [dlg = m_pSimulatorDlg](int command) { dlg->PostCommand(command); };

    m_pFrame->OpenScreenTree(platform::FromGbk(doc.DefaultScreenName(1)));
    // This is a reference into the document, so the default port is really stored in the first
    // screen. The copy made below only feeds the page: its description, number and targets do not
    // go back into the record from here.
    ScreenRecord& first = doc.GetScreenList().front();
    first.port = doc.m_nDefaultPort;
    Layout();
    ScreenRecord shown = first;
    shown.description = doc.DefaultScreenName(1);
    shown.number = shown.upScreen = shown.downScreen = 1;
    ShowScreenPage(shown);
    update();
}

// Puts the open project back to its starting values without creating any window again. It returns
// false, with nothing changed here, when the document does not release its screens; OnFileNew then
// stops.
bool CZR24TextView::ResetProject()
{
    CZR24TextDoc& doc = *m_pDocument;
    // A held project is not reset at all.
    if (!doc.ReleaseScreens())
        return false;
    // The open alarm list edits the project that is being replaced.
    if (m_pAlarmListDlg)
        m_pAlarmListDlg->OnCancel();
    // Taken only after ReleaseScreens, since the screen list may have changed there. It is the
    // record that becomes screen 1 of the new project.
    ScreenRecord& last = doc.GetScreenList().front();

    doc.m_alarmSegments.clear();
    doc.m_alarmRecords.clear();
    doc.m_globalButtons.clear();
    doc.m_registerCopyGroups.clear();
    doc.m_userPasswords.clear();
    doc.m_nSaverMode = 1;
    doc.m_nSaverScreen = 1;
    doc.m_nHomeScreen = 1;
    doc.m_nSaverTime = 0;
    doc.m_nStation = 1;
    doc.m_nControlPort = 0;
    doc.m_bAutoSwitchScreen = 0;
    doc.m_bReportScreen = 0;
    doc.m_bClearAfterSwitch = 0;
    doc.m_bEncryptProject = 0;
    doc.m_strControlGroup.clear();
    doc.m_strControlElement.clear();
    doc.m_strProjectPath.clear();
    doc.m_nMaxPasswordLevel = 0;
    doc.m_nProjectPassword = 0;
    doc.m_nTimeout = 300;
    m_pFrame->Glyphs().Clear();
    // Cleared after the fields above have been reset, so that a following File New does not ask to
    // save an untouched project.
    doc.m_bDirty = 0;

    const QByteArray name = doc.DefaultScreenName(1);
    m_pFrame->ResetScreenTree(platform::FromGbk(name));
    doc.m_nCurrentScreen = 1;
    // The tree, the current screen number and the record must agree on screen 1 with its default
    // name. Both jump targets also start at 1, so the new screen leads to itself.
    last.description = name;
    last.number = last.upScreen = last.downScreen = 1;
    m_pCanvas->update();
    ShowScreenPage(last);
    return true;
}

// ---- Device and the other dialogs ------------------------------------------

int CZR24TextView::RunDeviceSelectDlg()
{
    EditorDeviceHost host(*m_pFrame, this, [this] { OnAddressTableChanged(); });
    CDeviceSelectDlg dlg(host, DeviceDialogSettings::Instance(), m_pFrame->DialogParent());
    return dlg.DoModal();
}

void CZR24TextView::OnDevice()
{
    CZR24TextDoc& doc = *m_pDocument;
    const auto sameLink = [](const SerialLinkParams& a, const SerialLinkParams& b) {
        return a.baud == b.baud && a.parity == b.parity && a.dataBits == b.dataBits && a.stopBits == b.stopBits;
    };
    // Copies, not references: the dialog and StoreDeviceDialogSettings write into the same
    // document, and the comparison at the end needs the values from before. Without an open editor
    // there is no project to mark as changed, so the comparison is skipped.
    const QByteArray device = doc.m_strDeviceName;
    const SerialLinkParams link485 = doc.m_link485;
    const SerialLinkParams link232 = doc.m_link232;
    const int port = doc.m_nDefaultPort;
    if (RunDeviceSelectDlg() != platform::IDOK)
        return;
    doc.m_bDeviceChosen = 1;
    // The link sets, default port and device index the dialog leaves behind.
    StoreDeviceDialogSettings(doc, DeviceDialogSettings::Instance());
    // Another device or other link settings change the open project, which
    // then has to be saved like any other edit.
    if (m_pCanvas && (doc.m_strDeviceName != device || !sameLink(doc.m_link485, link485) ||
                      !sameLink(doc.m_link232, link232) || doc.m_nDefaultPort != port))
        doc.m_bDirty = 1;
}

// The tool becomes kToolPicture only when a bitmap has been loaded, so the canvas never gets the
// picture tool from here with a null image. A cancelled dialog or an unreadable file puts the
// canvas back to selecting.
void CZR24TextView::OnToolPicture()
{
    platform::FileDialogRequest request;
    request.defaultSuffix = QStringLiteral("bmp");
    request.filter = LoadString(61355) + QStringLiteral("(*.bmp)");
    const QString path = platform::RunFileDialog(request, this);
    if (path.isEmpty()) {
        m_pCanvas->m_nTool = CPaneCtrl::kSelect;
        return;
    }
    m_pCanvas->m_strBitmapFile = path;
    m_pCanvas->m_bitmap = LoadBitmapFile(path);
    if (m_pCanvas->m_bitmap.isNull()) {
        platform::ShowMessage(61223);
        m_pCanvas->m_nTool = CPaneCtrl::kSelect;
        return;
    }
    m_pCanvas->m_nTool = CPaneCtrl::kToolPicture;
}

void CZR24TextView::OnDeleteElement()
{
    m_pCanvas->DeleteSelection();
}

void CZR24TextView::OnShowGrid()
{
    // Any value other than 1 turns into 1, so the flag is always 0 or 1 after this. The project
    // counts as edited afterwards, just as with a change to an element.
    g_bShowGrid = g_bShowGrid == 1 ? 0 : 1;
    m_pDocument->m_bDirty = 1;
    m_pCanvas->update();
}

void CZR24TextView::OnAlarmList()
{
    if (m_pAlarmListDlg) {
        m_pAlarmListDlg->raise();
        return;
    }
    // Modeless, one at a time: the command stays disabled until it closes.
    m_pAlarmListDlg = new CAlarmListDlg(*m_pDocument, m_pFrame->DialogParent());
    // Setting the pointer to null here lets the other methods take a non-null m_pAlarmListDlg as
    // an open list. Resetting the project and changing the address table both cancel the list
    // through it.
    m_pAlarmListDlg->SetClosedHandler([this] {
        m_bAlarmListAvailable = 1;
        m_pAlarmListDlg = nullptr;
    });
    m_bAlarmListAvailable = 0;
    m_pAlarmListDlg->show();
}

void CZR24TextView::OnSystemSettings()
{
    CSystemSettingsDlg dlg(*m_pDocument, m_pFrame->AddressTableMode() != 0, m_pFrame->DialogParent());
    if (dlg.exec() == QDialog::Accepted)
        syssettings::StoreOpenerValues(dlg.Values(), *m_pDocument);
}

void CZR24TextView::OnUserPasswords()
{
    CPasswordLevelDlg dlg(userpasswords::RowsFromProject(*m_pDocument), m_pFrame->DialogParent());
    if (dlg.DoModal() == platform::IDOK)
        ApplyUserPasswords(dlg.Rows());
}

void CZR24TextView::OnGlobalButtons()
{
    // The dialog's OK stores the buttons into the project.
    CGlobalButtonsDlg dlg(*m_pFrame, m_pFrame->DialogParent());
    dlg.exec();
}

void CZR24TextView::OnPresetDynText()
{
    RunPresetEditor<CPresetDynTextDlg>(m_pDocument->m_presetDynTexts, EncodePresetDynTexts, WritePresetDynTexts);
}

void CZR24TextView::OnPresetRegister()
{
    RunPresetEditor<CPresetRegisterDlg>(m_pDocument->m_presetRegisters, EncodePresetRegisters, WritePresetRegisters);
}

template <typename Dialog, typename Presets>
void CZR24TextView::RunPresetEditor(Presets& presets, QByteArray (*encode)(const Presets&),
                                    bool (*write)(const QString&, const QByteArray&, const Presets&))
{
    // The dialog works with presets of its own, and Cancel leaves the document's presets alone.
    // One template serves both kinds; they differ only in the dialog class and in the encode and
    // write functions handed in.
    Dialog dlg(*m_pFrame, m_pFrame->DialogParent());
    if (dlg.DoModal() != platform::IDOK)
        return;
    // The file is left alone when nothing changed.
    const bool changed = encode(dlg.Presets()) != encode(presets);
    // Must follow the comparison, which needs the old presets. If the write fails, the new presets
    // still stay in the document and the user gets a message.
    presets = dlg.Presets();
    if (changed && !write(m_pFrame->ProgramFolder(), m_pDocument->m_strDeviceName, presets))
        platform::ShowMessage(61226);
}

void CZR24TextView::OnRegisterCopy()
{
    CCopyRegisterDlg dlg(*m_pDocument, m_pFrame->DialogParent());
    if (dlg.DoModal() != platform::IDOK)
        return;
    // OK replaces all the groups and marks the project as edited, without checking whether they
    // differ from the old ones.
    m_pDocument->m_registerCopyGroups = dlg.Groups();
    m_pDocument->m_bDirty = 1;
}

void CZR24TextView::ApplyUserPasswords(const userpasswords::PasswordRows& rows)
{
    CZR24TextDoc& doc = *m_pDocument;
    // When ApplyRows returns false, the project is neither marked as edited nor drawn again.
    if (!userpasswords::ApplyRows(doc, rows))
        return;
    doc.m_bDirty = 1;
    if (m_pCanvas)
        m_pCanvas->update();
}

void CZR24TextView::OnDownloadPort()
{
    RunSelectPort(*m_pDocument);
}

// The callback lets the download lead the user to a particular element: GoToElement selects its
// screen, then the element, and shows its page.
void CZR24TextView::OnDownload()
{
    RunDownload(*this, *m_pFrame, [this](int row, int index, int kind) { GoToElement(row, index, kind); });
}

// ---- Pages ------------------------------------------------------------------

std::array<CPropertyDlg*, 9> CZR24TextView::Pages() const
{
    // All nine are null until CreateEditor has run, so callers that can run earlier test each
    // pointer.
    return {m_pFunctionKeyPage, m_pBarGraphPage, m_pDynamicTextPage, m_pLampPage,      m_pPicturePage,
            m_pRegisterPage,    m_pScreenPage,   m_pStaticTextPage,  m_pTrendChartPage};
}

CPropertyDlg* CZR24TextView::ShownPage() const
{
    // isHidden looks at the page's own state and not at its parents', so the page is also found
    // while the window itself is not on screen.
    for (CPropertyDlg* page : Pages())
        if (page && !page->isHidden())
            return page;
    return nullptr;
}

std::array<CAddressPage*, 6> CZR24TextView::AddressPages() const
{
    return {m_pFunctionKeyPage, m_pBarGraphPage, m_pDynamicTextPage, m_pLampPage, m_pRegisterPage, m_pTrendChartPage};
}

CAddressPage* CZR24TextView::AddressPageOf(const ElementRef& ref) const
{
    // Gives null both when the element has no page and when its page handles no address, as
    // dynamic_cast accepts a null pointer. Callers need only one test.
    return dynamic_cast<CAddressPage*>(PageOf(ref));
}

// Text and charts need a second look at the element, because one type tag stands for two pages
// each. The result is null for an unknown type, and for every type before the editor has been
// created.
CPropertyDlg* CZR24TextView::PageOf(const ElementRef& ref) const
{
    switch (ref.type) {
    case kFunctionKey:
        return m_pFunctionKeyPage;
    case kIndicatorLamp:
        return m_pLampPage;
    case kRegister:
        return m_pRegisterPage;
    case kText:
        return static_cast<const CTextElement&>(*ref.element).IsDynamic()
                   ? static_cast<CPropertyDlg*>(m_pDynamicTextPage)
                   : m_pStaticTextPage;
    case kChart:
        return static_cast<const CChartElement&>(*ref.element).IsTrend() ? static_cast<CPropertyDlg*>(m_pTrendChartPage)
                                                                         : m_pBarGraphPage;
    case kPicture:
        return m_pPicturePage;
    default:
        return nullptr;
    }
}

void CZR24TextView::OnDocumentNotice(const DocumentNotice& notice)
{
    // Whether a page was showing an element has to be noted before ApplyNotice, which may take the
    // element away. Comparing before and after tells a page that has just lost its element from
    // one that had none.
    bool shownLost = false;
    for (CPropertyDlg* p : Pages()) {
        if (!p)
            continue;
        const bool shown = p->Element() && p->isVisible();
        p->ApplyNotice(notice);
        shownLost = shownLost || (shown && !p->Element());
    }
    if (shownLost && m_pScreenPage)
        ShowOnlyPage(m_pScreenPage);
    if (!std::holds_alternative<PasswordLevelsClamped>(notice))
        return;
    // Clamped password levels may alter what a page displays. The last element of the list is
    // loaded again into its page if it is a function key or a register.
    const ElementList& list = m_pDocument->GetElementList();
    if (!list.empty() && (list.back().type == kFunctionKey || list.back().type == kRegister))
        if (CPropertyDlg* page = PageOf(list.back())) {
            page->SetElement(list.back().element.get());
            page->LoadFromElement();
        }
}

void CZR24TextView::ShowOnlyPage(CPropertyDlg* page)
{
    // A page that hides hands the focus inside it on in the window: the list,
    // while it holds the keyboard for the canvas, would lose it. The canvas
    // keeps it meanwhile and hands it to the list again.
    const bool canvasKeys = m_pCanvasKeys && QApplication::focusWidget() == m_pCanvasKeys;
    // Moving the focus out of the list sends it a FocusOut, and eventFilter then clears
    // m_pCanvasKeys. That is why the state is kept in a local variable, and why
    // FocusAfterCanvasPress has to set the member again at the end.
    if (canvasKeys)
        setFocus(Qt::OtherFocusReason);
    for (CPropertyDlg* p : Pages())
        if (p && p != page)
            p->hide();
    // A null page is allowed and simply leaves all pages hidden.
    if (page)
        page->show();
    if (canvasKeys)
        FocusAfterCanvasPress();
}

void CZR24TextView::ShowElementPage(const ElementRef& ref)
{
    CPropertyDlg* page = PageOf(ref);
    if (!page)
        return;
    // The order counts: LoadFromElement fills the controls from the element that SetElement has
    // just handed over. An element without a page leaves the shown page as it is.
    ShowOnlyPage(page);
    page->SetElement(ref.element.get()); // the static text page takes the text with it
    page->LoadFromElement();
}

void CZR24TextView::ShowScreenPage(const ScreenRecord& screen)
{
    m_pScreenPage->FillFromScreen(screen);
    ShowOnlyPage(m_pScreenPage);
}

// ---- Services ---------------------------------------------------------------

void CZR24TextView::GoToElement(int row, int index, int kind)
{
    // Rows and indexes count from 0. Without a canvas, or with a row outside the screen list,
    // nothing is changed, not even the selection in the tree.
    CZR24TextDoc& doc = *m_pDocument;
    std::vector<ScreenRecord>& screens = doc.GetScreenList();
    if (!m_pCanvas || row < 0 || row >= int(screens.size()))
        return;
    m_pFrame->SelectTreeRow(row);

    ElementList copy = screens[row].elements;
    for (ElementRef& r : copy)
        r.element->m_bSelected = 0;
    for (CPropertyDlg* p : Pages())
        if (p != m_pScreenPage)
            p->hide();
    // The kind must match the element found at the index, so a stale index does not select
    // something else; pictures are never selected this way. m_nDragIndex counts from 1: index 3 is
    // stored as 4.
    if (index >= 0 && index < int(copy.size()) && kind != kPicture && copy[index].type == kind) {
        copy[index].element->m_bSelected = 1;
        m_pCanvas->m_nDragIndex = index + 1;
        ShowElementPage(copy[index]);
    }
    doc.SetElementList(copy);
    doc.m_nCurrentScreen = screens[row].number;
    m_pCanvas->update();
}

void CZR24TextView::OnAddressTableChanged()
{
    // An open alarm list edits segments of the table that has just changed.
    if (m_pAlarmListDlg)
        m_pAlarmListDlg->OnCancel();
    CZR24TextDoc& doc = *m_pDocument;
    const QByteArray bit = platform::LoadStringGbk(61298), word = platform::LoadStringGbk(61299);
    // Decides between two ways of binding. With the same device, an element keeps its address and
    // at most its group is replaced; with another device, the type, group, element and second
    // address byte are all set anew.
    const bool changed = doc.m_bDeviceChanged == 1;
    for (ScreenRecord& screen : doc.GetScreenList())
        for (ElementRef& ref : screen.elements) {
            BoundFields f = AddressFieldsOf(ref);
            CAddressPage* page = AddressPageOf(ref);
            if (!f.group || !page)
                continue;
            // The page is borrowed as a helper here, whether it is visible or not, and its later
            // calls refer to this element. ShowSelectionInPages at the end takes the elements away
            // from the pages again.
            page->SetElement(ref.element.get());
            if (!changed) {
                // The page offers the groups of the element's width again; an
                // element whose group left the table takes the first of them.
                std::vector<QByteArray> names;
                for (const ElementGroup& g : doc.m_addressTable)
                    if (g.width == *f.width)
                        names.push_back(g.name);
                // Only groups of the element's own width count. A width 16 element whose group
                // exists only for width 0 gets the first width 16 group. If the table has no group
                // of that width, the old name is kept.
                if (!names.empty() && std::find(names.begin(), names.end(), *f.group) == names.end())
                    *f.group = names.front();
                page->ReloadGroups(*f.width);
                continue;
            }
            switch (ref.type) {
            case kFunctionKey: {
                // Set-coil and jump keys get a bit address, width 0; every other function gets a
                // word address, width 16. The combos are reset to that width before FirstGroupText
                // is asked, so that the group fits the width.
                const int function = static_cast<CFunctionKeyElement&>(*ref.element).GetFunction();
                const bool wordKey =
                    function != CFunctionKeyElement::kSetCoil && function != CFunctionKeyElement::kJump;
                *f.width = wordKey ? 16 : 0;
                *f.type = wordKey ? word : bit;
                page->ResetAddressCombos(*f.width);
                *f.group = page->FirstGroupText();
                break;
            }
            case kIndicatorLamp:
                *f.width = 0;
                f.group->clear();
                *f.type = page->FirstTypeText();
                break;
            case kRegister:
                *f.type = page->FirstTypeText();
                f.group->clear();
                *f.width = 16;
                break;
            // Dynamic texts keep their bit or word nature across the change: width 0 stays 0, and
            // any other width becomes 16. The group is left empty, unlike that of a function key.
            case kText:
                *f.type = *f.width != 0 ? word : bit;
                *f.width = *f.width != 0 ? 16 : 0;
                page->ResetAddressCombos(*f.width);
                f.group->clear();
                break;
            case kChart: {
                // PageOf picks the trend page only for trend charts, so comparing the page
                // pointers is enough to tell the two chart kinds apart. A trend starts with the
                // first group offered, a bar graph with none.
                const bool trend = page == m_pTrendChartPage;
                const bool trendTypes = !m_pTrendChartPage->FirstTypeText().isEmpty();
                *f.group = trend ? page->FirstGroupText() : QByteArray();
                *f.type = trendTypes ? page->FirstTypeText() : QByteArray();
                *f.width = 16;
                break;
            }
            }
            // An element address of the old device has no meaning for the new one, so it is
            // emptied for every kind. The combos are loaded last, when all the fields hold their
            // new values.
            f.element->clear();
            if (f.byte2)
                *f.byte2 = 0;
            page->LoadAddressCombos();
        }
    ShowSelectionInPages();
}

// Ends the borrowing of pages in OnAddressTableChanged, then shows the page of the first selected
// element. If nothing is selected, or the selected element has no page, the screen page is shown
// instead.
void CZR24TextView::ShowSelectionInPages()
{
    // Not a drop (the elements stay in the document): the pages let go of what the re-binding handed them.
    for (CPropertyDlg* p : Pages())
        if (p && p->Element())
            p->SetElement(nullptr);
    // A new element is left unselected, and a commit of the working list
    // clears every selection, while the page stays: with no element selected
    // the screen page shows, as after a press on the empty canvas, so that no
    // page shows an element it does not edit.
    const ElementList& list = m_pDocument->GetElementList();
    const auto selected =
        std::find_if(list.begin(), list.end(), [](const ElementRef& r) { return r.element && r.element->m_bSelected; });
    if (selected != list.end() && PageOf(*selected))
        ShowElementPage(ElementRef(*selected));
    else
        ShowOnlyPage(m_pScreenPage);
}

// ---- Window -------------------------------------------------------------------

void CZR24TextView::ShowSimulation(bool on)
{
    if (!m_pCanvas || !m_pSimulatorDlg)
        return;
    m_pCanvas->SetSimulation(on ? &m_pFrame->Simulation() : nullptr);
    m_pSimulatorDlg->Keys().Reset();
    m_pSimulatorDlg->setVisible(on);
    // The simulator dialog covers the whole view, so the canvas has to be raised after it. In the
    // opposite order the dialog would hide the display.
    if (on) {
        m_pSimulatorDlg->raise();
        m_pCanvas->raise();
    }
    Layout();
    m_pCanvas->update();
}

void CZR24TextView::Layout()
{
    if (!m_pCanvas)
        return;
    // In a simulation the dialog fills the view and the canvas sits in its display area. The
    // property pages keep their geometry until the next normal layout.
    if (m_pSimulatorDlg && m_pFrame->IsSimulating()) {
        m_pSimulatorDlg->setGeometry(rect());
        m_pCanvas->setGeometry(CSimulatorDlg::DisplayRect());
        return;
    }
    const QRect r = rect();
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    // Gap above and below the canvas. For a view 800 high with top 0, a is 100 / 2 = 50; the pages
    // then start at 2 * 50 + 178 = 278 and are 522 high. At a width of 1000 the canvas starts at
    // 100 / 4 = 25.
    const int a = (top + (bottom - top) / 8) / 2;
    m_pCanvas->setGeometry((left + (right - left) / 10) / 4, a, 486, 178);
    for (CPropertyDlg* page : Pages())
        page->setGeometry(left, top + 2 * a + 178, right - left, (bottom - top) - 2 * a - 178);
}

void CZR24TextView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Layout();
}

// Gives the keyboard to the dynamic text page's list if it offers one, otherwise to the view
// itself. m_pCanvasKeys is set after setFocus, so that events caused by the focus change cannot
// clear the new value; null means that no list stands in for the canvas.
void CZR24TextView::FocusAfterCanvasPress()
{
    QWidget* list = m_pDynamicTextPage ? m_pDynamicTextPage->CanvasKeyList() : nullptr;
    (list ? list : static_cast<QWidget*>(this))->setFocus();
    m_pCanvasKeys = list;
}

bool CZR24TextView::CanvasHasKeyboard() const
{
    QWidget* focus = QApplication::focusWidget();
    // The test for a focus widget comes first because m_pCanvas and m_pCanvasKeys can be null, and
    // a missing focus would otherwise equal them.
    return focus && (focus == this || focus == m_pCanvas || focus == m_pCanvasKeys);
}

void CZR24TextView::FocusCanvas()
{
    // The view takes the focus itself, not the canvas; eventFilter sends its keys on to the
    // canvas. Tab is not among the reasons that spare m_pCanvasKeys, so a list that held the
    // keyboard gives it up.
    setFocus(Qt::TabFocusReason);
}

bool CZR24TextView::FocusShownPage(bool first)
{
    CPropertyDlg* page = ShownPage();
    if (!page)
        return false;
    // Cleared before the focus moves: the list may itself be the control that gets the focus, and
    // it must then keep its keys instead of passing them to the canvas.
    m_pCanvasKeys = nullptr;
    return first ? platform::FocusFirstInside(page) : platform::FocusLastInside(page);
}

// Watches the view, the canvas, and the pages' key lists with their parts. It first keeps
// m_pCanvasKeys up to date with presses and focus changes, then sorts the keys. Returning true
// ends the event here, and handing it to the base class lets it go on to the widget.
bool CZR24TextView::eventFilter(QObject* watched, QEvent* e)
{
    // The user goes into the list the canvas gave the keyboard to: by a press
    // on it or any of its parts, or by anything that takes the focus from it
    // but a switch of windows, a popup or the menu bar.
    if (m_pCanvasKeys && watched->isWidgetType() &&
        (watched == m_pCanvasKeys || m_pCanvasKeys->isAncestorOf(static_cast<QWidget*>(watched)))) {
        if (e->type() == QEvent::MouseButtonPress)
            m_pCanvasKeys = nullptr;
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                m_pCanvasKeys = nullptr;
        }
    }
    // A window active again gives the focus back to its focus widget only if
    // that shows, else to its first control: while the window is inactive the
    // view stands in for the hidden list, and gives the keyboard back to it
    // when the focus returns.
    if (watched == this && m_pCanvasKeys) {
        // ActiveWindowFocusReason is one of the three reasons that the FocusOut check above
        // ignores, so m_pCanvasKeys survives this move and the FocusIn branch below can still give
        // the keyboard back.
        if (e->type() == QEvent::WindowDeactivate && !isActiveWindow() && window()->focusWidget() == m_pCanvasKeys &&
            !m_pCanvasKeys->isVisible())
            setFocus(Qt::ActiveWindowFocusReason);
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason)
            FocusAfterCanvasPress();
    }
    // Qt sends ShortcutOverride before a shortcut may take a key, and both event types are
    // QKeyEvents, so the casts below are valid. Without a canvas no key is taken.
    if (!m_pCanvas || (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, e);
    // A key with Alt is menu access, a system key rather than a key-down:
    // it goes on to the menu bar.
    if (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier)
        return QWidget::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Keys that a page's control left unhandled rise to the view: they stay
    // the page's, as a dialog's own key handling keeps them.
    QWidget* focus = QApplication::focusWidget();
    if (watched == this && focus && focus != this && focus != m_pCanvas)
        return QWidget::eventFilter(watched, e);
    if (watched != this && watched != m_pCanvas) {
        // A value/text list the user went into keeps its keys.
        if (watched != m_pCanvasKeys)
            return QWidget::eventFilter(watched, e);
        // The list that holds the keyboard for the canvas: Tab and Shift+Tab
        // lead into the shown page, at its first and its last control;
        // Ctrl+Tab and the frame's accelerators stay the frame's; every other
        // key is the canvas's, so the list opens no editor.
        if (platform::IsTabKeyPress(e) && !platform::IsCtrlTabKeyPress(e)) {
            // Both the ShortcutOverride and the KeyPress of one key can come through here, so what
            // follows must not rely on seeing only one of them.
            e->accept();
            FocusShownPage(!platform::IsBackwardTab(e));
            return true;
        }
        // Of the keys pressed in the list, only the arrows and Delete are kept from the
        // accelerators. A letter is passed over as a ShortcutOverride, so a shortcut can claim it;
        // if none does, it arrives as a KeyPress and goes to the canvas.
        const bool canvasKey = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                               key == Qt::Key_Down || key == Qt::Key_Delete;
        if (platform::IsCtrlTabKeyPress(e) || (e->type() == QEvent::ShortcutOverride && !canvasKey))
            return QWidget::eventFilter(watched, e);
    }
    // Ctrl+Tab leads on from the canvas, which keeps plain Tab: the frame
    // takes it round its panes.
    if (platform::LeaveByCtrlTab(this, e))
        return true;
    // Taken before the frame's accelerators see it; the key press itself goes
    // to the canvas and no further.
    e->accept();
    // A ShortcutOverride is only accepted, which makes Qt deliver the key as an ordinary KeyPress.
    // Acting on both events would move or delete twice for one key.
    if (e->type() == QEvent::KeyPress)
        m_pCanvas->OnKeyDown(key);
    return true;
}

// Opens the progress dialog, or takes over the one already open with a new title, text and range,
// so successive steps can share one window. False means that it could not be created; the pointer
// is null again, so a later call can try once more.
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
    // Both pointers lead to the same dialog, which m_pProgressDlg owns, so both have to be
    // cleared. Calling this with no dialog open does no harm, since deleting null has no effect.
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
    m_pActiveProgress = nullptr;
}

void CZR24TextView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 211, 206));
    // The window title is refreshed with each repaint, so calling update() on the view is enough
    // to bring it up to date, as at the end of CreateEditor.
    m_pFrame->UpdateTitle();
}
