// The editor's steps that show names, in the running program (offscreen), at
// three sizes of the device's address table: 100, 10,000 and 65,535 names
// (namestable.h). Each step is made as a user makes it, and timed to the
// program settled after it (handlers run, layouts done, windows painted):
// - page: an element clicked on the canvas after a click beside it, until
//   its page is filled and shown;
// - open: a window's command (the address table editor: a click on the
//   tree's item), until the window is shown; it is then closed, untimed;
// - group pick, key pick: an entry picked with the keys (Alt+Down, Down or
//   Up, Enter) after its neighbour was picked, untimed;
// - save: the address table editor's Save, its question answered Yes;
// - device selection: a device picked in the list and OK, until the program
//   has taken it: the smaller table of the same line (change), then the
//   size's table again (back);
// - File > Open of the project over the size's table.
//
// For each step and size one line: the CPU time of the whole process
// (CLOCK_PROCESS_CPUTIME_ID) the first time and the median of 5 repeats, and
// the texts the measure of names measured during the step, the first time
// and at most in one repeat ("-" where the program has no such count). Each
// size runs in a fresh process of its own (this binary again with
// --size N), so "first" is the first time in that process. The steps run in
// the order of the table, each made once and repeated before the next, as a
// session goes: a step's first time follows the steps above it. The
// project's opening is File > Open's first time; its repeats come last.
#include "app/ccjtreectrl.h"
#include "common/namepicks.h"
#include "app/cmainframe.h"
#include "app/czr24textapp.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/deviceselectdlg.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetregisterdlg.h"
#include "editor/cpanectrl.h"
#include "editor/czr24textview.h"
#include "largeproject.h"
#include "model/devicefile.h"
#include "namestable.h"
#include "pages/cpropertydlg.h"
#include "platform/message.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/csystemsettingsdlg.h"
#if __has_include("platform/ui/namewidth.h")
#include "platform/ui/namewidth.h"
#define VX_NAMES_MEASURED 1
#endif

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRepeats = 5;
const int kSizes[] = {100, 10000, 65535};
const QByteArray kDevice = "Line2PLC";          // the table of the size measured
const QByteArray kOtherDevice = "Line2PLCmini"; // the device changed to and back from

// The texts the program's measure of names has measured so far; -1 where
// the program does not count them.
qint64 TextsMeasured()
{
#ifdef VX_NAMES_MEASURED
    return platform::NamesMeasured();
#else
    return -1;
#endif
}

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One time a step was made: its CPU time and the texts measured.
struct Run {
    double ms = 0;
    qint64 texts = 0;
};

// Times one making of a step, from Start to Stop.
class Meter {
public:
    void Start()
    {
        m_texts = TextsMeasured();
        m_ms = CpuMs();
    }
    void Stop()
    {
        const double ms = CpuMs();
        const qint64 texts = TextsMeasured();
        run = {ms - m_ms, texts < 0 ? -1 : texts - m_texts};
        stopped = true;
    }
    Run run;
    bool stopped = false;

private:
    double m_ms = 0;
    qint64 m_texts = 0;
};

// A step's runs: the first, then the repeats.
struct Step {
    const char* name;
    std::vector<Run> runs;
    bool failed = false;

    void Add(const Meter& m, bool ok)
    {
        if (!ok || !m.stopped)
            failed = true;
        else
            runs.push_back(m.run);
    }
};

// Answers every message: Yes to a yes/no question (the save's "save the
// device file?"), No where Cancel may be given too (the "save the project
// first?" before an open), OK otherwise.
class Answers : public platform::IMessageSink {
public:
    int Show(const QString&, int flags) override
    {
        switch (flags & 0xF) {
        case platform::MB_YESNO:
            return platform::IDYES;
        case platform::MB_YESNOCANCEL:
            return platform::IDNO;
        default:
            return platform::IDOK;
        }
    }
};

