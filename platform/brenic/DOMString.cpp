/*
 * Builds, shares and compares strings whose units sit in a counted StringBuffer or, when empty, in
 * one static array that has no holder. Null and empty both have length 0 and differ only in the
 * pointer: null against s_emptyUnits. Units, length and holder change together in each assignment,
 * so the pointer does not outlive the reference that keeps its units alive.
 */
#include "platform/brenic/DOMString.hpp"

#include "platform/brenic/internal/StringBuffer.hpp"
#include "platform/brenic/internal/Utf.hpp"

#include <cstring>
#include <ostream>

namespace {

const DOMChar s_emptyUnits[1] = {0};

unsigned int terminatedLength(const DOMChar* units) {
    unsigned int n = 0;
    while (units[n] != 0) {
        ++n;
    }
    return n;
}

}  // namespace

DOMString::DOMString(const DOMChar* units)
    : DOMString(units, units ? terminatedLength(units) : 0) {}

DOMString::DOMString(const DOMChar* units, unsigned int count)
    : m_units(nullptr), m_length(0), m_holder(nullptr) {
    if (units == nullptr) {
        return;
    }
    if (count == 0) {
        m_units = s_emptyUnits;
        return;
    }
    StringBuffer* buffer = StringBuffer::create(units, count);
    // This is the reference the destructor releases; fromUTF8 makes no such call because the
    // private constructor it returns through takes one itself.
    buffer->addRef();
    m_holder = buffer;
    m_units = buffer->units();
    m_length = count;
}

const DOMChar* DOMString::emptyUnits() noexcept {
    return s_emptyUnits;
}

DOMString& DOMString::operator=(const DOMString& other) noexcept {
    // Taking the new reference before releasing the old one keeps the units alive on
    // self-assignment, where both holders are the same buffer.
    if (other.m_holder) {
        other.m_holder->addRef();
    }
    if (m_holder) {
        m_holder->release();
    }
    m_units = other.m_units;
    m_length = other.m_length;
    m_holder = other.m_holder;
    return *this;
}

DOMString& DOMString::operator=(DOMString&& other) noexcept {
    // Without this test a self-move would release the holder and then null the string.
    if (this != &other) {
        if (m_holder) {
            m_holder->release();
        }
        m_units = other.m_units;
        m_length = other.m_length;
        m_holder = other.m_holder;
        other.m_units = nullptr;
        other.m_length = 0;
        other.m_holder = nullptr;
    }
    return *this;
}

DOMString DOMString::fromUTF8(const char* bytes, std::size_t count) {
    if (bytes == nullptr) {
        return DOMString();
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // Measuring first lets the buffer be created once with enough room; setLength then records
    // what toUtf16 returned.
    std::size_t units = brenicutf::utf16Length(b, count);
    if (units == 0) {
        return DOMString(s_emptyUnits, 0);
    }
    StringBuffer* buffer = StringBuffer::create(nullptr, 0, static_cast<std::uint32_t>(units));
    buffer->setLength(static_cast<std::uint32_t>(brenicutf::toUtf16(b, count, buffer->units())));
    return DOMString(buffer->units(), buffer->length(), buffer);
}

std::string DOMString::toUTF8() const {
    std::string out;
    if (m_units) {
        brenicutf::appendUtf8(m_units, m_length, out);
    }
    return out;
}

bool DOMString::equals(const DOMString& other) const noexcept {
    return m_length == other.m_length &&
           (m_length == 0 || m_units == other.m_units ||
            std::memcmp(m_units, other.m_units, m_length * sizeof(DOMChar)) == 0);
}

bool DOMString::equals(const DOMChar* units) const noexcept {
    if (units == nullptr) {
        return m_length == 0;
    }
    for (unsigned int i = 0; i < m_length; ++i) {
        // A 0 in the array ends the match even if this string also has a 0 there, so nothing past
        // the terminator is read: units {a, 0, b} against "a" stop at i = 1 with false.
        if (units[i] != m_units[i] || units[i] == 0) {
            return false;
        }
    }
    return units[m_length] == 0;
}

std::ostream& operator<<(std::ostream& stream, const DOMString& string) {
    return stream << string.toUTF8();
}
