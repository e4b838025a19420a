/*
 * Forwards locking and unlocking to the std::mutex it holds.
 */
#include "platform/brenic/XMLMutex.hpp"

XMLMutex::XMLMutex() = default;

XMLMutex::~XMLMutex() = default;

void XMLMutex::lock() {
    m_mutex.lock();
}

void XMLMutex::unlock() {
    m_mutex.unlock();
}