// Lets the handlers run (a close-up is reported queued, and may queue more),
// the layouts settle and the windows paint.
void Settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Runs `act` on the modal window of class Dlg that the next exec() shows, at
// its event loop's first turn; Handled() tells whether it came.
template <class Dlg> class OnModal {
public:
    explicit OnModal(std::function<void(Dlg*)> act) : m_state(std::make_shared<State>())
    {
        m_state->act = std::move(act);
        Arm(m_state);
    }
    ~OnModal() { m_state->cancelled = true; }
    bool Handled() const { return m_state->handled; }

private:
    struct State {
        std::function<void(Dlg*)> act;
        bool handled = false, cancelled = false;
        int turns = 0;
    };
    static void Arm(std::shared_ptr<State> state)
    {
        QTimer::singleShot(0, [state] {
            if (state->cancelled)
                return;
            if (auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget())) {
                state->handled = true;
                state->act(dlg);
            } else if (++state->turns < 1000) {
                Arm(state);
            }
        });
    }
    std::shared_ptr<State> m_state;
};

// Picks entry `row` of `box` with the keys, timed by `meter` from the
// opening of the list to the settled window (the focus, as Tab gives it, is
// not timed).
bool TimedPick(QComboBox* box, int row, Meter& meter)
{
    if (!box || row < 0 || row >= box->count() || !namepicks::FocusAsTab(box))
        return false;
    const QString name = box->itemText(row);
    meter.Start();
    const bool ok = namepicks::PickFocused(box, name);
    meter.Stop();
    return ok;
}

bool Pick(QComboBox* box, int row)
{
    return box && row >= 0 && row < box->count() && namepicks::PickWithKeys(box, box->itemText(row));
}

