/*
 * Picks out the quickest repetition of each benchmark while results pass through to the console,
 * for seconds() to look up afterwards.
 */
#include "RecordingReporter.hpp"

#include <unistd.h>

#include <cmath>

namespace bench_support {

RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregate rows such as a mean are not repetitions, and zero iterations would make the
        // division below meaningless.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
            continue;
        }
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        const auto found = m_seconds.find(run.run_name.function_name);
        if (found == m_seconds.end() || seconds < found->second) {
            m_seconds[run.run_name.function_name] = seconds;
        }
    }
    // Gets the full list, so the runs skipped above are still printed.
    ConsoleReporter::ReportRuns(runs);
}

double RecordingReporter::seconds(const std::string& name) const {
    const auto found = m_seconds.find(name);
    return found == m_seconds.end() ? std::nan("") : found->second;
}

}  // namespace bench_support
