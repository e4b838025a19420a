#include "platform/brenic/internal/Utf.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The vector decoders need SSSE3 (a byte shuffle) or AVX2, which x86-64
// does not promise: each is compiled for its instructions alone and chosen
// at run time.
#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define BRENIC_UTF_VECTOR 1
#include <immintrin.h>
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

// Whether the block steps can take a block of up to 32 bytes, and how many
// bytes they take: the sequences that start in bytes 0..leadLimit-1 are
// decoded when every one of them is a well-formed one-, two- or three-byte
// form. The masks have one bit per byte of the block: `high` (0x80 and above), `continuation`
// (0x80..0xBF), `fromC2`, `fromE0`, `fromF0` (that byte and above),
// `nextBelowA0` (the byte after it is 0x80..0x9F), `leadE0`, `leadED`.
// Returns the number of bytes the block's sequences take (leadLimit to
// leadLimit + 2), or 0 when the block is left to the scalar steps.
inline unsigned blockEnd(unsigned high, unsigned continuation, unsigned fromC2, unsigned fromE0,
                         unsigned fromF0, unsigned nextBelowA0, unsigned leadE0, unsigned leadED,
                         unsigned leadLimit) noexcept {
    const unsigned leadMask = (1u << leadLimit) - 1;
    // C0 and C1 (overlong), F0 and above (four-byte forms and bytes that
    // never occur), E0 followed by 0x80..0x9F (overlong), ED followed by
    // anything else (a surrogate, or no continuation at all).
    const unsigned bad = (high & ~continuation & ~fromC2) | fromF0 | (leadE0 & nextBelowA0) |
                         (leadED & ~nextBelowA0);
    const unsigned leads2 = fromC2 & ~fromE0 & leadMask;
    const unsigned leads3 = fromE0 & ~fromF0 & leadMask;
    // The bytes that must be continuations: one after each lead, a second
    // after each three-byte lead.
    const unsigned required = ((leads2 | leads3) << 1) | (leads3 << 2);
    // The continuations of the sequences that start at the last two lead
    // positions reach one or two bytes past them (counted without a
    // popcount instruction, which SSSE3 does not imply).
    const unsigned end =
        leadLimit + ((required >> leadLimit) & 1u) + ((required >> (leadLimit + 1)) & 1u);
    const unsigned region = (1u << end) - 1;
    return (((required ^ continuation) | bad) & region) != 0 ? 0 : end;
}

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

// The same for sixteen positions.
__attribute__((target("avx2"))) inline __m256i leadUnits(__m256i b0, __m256i b1,
                                                         __m256i b2) noexcept {
    const __m256i low6 = _mm256_set1_epi16(0x3F);
    const __m256i two =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6),
                        _mm256_and_si256(b1, low6));
    const __m256i three =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(b0, 12),
                                        _mm256_slli_epi16(_mm256_and_si256(b1, low6), 6)),
                        _mm256_and_si256(b2, low6));
    const __m256i isTwo = _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0x7F));
    const __m256i isThree = _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xDF));
    __m256i units = _mm256_blendv_epi8(b0, two, isTwo);
    units = _mm256_blendv_epi8(units, three, isThree);
    return units;
}

// One scalar step for the vector decoders: decodes the sequence at `i`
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

// Scalar steps over at least `atLeast` bytes (or to the end): what a block
// that the vector steps cannot take gets.
inline void scalarSteps(const unsigned char* bytes, std::size_t count, std::size_t& i, DOMChar* out,
                        std::size_t& n, std::size_t atLeast) noexcept {
    for (const std::size_t stop = i + atLeast; i < stop && i < count;) {
        scalarStep(bytes, count, i, out, n);
    }
}

__attribute__((target("ssse3"))) inline unsigned movemask16(__m128i v) noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(v));
}

