#pragma once

// ForkedSide: runs one side of a comparison in a child process of its own
// and hands its figures back to the parent; and the median of a set of
// ratios.
//
// Why a process per side: two parsers measured in one process share one
// malloc heap, so the second side runs on memory that the first has just
// freed (already touched, already split into the sizes it needs) and the
// first pays for faulting in fresh pages. Which side is flattered then
// depends on the order. Threads with arenas of their own do not isolate
// them under glibc either (freed chunks and the top of the heap are still
// shared through the main arena and mmap thresholds). A child forked from
// the same parent state starts from the same heap every time, runs its side
// warm (a first repetition is thrown away), keeps the quickest of several
// repetitions, and leaves nothing behind for the other side.
//
// Thread contract: call from a single-threaded parent only (fork copies
// just the calling thread).

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace forkedside {

// What a forked child handed back: its figures, or how it ended.
struct ChildOutcome {
    bool exited = false;    // ended by _exit or exit, not by a signal
    int status = 0;         // its exit status when it exited
    bool complete = false;  // the figures arrived whole
    std::vector<double> figures;
};

// Runs `side` in a forked child, which fills the vector of figures, and
// waits for it.
inline ChildOutcome runChild(const std::function<std::vector<double>()>& side) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) {
        close(fds[0]);
        const std::vector<double> figures = side();
        const std::size_t count = figures.size();
        bool ok = write(fds[1], &count, sizeof count) == static_cast<ssize_t>(sizeof count);
        const std::size_t bytes = count * sizeof(double);
        ok = ok && write(fds[1], figures.data(), bytes) == static_cast<ssize_t>(bytes);
        close(fds[1]);
        std::fflush(stdout);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    ChildOutcome outcome;
    std::size_t count = 0;
    bool ok = read(fds[0], &count, sizeof count) == static_cast<ssize_t>(sizeof count);
    if (ok) {
        outcome.figures.resize(count);
        char* at = reinterpret_cast<char*>(outcome.figures.data());
        std::size_t left = count * sizeof(double);
        while (left > 0) {
            const ssize_t got = read(fds[0], at, left);
            if (got <= 0) {
                ok = false;
                break;
            }
            at += got;
            left -= static_cast<std::size_t>(got);
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.complete = ok;
    return outcome;
}

// Runs `side` in a forked child and returns its figures. A child that fails
// (non-zero exit, a signal, or figures that did not arrive) ends the
// program with a message: a ratio made from a missing figure would be a
// lie.
inline std::vector<double> run(const char* what, const std::function<std::vector<double>()>& side) {
    ChildOutcome outcome = runChild(side);
    if (!outcome.complete || !outcome.exited || outcome.status != 0) {
        std::fprintf(stderr, "%s: the child process failed\n", what);
        std::exit(1);
    }
    return std::move(outcome.figures);
}

// Makes the C library keep what a side frees for that side's next
// repetition, as a long-running program's heap does: no trimming of the top
// of the heap and no mmap for large blocks, which would hand freed pages back
// to the system and make the next repetition fault them in afresh (each
// side then pays for page faults that a warm heap does not see, in
// proportion to how much it allocates rather than how fast it parses).
// Called in each child, so both sides get the same treatment.
inline void keepHeapWarm() {
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

// The median of `values` (the mean of the middle two for an even count).
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Runs `function` `repetitions` times after one warm-up run and returns the
// quickest run's seconds: the machine is shared, and the quickest run is the
// one least disturbed.
template <typename Function>
double quickest(int repetitions, Function&& function) {
    function();
    double best = 0.0;
    for (int i = 0; i < repetitions; ++i) {
        const double seconds = function();
        if (i == 0 || seconds < best) {
            best = seconds;
        }
    }
    return best;
}

}  // namespace forkedside
