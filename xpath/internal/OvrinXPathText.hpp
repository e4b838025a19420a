// OvrinXPathText: small operations on the evaluator's UTF-16 text: names
// compared with strings of the node interface, conversions between the two
// string types, and characters counted as XPath counts them (a surrogate
// pair is one character).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "interface/OvrinNode.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinXPathText {
public:
    OvrinXPathText() = delete;

    static bool equalUnits(const OvrinDOMString& a, const std::u16string& b);
    // The same for a name: short, so compared unit by unit in place rather
    // than through a call of memcmp.
    static bool equalName(const OvrinDOMString& a, const std::u16string& b) {
        std::size_t length = b.size();
        if (a.length() != length) {
            return false;
        }
        const OvrinDOMChar* left = a.c_str();
        const char16_t* right = b.data();
        for (std::size_t i = 0; i < length; ++i) {
            if (left[i] != right[i]) {
                return false;
            }
        }
        return true;
    }

    // The local name of an element or attribute; a node made without
    // namespaces has none and its node name stands in.
    static const OvrinDOMString& localNameOf(const OvrinNode* node) {
        const OvrinDOMString& local = node->getLocalName();
        return local.empty() ? node->getNodeName() : local;
    }

    static std::u16string units(const OvrinDOMString& string) {
        return std::u16string(string.c_str(), string.length());
    }
    static OvrinDOMString domString(std::u16string_view text) {
        return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()));
    }

    // The length of the character at `at` in code units.
    static std::size_t charUnits(std::u16string_view text, std::size_t at);
    static std::size_t countChars(std::u16string_view text);

    // The string functions' work on their evaluated arguments.
    // substring(): the characters at positions p (from 1) with
    // start <= p < end, the bounds already rounded; NaN bounds select
    // nothing.
    static std::u16string substring(std::u16string_view text, double start, double end);
    static std::u16string normalizeSpace(std::u16string_view text);
    // Maps characters, not code units.
    static std::u16string translate(std::u16string_view text, std::u16string_view from,
                                    std::u16string_view to);
    // Whether an xml:lang value is `wanted` or a sublanguage of it, ignoring
    // ASCII case.
    static bool langMatches(const OvrinDOMString& value, std::u16string_view wanted);
};