// The mask of the bytes of `v` above `threshold` among those in `high`.
// Signed byte compares: 0x80..0xFF are the negative values, so each class
// of non-ASCII byte is a range of them (ASCII, non-negative, is masked off).
__attribute__((target("ssse3"))) inline unsigned above16(__m128i v, int threshold,
                                                         unsigned high) noexcept {
    return movemask16(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(threshold)))) & high;
}

// Decodes the sixteen bytes at `p`, not all ASCII (`high`: the mask of those
// that are not), when blockEnd takes them: stores the units of the
// sequences that start in the first twelve bytes at out + n (8 units per
// store, so up to 16 units from n are written) and returns the bytes used;
// 0, with nothing written, otherwise.
__attribute__((target("ssse3"))) inline unsigned decodeBlock16(const unsigned char* p,
                                                               unsigned high, DOMChar* out,
                                                               std::size_t& n) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_srli_si128(v, 1);
    const unsigned continuation =
        movemask16(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0xC0)), v));
    const unsigned end =
        blockEnd(high, continuation, above16(v, 0xC1 - 256, high), above16(v, 0xDF - 256, high),
                 above16(v, 0xEF - 256, high),
                 movemask16(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0xA0)), next)),
                 movemask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0)))),
                 movemask16(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED)))), 12);
    if (end == 0) {
        return 0;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i after2 = _mm_srli_si128(v, 2);
    const __m128i first = leadUnits(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(next, zero),
                                    _mm_unpacklo_epi8(after2, zero));
    const __m128i second = leadUnits(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(next, zero),
                                     _mm_unpackhi_epi8(after2, zero));
    const unsigned leads = ~continuation & 0x0FFFu;
    const unsigned firstMask = leads & 0xFFu;
    const unsigned secondMask = leads >> 8;
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + n),
        _mm_shuffle_epi8(
            first, _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.shuffle[firstMask]))));
    n += kPack.count[firstMask];
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + n),
        _mm_shuffle_epi8(
            second, _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.shuffle[secondMask]))));
    n += kPack.count[secondMask];
    return end;
}

// The sixteen-byte steps from `i` to the end, and the tail. Sixteen ASCII
// bytes are widened at once; other blocks go to decodeBlock16, and those it
// does not take to the scalar steps for twelve bytes or more.
//
// The packed stores write past the result: they are made only when `room`
// (or, when room is unknown, the least the rest of the input can give: one
// unit per 3 bytes) covers 16 units from there.
__attribute__((target("ssse3"), always_inline)) inline std::size_t decodeFrom16(
    const unsigned char* bytes, std::size_t count, DOMChar* out, std::size_t room, std::size_t i,
    std::size_t n) noexcept {
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned high = movemask16(v);
        if (high == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
            i += 16;
            n += 16;
            continue;
        }
        if (n + 16 <= room || count - i >= 48) {
            const unsigned used = decodeBlock16(bytes + i, high, out, n);
            if (used != 0) {
                i += used;
                continue;
            }
        }
        scalarSteps(bytes, count, i, out, n, 12);
    }
    // Fewer than sixteen bytes left: an ASCII tail is widened by one load
    // that ends at the last byte, as in the portable decoder (the bytes it
    // overlaps were ASCII too), the rest goes step by step.
    if (count >= 16 && i < count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count - 16));
        if (movemask16(v) == 0) {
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

// The decoder for processors with SSSE3. A block of sixteen bytes is
// decoded whole when its sequences that start in the first twelve bytes are
// all well-formed one-, two- or three-byte forms: every position's unit is
// computed as if a sequence started there, and the lanes of the lead bytes
// are packed together. That consumes 12 to 14 bytes (up to the end of the
// sequence that starts at byte 11). A block with anything else (a four-byte
// form, or UTF-8 that is not well-formed) is left to the scalar steps,
// which give every sequence the portable decoder's result, U+FFFD included;
// the block steps never see a byte that is not part of a well-formed
// sequence, so the decoders agree on every input.
__attribute__((target("ssse3"))) std::size_t toUtf16Ssse3(const unsigned char* bytes,
                                                          std::size_t count, DOMChar* out,
                                                          std::size_t room) noexcept {
    return decodeFrom16(bytes, count, out, room, 0, 0);
}

__attribute__((target("avx2"))) inline unsigned movemask32(__m256i v) noexcept {
    return static_cast<unsigned>(_mm256_movemask_epi8(v));
}

__attribute__((target("avx2"))) inline unsigned above32(__m256i v, int threshold,
                                                        unsigned high) noexcept {
    return movemask32(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(static_cast<char>(threshold)))) & high;
}

