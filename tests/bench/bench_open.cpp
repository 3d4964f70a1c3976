// File > Open of the 256-screen project in the running program (offscreen):
// the file dialog answered, the project read, the device file loaded, the
// tree rebuilt and the window painted. CPU times of the whole process.
// Goals: under 25 ms the first time and under 15 ms every later time;
// resident memory with the project open under 55 MB. An open of 256 screens
// of 16 function keys within twice that of the same screens without keys.
#include "app/ccjtreectrl.h"
#include "app/cmainframe.h"
#include "app/czr24textapp.h"
#include "benchmain.h"
#include "largeproject.h"
#include "model/devicefile.h"
#include "platform/gbk.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A program folder with the project's device file, and the project file of
// the project that `fill` makes.
struct ProgramFolder {
    QTemporaryDir dir;
    QString folder, project;

    explicit ProgramFolder(const std::function<void(CZR24TextDoc&)>& fill = largeproject::Fill)
        : folder(dir.path() + QLatin1Char('/')), project(dir.filePath(QStringLiteral("large.tdcf")))
    {
        CZR24TextDoc doc;
        fill(doc);
        QDir(folder).mkpath(QStringLiteral("Device"));
        DeviceHeader header;
        header.dllName = "ModBus Slave.dll";
        QFile f(project);
        ok = WriteDeviceFile(folder + DeviceFileName(doc.m_strDeviceName), header, doc.m_addressTable) == 0 &&
             f.open(QIODevice::WriteOnly) && f.write(largeproject::Write(doc)) > 0;
    }
    bool ok = false;
};

// The program as it starts, with its program folder.
struct Program {
    explicit Program(const QString& folder)
    {
        app.InitInstance({QStringLiteral("vx4600")});
        app.GetMainFrame()->m_strProgramFolder = folder;
        QCoreApplication::processEvents();
    }
    // File > Open, and the events it leaves (tree layout, paint). True when
    // the project is open.
    bool Open()
    {
        app.GetMainFrame()->Commands().Execute(res::ID_FILE_OPEN);
        QCoreApplication::processEvents();
        return app.GetDocument()->m_screens.size() == 256;
    }
    CZR24TextApp app;
};

void BM_OpenProjectFirstTime(benchmark::State& state)
{
    ProgramFolder program;
    if (!program.ok) {
        state.SkipWithError("cannot write the program folder");
        return;
    }
    double faults = 0, rss = 0, added = 0;
    for (auto _ : state) {
        const auto v = largeproject::RunFresh(QCoreApplication::applicationFilePath(),
                                              {QStringLiteral("--open-once"), program.folder, program.project});
        if (v.empty()) {
            state.SkipWithError("the child failed");
            break;
        }
        state.SetIterationTime(v.at(QStringLiteral("cpu_us")) / 1e6);
        faults += v.at(QStringLiteral("faults"));
        rss += v.at(QStringLiteral("rss_kb"));
        added += v.at(QStringLiteral("added_kb"));
    }
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["rss_MB"] = benchmark::Counter(rss / 1024, benchmark::Counter::kAvgIterations);
    state.counters["added_MB"] = benchmark::Counter(added / 1024, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenProjectFirstTime)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The program with the large project (or the one `fill` makes) opened once,
// for the benchmarks that time what follows an open.
struct OpenedProgram {
    explicit OpenedProgram(const std::function<void(CZR24TextDoc&)>& fill = largeproject::Fill) : folder(fill) {}
    ProgramFolder folder;
    largeproject::AnswerPath answer {folder.project};
    Program program {folder.folder};
    bool ok = folder.ok && program.Open();
};

// Opens, after the first, of the project that `fill` makes.
void TimeLaterOpens(benchmark::State& state, const std::function<void(CZR24TextDoc&)>& fill)
{
    OpenedProgram opened(fill);
    if (!opened.ok) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        if (!opened.program.Open())
            state.SkipWithError("open failed");
}

void BM_OpenProjectAgain(benchmark::State& state)
{
    TimeLaterOpens(state, largeproject::Fill);
}
BENCHMARK(BM_OpenProjectAgain)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// `keys` set-register keys on the 16-bit group.
ElementList KeysOnly(int keys)
{
    ElementList list;
    for (int k = 0; k < keys; ++k) {
        auto key = std::make_shared<CFunctionKeyElement>();
        key->SetPos(16 * (k % 12), 16 * (k / 12));
        key->SetSize(16, 16);
        key->SetFunction(CFunctionKeyElement::kSetRegister);
        key->SetKey(k);
        key->m_strGroup = "D";
        key->m_strElement = "D" + QByteArray::number(k);
        key->m_nDataWidth = 16;
        list.push_back({kFunctionKey, key});
    }
    return list;
}

// Later opens of 256 screens of 16 function keys each, and of the same
// screens without keys.
void BM_OpenKeyScreensAgain(benchmark::State& state)
{
    const int keys = int(state.range(0));
    TimeLaterOpens(
        state, [keys](CZR24TextDoc& doc) { largeproject::FillScreens(doc, [keys](int) { return KeysOnly(keys); }); });
}
BENCHMARK(BM_OpenKeyScreensAgain)
    ->ArgName("keys")
    ->Arg(16)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The screen items of the open project made again, as the open does.
void BM_RebuildScreenTree(benchmark::State& state)
{
    OpenedProgram opened;
    if (!opened.ok) {
        state.SkipWithError("open failed");
        return;
    }
    CMainFrame& frame = *opened.program.app.GetMainFrame();
    for (auto _ : state) {
        frame.RebuildScreenTree();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = frame.GetWorkspaceTree().ScreensRoot()->childCount();
}
BENCHMARK(BM_RebuildScreenTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// File New's tree: the 256 screen items down to one.
void BM_ResetScreenTree(benchmark::State& state)
{
    OpenedProgram opened;
    if (!opened.ok) {
        state.SkipWithError("open failed");
        return;
    }
    CMainFrame& frame = *opened.program.app.GetMainFrame();
    for (auto _ : state) {
        state.PauseTiming();
        frame.RebuildScreenTree();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        frame.ResetScreenTree(QStringLiteral("画面1"));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ResetScreenTree)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The child of BM_OpenProjectFirstTime: the program started, then one File >
// Open timed, and its numbers on one line.
int OpenOnce(const QString& folder, const QString& project)
{
    largeproject::AnswerPath answer(project);
    Program program(folder);
    const long long before = largeproject::ResidentKb();
    const largeproject::Usage start = largeproject::Usage::Now();
    if (!program.Open())
        return 1;
    const largeproject::Usage used = largeproject::Usage::Now() - start;
    const long long rss = largeproject::ResidentKb();
    std::printf("cpu_us=%lld faults=%lld rss_kb=%lld added_kb=%lld\n", used.cpuMicros, used.faults, rss, rss - before);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true); // the recent files and folders stay out of the user's settings
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--open-once") == 0)
        return OpenOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return benchmain::RunBenchmarks(argc, argv);
}
