#pragma once

// DOMString: an immutable run of UTF-16 code units with a length.
//
// A DOMString is a pointer, a length and a reference to whatever holds the
// code units: the owner document (for names, values and data that a node
// hands out), a reference-counted heap buffer (for strings that users make or
// that changed character data produced) or nothing (for static literals of
// the library). Copies share the units and only touch the holder's atomic
// reference count, so getters such as DOM_Node::getNodeName never copy
// characters nor allocate. The buffer returned by rawBuffer() is NOT
// terminated and may contain 0 units; it stays valid as long as any
// DOMString sharing it lives.
//
// A default DOMString is null; a string made from an empty array is empty but
// not null. Both have length 0.
//
// Thread-safety: distinct DOMString objects may be used from distinct
// threads even when they share units (the reference count is atomic); one
// object is used by one thread at a time.

#include "platform/brenic/BrenicDefs.hpp"
#include "platform/brenic/SharedHolder.hpp"

#include <cstddef>
#include <iosfwd>
#include <string>

struct DOMStringAccess;

class BRENIC_EXPORT DOMString {
public:
    // The null string.
    DOMString() noexcept : m_units(nullptr), m_length(0), m_holder(nullptr) {}
    // A copy of the units of a 0-terminated array; null gives the null string.
    DOMString(const DOMChar* units);
    // A copy of `count` units (0 units allowed inside); null gives the null
    // string.
    DOMString(const DOMChar* units, unsigned int count);
    DOMString(const DOMString& other) noexcept
        : m_units(other.m_units), m_length(other.m_length), m_holder(other.m_holder) {
        if (m_holder) {
            m_holder->addRef();
        }
    }
    DOMString(DOMString&& other) noexcept
        : m_units(other.m_units), m_length(other.m_length), m_holder(other.m_holder) {
        other.m_units = nullptr;
        other.m_length = 0;
        other.m_holder = nullptr;
    }
    DOMString& operator=(const DOMString& other) noexcept;
    DOMString& operator=(DOMString&& other) noexcept;
    ~DOMString() {
        if (m_holder) {
            m_holder->release();
        }
    }

    // Made from UTF-8 bytes (invalid sequences become U+FFFD); for tools,
    // messages and tests.
    static DOMString fromUTF8(const char* bytes, std::size_t count);
    static DOMString fromUTF8(const std::string& bytes) {
        return fromUTF8(bytes.data(), bytes.size());
    }
    // The units as UTF-8 (an unpaired surrogate becomes U+FFFD).
    std::string toUTF8() const;
    // The units as a standard string (a copy).
    std::u16string toU16String() const { return std::u16string(m_units ? m_units : u"", m_length); }

    // The code units, not terminated; null for the null string.
    const DOMChar* rawBuffer() const noexcept { return m_units; }
    unsigned int length() const noexcept { return m_length; }
    bool isNull() const noexcept { return m_units == nullptr; }
    bool empty() const noexcept { return m_length == 0; }
    // The unit at `index`, which must be below length().
    DOMChar charAt(unsigned int index) const noexcept { return m_units[index]; }

    // Same units (null and empty strings are equal to each other).
    bool equals(const DOMString& other) const noexcept;
    // Same units as the 0-terminated array (null counts as empty).
    bool equals(const DOMChar* units) const noexcept;

    friend bool operator==(const DOMString& a, const DOMString& b) noexcept { return a.equals(b); }
    friend bool operator!=(const DOMString& a, const DOMString& b) noexcept { return !a.equals(b); }
    friend bool operator==(const DOMString& a, const DOMChar* b) noexcept { return a.equals(b); }
    friend bool operator!=(const DOMString& a, const DOMChar* b) noexcept { return !a.equals(b); }

private:
    friend struct DOMStringAccess;
    // Shares `count` units held by `holder` (which may be null for static
    // storage); takes one reference on the holder.
    DOMString(const DOMChar* units, unsigned int count, SharedHolder* holder) noexcept
        : m_units(units), m_length(count), m_holder(holder) {
        if (m_units != nullptr && m_length == 0) {
            m_units = emptyUnits();
            m_holder = nullptr;
        }
        if (m_holder) {
            m_holder->addRef();
        }
    }
    // A terminated empty array: the units of every empty string.
    static const DOMChar* emptyUnits() noexcept;

    const DOMChar* m_units;
    unsigned int m_length;
    SharedHolder* m_holder;
};

// DOMStringView: code units borrowed from a document, without a reference.
//
// The borrowed getters of DOM_Node (getNodeNameView, ...) give the units and
// length of a name, value or data as a view: making and dropping one touches
// no reference count, so readers on many threads do not share a cache line
// through it. The view does not keep anything alive: it stays valid while
// the node's document lives and the node is unchanged, so a caller copies
// the units at once (into a string pool, say). A default view is null, like
// the null DOMString; an empty one has length 0 and units that are not null.
class BRENIC_EXPORT DOMStringView {
public:
    // The null view.
    constexpr DOMStringView() noexcept : m_units(nullptr), m_length(0) {}
    constexpr DOMStringView(const DOMChar* units, unsigned int length) noexcept
        : m_units(units), m_length(length) {}

    // The code units, not terminated; null for the null view.
    constexpr const DOMChar* rawBuffer() const noexcept { return m_units; }
    constexpr unsigned int length() const noexcept { return m_length; }
    constexpr bool isNull() const noexcept { return m_units == nullptr; }

private:
    const DOMChar* m_units;
    unsigned int m_length;
};

// Writes the string as UTF-8.
BRENIC_EXPORT std::ostream& operator<<(std::ostream& stream, const DOMString& string);
