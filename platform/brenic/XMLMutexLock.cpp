/*
 * Locks through the pointer, which must not be null.
 */
#include "platform/brenic/XMLMutexLock.hpp"

XMLMutexLock::XMLMutexLock(XMLMutex* mutex) : m_mutex(mutex) {
    m_mutex->lock();
}

XMLMutexLock::~XMLMutexLock() {
    m_mutex->unlock();
}