// The entry of `box` that reads `gbk`, -1 when none.
int RowOf(const QComboBox* box, const QByteArray& gbk)
{
    return box ? box->findText(platform::FromGbk(gbk), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}

// The program folder: the table of `names` names as device kDevice, a
// smaller table of the same line as kOtherDevice, and the project over the
// first.
struct ProgramFolder {
    explicit ProgramFolder(int names)
        : folder(dir.path() + QLatin1Char('/')), project(dir.filePath(QStringLiteral("line2.tdcf")))
    {
        CZR24TextDoc doc;
        namestable::Fill(doc, kDevice, namestable::Table(namestable::ShapeOf(names)));
        QDir(folder).mkpath(QStringLiteral("Device"));
        DeviceHeader header;
        header.dllName = "ModBus Slave.dll";
        QFile f(project);
        ok = WriteDeviceFile(folder + DeviceFileName(kDevice), header, doc.m_addressTable) == 0 &&
             WriteDeviceFile(folder + DeviceFileName(kOtherDevice), header, namestable::Table({30, 10, 10})) == 0 &&
             f.open(QIODevice::WriteOnly) && f.write(largeproject::Write(doc)) > 0;
    }
    QTemporaryDir dir;
    QString folder, project;
    bool ok = false;
};

// The program with the project open, and the steps made in it.
class Session {
public:
    Session(int names, const ProgramFolder& folder) : m_names(names), m_answer(folder.project)
    {
        platform::SetMessageSink(&m_answers);
        m_app.InitInstance({QStringLiteral("vx4600")});
        m_frame = m_app.GetMainFrame();
        m_frame->m_strProgramFolder = folder.folder;
        m_doc = m_app.GetDocument();
        Settle();
    }
    ~Session() { platform::SetMessageSink(nullptr); }

    // Every step, in the order of the table.
    void RunAll()
    {
        Step& open = Add("File > Open");
        {
            Meter m;
            open.Add(m, Open(m));
        }
        m_view = m_app.GetView();
        m_canvas = m_view ? m_view->GetCanvas() : nullptr;
        if (!m_canvas) {
            open.failed = true;
            return;
        }
        m_canvas->grab(); // one paint: the press hit test uses its rectangle
        SelectElements();
        Repeat("page: group pick (register)", [this](Meter& m) { return PagePick(m); });

        OpenWindow<CSystemSettingsDlg>("open: system settings", res::ID_SYSTEM_SETTINGS);
        OpenWindow<CCopyRegisterDlg>("open: register copy", res::ID_REGISTER_COPY);
        Repeat("open: register copy's element picker", [this](Meter& m) { return OpenElementPicker(m); });
        OpenWindow<CPresetRegisterDlg>("open: preset register", res::ID_PRESET_REGISTER);
        OpenWindow<CPresetDynTextDlg>("open: preset dynamic text", res::ID_PRESET_DYN_TEXT);
        Repeat("open: alarm list", [this](Meter& m) { return OpenAlarmList(m); });
        OpenWindow<CGlobalButtonsDlg>("open: global buttons", res::ID_GLOBAL_BUTTONS);
        OpenWindow<CDeviceSelectDlg>("open: device selection", res::ID_DEVICE);
        Repeat("open: address table editor", [this](Meter& m) { return OpenAddressTable(m, false); });

        Repeat("system settings: group pick (1089)", [this](Meter& m) { return SettingsPick(m); });
        Repeat("global buttons: key pick", [this](Meter& m) { return KeyPick(m); });
        Repeat("address table editor: save", [this](Meter& m) { return OpenAddressTable(m, true); });
        ChangeDevice();

        for (int k = 0; k < kRepeats; ++k) {
            Meter m;
            open.Add(m, Open(m));
        }
    }

    void Print() const
    {
        for (const Step& s : m_steps) {
            std::printf("%-38s %6d", s.name, m_names);
            if (s.failed || s.runs.size() != size_t(1 + kRepeats)) {
                std::printf("  failed\n");
                continue;
            }
            std::vector<Run> repeats(s.runs.begin() + 1, s.runs.end());
            std::sort(repeats.begin(), repeats.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
            qint64 most = repeats.front().texts;
            for (const Run& r : repeats)
                most = std::max(most, r.texts);
            std::printf(" %10.1f %10.1f %13s %13s\n", s.runs.front().ms, repeats[repeats.size() / 2].ms,
                        Texts(s.runs.front().texts).constData(), Texts(most).constData());
        }
        std::fflush(stdout);
    }

private:
    static QByteArray Texts(qint64 n) { return n < 0 ? QByteArray("-") : QByteArray::number(n); }

    Step& Add(const char* name)
    {
        m_steps.push_back({name, {}});
        return m_steps.back();
    }

    // The step `name` made once and repeated.
    void Repeat(const char* name, const std::function<bool(Meter&)>& once)
    {
        Step& step = Add(name);
        for (int k = 0; k <= kRepeats && !step.failed; ++k) {
            Meter m;
            const bool ok = once(m);
            step.Add(m, ok);
        }
    }

    // File > Open, and the events it leaves (tree, pages, paint).
    bool Open(Meter& m)
    {
        m.Start();
        const bool ran = m_frame->Commands().Execute(res::ID_FILE_OPEN);
        Settle();
        m.Stop();
        return ran && m_doc->m_strDeviceName == kDevice && m_doc->m_screens.size() == 1 &&
               m_doc->GetElementList().size() == namestable::ScreenElements().size();
    }

    // The page the view shows.
    CPropertyDlg* ShownPage() const
    {
        for (CPropertyDlg* page : m_view->Pages())
            if (page && page->isVisible())
                return page;
        return nullptr;
    }

    // The canvas point of the screen's element of `type` (a trend chart or
    // not, for charts); a point on no element for kinds it does not hold.
    QPoint ElementAt(ElementType type, bool trend = false) const
    {
        for (const ElementRef& ref : m_doc->GetElementList())
            if (ref.type == type &&
                (type != kChart || static_cast<const CChartElement&>(*ref.element).IsTrend() == trend))
                return m_canvas->ElementCanvasRect(*ref.element).center();
        CRegisterElement empty; // the panel's lower right corner holds nothing
        empty.SetPos(170, 50);
        empty.SetSize(8, 8);
        return m_canvas->ElementCanvasRect(empty).center();
    }

    // A click on the canvas at `p`, and the events it leaves.
    void Click(QPoint p)
    {
        QTest::mouseClick(m_canvas, Qt::LeftButton, {}, p);
        Settle();
    }

    // Each element clicked after a click beside the elements (the screen's
    // page shown): its page fills.
    void SelectElements()
    {
        const struct {
            const char* name;
            ElementType type;
            bool trend;
            const char* page;
        } kinds[] = {
            {"page: register", kRegister, false, "136"}, {"page: function key", kFunctionKey, false, "133"},
            {"page: dynamic text", kText, false, "135"}, {"page: indicator lamp", kIndicatorLamp, false, "141"},
            {"page: bar graph", kChart, false, "137"},   {"page: trend chart", kChart, true, "138"},
        };
        const QPoint beside = ElementAt(kPicture);
        for (const auto& kind : kinds)
            Repeat(kind.name, [&](Meter& m) {
                Click(beside);
                const QPoint at = ElementAt(kind.type, kind.trend);
                m.Start();
                Click(at);
                m.Stop();
                const CPropertyDlg* page = ShownPage();
                return page && page->objectName() == QLatin1String(kind.page);
            });
    }

    // The register page's group box: a neighbouring group picked, then the
    // big 16-bit group again (timed).
    bool PagePick(Meter& m)
    {
        Click(ElementAt(kRegister));
        CPropertyDlg* page = ShownPage();
        auto* box = page ? page->findChild<QComboBox*>(QStringLiteral("1089")) : nullptr;
        const int big = RowOf(box, namestable::GroupName(namestable::kWords));
        if (big < 0)
            return false;
        return Pick(box, big + 1 < box->count() ? big + 1 : big - 1) && TimedPick(box, big, m);
    }

    // The window of command `id` opened: timed from the command to the
    // window shown, laid out and painted; then closed, untimed.
    template <class Dlg> void OpenWindow(const char* name, int id)
    {
        Repeat(name, [this, id](Meter& m) {
            OnModal<Dlg> closer([&m](Dlg* dlg) {
                Settle();
                m.Stop();
                dlg->reject();
            });
            m.Start();
            const bool ran = m_frame->Commands().Execute(id);
            Settle();
            return ran && closer.Handled();
        });
    }

    // The register copy's New: its element picker opened (timed to the
    // picker shown); then both closed.
    bool OpenElementPicker(Meter& m)
    {
        bool clicked = false;
        OnModal<CCopyRegisterDlg> copy([&](CCopyRegisterDlg* dlg) {
            Settle();
            auto* button = dlg->findChild<QPushButton*>(QStringLiteral("1001"));
            if (button && button->isEnabled()) {
                OnModal<CElementSelectDlg> picker([&m](CElementSelectDlg* p) {
                    Settle();
                    m.Stop();
                    p->reject();
                });
                m.Start();
                button->click();
                clicked = picker.Handled();
            }
            dlg->reject();
        });
        const bool ran = m_frame->Commands().Execute(res::ID_REGISTER_COPY);
        Settle();
        return ran && copy.Handled() && clicked;
    }

    // The modeless alarm list opened (timed to shown and painted); then
    // closed with its Cancel.
    bool OpenAlarmList(Meter& m)
    {
        m.Start();
        const bool ran = m_frame->Commands().Execute(res::ID_ALARM_LIST);
        Settle();
        m.Stop();
        CAlarmListDlg* dlg = m_frame->findChild<CAlarmListDlg*>();
        if (!dlg)
            return false;
        dlg->OnCancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
        return ran && !m_frame->findChild<CAlarmListDlg*>();
    }

    // A click on the tree's "地址表" opens the address table editor (timed
    // to shown and painted); or, with `save`, the editor's Save is timed, as
    // after an edit (the table as it was), answered Yes.
    bool OpenAddressTable(Meter& m, bool save)
    {
        CCJTreeCtrl& tree = m_frame->GetWorkspaceTree();
        QTreeWidgetItem* item = tree.AddressTableRoot();
        if (!item)
            return false;
        const QPoint at = tree.visualItemRect(item).center();
        bool saved = !save;
        OnModal<CAddressTableDlg> closer([&](CAddressTableDlg* dlg) {
            Settle();
            if (!save) {
                m.Stop();
            } else if (QAction* action = dlg->findChild<QAction*>(QStringLiteral("32828"))) {
                dlg->m_bModified = 1;
                m.Start();
                action->trigger();
                Settle();
                m.Stop();
                saved = true;
            }
            dlg->reject();
        });
        if (!save)
            m.Start();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
        Settle();
        return closer.Handled() && saved;
    }

    // The system settings' group box 1089: a neighbouring group picked, then
    // the big 16-bit group again (timed).
    bool SettingsPick(Meter& m)
    {
        bool picked = false;
        OnModal<CSystemSettingsDlg> act([&](CSystemSettingsDlg* dlg) {
            Settle();
            auto* box = dlg->findChild<QComboBox*>(QStringLiteral("1089"));
            const int big = RowOf(box, namestable::GroupName(namestable::kWords));
            if (big >= 0)
                picked = Pick(box, big + 1 < box->count() ? big + 1 : big - 1) && TimedPick(box, big, m);
            dlg->reject();
        });
        const bool ran = m_frame->Commands().Execute(res::ID_SYSTEM_SETTINGS);
        Settle();
        return ran && act.Handled() && picked;
    }

    // The global buttons' key list: the coil button's key picked, then the
    // 16-bit register button's (timed).
    bool KeyPick(Meter& m)
    {
        bool picked = false;
        OnModal<CGlobalButtonsDlg> act([&](CGlobalButtonsDlg* dlg) {
            Settle();
            auto* box = dlg->findChild<QComboBox*>(QStringLiteral("1021"));
            picked = box && box->count() >= 2 && Pick(box, 0) && TimedPick(box, 1, m) && dlg->Current() &&
                     dlg->Current()->group == namestable::GroupName(namestable::kWords);
            dlg->reject();
        });
        const bool ran = m_frame->Commands().Execute(res::ID_GLOBAL_BUTTONS);
        Settle();
        return ran && act.Handled() && picked;
    }

    // The device selection: `device` picked in its list (timed by `pick`)
    // and OK (timed by `rest` to the program settled on the new device).
    bool PickDevice(const QByteArray& device, Meter& pick, Meter& rest)
    {
        bool picked = false;
        OnModal<CDeviceSelectDlg> act([&](CDeviceSelectDlg* dlg) {
            Settle();
            auto* box = dlg->findChild<QComboBox*>(QStringLiteral("1116"));
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("1"));
            picked = ok && TimedPick(box, RowOf(box, device), pick);
            if (!picked) {
                dlg->reject();
                return;
            }
            rest.Start();
            ok->click();
        });
        const bool ran = m_frame->Commands().Execute(res::ID_DEVICE);
        Settle();
        if (picked)
            rest.Stop();
        return ran && act.Handled() && picked && m_doc->m_strDeviceName == device;
    }

    // The device changed to the smaller table and back, each timed from the
    // pick in the list to the program settled on the device.
    void ChangeDevice()
    {
        Step& change = Add("device selection: change");
        Step& back = Add("device selection: back");
        for (int k = 0; k <= kRepeats && !change.failed && !back.failed; ++k) {
            for (const auto& [step, device] : {std::pair(&change, kOtherDevice), std::pair(&back, kDevice)}) {
                Meter pick, rest;
                const bool ok = PickDevice(device, pick, rest);
                Meter both;
                both.run = {pick.run.ms + rest.run.ms, pick.run.texts < 0 ? -1 : pick.run.texts + rest.run.texts};
                both.stopped = pick.stopped && rest.stopped;
                step->Add(both, ok);
            }
        }
    }

    int m_names;
    Answers m_answers;
    largeproject::AnswerPath m_answer;
    CZR24TextApp m_app;
    CMainFrame* m_frame = nullptr;
    CZR24TextDoc* m_doc = nullptr;
    CZR24TextView* m_view = nullptr;
    CPaneCtrl* m_canvas = nullptr;
    std::deque<Step> m_steps;
};

// The offscreen platform's notes on what it cannot do (raise a window, grab
// the keyboard, pass on size hints) say nothing about the steps.
QtMessageHandler g_handler = nullptr;
void WithoutOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_handler(type, context, text);
}