// The sixteen bytes at `p`, zero-extended to 16 bits.
__attribute__((target("avx2"))) inline __m256i widen16(const unsigned char* p) noexcept {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Packs the lead lanes of sixteen positions' units (`leads`: their mask) to
// out + n, eight positions at a time (two stores of 8 units).
__attribute__((target("avx2"))) inline void packLeads(__m256i units, unsigned leads, DOMChar* out,
                                                      std::size_t& n) noexcept {
    const unsigned low = leads & 0xFFu;
    const unsigned high = (leads >> 8) & 0xFFu;
    const __m256i shuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.shuffle[low]))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(kPack.shuffle[high])), 1);
    const __m256i packed = _mm256_shuffle_epi8(units, shuffle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm256_castsi256_si128(packed));
    n += kPack.count[low];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm256_extracti128_si256(packed, 1));
    n += kPack.count[high];
}

// decodeBlock16 for 32 bytes at `p`, with sequences that start in the first
// 28 (up to 32 units written from n). It reads 34 bytes: the units of the
// last positions take their two following bytes from past the block.
__attribute__((target("avx2"))) inline unsigned decodeBlock32(const unsigned char* p, unsigned high,
                                                              DOMChar* out,
                                                              std::size_t& n) noexcept {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const unsigned continuation =
        movemask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xC0)), v));
    const unsigned end =
        blockEnd(high, continuation, above32(v, 0xC1 - 256, high), above32(v, 0xDF - 256, high),
                 above32(v, 0xEF - 256, high),
                 movemask32(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0xA0)), next)),
                 movemask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xE0)))),
                 movemask32(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xED)))), 28);
    if (end == 0) {
        return 0;
    }
    const unsigned leads = ~continuation & 0x0FFFFFFFu;
    packLeads(leadUnits(widen16(p), widen16(p + 1), widen16(p + 2)), leads & 0xFFFFu, out, n);
    packLeads(leadUnits(widen16(p + 16), widen16(p + 17), widen16(p + 18)), leads >> 16, out, n);
    return end;
}

// The last bytes of an input for the AVX2 decoder (fewer than 34, not all
// ASCII), copied into a zero-padded block so that the block steps run to the
// end instead of the scalar ones. A padding byte is ASCII: each one a block
// takes gives one unit after the real ones, which is dropped. A sequence cut
// short by the end meets a zero, which fails the block's check, and goes to
// the scalar steps, bounded by the real end. The units are made in a scratch
// array and copied out, so nothing is written past the result.
__attribute__((target("avx2"))) std::size_t decodeTail(const unsigned char* bytes,
                                                       std::size_t count, DOMChar* out) noexcept {
    // A block of 32 at the last position reads 34 bytes from there; the
    // block stores write up to 32 units past the units made.
    alignas(32) unsigned char padded[80] = {};
    DOMChar units[128];
    std::memcpy(padded, bytes, count);
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < count) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(padded + i));
        const unsigned high = movemask32(v);
        if (high == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(units + n),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(units + n + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
            i += 32;
            n += 32;
            continue;
        }
        unsigned used = decodeBlock32(padded + i, high, units, n);
        if (used == 0 && (high & 0xFFFFu) != 0) {
            used = decodeBlock16(padded + i, high & 0xFFFFu, units, n);
        }
        if (used != 0) {
            i += used;
            continue;
        }
        scalarSteps(padded, count, i, units, n, 12);
    }
    n -= i - count;
    std::memcpy(out, units, n * sizeof(DOMChar));
    return n;
}

