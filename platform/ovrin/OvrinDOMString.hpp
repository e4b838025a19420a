// OvrinDOMString: the node interface's string of UTF-16 code units.
//
// A string owns a contiguous buffer of 16-bit code units followed by a
// terminating 0 unit, and knows its length; inner 0 units are allowed and
// counted. An empty string holds no buffer at all (making one allocates
// nothing): c_str() then returns s_empty. Strings are values: copies are
// independent.
//
// External synchronization required: one thread at a time per object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "ovrinsupport_export.hpp"

// One UTF-16 code unit of the node interface.
using OvrinDOMChar = char16_t;

class OVRIN_EXPORT OvrinDOMString {
public:
    using size_type = unsigned int;

    // The count that means "up to the terminating 0" (for arrays) or "to the
    // end" (for substrings).
    static constexpr size_type npos = static_cast<size_type>(-1);

    // A terminated empty array of code units: it stands in wherever a caller
    // needs a terminated buffer for a string that has none.
    static const OvrinDOMChar s_empty[1];

    // A shared empty string, for operations that return a reference.
    static const OvrinDOMString& emptyString();

    OvrinDOMString();
    // `count` units from `units`; npos reads up to the first 0 unit. A null
    // `units` gives the empty string.
    OvrinDOMString(const OvrinDOMChar* units, size_type count = npos);
    // 8-bit text, one code unit per byte (Latin-1); npos reads to the first 0.
    explicit OvrinDOMString(const char* text, size_type count = npos);
    // The part of `other` from `start`, `count` units long; npos or a count
    // past the end takes the rest. A start past the end gives the empty string.
    OvrinDOMString(const OvrinDOMString& other, size_type start, size_type count = npos);

    OvrinDOMString(const OvrinDOMString&) = default;
    OvrinDOMString(OvrinDOMString&&) noexcept = default;
    OvrinDOMString& operator=(const OvrinDOMString&) = default;
    OvrinDOMString& operator=(OvrinDOMString&&) noexcept = default;
    ~OvrinDOMString() = default;

    // UTF-8 in and out, for tools and tests. Invalid UTF-8 sequences become
    // U+FFFD; an unpaired surrogate is written out as U+FFFD.
    static OvrinDOMString fromUTF8(const std::string& utf8);
    std::string toUTF8() const;

    size_type length() const {
        return m_data.empty() ? 0 : static_cast<size_type>(m_data.size() - 1);
    }
    bool empty() const { return m_data.empty(); }

    // The code units, followed by a terminating 0 unit (s_empty for an empty
    // string). Valid until the string is next modified or destroyed.
    const OvrinDOMChar* c_str() const { return m_data.empty() ? s_empty : m_data.data(); }
    const OvrinDOMChar* data() const { return c_str(); }
    // Index length() reads the terminating 0 unit.
    OvrinDOMChar operator[](size_type index) const { return c_str()[index]; }

    OvrinDOMString& append(const OvrinDOMString& other);
    // `count` units from `units`; npos reads up to the first 0 unit.
    OvrinDOMString& append(const OvrinDOMChar* units, size_type count = npos);
    OvrinDOMString& append(const char* text, size_type count = npos);
    OvrinDOMString& operator+=(const OvrinDOMString& other) { return append(other); }

    void clear();
    void swap(OvrinDOMString& other) noexcept { m_data.swap(other.m_data); }

    // The number of units before the terminating 0 of `units` (0 for null).
    static size_type length(const OvrinDOMChar* units);

    // A hash of the code units; equal contents hash alike, whatever holds
    // them.
    std::size_t hash() const { return hash(c_str(), length()); }
    static std::size_t hash(const OvrinDOMChar* units, size_type count);

    friend bool operator==(const OvrinDOMString& a, const OvrinDOMString& b) {
        return a.m_data == b.m_data;
    }
    friend bool operator!=(const OvrinDOMString& a, const OvrinDOMString& b) { return !(a == b); }
    // Ordering by code unit value, then by length (see compare()).
    friend bool operator<(const OvrinDOMString& a, const OvrinDOMString& b) {
        return std::lexicographical_compare(a.c_str(), a.c_str() + a.length(), b.c_str(),
                                            b.c_str() + b.length());
    }
    friend bool operator>(const OvrinDOMString& a, const OvrinDOMString& b) { return b < a; }
    friend bool operator<=(const OvrinDOMString& a, const OvrinDOMString& b) { return !(b < a); }
    friend bool operator>=(const OvrinDOMString& a, const OvrinDOMString& b) { return !(a < b); }

private:
    // Empty, or length() + 1 units of which the last is 0.
    std::vector<OvrinDOMChar> m_data;
};

// Writes the string as UTF-8.
OVRIN_EXPORT std::ostream& operator<<(std::ostream& stream, const OvrinDOMString& string);

namespace std {
template <>
struct hash<OvrinDOMString> {
    std::size_t operator()(const OvrinDOMString& s) const noexcept { return s.hash(); }
};
}  // namespace std
