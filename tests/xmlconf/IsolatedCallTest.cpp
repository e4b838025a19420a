// Running a case in a child process: the result comes back whole, and a
// case that hangs, crashes or exits early fails alone, in bounded time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "tools/xmlconf/IsolatedCall.hpp"

namespace {

struct IsolationCase {
    const char* name;
    // Runs in the child, so changes it makes to memory are not seen by the test; only the returned
    // result comes back.
    std::function<ConformanceResult()> work;
    // Used both as the limit for the call and, with five seconds added, as the bound on the
    // measured time.
    int timeoutSeconds;
    ConformanceResult::Verdict verdict;
    std::string reason;
};

void PrintTo(const IsolationCase& c, std::ostream* os) {
    *os << c.name;
}

// Shortens the lambdas below, each of which must give a whole ConformanceResult.
ConformanceResult result(ConformanceResult::Verdict verdict, std::string reason) {
    ConformanceResult r;
    r.verdict = verdict;
    r.reason = std::move(reason);
    return r;
}

class IsolatedCallResults : public ::testing::TestWithParam<IsolationCase> {};

TEST_P(IsolatedCallResults, ReportsWhatTheChildDid) {
    const IsolationCase& c = GetParam();
    // A steady clock, so a change of the system time cannot upset the measurement.
    const auto start = std::chrono::steady_clock::now();
    const ConformanceResult r = IsolatedCall::run(c.work, c.timeoutSeconds);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.verdict, c.verdict) << r.reason;
    EXPECT_EQ(r.reason, c.reason);
    // Bounded by the time limit, with room for a slow machine.
    EXPECT_LT(elapsed, std::chrono::seconds(c.timeoutSeconds + 5));
}

// Larger than the usual 64 KiB pipe buffer on Linux, so a child writing it blocks until the parent
// reads. A parent that waited for the exit first would reach the time limit instead.
const std::string kLongReason(100000, 'r');

// Two kinds of case: those whose result must arrive unchanged, and those that give none, where the
// parent must supply FAILED and a reason.
INSTANTIATE_TEST_SUITE_P(
    Children, IsolatedCallResults,
    ::testing::Values(
        IsolationCase{"PassedComesBack", [] { return result(ConformanceResult::PASSED, ""); }, 5,
                      ConformanceResult::PASSED, ""},
        IsolationCase{"RecordedWithReason",
                      [] { return result(ConformanceResult::RECORDED, "error: line 5"); }, 5,
                      ConformanceResult::RECORDED, "error: line 5"},
        IsolationCase{"SkippedWithReason",
                      [] { return result(ConformanceResult::SKIPPED, "XML 1.1 test"); }, 5,
                      ConformanceResult::SKIPPED, "XML 1.1 test"},
        IsolationCase{"ReasonLongerThanAPipeBuffer",
                      [] { return result(ConformanceResult::FAILED, kLongReason); }, 5,
                      ConformanceResult::FAILED, kLongReason},
        IsolationCase{"ExceptionInTheChild",
                      []() -> ConformanceResult { throw std::runtime_error("boom"); }, 5,
                      ConformanceResult::FAILED, "exception: boom"},
        IsolationCase{"HangIsKilled",
                      [] {
                          // The loop is needed because pause() returns once a signal handler has
                          // run.
                          for (;;) {
                              ::pause();
                          }
                          // Never reached, but it gives the lambda its return type.
                          return result(ConformanceResult::PASSED, "");
                      },
                      1, ConformanceResult::FAILED, "timed out after 1 s"},
        IsolationCase{"CrashIsReported",
                      [] {
                          // Restores the default action first, so that a handler installed in the
                          // process, as sanitizers do, cannot catch the signal and change how the
                          // child ends.
                          std::signal(SIGSEGV, SIG_DFL);
                          std::raise(SIGSEGV);
                          return result(ConformanceResult::PASSED, "");
                      },
                      5, ConformanceResult::FAILED, "crashed with signal 11"},
        IsolationCase{"EarlyExitIsReported",
                      [] {
                          ::_exit(3);
                          // Only supplies the return type: _exit ends the child at once, without
                          // exit handlers, so no result is sent.
                          return result(ConformanceResult::PASSED, "");
                      },
                      5, ConformanceResult::FAILED, "ended with status 3 before giving a result"}),
    [](const ::testing::TestParamInfo<IsolationCase>& info) {
        // The names are already valid identifiers and need no conversion.
        return std::string(info.param.name);
    });

}  // namespace
