// The editor's steps that show names, in the running program (offscreen), at
// three sizes of the device's address table: 100, 10,000 and 65,535 ordinary
// names, and 65,535 of each of the other kinds of namestable.h (points,
// chinese, orderings, kerning, tens, lastchar, halfspare, allspare); each
// under two font sets: the tests' (tests/fonts/fonts.conf: Liberation Sans,
// AR PL UMing CN) and a Debian desktop's (desktopfaces.conf.in: DejaVu Sans,
// Noto Sans CJK SC). Each step is made as a user makes it, and timed to the
// program settled after it (handlers run, layouts done, windows painted):
// - File > Open of the project over the size's table, until the canvas is
//   painted;
// - start: the first press after the start, on the register, until its page
//   is filled and shown (made once: nothing before it but File > Open);
// - page: an element of each kind that shows names clicked on the canvas
//   after a click beside it, until its page is filled and shown;
// - open: a window's command (the address table editor: a click on the
//   tree's item; the register copy's element picker and the address table
//   editor's new element: their buttons in the windows, opened untimed),
//   until the window is shown; it is then closed, untimed;
// - group pick, key pick: an entry picked with the keys (Alt+Down, Down or
//   Up, Enter) after its neighbour was picked, untimed;
// - save: the address table editor's Save after an element's name was
//   edited in its grid, its question answered Yes;
// - device selection: a device picked in the list and OK, until the program
//   has taken it: another device's table of the same size and kind of names
//   (change), then the size's table again (back); after the first change, a
//   click beside the elements and the first press on the register (made
//   once).
//
// Each run first names its faces: the application font as requested and as
// resolved (QFontInfo), its pixel size, and the face that draws "号" in it.
// Then for each step, size, kind and font set one line: the CPU time of the
// whole process (CLOCK_PROCESS_CPUTIME_ID) and the wall time, the first time
// and the median of 5 repeats, and the texts the measure of names measured
// during the step, the first time and at most in one repeat ("-" where the
// program has no such count, or the step is made once); then the process's
// peak memory (VmHWM). Each run (size, kind and font set) is a fresh process
// of its own, so "first" is the first time in that process. The steps run in
// the order of the table, each made once and repeated before the next, as a
// session goes: a step's first time follows the steps above it. The
// project's opening is File > Open's first time; its repeats come last, and
// so does its line. A step that does not reach its end fails the run, and a
// run that finishes no step in 180 s is killed as hung (exit status 1 of
// the benchmark); no time does.
//
// One run alone, e.g. 65,535 points under the desktop's fonts:
//   build/bin/bench_names --size 65535 --names points --fonts desktop
// (--fonts tests or desktop; the run sets FONTCONFIG_FILE to that set's file
// before the application starts).
#include "app/ccjtreectrl.h"
#include "common/namepicks.h"
#include "app/cmainframe.h"
#include "app/czr24textapp.h"
#include "devices/ui/addresscelledit.h"
#include "devices/ui/addressgridctrl.h"
#include "devices/ui/addresstabledlg.h"
#include "devices/ui/deviceselectdlg.h"
#include "devices/ui/newelementdlg.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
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
constexpr int kFreeRow = 8; // the first element of the big coil group bound to nothing
constexpr int kQuietSeconds = 180; // a run that finishes no step in this long has hung
// The runs: sizes and kinds of names, each in a process of its own under
// each font set.
struct TableRun {
    int size;
    namestable::Kind kind;
};
const TableRun kRuns[] = {{100, namestable::Kind::kOrdinary},      {10000, namestable::Kind::kOrdinary},
             {65535, namestable::Kind::kOrdinary},    {65535, namestable::Kind::kPoints},
             {65535, namestable::Kind::kChinese},     {65535, namestable::Kind::kOrderings},
             {65535, namestable::Kind::kKerning},     {65535, namestable::Kind::kTens},
             {65535, namestable::Kind::kLastChar},    {65535, namestable::Kind::kHalfSpare},
             {65535, namestable::Kind::kAllSpare}};
