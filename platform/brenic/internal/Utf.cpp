#include "platform/brenic/internal/Utf.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The vector decoder needs SSSE3 (a byte shuffle), which x86-64 does not
// promise: it is compiled for it alone and chosen at run time.
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define BRENIC_UTF_VECTOR 1
#include <tmmintrin.h>
#else
#define BRENIC_UTF_VECTOR 0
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
std::size_t toUtf16Portable(const unsigned char* bytes, std::size_t count, DOMChar* out) noexcept {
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

#if BRENIC_UTF_VECTOR

namespace {

// For each mask of 8 bits: the shuffle that packs the 16-bit lanes whose bit
// is set to the front (the rest zeroed), and how many there are.
struct PackTable {
    unsigned char shuffle[256][16];
    unsigned char count[256];
};

constexpr PackTable makePackTable() {
    PackTable table{};
    for (int mask = 0; mask < 256; ++mask) {
        int kept = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if ((mask & (1 << lane)) != 0) {
                table.shuffle[mask][2 * kept] = static_cast<unsigned char>(2 * lane);
                table.shuffle[mask][2 * kept + 1] = static_cast<unsigned char>(2 * lane + 1);
                ++kept;
            }
        }
        for (int at = 2 * kept; at < 16; ++at) {
            table.shuffle[mask][at] = 0x80;
        }
        table.count[mask] = static_cast<unsigned char>(kept);
    }
    return table;
}

alignas(16) constexpr PackTable kPack = makePackTable();

// The code unit of the sequence that would start at each of eight
// positions, from the bytes there (b0) and the two after (b1, b2), all
// zero-extended to 16 bits: b0 itself below 0x80, a two-byte form below
// 0xE0, a three-byte form above. Lanes that are no lead byte get garbage,
// which the packing drops.
__attribute__((target("ssse3"))) inline __m128i leadUnits(__m128i b0, __m128i b1,
                                                          __m128i b2) noexcept {
    const __m128i low6 = _mm_set1_epi16(0x3F);
    const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, _mm_set1_epi16(0x1F)), 6),
                                     _mm_and_si128(b1, low6));
    // Shifting b0 by 12 in a 16-bit lane keeps its low four bits only.
    const __m128i three = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi16(b0, 12), _mm_slli_epi16(_mm_and_si128(b1, low6), 6)),
        _mm_and_si128(b2, low6));
    const __m128i isTwo = _mm_cmpgt_epi16(b0, _mm_set1_epi16(0x7F));
    const __m128i isThree = _mm_cmpgt_epi16(b0, _mm_set1_epi16(0xDF));
    __m128i units = _mm_or_si128(_mm_and_si128(isTwo, two), _mm_andnot_si128(isTwo, b0));
    units = _mm_or_si128(_mm_and_si128(isThree, three), _mm_andnot_si128(isThree, units));
    return units;
}

// One scalar step for the vector decoder: decodes the sequence at `i`
// exactly as toUtf16Portable does.
inline void scalarStep(const unsigned char* bytes, std::size_t count, std::size_t& i, DOMChar* out,
                       std::size_t& n) noexcept {
    const unsigned char b = bytes[i];
    if (b < 0x80) {
        out[n++] = b;
        ++i;
        return;
    }
    char32_t cp;
    i += decode(bytes + i, count - i, cp);
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out[n++] = static_cast<DOMChar>(0xD800 + (cp >> 10));
        out[n++] = static_cast<DOMChar>(0xDC00 + (cp & 0x3FF));
    } else {
        out[n++] = static_cast<DOMChar>(cp);
    }
}

