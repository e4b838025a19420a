#pragma once

// Conversions between UTF-8 and UTF-16 code units, used by DOMString and the
// document builder. Invalid UTF-8 (bad lead or continuation bytes, overlong
// forms, surrogates, values past U+10FFFF) becomes one U+FFFD per bad
// sequence; an unpaired surrogate written out as UTF-8 becomes U+FFFD.
// Ownership: the functions keep nothing; they write only into what the
// caller gives.
//
// Thread-safety: safe from any thread; the processor's features are read
// once, on first use.

#include "platform/brenic/BrenicDefs.hpp"

#include <cstddef>
#include <string>

namespace brenicutf {

// The number of UTF-16 units that the UTF-8 bytes convert to.
std::size_t utf16Length(const unsigned char* bytes, std::size_t count) noexcept;
// Writes the conversion into `out`, which has room for utf16Length units;
// returns the number written. The units never outnumber the bytes, so room
// for `count` units is always enough: callers that convert in one pass
// reserve that and give back what is left over. `room`, when it is more
// than the result, is the number of units `out` has room for: the
// conversion may then write scratch units past its result, within that room
// (with room for `count` units it stores whole vector blocks to the end).
// On x86-64 processors with AVX2 or SSSE3 a vector decoder does the work; it
// gives the same units as toUtf16Portable for every input.
std::size_t toUtf16(const unsigned char* bytes, std::size_t count, DOMChar* out,
                    std::size_t room = 0) noexcept;
// The decoder for every processor (SSE2 for ASCII runs where there is SSE2,
// byte by byte otherwise); it never writes past its result.
std::size_t toUtf16Portable(const unsigned char* bytes, std::size_t count, DOMChar* out) noexcept;

// The decoders toUtf16 chooses from, by what the processor has, named so
// that tests can run each one against the portable decoder.
enum class Decoder { Portable, Ssse3, Avx2 };
// Whether this build and processor can run `decoder`.
bool canUse(Decoder decoder) noexcept;
// toUtf16 with `decoder`; the portable one when canUse(decoder) is false.
std::size_t toUtf16With(Decoder decoder, const unsigned char* bytes, std::size_t count,
                        DOMChar* out, std::size_t room = 0) noexcept;

void appendUtf8(const DOMChar* units, std::size_t count, std::string& out);
// Appends the UTF-8 form of one code point (at most U+10FFFF; the caller
// has replaced surrogates).
void appendCodePoint(char32_t codePoint, std::string& out);

}  // namespace brenicutf
