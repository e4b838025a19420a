/*
 * Runs the work on a thread of its own and waits up to two minutes: a finished worker is joined
 * and its exception rethrown to the caller, a stuck one ends the process.
 */
#include "tests/allocation/support/DeadlockGuard.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

void runOrReportDeadlock(const char* what, const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_one();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!done.wait_for(lock, std::chrono::minutes(2), [&] { return finished; })) {
            std::fprintf(stderr, "%s did not return: deadlock\n", what);
            std::fflush(stderr);
            // A blocked worker cannot be joined, and returning would destroy the locals it still
            // refers to.
            std::abort();
        }
    }
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}
