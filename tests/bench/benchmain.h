// Runs the benchmarks named on the command line and tells the shell whether
// each one ran: a benchmark that stops with an error fails the binary, so
// make bench does not report it as a figure.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace benchmain {

class ErrorCountingReporter : public benchmark::ConsoleReporter
{
public:
    ErrorCountingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            failed_ = failed_ || run.error_occurred;
        ConsoleReporter::ReportRuns(runs);
    }

    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

} // namespace benchmain