// The decoder for processors with SSSE3. Sixteen ASCII bytes are widened at
// once; a block of sixteen bytes with others is decoded whole when its
// sequences that start in the first twelve bytes are all well-formed one-,
// two- or three-byte forms: every position's unit is computed as if a
// sequence started there, and the lanes of the lead bytes are packed
// together. That consumes 12 to 14 bytes (up to the end of the sequence
// that starts at byte 11). A block with anything else (a four-byte form, or
// UTF-8 that is not well-formed) is left to the scalar steps for twelve
// bytes or more, which give every sequence the portable decoder's result,
// U+FFFD included; the block decoder never sees a byte that is not part of
// a well-formed sequence, so both decoders agree on every input.
//
// The packed stores write 8 units each, some past the result: they are
// made only when `room` (or, when room is unknown, the least the rest of
// the input can give: one unit per 3 bytes) covers 16 units from there.
__attribute__((target("ssse3"))) std::size_t toUtf16Ssse3(const unsigned char* bytes,
                                                          std::size_t count, DOMChar* out,
                                                          std::size_t room) noexcept {
    std::size_t n = 0;
    std::size_t i = 0;
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
            i += 16;
            n += 16;
            continue;
        }
        const bool storesFit = n + 16 <= room || count - i >= 48;
        // Signed byte compares: 0x80..0xFF are the negative values, so each
        // class is a range of them (ASCII, non-negative, is masked off).
        const auto above = [&](int threshold) {
            return static_cast<unsigned>(_mm_movemask_epi8(
                       _mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(threshold))))) &
                   high;
        };
        const unsigned continuation = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0xC0)), v)));
        const unsigned fromC2 = above(0xC1 - 256);
        const unsigned fromE0 = above(0xDF - 256);
        const unsigned fromF0 = above(0xEF - 256);
        const __m128i next = _mm_srli_si128(v, 1);
        // The byte after is 0x80..0x9F: too low after E0 (an overlong
        // form), the only kind allowed after ED (higher is a surrogate).
        const unsigned nextBelowA0 = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0xA0)), next)));
        const unsigned leadE0 = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0)))));
        const unsigned leadED = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED)))));
        const unsigned bad = (high & ~continuation & ~fromC2) | fromF0 | (leadE0 & nextBelowA0) |
                             (leadED & ~nextBelowA0);
        const unsigned leads2 = fromC2 & ~fromE0 & 0x0FFFu;
        const unsigned leads3 = fromE0 & ~fromF0 & 0x0FFFu;
        const unsigned required = ((leads2 | leads3) << 1) | (leads3 << 2);
        // Bits 12 and 13 of `required`: the continuation bytes of the sequences
        // that start at bytes 10 and 11 (counted without a popcount
        // instruction, which SSSE3 does not imply).
        const unsigned end = 12 + ((required >> 12) & 1u) + ((required >> 13) & 1u);
        const unsigned region = (1u << end) - 1;
        if (!storesFit || ((required ^ continuation) | bad) & region) {
            for (const std::size_t stop = i + 12; i < stop && i < count;) {
                scalarStep(bytes, count, i, out, n);
            }
            continue;
        }
        const __m128i after1 = next;
        const __m128i after2 = _mm_srli_si128(v, 2);
        const __m128i first = leadUnits(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(after1, zero),
                                        _mm_unpacklo_epi8(after2, zero));
        const __m128i second =
            leadUnits(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(after1, zero),
                      _mm_unpackhi_epi8(after2, zero));
        const unsigned leads = ~continuation & 0x0FFFu;
        const unsigned firstMask = leads & 0xFFu;
        const unsigned secondMask = leads >> 8;
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + n),
            _mm_shuffle_epi8(
                first, _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.shuffle[firstMask]))));
        n += kPack.count[firstMask];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                         _mm_shuffle_epi8(second, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                      kPack.shuffle[secondMask]))));
        n += kPack.count[secondMask];
        i += end;
    }
    // Fewer than sixteen bytes left: an ASCII tail is widened by one load
    // that ends at the last byte, as in the portable decoder (the bytes it
    // overlaps were ASCII too), the rest goes step by step.
    if (count >= 16 && i < count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16));
        if (_mm_movemask_epi8(v) == 0 && n + (count - i) >= 16) {
            DOMChar* at = out + n - (16 - (count - i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(v, zero));
            return n + (count - i);
        }
    }
    while (i < count) {
        scalarStep(bytes, count, i, out, n);
    }
    return n;
}

bool detectVectorDecoder() noexcept {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}

}  // namespace

#endif

bool hasVectorDecoder() noexcept {
#if BRENIC_UTF_VECTOR
    static const bool supported = detectVectorDecoder();
    return supported;
#else
    return false;
#endif
}

std::size_t toUtf16(const unsigned char* bytes, std::size_t count, DOMChar* out,
                    std::size_t room) noexcept {
#if BRENIC_UTF_VECTOR
    if (count >= 16 && hasVectorDecoder()) {
        return toUtf16Ssse3(bytes, count, out, room);
    }
#else
    (void)room;
#endif
    return toUtf16Portable(bytes, count, out);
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
