#pragma once
// The windows a user meets in the editor: the element placements that show
// every page in turn, and every dialog made as its command makes it.
#include "editorfixture.h"

#include "app/caboutdlg.h"
#include "devices/devicedialogsettings.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/commparamdlg.h"
#include "devices/ui/deviceinfodlg.h"
#include "devices/ui/devicenamedlg.h"
#include "devices/ui/deviceselectdlg.h"
#include "devices/ui/newelementdlg.h"
#include "devices/ui/newelementgroupdlg.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetregisterdlg.h"
#include "download/ui/cpagerangedlg.h"
#include "download/ui/cpingsetdlg.h"
#include "download/ui/cselectportdlg.h"
#include "editor/ccopyscreendlg.h"
#include "editor/cnewscreendlg.h"
#include "editor/cprogressdlg.h"
#include "editor/cscreenpropertiesdlg.h"
#include "editor/editordevicehost.h"
#include "pages/cpropertydlg.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cglobalkeyselectdlg.h"
#include "settings/ui/cpasswordleveldlg.h"
#include "settings/ui/csystemsettingsdlg.h"

#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace editorwindows {

// A tool and the canvas point where its element is placed. Placed in this
// order after File New, the elements lie apart and each shows its page.
struct Placement {
    int command;
    QPoint at;
};
inline const Placement kPlacements[] = {{res::ID_TOOL_STATIC_TEXT, {3, 3}},   {res::ID_TOOL_DYNAMIC_TEXT, {2, 45}},
                                        {res::ID_TOOL_REGISTER, {2, 95}},     {res::ID_TOOL_PICTURE, {107, 95}},
                                        {res::ID_TOOL_LAMP, {208, 6}},        {res::ID_TOOL_BAR_GRAPH, {259, 6}},
                                        {res::ID_TOOL_TREND_CHART, {309, 6}}, {res::ID_TOOL_FUNCTION_KEY, {208, 67}}};

// The function radios of the key page that show other rows (the page opens
// with "设定线圈").
inline const char* const kKeyFunctions[] = {"1025", "1027", "1044", "1045"};

// The page the view shows.
inline CPropertyDlg* ShownPage(const CZR24TextView* view)
{
    for (CPropertyDlg* page : view->Pages())
        if (page && page->isVisible())
            return page;
    return nullptr;
}

// A picture file for the picture tool, answered by the fixture's file dialog.
class PictureFile {
public:
    explicit PictureFile(ScriptedFileDialog& files)
    {
        QImage art(56, 28, QImage::Format_RGB32);
        art.fill(Qt::white);
        m_bSaved = art.save(m_dir.filePath("art.bmp"), "BMP");
        files.path = m_dir.filePath("art.bmp");
    }
    bool Saved() const { return m_bSaved; }

private:
    QTemporaryDir m_dir;
    bool m_bSaved = false;
};

// A dialog by a short name, and how its command makes and opens it.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
    const char* functions = ""; // radio buttons that show other rows
};

// Every dialog over the fixture's new project, with what the dialogs refer to.
class Dialogs {
public:
    explicit Dialogs(EditorFixture& f) : m_host(*f.frame, f.view)
    {
        f.doc->m_globalButtons.push_back(GlobalButton{}); // a button, so that its fields show
        CMainFrame* frame = f.frame;
        CZR24TextDoc* doc = f.doc;
        m_cases = {
            {"about", [=] { return std::make_unique<CAboutDlg>(frame); }},
            {"addresstable", [=] { return Opened(new CAddressTableDlg(m_host, frame)); }},
            {"commparam", [=] { return Opened(new CCommParamDlg(m_settings, frame)); }},
            {"deviceinfo", [=] { return Opened(new CDeviceInfoDlg(m_host, frame)); }},
            {"devicename", [=] { return Opened(new CDeviceNameDlg(m_host, frame)); }},
            {"deviceselect", [=] { return Opened(new CDeviceSelectDlg(m_host, m_settings, frame)); }},
            {"newelement", [=] { return Opened(new CNewElementDlg(*doc, frame)); }},
            {"newelementgroup", [=] { return Opened(new CNewElementGroupDlg(*doc, frame)); }},
            {"presetdyntext", [=] { return Opened(new CPresetDynTextDlg(*frame, frame)); }},
            {"presetregister", [=] { return Opened(new CPresetRegisterDlg(*frame, frame)); }},
            {"pagerange", [=] { return std::make_unique<CPageRangeDlg>(m_nFirst, m_nLast, frame); }},
            {"pingset", [=] { return std::make_unique<CPingSetDlg>(m_nStation, frame); }},
            {"selectport", [=] { return Opened(new CSelectPortDlg(*doc, frame)); }},
            {"copyscreen", [=] { return Opened(new CCopyScreenDlg(*frame)); }},
            {"newscreen", [=] { return Opened(new CNewScreenDlg(*frame)); }},
            {"progress", [=] { return std::make_unique<CProgressDlg>(frame); }},
            {"screenproperties", [=] { return Opened(new CScreenPropertiesDlg(*frame)); }},
            {"alarmlist", [=] { return Opened(new CAlarmListDlg(*doc, frame)); }},
            {"copyregister", [=] { return Opened(new CCopyRegisterDlg(*doc, frame)); }},
            {"elementselect", [=] { return Opened(new CElementSelectDlg(*doc, frame)); }},
            {"globalbuttons", [=] { return std::make_unique<CGlobalButtonsDlg>(*frame, frame); },
             "1025 1026 1027 1044 1045"},
            {"globalkeyselect", [=] { return std::make_unique<CGlobalKeySelectDlg>(frame); }},
            {"passwordlevel",
             [=] { return std::make_unique<CPasswordLevelDlg>(userpasswords::RowsFromProject(*doc), frame); }},
            {"systemsettings", [=] { return Opened(new CSystemSettingsDlg(*doc, true, frame)); }},
        };
    }
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    const std::vector<DialogCase>& Cases() const { return m_cases; }

private:
    // Dialogs whose command initialises them before they show.
    template <class Dlg> static std::unique_ptr<QDialog> Opened(Dlg* dlg)
    {
        dlg->OnInitDialog();
        return std::unique_ptr<QDialog>(dlg);
    }

    EditorDeviceHost m_host;
    DeviceDialogSettings m_settings;
    int m_nFirst = 1, m_nLast = 2, m_nStation = 1;
    std::vector<DialogCase> m_cases;
};

} // namespace editorwindows
