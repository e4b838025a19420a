#pragma once

// A console reporter that also keeps, per benchmark (by the name it was
// registered with), the least mean time per iteration over its repetitions
// (real time, or the benchmark's own time when it times itself): the
// machine is shared, and the quickest repetition is the one least
// disturbed. A program then prints ratios of two benchmarks of the same
// run. A benchmark that did not run gives NaN, so that a ratio without both
// sides shows as nan. It prints what the console reporter prints, in colour
// only on a terminal.
//
// Thread contract: used by the benchmark runner's thread only.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the benchmark registered as `name`.
    double seconds(const std::string& name) const;

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace bench_support