// The font sets (fontconfig files) the runs are made under: the tests'
// (Liberation Sans, AR PL UMing CN) and a Debian desktop's (DejaVu Sans,
// Noto Sans CJK SC).
const struct {
    const char* name;
    const char* file;
} kFontSets[] = {{"tests", VX_TEST_FONTS}, {"desktop", VX_DESKTOP_FONTS}};
const QByteArray kDevice = "Line2PLC";      // the table of the size measured
const QByteArray kOtherDevice = "Line3PLC"; // the device changed to and back from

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

double Ms(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One time a step was made: its CPU and wall time and the texts measured.
struct Run {
    double ms = 0, wallMs = 0;
    qint64 texts = 0;
};

// Times one making of a step, from Start to Stop.
class Meter {
public:
    void Start()
    {
        m_texts = TextsMeasured();
        m_wallMs = Ms(CLOCK_MONOTONIC);
        m_ms = Ms(CLOCK_PROCESS_CPUTIME_ID);
    }
    void Stop()
    {
        const double ms = Ms(CLOCK_PROCESS_CPUTIME_ID), wallMs = Ms(CLOCK_MONOTONIC);
        const qint64 texts = TextsMeasured();
        run = {ms - m_ms, wallMs - m_wallMs, texts < 0 ? -1 : texts - m_texts};
        stopped = true;
    }
    Run run;
    bool stopped = false;

private:
    double m_ms = 0, m_wallMs = 0;
    qint64 m_texts = 0;
};

// A step's runs: the first, then the repeats (none for a step made once).
struct Step {
    const char* name;
    std::vector<Run> runs;
    bool failed = false;
    int repeats = kRepeats;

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
// first?" before an open), OK otherwise; and counts the yes/no questions.
class Answers : public platform::IMessageSink {
public:
    int Show(const QString&, int flags) override
    {
        switch (flags & 0xF) {
        case platform::MB_YESNO:
            ++questions;
            return platform::IDYES;
        case platform::MB_YESNOCANCEL:
            return platform::IDNO;
        default:
            return platform::IDOK;
        }
    }
    int questions = 0;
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

// The program folder: the table of `size` names of `kind` as device
// kDevice, another device's table of that size and kind as kOtherDevice,
// and the project over the first.
struct ProgramFolder {
    ProgramFolder(int size, namestable::Kind kind)
        : folder(dir.path() + QLatin1Char('/')), project(dir.filePath(QStringLiteral("line2.tdcf")))
    {
        const namestable::Shape shape = namestable::ShapeOf(size);
        const namestable::Names names{kind, 0}, others{kind, 1};
        CZR24TextDoc doc;
        namestable::Fill(doc, kDevice, namestable::Table(shape, names), names);
        QDir(folder).mkpath(QStringLiteral("Device"));
        DeviceHeader header;
        header.dllName = "ModBus Slave.dll";
        QFile f(project);
        ok = WriteDeviceFile(folder + DeviceFileName(kDevice), header, doc.m_addressTable) == 0 &&
             WriteDeviceFile(folder + DeviceFileName(kOtherDevice), header, namestable::Table(shape, others)) == 0 &&
             f.open(QIODevice::WriteOnly) && f.write(largeproject::Write(doc)) > 0;
    }
    QTemporaryDir dir;
    QString folder, project;
    bool ok = false;
};

// The program with the project open, and the steps made in it.
class Session {
public:
    Session(int size, namestable::Kind kind, const char* fonts, const ProgramFolder& folder)
        : m_size(size), m_names{kind, 0}, m_fonts(fonts), m_answer(folder.project)
    {
        platform::SetMessageSink(&m_answers);
        m_app.InitInstance({QStringLiteral("vx4600")});
        m_frame = m_app.GetMainFrame();
        m_frame->m_strProgramFolder = folder.folder;
        m_doc = m_app.GetDocument();
        Settle();
    }

    // The faces the run draws names in: the application font as requested
    // and as resolved, its pixel size, and the face that draws "号" in it.
    void PrintFaces() const
    {
        const QFont font = QApplication::font();
        QTextLayout layout(QString::fromUtf8("号"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const QString chinese = runs.isEmpty() ? QStringLiteral("?") : runs.front().rawFont().familyName();
        std::printf("%-44s %s  application font \"%s\" = %s %d px, \"号\" in %s\n", "faces", Columns().constData(),
                    qPrintable(font.family()), qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize(),
                    qPrintable(chinese));
        std::fflush(stdout);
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
        if (open.failed) {
            PrintStep(open);
            return;
        }
        PrintStep(FirstPress("start: first press (register)"));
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
        Repeat("open: address table editor", [this](Meter& m) { return OpenAddressTable(m); });
        Repeat("open: address table editor's new element", [this](Meter& m) { return OpenNewElement(m); });

        Repeat("system settings: group pick (1089)", [this](Meter& m) { return SettingsPick(m); });
        Repeat("global buttons: key pick", [this](Meter& m) { return KeyPick(m); });
        int edits = 0;
        Repeat("address table editor: edit, save", [this, &edits](Meter& m) { return SaveEdited(m, edits++); });
        ChangeDevice();

        for (int k = 0; k < kRepeats; ++k) {
            Meter m;
            open.Add(m, Open(m));
        }
        PrintStep(open);
        std::printf("%-44s %s %8lld kB\n", "peak memory (VmHWM)", Columns().constData(),
                    largeproject::StatusKb("VmHWM"));
        std::fflush(stdout);
    }

    // False where a step failed.
    bool Ok() const { return m_ok; }

private:
    // The run's columns: size, kind and font set.
    QByteArray Columns() const
    {
        return QString::asprintf("%6d %-9s %-7s", m_size, namestable::KindName(m_names.kind), m_fonts).toUtf8();
    }

    // Prints the line of step `s`, done.
    void PrintStep(const Step& s)
    {
        std::printf("%-44s %s", s.name, Columns().constData());
        if (s.failed || s.runs.size() != size_t(1 + s.repeats)) {
            std::printf("  failed\n");
            std::fflush(stdout);
            m_ok = false;
            return;
        }
        const Run& first = s.runs.front();
        std::printf(" %8.1f %8.1f", first.ms, first.wallMs);
        if (s.repeats == 0) {
            std::printf(" %8s %8s %11s %12s\n", "-", "-", Texts(first.texts).constData(), "-");
        } else {
            std::vector<double> ms, wallMs;
            qint64 most = 0;
            for (auto r = s.runs.begin() + 1; r != s.runs.end(); ++r) {
                ms.push_back(r->ms);
                wallMs.push_back(r->wallMs);
                most = r->texts < 0 ? -1 : std::max(most, r->texts);
            }
            std::printf(" %8.1f %8.1f %11s %12s\n", Median(ms), Median(wallMs), Texts(first.texts).constData(),
                        Texts(most).constData());
        }
        std::fflush(stdout);
    }

    static QByteArray Texts(qint64 n) { return n < 0 ? QByteArray("-") : QByteArray::number(n); }

    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    // Notes each paint of a canvas.
    struct Paints : QObject {
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && qobject_cast<CPaneCtrl*>(o))
                painted = true;
            return false;
        }
        bool painted = false;
    };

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
        PrintStep(step);
    }

    // File > Open, and the events it leaves (tree, pages), until the canvas
    // is painted.
    bool Open(Meter& m)
    {
        Paints paints;
        qApp->installEventFilter(&paints);
        m.Start();
        const bool ran = m_frame->Commands().Execute(res::ID_FILE_OPEN);
        Settle();
        for (int round = 0; round < 100 && !paints.painted; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m.Stop();
        qApp->removeEventFilter(&paints);
        m_view = m_app.GetView();
        m_canvas = m_view ? m_view->GetCanvas() : nullptr;
        return ran && paints.painted && m_canvas && m_doc->m_strDeviceName == kDevice && m_doc->m_screens.size() == 1 &&
               m_doc->GetElementList().size() == namestable::ScreenElements(m_names).size();
    }

    // A first press on the register, until its page shows: the step `name`,
    // made once.
    Step& FirstPress(const char* name)
    {
        Step& step = Add(name);
        step.repeats = 0;
        Meter m;
        m.Start();
        Click(ElementAt(kRegister));
        m.Stop();
        const CPropertyDlg* page = ShownPage();
        step.Add(m, page && page->objectName() == QLatin1String("136"));
        return step;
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
        const int big = RowOf(box, m_names.Group(namestable::kWords));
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
    // to shown and painted, where `m` is given); `act` is run in it, then it
    // is closed.
    bool OnAddressTable(Meter* m, const std::function<bool(CAddressTableDlg*)>& act)
    {
        CCJTreeCtrl& tree = m_frame->GetWorkspaceTree();
        QTreeWidgetItem* item = tree.AddressTableRoot();
        if (!item)
            return false;
        const QPoint at = tree.visualItemRect(item).center();
        bool done = false;
        OnModal<CAddressTableDlg> closer([&](CAddressTableDlg* dlg) {
            Settle();
            if (m)
                m->Stop();
            done = act(dlg);
            dlg->reject();
        });
        if (m)
            m->Start();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
        Settle();
        return closer.Handled() && done;
    }

    bool OpenAddressTable(Meter& m)
    {
        return OnAddressTable(&m, [](CAddressTableDlg*) { return true; });
    }

    // In the address table editor, New element (timed to its window shown
    // and painted); then both closed.
    bool OpenNewElement(Meter& m)
    {
        return OnAddressTable(nullptr, [&m](CAddressTableDlg* dlg) {
            QAction* add = dlg->findChild<QAction*>(QString::number(CAddressTableDlg::ID_NEW_ELEMENT));
            if (!add || !add->isEnabled())
                return false;
            OnModal<CNewElementDlg> closer([&m](CNewElementDlg* picker) {
                Settle();
                m.Stop();
                picker->reject();
            });
            m.Start();
            add->trigger();
            Settle();
            return closer.Handled();
        });
    }

    // In the address table editor, the name of a row of the first group
    // that nothing is bound to edited in the grid as a user does (a click on
    // it, End, Backspace and the digit of `edit`, Esc), then Save (timed to
    // the program settled), its question answered Yes.
    bool SaveEdited(Meter& m, int edit)
    {
        return OnAddressTable(nullptr, [&](CAddressTableDlg* dlg) {
            CAddressGridCtrl* grid = dlg->m_grid;
            QAction* save = dlg->findChild<QAction*>(QStringLiteral("32828"));
            const int row = grid->GetTopIndex() + grid->GetCountPerPage() - 1;
            if (!save || dlg->m_tab->currentIndex() != namestable::kBits || row < kFreeRow)
                return false;
            const QRect r = grid->GetItemRect(row);
            const int name = 1;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              {r.left() + grid->ColumnOffset(name) + grid->columnWidth(name) / 2, r.center().y()});
            if (!grid->m_pEditor)
                return false;
            const QString renamed = grid->m_pEditor->text().chopped(1) + QString::number(edit % 10);
            QTest::keyClick(grid->m_pEditor, Qt::Key_End);
            QTest::keyClick(grid->m_pEditor, Qt::Key_Backspace);
            QTest::keyClicks(grid->m_pEditor, QString::number(edit % 10));
            QTest::keyClick(grid->m_pEditor, Qt::Key_Escape);
            Settle();
            if (grid->m_pEditor || grid->GetItemText(row, name) != platform::ToGbk(renamed))
                return false;
            const int questions = m_answers.questions;
            m.Start();
            save->trigger();
            Settle();
            m.Stop();
            const auto& elements = m_doc->m_addressTable.front().elements;
            return m_answers.questions == questions + 1 && size_t(row) < elements.size() &&
                   elements[size_t(row)].name == platform::ToGbk(renamed);
        });
    }

    // The system settings' group box 1089: a neighbouring group picked, then
    // the big 16-bit group again (timed).
    bool SettingsPick(Meter& m)
    {
        bool picked = false;
        OnModal<CSystemSettingsDlg> act([&](CSystemSettingsDlg* dlg) {
            Settle();
            auto* box = dlg->findChild<QComboBox*>(QStringLiteral("1089"));
            const int big = RowOf(box, m_names.Group(namestable::kWords));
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
                     dlg->Current()->group == m_names.Group(namestable::kWords);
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

    // The device changed to the other device's table and back, each timed from
    // the pick in the list to the program settled on the device; after the
    // first change, a click beside the elements and the first press on the
    // register (made once).
    void ChangeDevice()
    {
        Step& change = Add("device selection: change");
        Step& back = Add("device selection: back");
        Step* press = nullptr;
        for (int k = 0; k <= kRepeats && !change.failed && !back.failed; ++k) {
            for (const auto& [step, device] : {std::pair(&change, kOtherDevice), std::pair(&back, kDevice)}) {
                Meter pick, rest;
                const bool ok = PickDevice(device, pick, rest);
                Meter both;
                both.run = {pick.run.ms + rest.run.ms, pick.run.wallMs + rest.run.wallMs,
                            pick.run.texts < 0 ? -1 : pick.run.texts + rest.run.texts};
                both.stopped = pick.stopped && rest.stopped;
                step->Add(both, ok);
                if (!press && ok) {
                    Click(ElementAt(kPicture));
                    press = &FirstPress("device selection: first press after change");
                }
            }
        }
        PrintStep(change);
        PrintStep(back);
        if (press)
            PrintStep(*press);
    }

    int m_size;
    namestable::Names m_names;
    const char* m_fonts;
    bool m_ok = true;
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
    std::printf("%-44s %6s %-9s %-7s %17s %17s %11s %12s\n", "step", "names", "kind", "fonts", "first ms", "repeat ms",
                "texts first", "texts repeat");
    std::printf("%-44s %6s %-9s %-7s %8s %8s %8s %8s %11s %12s\n", "", "", "", "", "CPU", "wall", "CPU", "wall", "",
                "(most of 5)");
    std::printf("%-44s %6s %-9s %-7s %8s %8s %17s\n", "", "", "", "", "", "", "(median of 5)");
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

// The steps at one size and kind of names under font set `fonts`, in this
// process; 1 where a step failed.
int RunSize(int size, namestable::Kind kind, const char* fonts)
{
    ProgramFolder folder(size, kind);
    if (!folder.ok) {
        std::fprintf(stderr, "bench_names: cannot write the program folder\n");
        return 1;
    }
    Session session(size, kind, fonts, folder);
    session.PrintFaces();
    session.RunAll();
    return session.Ok() ? 0 : 1;
}

// The font set named `name`, nullptr where none is.
const char* FontsFile(const char* name)
{
    for (const auto& set : kFontSets)
        if (std::strcmp(set.name, name) == 0)
            return set.file;
    return nullptr;
}

// Runs this binary again for `run` under font set `fonts`, its lines passed
// on as they come; false where it failed or hung (killed once it has
// finished no step for kQuietSeconds).
bool RunChild(const TableRun& run, const char* fonts)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--size"), QString::number(run.size), QStringLiteral("--names"),
                 QString::fromLatin1(namestable::KindName(run.kind)), QStringLiteral("--fonts"),
                 QString::fromLatin1(fonts)});
    QElapsedTimer quiet;
    quiet.start();
    while (child.state() != QProcess::NotRunning && quiet.elapsed() < kQuietSeconds * 1000LL) {
        if (child.waitForReadyRead(int(kQuietSeconds * 1000LL - quiet.elapsed()))) {
            std::fputs(child.readAllStandardOutput().constData(), stdout);
            std::fflush(stdout);
            quiet.restart();
        }
    }
    const bool hung = child.state() != QProcess::NotRunning;
    if (hung) {
        child.kill();
        child.waitForFinished(-1);
    }
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    const char* const kind = namestable::KindName(run.kind);
    if (hung)
        std::printf("%-44s %6d %-9s %-7s  hung: killed, no step done in %d s\n", "(the step after the line above)",
                    run.size, kind, fonts, kQuietSeconds);
    else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        std::printf("%-44s %6d %-9s %-7s  the run failed\n", "", run.size, kind, fonts);
    std::fflush(stdout);
    return !hung && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    namestable::Kind kind{};
    if (argc == 7 && std::strcmp(argv[1], "--size") == 0 && std::strcmp(argv[3], "--names") == 0 &&
        namestable::KindNamed(argv[4], kind) && std::strcmp(argv[5], "--fonts") == 0 && FontsFile(argv[6])) {
        QTemporaryDir user;
        if (!user.isValid())
            return 1;
        UseFoldersIn(user);
        qputenv("FONTCONFIG_FILE", FontsFile(argv[6]));
        g_handler = qInstallMessageHandler(WithoutOffscreenNotes);
        QApplication app(argc, argv);
        return RunSize(std::atoi(argv[2]), kind, argv[6]);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_names [--size N --names KIND --fonts tests|desktop]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    PrintHeader();
    int status = 0;
    for (const auto& set : kFontSets)
        for (const auto& run : kRuns)
            if (!RunChild(run, set.name))
                status = 1;
    return status;
}
