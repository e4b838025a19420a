#pragma once

// StringBuffer: a reference-counted heap array of code units.
//
// Made for strings that users build (the DOMString constructors) and for
// character data that an edit produced. The units follow the header in the
// same allocation. While a buffer is shared (more than one reference) its
// units must not change; the sole owner may grow it up to capacity().

#include "platform/brenic/SharedHolder.hpp"

#include <cstdint>

class StringBuffer final : public SharedHolder {
public:
    // A buffer for `capacity` units holding `length` units copied from
    // `units` (which may be null when length is 0). Reference count 0.
    static StringBuffer* create(const DOMChar* units, std::uint32_t length, std::uint32_t capacity);
    static StringBuffer* create(const DOMChar* units, std::uint32_t length) {
        return create(units, length, length);
    }

    DOMChar* units() noexcept { return reinterpret_cast<DOMChar*>(this + 1); }
    const DOMChar* units() const noexcept { return reinterpret_cast<const DOMChar*>(this + 1); }
    std::uint32_t length() const noexcept { return m_length; }
    std::uint32_t capacity() const noexcept { return m_capacity; }
    void setLength(std::uint32_t length) noexcept { m_length = length; }

protected:
    void destroy() noexcept override;

private:
    StringBuffer(std::uint32_t length, std::uint32_t capacity) noexcept
        : m_length(length), m_capacity(capacity) {}
    ~StringBuffer() override = default;

    std::uint32_t m_length;
    std::uint32_t m_capacity;
};
