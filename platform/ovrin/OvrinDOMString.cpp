/*
 * Builds UTF-16 strings, converts them to and from UTF-8 and hashes them. The counted constructors
 * and fromUTF8 hand their units to the append overloads, which keep m_data in one of two shapes:
 * no units at all, or the text plus one terminating 0. Adding to a string that has text therefore
 * means dropping the old terminator, adding the new units and putting a terminator back. The UTF-8
 * conversions work on whole code points, so a character above U+FFFF passes through a surrogate
 * pair.
 */
#include "platform/ovrin/OvrinDOMString.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>

const OvrinDOMChar OvrinDOMString::s_empty[1] = {0};

namespace {

const char32_t kReplacement = 0xFFFD;

// Appends one code point as UTF-8.
void appendUTF8(std::string& out, char32_t cp) {
    // Each later byte carries 6 bits and the lead byte the rest: U+20AC falls in the third range
    // and becomes E2 82 AC. Nothing is checked here, so the caller must not pass a surrogate or a
    // value above U+10FFFF.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

const OvrinDOMString& OvrinDOMString::emptyString() {
    // Built on the first call, so it is ready even while other globals are still being
    // initialised.
    static const OvrinDOMString s_emptyString;
    return s_emptyString;
}

OvrinDOMString::OvrinDOMString() = default;

OvrinDOMString::OvrinDOMString(const OvrinDOMChar* units, size_type count) {
    append(units, count);
}

OvrinDOMString::OvrinDOMString(const char* text, size_type count) {
    append(text, count);
}

OvrinDOMString::OvrinDOMString(const OvrinDOMString& other, size_type start, size_type count) {
    const size_type total = other.length();
    // Also covers an empty `other`. Past this check the subtraction below cannot wrap.
    if (start >= total) {
        return;
    }
    const size_type available = total - start;
    append(other.c_str() + start, count == npos || count > available ? available : count);
}

OvrinDOMString::size_type OvrinDOMString::length(const OvrinDOMChar* units) {
    if (units == nullptr) {
        return 0;
    }
    size_type n = 0;
    while (units[n] != 0) {
        ++n;
    }
    return n;
}

OvrinDOMString& OvrinDOMString::append(const OvrinDOMString& other) {
    // A string appended to itself is read from a copy, so the buffer being changed is not also the
    // source.
    if (&other == this) {
        const OvrinDOMString copy(other);
        return append(copy.c_str(), copy.length());
    }
    return append(other.c_str(), other.length());
}

OvrinDOMString& OvrinDOMString::append(const OvrinDOMChar* units, size_type count) {
    if (units == nullptr) {
        return *this;
    }
    if (count == npos) {
        count = length(units);
    }
    // Stopping here keeps an empty string without a buffer. A lone terminator would make empty()
    // return false and operator== tell it apart from other empty strings.
    if (count == 0) {
        return *this;
    }
    // Reading from our own buffer: copy first, the vector may reallocate.
    if (!m_data.empty() && units >= m_data.data() && units < m_data.data() + m_data.size()) {
        const std::vector<OvrinDOMChar> copy(units, units + count);
        // The copy lies outside m_data, so this recursion is one level deep.
        return append(copy.data(), count);
    }
    if (m_data.empty()) {
        m_data.reserve(static_cast<std::size_t>(count) + 1);
        m_data.assign(units, units + count);
    } else {
        // The old terminator has to go first, or it would stay inside the text as a counted 0
        // unit.
        m_data.pop_back();
        m_data.insert(m_data.end(), units, units + count);
    }
    m_data.push_back(0);
    return *this;
}

OvrinDOMString& OvrinDOMString::append(const char* text, size_type count) {
    if (text == nullptr) {
        return *this;
    }
    if (count == npos) {
        count = static_cast<size_type>(std::strlen(text));
    }
    if (count == 0) {
        return *this;
    }
    if (m_data.empty()) {
        m_data.reserve(static_cast<std::size_t>(count) + 1);
    } else {
        m_data.pop_back();
    }
    for (size_type i = 0; i < count; ++i) {
        // The step through unsigned char keeps bytes from 0x80 up in the range U+0080 to U+00FF.
        // Where char is signed, byte 0xE9 would otherwise become 0xFFE9.
        m_data.push_back(static_cast<OvrinDOMChar>(static_cast<unsigned char>(text[i])));
    }
    m_data.push_back(0);
    return *this;
}

void OvrinDOMString::clear() {
    // Release the buffer too: an empty string holds none.
    std::vector<OvrinDOMChar>().swap(m_data);
}

OvrinDOMString OvrinDOMString::fromUTF8(const std::string& utf8) {
    std::vector<OvrinDOMChar> units;
    // Decoding gives at most one unit per byte (four bytes give two units), so this is enough
    // room.
    units.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp = kReplacement;
        std::size_t extra = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            // 0xC0 and 0xC1 are not accepted as lead bytes: they could only spell values below
            // 0x80 in too many bytes. `minimum` is the smallest value that needs the given length.
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A stray continuation byte or an impossible lead byte.
            units.push_back(static_cast<OvrinDOMChar>(kReplacement));
            ++i;
            continue;
        }
        // Take as many continuation bytes as are there; a sequence cut short
        // becomes one replacement character and the next byte starts anew.
        std::size_t taken = 0;
        // E2 82 41 stops after one continuation byte: the first two bytes give one U+FFFD, and 41
        // is then read as the letter A.
        while (taken < extra && i + 1 + taken < n &&
               (static_cast<unsigned char>(utf8[i + 1 + taken]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + 1 + taken]) & 0x3F);
            ++taken;
        }
        i += 1 + taken;
        // A sequence of full length can still be invalid: E0 80 80 decodes to 0, below its minimum
        // of 0x800, and ED A0 80 to the surrogate D800.
        if (taken < extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into the pair D83D DE00.
            cp -= 0x10000;
            units.push_back(static_cast<OvrinDOMChar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<OvrinDOMChar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<OvrinDOMChar>(cp));
        }
    }
    return OvrinDOMString(units.data(), static_cast<size_type>(units.size()));
}

std::string OvrinDOMString::toUTF8() const {
    std::string out;
    const size_type n = length();
    out.reserve(n);
    const OvrinDOMChar* units = c_str();
    for (size_type i = 0; i < n; ++i) {
        const char32_t u = units[i];
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A high surrogate at the end, or
        // before anything but a low one, falls to the next branch, and the unit after it is still
        // examined in its own turn.
        if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(units[i + 1])) {
            const char32_t low = units[i + 1];
            appendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUTF8(out, kReplacement);
        } else {
            appendUTF8(out, u);
        }
    }
    return out;
}

std::size_t OvrinDOMString::hash(const OvrinDOMChar* units, size_type count) {
    // FNV-1a over the code units, 64-bit.
    std::uint64_t h = 14695981039346656037ull;
    // Each step mixes in a whole 16-bit unit, not its two bytes, so the result differs from a
    // bytewise FNV-1a of the same memory.
    for (size_type i = 0; i < count; ++i) {
        h ^= units[i];
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

std::ostream& operator<<(std::ostream& stream, const OvrinDOMString& string) {
    return stream << string.toUTF8();
}
