#pragma once

// XMLMutex: a plain, non-recursive mutual-exclusion lock.
//
// Thread-safety: lock() and unlock() may be called from any thread; a thread
// must not lock a mutex it already holds. The mutex cannot be copied or moved.
// Prefer XMLMutexLock, which unlocks on every way out of a scope.

#include "platform/brenic/BrenicDefs.hpp"

#include <mutex>

class BRENIC_EXPORT XMLMutex {
public:
    XMLMutex();
    ~XMLMutex();
    XMLMutex(const XMLMutex&) = delete;
    XMLMutex& operator=(const XMLMutex&) = delete;

    // Blocks until the calling thread holds the mutex.
    void lock();
    // Releases the mutex; the calling thread must hold it.
    void unlock();

private:
    std::mutex m_mutex;
};
