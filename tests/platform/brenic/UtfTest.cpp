// The UTF-8 to UTF-16 decoders: the vector one (where the processor has it)
// against the portable one, over sequences of every length, at every offset
// around the vector blocks, malformed input included, and the room each may
// write in.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/brenic/internal/Utf.hpp"

namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::u16string units;  // what the bytes decode to on their own
};

// Single sequences of each length and the malformed forms the decoders
// replace by U+FFFD, one per bad sequence.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"ascii", "a", u"a"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"two bytes, lowest", "\xC2\x80", u"\u0080"},
        {"two bytes, highest", "\xDF\xBF", u"\u07FF"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"three bytes after E0", "\xE0\xA4\x85", u"\u0905"},
        {"three bytes after ED", "\xED\x9F\xBF", u"\uD7FF"},
        {"three bytes, highest", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes", "\xF0\x9F\x8C\x8A", u"\U0001F30A"},
        {"four bytes, highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lone continuation", "\x80", u"\uFFFD"},
        {"two continuations", "\xBF\x80", u"\uFFFD\uFFFD"},
        {"overlong C0", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong C1", "\xC1\xBF", u"\uFFFD\uFFFD"},
        {"overlong E0", "\xE0\x80\x80", u"\uFFFD"},
        {"overlong F0", "\xF0\x80\x80\x80", u"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD"},
        {"FF byte", "\xFF", u"\uFFFD"},
        {"two-byte lead cut short", "\xC3", u"\uFFFD"},
        {"three-byte lead cut short", "\xE2\x82", u"\uFFFD"},
        {"four-byte lead cut short", "\xF0\x9F\x8C", u"\uFFFD"},
    };
    return table;
}

// Valid text to put around a case, each starting with a lead byte so that
// a case cut short ends where it did alone.
struct Filler {
    const char* name;
    std::string bytes;
    std::u16string units;
};

const std::vector<Filler>& fillers() {
    static const std::vector<Filler> table = {
        {"ascii", "x", u"x"},
        {"greek", "\xCE\xB1", u"\u03B1"},
        {"cjk", "\xE6\x97\xA5", u"\u65E5"},
        {"mixed", "\xD0\x96 ", u"\u0416 "},
    };
    return table;
}

// One decoder's units for some input.
struct Decoding {
    const char* decoder;
    std::u16string units;
    bool stayedInside;  // nothing written past the exact length
};

constexpr DOMChar kCanary = 0xBEEF;
constexpr std::size_t kCanaries = 48;

