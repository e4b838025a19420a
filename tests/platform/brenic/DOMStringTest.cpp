// DOMString: construction from arrays, sharing, null and empty strings,
// comparisons and UTF-8 conversion.

#include "platform/brenic/DOMString.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

TEST(DOMStringMake, FromTerminatedArrayAndCount) {
    const DOMChar units[] = {u'a', 0, u'b', u'c', 0};
    DOMString terminated(units);
    EXPECT_EQ(terminated.length(), 1u);
    DOMString counted(units, 4);
    ASSERT_EQ(counted.length(), 4u);
    EXPECT_EQ(counted.charAt(1), 0);
    EXPECT_EQ(counted.charAt(3), u'c');
    // A copy of the units, not a view of the caller's array.
    EXPECT_NE(counted.rawBuffer(), units);
}

TEST(DOMStringMake, NullAndEmptyBothHaveLengthZero) {
    struct Case {
        const char* name;
        DOMString value;
        bool isNull;
    };
    const Case cases[] = {
        {"default", DOMString(), true},
        {"null array", DOMString(static_cast<const DOMChar*>(nullptr)), true},
        {"null array with count", DOMString(nullptr, 3), true},
        {"empty array", DOMString(u""), false},
        {"zero count", DOMString(u"abc", 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.length(), 0u);
        EXPECT_EQ(c.value.isNull(), c.isNull);
        EXPECT_TRUE(c.value.equals(DOMString()));
        EXPECT_TRUE(c.value == u"");
    }
}

TEST(DOMStringShare, CopiesShareUnitsAndOutliveTheOriginal) {
    DOMString* original = new DOMString(u"shared units");
    DOMString copy = *original;
    EXPECT_EQ(copy.rawBuffer(), original->rawBuffer());
    DOMString assigned;
    assigned = copy;
    delete original;
    EXPECT_EQ(assigned.toUTF8(), "shared units");
    DOMString moved = std::move(assigned);
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ(moved.toUTF8(), "shared units");
    moved = moved;  // self-assignment keeps the string
    EXPECT_EQ(moved.toUTF8(), "shared units");
}

TEST(DOMStringCompare, ByUnits) {
    struct Case {
        DOMString a;
        DOMString b;
        bool equal;
    };
    const DOMChar withZero[] = {u'a', 0, u'b'};
    const Case cases[] = {
        {u"abc", u"abc", true},
        {u"abc", u"abd", false},
        {u"abc", u"ab", false},
        {DOMString(withZero, 3), DOMString(withZero, 3), true},
        {DOMString(withZero, 3), u"a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toUTF8() + " vs " + c.b.toUTF8());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    EXPECT_FALSE(DOMString(withZero, 3) == u"a");  // a terminated array stops at its 0
    EXPECT_TRUE(DOMString(u"a") == u"a");
}

TEST(DOMStringUtf8, RoundTripsAndReplacesInvalidInput) {
    struct Case {
        std::string utf8;
        std::u16string units;
        std::string back;
    };
    const Case cases[] = {
        {"plain", u"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"a\xFFz", u"a\uFFFDz", "a\xEF\xBF\xBDz"},
        {"\xC0\x80", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"},
        {"cut\xE2\x82", u"cut\uFFFD", "cut\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        DOMString s = DOMString::fromUTF8(c.utf8);
        EXPECT_EQ(s.toU16String(), c.units);
        EXPECT_EQ(s.toUTF8(), c.back);
    }
    const DOMChar lone[] = {u'x', 0xD800};
    EXPECT_EQ(DOMString(lone, 2).toUTF8(), "x\xEF\xBF\xBD");
    std::ostringstream out;
    out << DOMString(u"\u00E9");
    EXPECT_EQ(out.str(), "\xC3\xA9");
}

// Non-ASCII text mostly comes as runs of multi-byte characters with short
// ASCII gaps; the conversion stays in its byte-wise loop across such runs and
// returns to sixteen-byte blocks after a long enough ASCII run. Strings made
// of pieces in a fixed pseudo-random order, short and long, with gaps on
// either side of that switch, must convert to the pieces' units exactly.
TEST(DOMStringUtf8, MixedRunsConvertPieceByPiece) {
    struct Piece {
        std::string utf8;
        std::u16string units;
    };
    const Piece pieces[] = {
        {"\xC3\xA9", u"\u00E9"},
        {"\xD1\x8F", u"\u044F"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xE6\x9D\xB1", u"\u6771"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80", u"\uFFFD"},
        {"\xFF", u"\uFFFD"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD"},
        // A truncated sequence needs a byte after it that cannot continue it.
        {"\xE2\x82q", u"\uFFFDq"},
    };
    const std::size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (std::size_t length : {1u, 2u, 3u, 5u, 8u, 13u, 40u, 200u}) {
        for (int variant = 0; variant < 25; ++variant) {
            std::string utf8;
            std::u16string expected;
            for (std::size_t k = 0; k < length; ++k) {
                // ASCII gaps of 0 to 20 bytes, some longer than a block.
                const std::size_t gap = next(4) == 0 ? next(21) : next(3);
                for (std::size_t g = 0; g < gap; ++g) {
                    const char letter = static_cast<char>('a' + next(26));
                    utf8 += letter;
                    expected += static_cast<char16_t>(letter);
                }
                const Piece& piece = pieces[next(pieceCount)];
                utf8 += piece.utf8;
                expected += piece.units;
            }
            SCOPED_TRACE(utf8);
            EXPECT_EQ(DOMString::fromUTF8(utf8).toU16String(), expected);
        }
    }
}

}  // namespace
