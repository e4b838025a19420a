#pragma once

// Conversions between UTF-8 (what libxml2 hands out) and UTF-16 (what the
// library's public interfaces speak), into standard strings, for the
// parsers; the conversion itself is that of Utf.hpp (invalid UTF-8 becomes
// U+FFFD; an unpaired surrogate is written out as U+FFFD).

#include <cstddef>
#include <string>

#include "platform/brenic/BrenicDefs.hpp"

namespace brenic_internal {

// Appends the UTF-16 form of `length` bytes of UTF-8 to `out`.
void appendUtf16(std::u16string& out, const char* utf8, std::size_t length);
std::u16string toUtf16(const char* utf8, std::size_t length);
std::u16string toUtf16(const char* utf8);  // null gives the empty string

// The UTF-8 form of a terminated UTF-16 string (null gives the empty string).
std::string toUtf8(const DOMChar* utf16);
std::string toUtf8(const DOMChar* utf16, std::size_t length);

}  // namespace brenic_internal
