/*
 * Checks the free functions that work on OvrinDOMString and on raw unit arrays: the white space
 * test, ordering, decimal conversion and UTF-8 output. Each table is run by a loop in its own
 * test, and strings are built with explicit lengths wherever an inner zero matters. The compare
 * tests also hold both overloads to the string type's own operator<.
 */
#include "platform/ovrin/OvrinStringFunctions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

// The empty string counts as white space, since it holds no other character. One foreign unit is
// enough for false, even a zero between two spaces.
TEST(IsXMLWhitespace, OnlyTheFourXmlSpaceCharacters) {
    const struct {
        std::u16string text;
        bool expected;
    } cases[] = {
        {u"", true},        {u" ", true},
        {u" \t\r\n", true}, {u"\n\n  \t", true},
        {u" x ", false},    {u"\u00A0", false},  // no-break space is not XML white space
        {u"\u2003", false}, {u"\v", false},
        {u"\f", false},     {std::u16string(u" \0 ", 3), false},
    };
    for (const auto& c : cases) {
        const OvrinDOMString s(c.text.data(), static_cast<unsigned>(c.text.size()));
        EXPECT_EQ(isXMLWhitespace(s), c.expected) << s;
    }
    // The overload for a single unit follows the same rule.
    EXPECT_TRUE(isXMLWhitespace(u'\t'));
    EXPECT_FALSE(isXMLWhitespace(u'_'));
}

TEST(Compare, OrdersByCodeUnitThenLength) {
    const struct {
        std::u16string first;
        std::u16string second;
        int sign;
    } cases[] = {
        {u"", u"", 0},
        {u"abc", u"abc", 0},
        {u"abc", u"abd", -1},
        {u"abd", u"abc", 1},
        {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},
        {u"", u"a", -1},
        {u"B", u"a", -1},                       // by value, not by letter
        {u"\uFFFF", u"\u0100", 1},              // units are unsigned
        {std::u16string(u"a\0b", 3), u"a", 1},  // inner 0 is an ordinary unit
        {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), -1},
    };
    for (const auto& c : cases) {
        const int result = compare(c.first.data(), static_cast<unsigned>(c.first.size()),
                                   c.second.data(), static_cast<unsigned>(c.second.size()));
        // Reduces the result to -1, 0 or 1, because the tests rely on its sign and not its size: a
        // result of 5 gives 1 - 0 = 1.
        const int sign = (result > 0) - (result < 0);
        const OvrinDOMString a(c.first.data(), static_cast<unsigned>(c.first.size()));
        const OvrinDOMString b(c.second.data(), static_cast<unsigned>(c.second.size()));
        EXPECT_EQ(sign, c.sign) << a << " vs " << b;
        const int strings = compare(a, b);
        EXPECT_EQ((strings > 0) - (strings < 0), c.sign) << a << " vs " << b;
        // Agrees with the string type's own ordering.
        EXPECT_EQ(a < b, c.sign < 0);
    }
}

// The counts end the comparison before X and Y at index 3, so the runs are equal. A null pointer
// is empty whatever its count says, hence below "a" and equal to "".
TEST(Compare, CountsLimitTheRunsAndNullIsEmpty) {
    EXPECT_EQ(compare(u"abcX", 3, u"abcY", 3), 0);
    EXPECT_LT(compare(nullptr, 5, u"a", 1), 0);
    EXPECT_EQ(compare(nullptr, 5, u"", 0), 0);
}

// LONG_MIN has no positive counterpart in a long, so a conversion that simply negates the value
// would overflow. The expected text for both limits comes from std::to_string, as the width of
// long depends on the platform.
TEST(LongToDOMString, WritesDecimalForm) {
    const struct {
        long value;
        std::string expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {10, "10"},
        {1234567890, "1234567890"},
        {-1000, "-1000"},
        {LONG_MAX, std::to_string(LONG_MAX)},
        {LONG_MIN, std::to_string(LONG_MIN)},
    };
    for (const auto& c : cases) {
        OvrinDOMString result;
        OvrinDOMString& returned = LongToDOMString(c.value, result);
        // The returned reference must be the caller's own string, which allows the call to be used
        // inside a larger expression.
        EXPECT_EQ(&returned, &result);
        EXPECT_EQ(result.toUTF8(), c.expected);
    }
}

// OutputString takes no count, so an inner zero ends the output: a, 0, b writes just "a". Null
// writes nothing, and a surrogate pair comes out as one four-byte sequence.
TEST(OutputString, WritesUtf8UpToTheTerminator) {
    const OvrinDOMChar withZero[] = {u'a', 0, u'b', 0};
    const struct {
        const OvrinDOMChar* units;
        std::string expected;
    } cases[] = {
        {u"plain", "plain"}, {u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80"},
        {withZero, "a"},     {u"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        OutputString(out, c.units);
        EXPECT_EQ(out.str(), c.expected);
    }
}

}  // namespace
