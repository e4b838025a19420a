#include "xpath/internal/OvrinXPathText.hpp"

#include <cstring>

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

bool OvrinXPathText::equalUnits(const OvrinDOMString& a, const std::u16string& b) {
    return a.length() == b.size() &&
           std::memcmp(a.c_str(), b.data(), b.size() * sizeof(char16_t)) == 0;
}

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
