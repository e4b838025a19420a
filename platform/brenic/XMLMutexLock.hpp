#pragma once

// XMLMutexLock: holds an XMLMutex for exactly as long as the lock object lives.
//
// The constructor locks the mutex it is given (blocking until it can), the
// destructor unlocks it. The lock does not own the mutex, which must outlive
// it. Not copyable: one lock object stands for one acquisition.
//
// Thread-safety: a lock object belongs to the thread that made it, which
// must also destroy it; the mutex it holds is what other threads wait on.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/XMLMutex.hpp"

class BRENIC_EXPORT XMLMutexLock {
public:
    explicit XMLMutexLock(XMLMutex* mutex);
    explicit XMLMutexLock(XMLMutex& mutex) : XMLMutexLock(&mutex) {}
    ~XMLMutexLock();
    XMLMutexLock(const XMLMutexLock&) = delete;
    XMLMutexLock& operator=(const XMLMutexLock&) = delete;

private:
    XMLMutex* m_mutex;
};