void PrintHeader()
{
    std::printf("%-38s %6s %10s %10s %13s %13s\n", "step", "names", "first ms", "repeat ms", "texts first",
                "texts repeat");
    std::printf("%-38s %6s %10s %10s %13s %13s\n", "", "", "(CPU)", "(median 5)", "", "(most of 5)");
    std::fflush(stdout);
}

// The user's data, settings and runtime folders of this run only (the save
// writes the device file there), set before the application starts.
void UseFoldersIn(const QTemporaryDir& user)
{
    const QString runtime = user.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_DATA_HOME", QFile::encodeName(user.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user.filePath(QStringLiteral("config"))));
}

// The steps at one size, in this process.
int RunSize(int names)
{
    ProgramFolder folder(names);
    if (!folder.ok) {
        std::fprintf(stderr, "bench_names: cannot write the program folder\n");
        return 1;
    }
    Session session(names, folder);
    session.RunAll();
    session.Print();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--size") == 0) {
        QTemporaryDir user;
        if (!user.isValid())
            return 1;
        UseFoldersIn(user);
        g_handler = qInstallMessageHandler(WithoutOffscreenNotes);
        QApplication app(argc, argv);
        return RunSize(std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    PrintHeader();
    int status = 0;
    for (int names : kSizes) {
        // A fresh process for each size: its first times are first in a run.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--size"), QString::number(names)});
        const bool done = child.waitForFinished(-1);
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        if (!done || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("%-38s %6d  the run failed\n", "", names);
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
