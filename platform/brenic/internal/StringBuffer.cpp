/*
 * Places the buffer header and its units in one raw allocation and releases both together.
 */
#include "platform/brenic/internal/StringBuffer.hpp"

#include <cstring>
#include <new>

StringBuffer* StringBuffer::create(const DOMChar* units, std::uint32_t length,
                                   std::uint32_t capacity) {
    if (capacity < length) {
        capacity = length;
    }
    void* memory = ::operator new(sizeof(StringBuffer) + std::size_t(capacity) * sizeof(DOMChar));
    auto* buffer = new (memory) StringBuffer(length, capacity);
    if (length != 0) {
        std::memcpy(buffer->units(), units, std::size_t(length) * sizeof(DOMChar));
    }
    return buffer;
}

void StringBuffer::destroy() noexcept {
    // The storage came from a plain operator new call in create, so the destructor and the release
    // are two separate steps here.
    this->~StringBuffer();
    ::operator delete(static_cast<void*>(this));
}
