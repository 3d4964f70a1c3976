// Writing and reading a project of 256 screens, each holding every element
// kind, with the panel-wide lists filled. Goal: each under 10 ms.
#include "../model/projectfixture.h"
#include "model/projectfile.h"

#include <benchmark/benchmark.h>

namespace {

void FillLargeProject(CZR24TextDoc& doc)
{
    doc.m_addressTable = projectfixture::DeviceTable();
    doc.m_strDeviceName = "PLC";
    doc.m_screens.clear();
    for (int n = 1; n <= 256; ++n) {
        ScreenRecord s;
        s.number = n;
        s.description = "screen" + QByteArray::number(n);
        s.upScreen = n == 1 ? 256 : n - 1;
        s.downScreen = n == 256 ? 1 : n + 1;
        s.elements = projectfixture::EveryKind(n);
        doc.m_screens.push_back(std::move(s));
    }
    doc.m_elements = doc.m_screens[0].elements;
    AlarmSegment seg;
    seg.group = "M";
    for (int i = 0; i < 16; ++i)
        seg.entries.push_back({"M10." + QByteArray::number(i), "alarm " + QByteArray::number(i)});
    seg.entries.push_back({});
    doc.m_alarmSegments.assign(8, seg);
    GlobalButton b;
    b.group = "D";
    b.element = "D3";
    b.dataWidth = 16;
    doc.m_globalButtons.assign(24, b);
    doc.m_userPasswords = {{1, 1, "1111"}, {2, 2, "2222"}, {3, 3, "3333"}};
    RegisterCopyGroup g;
    g.group = "D";
    g.startElement = "D1";
    g.items.assign(5, {1, 0, "D10", "D"});
    doc.m_registerCopyGroups.assign(3, g);
}

QByteArray WriteLarge(const CZR24TextDoc& doc)
{
    QByteArray out;
    AddressContext ctx;
    ctx.table = &doc.m_addressTable;
    WriteProjectFile(doc, ctx, 1, out);
    return out;
}

void BM_WriteProject(benchmark::State& state)
{
    CZR24TextDoc doc;
    FillLargeProject(doc);
    for (auto _ : state) {
        QByteArray out = WriteLarge(doc);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(WriteLarge(doc).size());
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

void BM_ReadProject(benchmark::State& state)
{
    CZR24TextDoc source;
    FillLargeProject(source);
    const QByteArray file = WriteLarge(source);
    const AddressTable table = projectfixture::DeviceTable();
    for (auto _ : state) {
        CZR24TextDoc doc;
        const int result = ReadProjectFile(file, doc, nullptr, [&table](CZR24TextDoc& d) {
            d.m_addressTable = table;
            return 0;
        });
        if (result != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.m_screens.data());
    }
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
