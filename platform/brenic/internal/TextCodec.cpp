/*
 * Wraps the pointer-and-length converters of brenicutf into standard strings. toUtf16 goes through
 * appendUtf16, and the overloads without a length measure up to the terminator first.
 */
#include "platform/brenic/internal/TextCodec.hpp"

#include "platform/brenic/internal/Utf.hpp"

namespace brenic_internal {

void appendUtf16(std::u16string& out, const char* utf8, std::size_t length) {
    // The units never outnumber the bytes: convert into room for `length`
    // units, then give back what is left.
    const std::size_t start = out.size();
    out.resize(start + length);
    const std::size_t written = brenicutf::toUtf16(reinterpret_cast<const unsigned char*>(utf8),
                                                   length, &out[start], length);
    // For the three UTF-8 bytes of U+20AC, length is 3 but written is 1, so the two spare units
    // are cut off.
    out.resize(start + written);
}

std::u16string toUtf16(const char* utf8, std::size_t length) {
    std::u16string out;
    appendUtf16(out, utf8, length);
    return out;
}

std::u16string toUtf16(const char* utf8) {
    return utf8 ? toUtf16(utf8, std::char_traits<char>::length(utf8)) : std::u16string();
}

std::string toUtf8(const DOMChar* utf16, std::size_t length) {
    std::string out;
    brenicutf::appendUtf8(utf16, length, out);
    return out;
}

std::string toUtf8(const DOMChar* utf16) {
    return utf16 ? toUtf8(utf16, std::char_traits<char16_t>::length(utf16)) : std::string();
}

}  // namespace brenic_internal
