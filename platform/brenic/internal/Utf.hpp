#pragma once

// Conversions between UTF-8 and UTF-16 code units, used by DOMString and the
// document builder. Invalid UTF-8 (bad lead or continuation bytes, overlong
// forms, surrogates, values past U+10FFFF) becomes one U+FFFD per bad
// sequence; an unpaired surrogate written out as UTF-8 becomes U+FFFD.

#include "platform/brenic/BrenicDefs.hpp"

#include <cstddef>
#include <string>

namespace brenicutf {

// The number of UTF-16 units that the UTF-8 bytes convert to.
std::size_t utf16Length(const unsigned char* bytes, std::size_t count) noexcept;
// Writes the conversion into `out`, which has room for utf16Length units;
// returns the number written. The units never outnumber the bytes, so room
// for `count` units is always enough: callers that convert in one pass
// reserve that and give back what is left over.
std::size_t toUtf16(const unsigned char* bytes, std::size_t count, DOMChar* out) noexcept;
void appendUtf8(const DOMChar* units, std::size_t count, std::string& out);
// Appends the UTF-8 form of one code point (at most U+10FFFF; the caller
// has replaced surrogates).
void appendCodePoint(char32_t codePoint, std::string& out);

}  // namespace brenicutf
