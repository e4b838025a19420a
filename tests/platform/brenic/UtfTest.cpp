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

// The units each decoder gives, in a buffer of exactly utf16Length units
// for toUtf16 without room (which must then write nothing past its result)
// and for the portable decoder; canaries after the buffer catch a store
// past it.
struct Decoded {
    std::u16string vector;
    std::u16string portable;
    bool vectorStayedInside = true;
    bool portableStayedInside = true;
};

constexpr DOMChar kCanary = 0xBEEF;
constexpr std::size_t kCanaries = 32;

Decoded decodeBoth(const std::string& bytes) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t length = brenicutf::utf16Length(in, bytes.size());
    Decoded result;
    std::vector<DOMChar> buffer(length + kCanaries, kCanary);
    std::size_t n = brenicutf::toUtf16(in, bytes.size(), buffer.data());
    result.vector.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t k = length; k < buffer.size(); ++k) {
        result.vectorStayedInside = result.vectorStayedInside && buffer[k] == kCanary;
    }
    buffer.assign(length + kCanaries, kCanary);
    n = brenicutf::toUtf16Portable(in, bytes.size(), buffer.data());
    result.portable.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t k = length; k < buffer.size(); ++k) {
        result.portableStayedInside = result.portableStayedInside && buffer[k] == kCanary;
    }
    return result;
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
        const Decoded d = decodeBoth(c.bytes);
        EXPECT_EQ(d.portable, c.units) << c.name;
        EXPECT_EQ(d.vector, c.units) << c.name;
    }
}

// Every case at every offset from 0 to 40 in filler text, with filler after
// it up to lengths around one, two and three blocks of sixteen: the case
// lands at the start, inside, across and at the end of a block, and the
// input ends just before, at and after a block boundary.
TEST(UtfDecoderTest, CasesAtEveryOffsetAroundTheBlocksMatchThePortableDecoder) {
    for (const Filler& filler : fillers()) {
        for (const Case& c : cases()) {
            for (std::size_t before = 0; before <= 40; ++before) {
                for (const std::size_t total : {15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 49u, 64u}) {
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
                    const Decoded d = decodeBoth(bytes);
                    ASSERT_EQ(d.portable, expected)
                        << c.name << " in " << filler.name << ": " << hex(bytes);
                    ASSERT_EQ(d.vector, expected)
                        << c.name << " in " << filler.name << ": " << hex(bytes);
                    ASSERT_TRUE(d.vectorStayedInside) << c.name << ": " << hex(bytes);
                    ASSERT_TRUE(d.portableStayedInside) << c.name << ": " << hex(bytes);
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
            for (std::size_t repeat = 1; repeat <= 40; ++repeat) {
                std::string bytes(shift, 'b');
                for (std::size_t k = 0; k < repeat; ++k) {
                    bytes += sequence;
                }
                const Decoded d = decodeBoth(bytes);
                ASSERT_EQ(d.vector, d.portable) << hex(bytes);
                ASSERT_EQ(d.portable.size(), shift + repeat * (sequence.size() == 4 ? 2 : 1));
                ASSERT_TRUE(d.vectorStayedInside) << hex(bytes);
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
        const Decoded d = decodeBoth(bytes);
        ASSERT_EQ(d.vector, d.portable) << hex(bytes);
        ASSERT_TRUE(d.vectorStayedInside) << hex(bytes);
    }
}

// With room for one unit per byte, toUtf16 may write scratch past its
// result, but never past that room.
TEST(UtfDecoderTest, RoomForEveryByteBoundsTheScratchStores) {
    for (const std::string& unit :
         {std::string("\xCE\xB1"), std::string("\xE6\x97\xA5"), std::string("a\xCE\xB1")}) {
        for (std::size_t repeat = 1; repeat <= 60; ++repeat) {
            std::string bytes;
            for (std::size_t k = 0; k < repeat; ++k) {
                bytes += unit;
            }
            std::vector<DOMChar> buffer(bytes.size() + kCanaries, kCanary);
            const std::size_t n =
                brenicutf::toUtf16(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), buffer.data(), bytes.size());
            const Decoded d = decodeBoth(bytes);
            ASSERT_EQ(
                std::u16string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)),
                d.portable)
                << hex(bytes);
            for (std::size_t k = bytes.size(); k < buffer.size(); ++k) {
                ASSERT_EQ(buffer[k], kCanary) << hex(bytes);
            }
        }
    }
}

}  // namespace
