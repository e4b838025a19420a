#include "platform/brenic/internal/Utf.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brenicutf {

namespace {

// Decodes one sequence at `p` (with `left` bytes available); stores the code
// point (U+FFFD when invalid) and returns the number of bytes used.
inline std::size_t decode(const unsigned char* p, std::size_t left, char32_t& cp) noexcept {
    unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    std::size_t need;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        cp = 0xFFFD;
        return 1;
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (i >= left || (p[i] & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return i;
        }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    return i;
}

}  // namespace

std::size_t utf16Length(const unsigned char* bytes, std::size_t count) noexcept {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < count) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time: each is one unit.
        while (i + 16 <= count && _mm_movemask_epi8(_mm_loadu_si128(
                                      reinterpret_cast<const __m128i*>(bytes + i))) == 0) {
            i += 16;
            units += 16;
        }
        if (i >= count) {
            break;
        }
#endif
        if (bytes[i] < 0x80) {
            ++i;
            ++units;
            continue;
        }
        char32_t cp;
        i += decode(bytes + i, count - i, cp);
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

// One function on purpose: the ASCII blocks, the overlapping tail and the
// byte-wise loop hand over to each other in place, and the hot path of every
// parse runs through them without a call.
std::size_t toUtf16(const unsigned char* bytes, std::size_t count, DOMChar* out) noexcept {
    std::size_t n = 0;
    std::size_t i = 0;
    // Short strings (most names and attribute values) take the plain loop
    // alone: setting up a block of sixteen would cost more than it saves.
    const bool blocks = count >= 16;
    while (i < count) {
#if defined(__SSE2__)
        // Widens runs of ASCII sixteen bytes at a time (zero-extending each
        // byte to a unit); a block with a non-ASCII byte falls through to the
        // byte-wise loop below for its ASCII prefix and the sequence itself.
        const __m128i zero = _mm_setzero_si128();
        while (blocks && i + 16 <= count) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const int high = _mm_movemask_epi8(v);
            if (high != 0) {
                for (const std::size_t stop = i + static_cast<std::size_t>(__builtin_ctz(
                                                      static_cast<unsigned int>(high)));
                     i < stop;) {
                    out[n++] = bytes[i++];
                }
                break;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
            i += 16;
            n += 16;
        }
        // A short ASCII tail is widened by one more load that ends at the
        // last byte and overlaps bytes already done: they are ASCII too, so
        // they sit one unit per byte just before `n` and get the same units.
        if (blocks && i < count && count - i < 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16));
            if (_mm_movemask_epi8(v) == 0) {
                DOMChar* at = out + n - (16 - (count - i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(v, zero));
                n += count - i;
                break;
            }
        }
#endif
        // Byte by byte. Text with non-ASCII characters mostly has them in
        // runs (words), with a few ASCII bytes between (spaces,
        // punctuation), so the loop stays here until it has seen
        // kAsciiToBlocks ASCII bytes in a row (or, for short strings, to the
        // end) rather than going back to the blocks after every character.
        constexpr std::size_t kAsciiToBlocks = 16;
        std::size_t ascii = 0;
        while (i < count && (!blocks || ascii < kAsciiToBlocks)) {
            const unsigned char b = bytes[i];
            if (b < 0x80) {
                out[n++] = b;
                ++i;
                ++ascii;
                continue;
            }
            ascii = 0;
            const std::size_t left = count - i;
            // Well-formed two- and three-byte sequences, the bulk of
            // non-ASCII text, are decoded here; the rest by decode().
            if (b >= 0xC2 && b <= 0xDF && left >= 2 && (bytes[i + 1] & 0xC0) == 0x80) {
                out[n++] = static_cast<DOMChar>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
                i += 2;
                continue;
            }
            if ((b & 0xF0) == 0xE0 && left >= 3 && (bytes[i + 1] & 0xC0) == 0x80 &&
                (bytes[i + 2] & 0xC0) == 0x80) {
                const char32_t cp =
                    ((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
                if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                    out[n++] = static_cast<DOMChar>(cp);
                    i += 3;
                    continue;
                }
            }
            char32_t cp;
            i += decode(bytes + i, left, cp);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out[n++] = static_cast<DOMChar>(0xD800 + (cp >> 10));
                out[n++] = static_cast<DOMChar>(0xDC00 + (cp & 0x3FF));
            } else {
                out[n++] = static_cast<DOMChar>(cp);
            }
        }
    }
    return n;
}

void appendUtf8(const DOMChar* units, std::size_t count, std::string& out) {
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendCodePoint(cp, out);
    }
}

void appendCodePoint(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace brenicutf
