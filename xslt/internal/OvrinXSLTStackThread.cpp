/*
 * Runs a piece of work with a wanted amount of stack: on the current thread when enough is left,
 * otherwise on a new thread that is joined before run() returns. An exception from the work
 * reaches the caller either way.
 */
#include "xslt/internal/OvrinXSLTStackThread.hpp"

#include <pthread.h>

#include <cstdint>
#include <exception>

namespace OvrinXSLTStackThread {

namespace {

struct Job {
    // Points at the caller's function, which stays valid because run() waits for the thread.
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* start(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    try {
        (*job.work)();
    } catch (...) {
        // An exception leaving a thread's start function would end the process, so it is carried
        // back in the job.
        job.error = std::current_exception();
    }
    return nullptr;
}

}  // namespace

std::uintptr_t stackLow() {
    // Asking is dear (for the main thread the system reads the process's
    // memory map): once a thread.
    thread_local std::uintptr_t s_low = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
            return std::uintptr_t(0);
        }
        void* low = nullptr;
        std::size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
        pthread_attr_destroy(&attributes);
        return known ? reinterpret_cast<std::uintptr_t>(low) : std::uintptr_t(0);
    }();
    return s_low;
}

std::size_t remaining() {
    const std::uintptr_t low = stackLow();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    // The stack grows downwards, so what is left lies between its low end and this frame. An
    // unknown low end counts as 0 left.
    return low != 0 && here > low ? here - low : 0;
}

void run(std::size_t stackBytes, const std::function<void()>& work) {
    if (remaining() >= stackBytes) {
        work();
        return;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        work();
        return;
    }
    Job job{&work, nullptr};
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(&thread, &attributes, &start, &job) == 0;
    pthread_attr_destroy(&attributes);
    // Without a thread the work still runs, on whatever stack is left; stackBytes is a wish, not a
    // guarantee.
    if (!started) {
        work();
        return;
    }
    pthread_join(thread, nullptr);
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

}  // namespace OvrinXSLTStackThread