// The decoder for processors with AVX2: decodeBlock32 over blocks of 32
// bytes (and 32 ASCII bytes widened at once) while 34 bytes are left, with
// decodeBlock16 and the scalar steps for the blocks it does not take; the
// SSSE3 decoder's steps for the rest.
__attribute__((target("avx2"))) std::size_t toUtf16Avx2(const unsigned char* bytes,
                                                        std::size_t count, DOMChar* out,
                                                        std::size_t room) noexcept {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i + 34 <= count) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const unsigned high = movemask32(v);
        if (high == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n + 16),
                                _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
            i += 32;
            n += 32;
            continue;
        }
        if (n + 32 <= room || count - i >= 96) {
            const unsigned used = decodeBlock32(bytes + i, high, out, n);
            if (used != 0) {
                i += used;
                continue;
            }
        }
        const unsigned high16 = high & 0xFFFFu;
        if (high16 == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n),
                                _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
            i += 16;
            n += 16;
            continue;
        }
        if (n + 16 <= room || count - i >= 48) {
            const unsigned used = decodeBlock16(bytes + i, high16, out, n);
            if (used != 0) {
                i += used;
                continue;
            }
        }
        scalarSteps(bytes, count, i, out, n, 12);
    }
    // The last 33 bytes or fewer: an ASCII tail of up to 32 bytes goes to
    // the sixteen-byte steps (a widening and the overlapping load that ends
    // at the last byte); any other tail to decodeTail.
    const std::size_t left = count - i;
    if (left == 0) {
        return n;
    }
    const auto isAscii = [bytes](std::size_t at) {
        return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at))) ==
               0;
    };
    if (left <= 32 && isAscii(count - 16) && (left <= 16 || isAscii(i))) {
        return decodeFrom16(bytes, count, out, room, i, n);
    }
    return n + decodeTail(bytes + i, left, out + n);
}

enum class Level { Portable, Ssse3, Avx2 };

Level detectLevel() noexcept {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        return Level::Avx2;
    }
    return __builtin_cpu_supports("ssse3") ? Level::Ssse3 : Level::Portable;
}

Level level() noexcept {
    static const Level detected = detectLevel();
    return detected;
}

}  // namespace

#endif

bool canUse(Decoder decoder) noexcept {
#if BRENIC_UTF_VECTOR
    switch (decoder) {
        case Decoder::Portable:
            return true;
        case Decoder::Ssse3:
            return level() != Level::Portable;
        case Decoder::Avx2:
            return level() == Level::Avx2;
    }
    return false;
#else
    return decoder == Decoder::Portable;
#endif
}

std::size_t toUtf16With(Decoder decoder, const unsigned char* bytes, std::size_t count,
                        DOMChar* out, std::size_t room) noexcept {
#if BRENIC_UTF_VECTOR
    if (decoder == Decoder::Avx2 && canUse(decoder)) {
        return toUtf16Avx2(bytes, count, out, room);
    }
    if (decoder == Decoder::Ssse3 && canUse(decoder)) {
        return toUtf16Ssse3(bytes, count, out, room);
    }
#else
    (void)decoder;
    (void)room;
#endif
    return toUtf16Portable(bytes, count, out);
}

std::size_t toUtf16(const unsigned char* bytes, std::size_t count, DOMChar* out,
                    std::size_t room) noexcept {
#if BRENIC_UTF_VECTOR
    // Shorter input takes no vector block: the portable loop serves it.
    if (count >= 16) {
        switch (level()) {
            case Level::Avx2:
                return toUtf16Avx2(bytes, count, out, room);
            case Level::Ssse3:
                return toUtf16Ssse3(bytes, count, out, room);
            case Level::Portable:
                break;
        }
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
