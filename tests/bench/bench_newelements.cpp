// A batch of new elements into a nearly full group of the address-table
// editor: 10,000 new names into a group of 55,535, up to the grid's limit.
#include "benchmain.h"
#include "devices/addresstablerows.h"
#include "devices/newelements.h"

namespace {

ElementGroup WordGroup(int size)
{
    ElementGroup g;
    g.name = "D";
    g.width = 16;
    g.coilFlag = 1;
    g.interval = 1;
    g.elements.reserve(size_t(size));
    for (int i = 0; i < size; ++i)
        g.elements.push_back({"D" + QByteArray::number(i), i, 0});
    return g;
}

void BM_InsertNewElements(benchmark::State& state)
{
    const ElementGroup full = WordGroup(kMaxGridRows - kMaxNewElementCount);
    const NewElementSpec request{"D", "N", "0", "0", kDecimalBase, kMaxNewElementCount, 1, 100};
    for (auto _ : state) {
        state.PauseTiming();
        ElementGroup g = full;
        state.ResumeTiming();
        InsertNewElements(
            g, request, [](const QByteArray&) { return true; }, kMaxGridRows);
        benchmark::DoNotOptimize(g.elements.data());
        if (g.elements.size() != size_t(kMaxGridRows))
            state.SkipWithError("the batch was not inserted");
    }
}
BENCHMARK(BM_InsertNewElements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::RunBenchmarks(argc, argv);
}
