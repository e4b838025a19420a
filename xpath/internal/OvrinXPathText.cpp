/*
 * Handles UTF-16 text by whole characters, so that counting, cutting and mapping never split a
 * surrogate pair. countChars, substring and translate all advance by charUnits, while the other
 * functions compare or copy single units. No state is kept between calls.
 */
#include "xpath/internal/OvrinXPathText.hpp"

#include <cstring>
#include <vector>

#include "xpath/internal/OvrinXPathNumbers.hpp"

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// The lengths are compared first, which keeps memcmp within both buffers.
bool OvrinXPathText::equalUnits(const OvrinDOMString& a, const std::u16string& b) {
    return a.length() == b.size() &&
           std::memcmp(a.c_str(), b.data(), b.size() * sizeof(char16_t)) == 0;
}

// `at` must be below text.size(). A surrogate without its partner counts as one character, so the
// result is never 0 and the loops that step by it always end.
std::size_t OvrinXPathText::charUnits(std::u16string_view text, std::size_t at) {
    if (isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
        return 2;
    }
    return 1;
}

std::size_t OvrinXPathText::countChars(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += charUnits(text, i)) {
        ++count;
    }
    return count;
}

std::u16string OvrinXPathText::substring(std::u16string_view text, double start, double end) {
    std::u16string out;
    double position = 1;
    for (std::size_t i = 0; i < text.size(); position += 1) {
        std::size_t length = charUnits(text, i);
        // Positions are doubles, so fractional or infinite bounds need no special case. With
        // "12345", start 0 and end 3, positions 1 and 2 pass and the result is "12".
        if (position >= start && position < end) {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::u16string OvrinXPathText::normalizeSpace(std::u16string_view text) {
    std::u16string out;
    bool pendingSpace = false;
    for (char16_t unit : text) {
        if (OvrinXPathNumbers::isXMLWhitespace(unit)) {
            // A run of whitespace is only remembered here and written as one space before the next
            // other unit. Leading and trailing runs thus vanish: " a  b " gives "a b".
            pendingSpace = !out.empty();
        } else {
            if (pendingSpace) {
                out.push_back(u' ');
                pendingSpace = false;
            }
            out.push_back(unit);
        }
    }
    return out;
}

std::u16string OvrinXPathText::translate(std::u16string_view text, std::u16string_view from,
                                         std::u16string_view to) {
    std::vector<std::u16string_view> fromChars;
    std::vector<std::u16string_view> toChars;
    for (std::size_t i = 0; i < from.size(); i += charUnits(from, i)) {
        fromChars.push_back(from.substr(i, charUnits(from, i)));
    }
    for (std::size_t i = 0; i < to.size(); i += charUnits(to, i)) {
        toChars.push_back(to.substr(i, charUnits(to, i)));
    }
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = charUnits(text, i);
        std::u16string_view c = text.substr(i, length);
        std::size_t k = 0;
        // The search stops at the first match, so a character repeated in `from` keeps its first
        // mapping.
        while (k < fromChars.size() && fromChars[k] != c) {
            ++k;
        }
        if (k == fromChars.size()) {
            // Characters not in `from` are copied, and those with no counterpart in `to` are
            // dropped: "cab" with "abc" and "AB" gives "AB".
            out.append(c);
        } else if (k < toChars.size()) {
            out.append(toChars[k]);
        }
        i += length;
    }
    return out;
}

bool OvrinXPathText::langMatches(const OvrinDOMString& value, std::u16string_view wanted) {
    if (value.length() < wanted.size()) {
        return false;
    }
    auto lower = [](char16_t unit) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
    };
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (lower(value[static_cast<OvrinDOMString::size_type>(i)]) != lower(wanted[i])) {
            return false;
        }
    }
    // Past the equal-length case the value is longer, so this index is in range. "en-GB" matches
    // "en", but "eng" does not.
    return value.length() == wanted.size() ||
           value[static_cast<OvrinDOMString::size_type>(wanted.size())] == u'-';
}