// The portable decoder first, then each vector decoder the processor can
// run and toUtf16's own choice, each in a buffer of exactly utf16Length
// units with no room given (so none may write past its result); canaries
// after the buffer catch a store past it.
std::vector<Decoding> decodeAll(const std::string& bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t length = brenicutf::utf16Length(in, bytes.size());
    std::vector<Decoding> runs;
    const auto run = [&](const char* name, auto&& decode) {
        std::vector<DOMChar> buffer(length + kCanaries, kCanary);
        const std::size_t n = decode(buffer.data());
        Decoding r{name,
                   std::u16string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
                   true};
        for (std::size_t k = length; k < buffer.size(); ++k) {
            r.stayedInside = r.stayedInside && buffer[k] == kCanary;
        }
        runs.push_back(r);
    };
    run("portable",
        [&](DOMChar* out) { return brenicutf::toUtf16Portable(in, bytes.size(), out); });
    if (brenicutf::canUse(brenicutf::Decoder::Ssse3)) {
        run("ssse3", [&](DOMChar* out) {
            return brenicutf::toUtf16With(brenicutf::Decoder::Ssse3, in, bytes.size(), out);
        });
    }
    if (brenicutf::canUse(brenicutf::Decoder::Avx2)) {
        run("avx2", [&](DOMChar* out) {
            return brenicutf::toUtf16With(brenicutf::Decoder::Avx2, in, bytes.size(), out);
        });
    }
    run("toUtf16", [&](DOMChar* out) { return brenicutf::toUtf16(in, bytes.size(), out); });
    return runs;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

TEST(UtfDecoderTest, EachCaseAloneGivesItsUnits) {
    for (const Case& c : cases()) {
        for (const Decoding& r : decodeAll(c.bytes)) {
            EXPECT_EQ(r.units, c.units) << c.name << " by " << r.decoder;
        }
    }
}

// Every case at every offset from 0 to 70 in filler text, with filler after
// it up to lengths around the blocks of sixteen and 32 (and the 34 bytes a
// block of 32 reads) and the lengths from which the block stores need no
// room: the case lands at the start, inside, across and at the end of a
// block, and the input ends just before, at and after a block boundary.
TEST(UtfDecoderTest, CasesAtEveryOffsetAroundTheBlocksMatchThePortableDecoder) {
    for (const Filler& filler : fillers()) {
        for (const Case& c : cases()) {
            for (std::size_t before = 0; before <= 70; ++before) {
                for (const std::size_t total : {15u, 16u, 17u, 31u, 32u, 33u, 34u, 35u, 47u, 48u,
                                                49u, 63u, 64u, 65u, 95u, 96u, 97u, 130u}) {
                    std::string bytes;
                    std::u16string expected;
                    while (bytes.size() < before) {
                        bytes += filler.bytes;
                        expected += filler.units;
                    }
                    bytes += c.bytes;
                    expected += c.units;
                    while (bytes.size() < total) {
                        bytes += filler.bytes;
                        expected += filler.units;
                    }
                    for (const Decoding& r : decodeAll(bytes)) {
                        ASSERT_EQ(r.units, expected) << c.name << " in " << filler.name << " by "
                                                     << r.decoder << ": " << hex(bytes);
                        ASSERT_TRUE(r.stayedInside) << r.decoder << ": " << hex(bytes);
                    }
                }
            }
        }
    }
}

// Long runs of one sequence length, shifted by one to three ASCII bytes, so
// that sequences straddle the twelfth to sixteenth byte of every block.
TEST(UtfDecoderTest, RunsOfOneSequenceLengthAtEveryShiftMatchThePortableDecoder) {
    const std::vector<std::string> sequences = {"a", "\xD1\x8F", "\xE3\x81\x82",
                                                "\xF0\x90\x8D\x88"};
    for (const std::string& sequence : sequences) {
        for (std::size_t shift = 0; shift < 4; ++shift) {
            for (std::size_t repeat = 1; repeat <= 60; ++repeat) {
                std::string bytes(shift, 'b');
                for (std::size_t k = 0; k < repeat; ++k) {
                    bytes += sequence;
                }
                const std::vector<Decoding> runs = decodeAll(bytes);
                ASSERT_EQ(runs[0].units.size(), shift + repeat * (sequence.size() == 4 ? 2 : 1));
                for (const Decoding& r : runs) {
                    ASSERT_EQ(r.units, runs[0].units) << r.decoder << ": " << hex(bytes);
                    ASSERT_TRUE(r.stayedInside) << r.decoder << ": " << hex(bytes);
                }
            }
        }
    }
}

// A deterministic mix of every sequence length and of malformed bytes, in
// inputs of every length up to 200.
TEST(UtfDecoderTest, MixedInputMatchesThePortableDecoder) {
    std::uint32_t state = 12345;
    const auto below = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\xCE\xBB",
                                             "\xD0\xB6",
                                             "\xC3\xA9",
                                             "\xE4\xB8\xAD",
                                             "\xE0\xA4\x95",
                                             "\xED\x9F\xBF",
                                             "\xF0\x9F\x98\x80",
                                             "\x80",
                                             "\xC0",
                                             "\xE0\x80",
                                             "\xED\xA0\x80",
                                             "\xF8",
                                             "\xE2\x82",
                                             "\xF4\x90\x80\x80"};
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length = below(201);
        // Mostly valid text; a malformed piece in about one input in four.
        const bool malformed = below(4) == 0;
        std::string bytes;
        while (bytes.size() < length) {
            const std::size_t valid = 9;
            const std::size_t pick =
                malformed && below(10) == 0
                    ? valid + below(static_cast<std::uint32_t>(pieces.size() - valid))
                    : below(valid);
            bytes += pieces[pick];
        }
        const std::vector<Decoding> runs = decodeAll(bytes);
        for (const Decoding& r : runs) {
            ASSERT_EQ(r.units, runs[0].units) << r.decoder << ": " << hex(bytes);
            ASSERT_TRUE(r.stayedInside) << r.decoder << ": " << hex(bytes);
        }
    }
}

// With room for one unit per byte, a vector decoder may write scratch past
// its result, but never past that room.
TEST(UtfDecoderTest, RoomForEveryByteBoundsTheScratchStores) {
    using brenicutf::Decoder;
    for (const Decoder decoder : {Decoder::Portable, Decoder::Ssse3, Decoder::Avx2}) {
        if (!brenicutf::canUse(decoder)) {
            continue;
        }
        for (const std::string& unit :
             {std::string("\xCE\xB1"), std::string("\xE6\x97\xA5"), std::string("a\xCE\xB1")}) {
            for (std::size_t repeat = 1; repeat <= 60; ++repeat) {
                std::string bytes;
                for (std::size_t k = 0; k < repeat; ++k) {
                    bytes += unit;
                }
                std::vector<DOMChar> buffer(bytes.size() + kCanaries, kCanary);
                const std::size_t n = brenicutf::toUtf16With(
                    decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    buffer.data(), bytes.size());
                ASSERT_EQ(
                    std::u16string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
                    decodeAll(bytes)[0].units)
                    << hex(bytes);
                for (std::size_t k = bytes.size(); k < buffer.size(); ++k) {
                    ASSERT_EQ(buffer[k], kCanary) << hex(bytes);
                }
            }
        }
    }
}

}  // namespace
