// Writing and reading a project of 256 screens, each holding every element
// kind, with the panel-wide lists filled, and the pieces a read spends its
// time in. Goals: the write under 10 ms; the read under 2 ms, its first run
// in a fresh process under 15 ms.
#include "benchmain.h"
#include "largeproject.h"
#include "model/cpictureelement.h"
#include "model/savefile.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

int ReadInto(const QByteArray& file, const AddressTable& table, CZR24TextDoc& doc)
{
    return ReadProjectFile(file, doc, nullptr, [&table](CZR24TextDoc& d) {
        d.m_addressTable = table;
        return 0;
    });
}

void BM_WriteProject(benchmark::State& state)
{
    CZR24TextDoc doc;
    largeproject::Fill(doc);
    for (auto _ : state) {
        QByteArray out = largeproject::Write(doc);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(largeproject::Write(doc).size());
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

// The project's save as File > Save does it: written, then saved over the
// file of the previous round, on the disk of the build (a folder beside the
// binary), its sync included.
void BM_SaveProject(benchmark::State& state)
{
    CZR24TextDoc doc;
    largeproject::Fill(doc);
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/save-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("large.tdcf"));
    for (auto _ : state) {
        if (!SaveFileBytes(path, largeproject::Write(doc))) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_ReadProject(benchmark::State& state)
{
    CZR24TextDoc source;
    largeproject::Fill(source);
    const QByteArray file = largeproject::Write(source);
    const AddressTable table = projectfixture::DeviceTable();
    for (auto _ : state) {
        CZR24TextDoc doc;
        if (ReadInto(file, table, doc) != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.m_screens.data());
    }
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

// The first read of the file in a process that has read nothing before: the
// time is the child's CPU time for reading the file into a document.
void BM_ReadProjectFreshProcess(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.tdcf"));
    {
        CZR24TextDoc source;
        largeproject::Fill(source);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(largeproject::Write(source)) <= 0) {
            state.SkipWithError("cannot write the project");
            return;
        }
    }
    double faults = 0, rss = 0;
    for (auto _ : state) {
        const auto v = largeproject::RunFresh(QCoreApplication::applicationFilePath(),
                                              {QStringLiteral("--read-once"), path});
        if (v.empty()) {
            state.SkipWithError("the child failed");
            break;
        }
        state.SetIterationTime(v.at(QStringLiteral("cpu_us")) / 1e6);
        faults += v.at(QStringLiteral("faults"));
        rss += v.at(QStringLiteral("added_kb"));
    }
    state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["added_MB"] = benchmark::Counter(rss / 1024, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadProjectFreshProcess)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The type text every element with an address takes when it is read.
void BM_LoadStringGbk(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::LoadStringGbk(61299).data());
}
BENCHMARK(BM_LoadStringGbk);

// One character's conversion, as the glyph rasteriser does for each glyph.
void BM_FromGbkCharacter(benchmark::State& state)
{
    const QByteArray pair("\xb0\xa1");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::FromGbk(pair).constData());
}
BENCHMARK(BM_FromGbkCharacter);

// Reading one picture record of w x 16 pixels stored at 32 bits.
void BM_ReadPictureRecord(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    CPictureElement source;
    source.m_bmHeader.bmWidth = w;
    source.m_bmHeader.bmHeight = h;
    source.m_bmHeader.bmWidthBytes = w * 4;
    source.m_pixels.assign(size_t(w) * size_t(h) * 4, 0xFF);
    source.SetSize(w, h);
    QByteArray record;
    RecordWriter out(record);
    source.WriteRecord(out, AddressContext());
    for (auto _ : state) {
        CPictureElement e;
        RecordReader in(record);
        if (!e.ReadRecord(in, AddressContext()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(e.m_bitmap.constBits());
    }
}
BENCHMARK(BM_ReadPictureRecord)->Args({8, 4})->Args({64, 32})->Args({192, 64});

// One function key record written on its own, without the writer's index:
// its names looked up in a device table of three groups of 1000 elements.
void BM_WriteOneKeyRecord(benchmark::State& state)
{
    AddressTable table(3);
    const char* names[] = {"Q", "HR", "DR"};
    for (int g = 0; g < 3; ++g) {
        table[size_t(g)].name = names[g];
        table[size_t(g)].width = g == 0 ? 0 : 16 * g;
        for (int i = 0; i < 1000; ++i)
            table[size_t(g)].elements.push_back({names[g] + QByteArray::number(i), i, 0});
    }
    CFunctionKeyElement key;
    key.m_strGroup = "HR";
    key.m_strElement = "HR500";
    key.m_nDataWidth = 16;
    AddressContext ctx;
    ctx.table = &table;
    QByteArray record;
    for (auto _ : state) {
        record.clear();
        RecordWriter out(record);
        key.WriteRecord(out, ctx);
        benchmark::DoNotOptimize(record.data());
    }
}
BENCHMARK(BM_WriteOneKeyRecord);

// The child of BM_ReadProjectFreshProcess: one read of `path`, then its
// numbers on one line.
int ReadOnce(const QString& path)
{
    QFile f(path);
    const long long before = largeproject::ResidentKb();
    const largeproject::Usage start = largeproject::Usage::Now();
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray file = f.readAll();
    CZR24TextDoc doc;
    if (ReadInto(file, projectfixture::DeviceTable(), doc) != 0)
        return 1;
    const largeproject::Usage used = largeproject::Usage::Now() - start;
    std::printf("cpu_us=%lld faults=%lld added_kb=%lld\n", used.cpuMicros, used.faults,
                largeproject::ResidentKb() - before);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read-once") == 0)
        return ReadOnce(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    return benchmain::RunBenchmarks(argc, argv);
}
