/*
 * Checks the behaviour of OvrinDOMString: how it is built, copied, appended to, converted to and
 * from UTF-8, ordered and hashed. Larger groups are tables. A case struct carries a name, an input
 * or callable, and the expected units; INSTANTIATE_TEST_SUITE_P feeds the entries to one TEST_P
 * body, and a lambda turns the name field into the test name. Contents are compared through
 * units(), which keeps inner zeros, while pointer comparisons with s_empty show whether a string
 * holds a buffer of its own.
 */
#include "platform/ovrin/OvrinDOMString.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>

namespace {

// Copies by explicit length, so units after an inner zero take part in the comparison. Building
// from c_str() alone would stop at the first zero and let a truncated string pass.
std::u16string units(const OvrinDOMString& s) {
    return std::u16string(s.c_str(), s.length());
}

// Gives two different strings depending on how it is read: up to the terminator it is "a" with
// length 1, and with a count of 3 it is a, 0, b. The last 0 is a terminator beyond the counted
// part.
const OvrinDOMChar kWithInnerZero[] = {u'a', 0, u'b', 0};

struct ConstructionCase {
    const char* name;
    // A callable rather than a finished string, so the constructor under test runs inside the test
    // body and a failure is reported under that case's name.
    std::function<OvrinDOMString()> make;
    // A case with an inner zero must build this with an explicit count, since a bare literal
    // converts only up to its first zero.
    std::u16string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ConstructionCase& c, std::ostream* os) {
    *os << c.name;
}

class OvrinDOMStringConstruction : public ::testing::TestWithParam<ConstructionCase> {};

// Runs the same checks on every way of construction, so a new constructor needs just a new table
// entry.
TEST_P(OvrinDOMStringConstruction, HoldsExpectedUnitsAndIsTerminated) {
    const ConstructionCase& c = GetParam();
    const OvrinDOMString s = c.make();
    EXPECT_EQ(units(s), c.expected);
    EXPECT_EQ(s.length(), c.expected.size());
    EXPECT_EQ(s.empty(), c.expected.empty());
    // Reads one unit past the contents, which must exist and be 0 even when the source went on.
    // For u"abcdef" with count 2, index 2 must hold 0 and not the source's 'c'.
    EXPECT_EQ(s.c_str()[s.length()], 0) << "not terminated";
    if (c.expected.empty()) {
        // No buffer of its own: the shared terminated empty array stands in.
        EXPECT_EQ(s.c_str(), OvrinDOMString::s_empty);
    }
}

// Source of the substring cases, at namespace scope so that lambdas without captures can use it.
// Start 1 with count 3 takes units 1 to 3, "ell"; start 3 with count 99 is clipped to the two
// units left, "lo".
const OvrinDOMString kHello(u"hello");

// Case names must be unique and made of letters, digits or underscores, because they become test
// names. NarrowIsLatin1 pins that one byte becomes one unit: 0xE9 gives U+00E9, with neither UTF-8
// decoding nor sign extension to 0xFFE9. A start at or past the end, a zero count and a null
// pointer all give the empty string instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, OvrinDOMStringConstruction,
    ::testing::Values(
        ConstructionCase{"Default", [] { return OvrinDOMString(); }, u""},
        ConstructionCase{"Terminated", [] { return OvrinDOMString(u"abc"); }, u"abc"},
        ConstructionCase{"NposStopsAtFirstZero",
                         [] { return OvrinDOMString(kWithInnerZero, OvrinDOMString::npos); }, u"a"},
        ConstructionCase{"CountKeepsInnerZero", [] { return OvrinDOMString(kWithInnerZero, 3); },
                         std::u16string(u"a\0b", 3)},
        ConstructionCase{"CountShorterThanArray", [] { return OvrinDOMString(u"abcdef", 2); },
                         u"ab"},
        ConstructionCase{"CountZero", [] { return OvrinDOMString(u"abc", 0); }, u""},
        ConstructionCase{"NullUnits",
                         [] { return OvrinDOMString(static_cast<const OvrinDOMChar*>(nullptr)); },
                         u""},
        ConstructionCase{"EmptyTerminatedArray", [] { return OvrinDOMString(u""); }, u""},
        ConstructionCase{"NarrowIsLatin1", [] { return OvrinDOMString("caf\xE9"); }, u"caf\u00E9"},
        ConstructionCase{"NarrowCounted", [] { return OvrinDOMString("abcdef", 3); }, u"abc"},
        ConstructionCase{"NullNarrow",
                         [] { return OvrinDOMString(static_cast<const char*>(nullptr)); }, u""},
        ConstructionCase{"SubstringMiddle", [] { return OvrinDOMString(kHello, 1, 3); }, u"ell"},
        ConstructionCase{"SubstringNposTakesRest", [] { return OvrinDOMString(kHello, 2); },
                         u"llo"},
        ConstructionCase{"SubstringCountPastEnd", [] { return OvrinDOMString(kHello, 3, 99); },
                         u"lo"},
        ConstructionCase{"SubstringAtEnd", [] { return OvrinDOMString(kHello, 5); }, u""},
        ConstructionCase{"SubstringStartPastEnd", [] { return OvrinDOMString(kHello, 9, 1); }, u""},
        ConstructionCase{"SubstringOfEmpty", [] { return OvrinDOMString(OvrinDOMString(), 0); },
                         u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OvrinDOMStringValue, CopiesAreIndependent) {
    OvrinDOMString a(u"abc");
    const OvrinDOMString b = a;
    a.append(u"d");
    EXPECT_EQ(units(a), u"abcd");
    EXPECT_EQ(units(b), u"abc");
    // Different addresses show that the append did not leave both strings on one buffer.
    EXPECT_NE(a.c_str(), b.c_str());
}

TEST(OvrinDOMStringValue, ClearReleasesTheBuffer) {
    OvrinDOMString s(u"abc");
    s.clear();
    EXPECT_TRUE(s.empty());
    // Compares addresses, not contents: a cleared string must go back to the shared array rather
    // than keep an allocated buffer of length 0.
    EXPECT_EQ(s.c_str(), OvrinDOMString::s_empty);
}

TEST(OvrinDOMStringValue, EmptyStringIsSharedAndEmpty) {
    // Two calls must return the same object, so code may return this reference without creating a
    // string of its own.
    EXPECT_EQ(&OvrinDOMString::emptyString(), &OvrinDOMString::emptyString());
    EXPECT_TRUE(OvrinDOMString::emptyString().empty());
    EXPECT_EQ(OvrinDOMString::s_empty[0], 0);
}

TEST(OvrinDOMStringValue, IndexReadsUnitsAndTheTerminator) {
    const OvrinDOMString s(u"xy");
    EXPECT_EQ(s[0], u'x');
    EXPECT_EQ(s[1], u'y');
    // An index equal to the length is valid and reads the terminator, here index 2 of a two-unit
    // string. This holds for a default-constructed string too, where index 0 reads the shared
    // array.
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(OvrinDOMString()[0], 0);
}

// The static overload counts units before the first zero, so the inner-zero array has length 1,
// and it accepts null as length 0.
TEST(OvrinDOMStringValue, StaticLengthOfTerminatedArray) {
    EXPECT_EQ(OvrinDOMString::length(u"abcd"), 4u);
    EXPECT_EQ(OvrinDOMString::length(u""), 0u);
    EXPECT_EQ(OvrinDOMString::length(kWithInnerZero), 1u);
    EXPECT_EQ(OvrinDOMString::length(nullptr), 0u);
}

struct AppendCase {
    const char* name;
    // Receives a string that already holds "ab" and changes it in place.
    std::function<void(OvrinDOMString&)> apply;
    std::u16string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

class OvrinDOMStringAppend : public ::testing::TestWithParam<AppendCase> {};

// Each case starts from a fresh "ab", so no case depends on another. The terminator is checked
// again because it has to move to the new end.
TEST_P(OvrinDOMStringAppend, AppendsToAb) {
    OvrinDOMString s(u"ab");
    GetParam().apply(s);
    EXPECT_EQ(units(s), GetParam().expected);
    EXPECT_EQ(s.c_str()[s.length()], 0);
}

// Self and OwnBuffer read from the very buffer that is growing, so the old units must stay
// readable until they have been copied. In OwnBuffer, c_str() + 1 with count 1 is "b", giving
// "abb". ArrayInnerZero adds three units to two, so its expected length is 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OvrinDOMStringAppend,
    ::testing::Values(
        AppendCase{"String", [](OvrinDOMString& s) { s.append(OvrinDOMString(u"cd")); }, u"abcd"},
        AppendCase{"EmptyString", [](OvrinDOMString& s) { s.append(OvrinDOMString()); }, u"ab"},
        AppendCase{"ArrayNpos", [](OvrinDOMString& s) { s.append(u"xyz"); }, u"abxyz"},
        AppendCase{"ArrayCounted", [](OvrinDOMString& s) { s.append(u"xyz", 1); }, u"abx"},
        AppendCase{"ArrayInnerZero", [](OvrinDOMString& s) { s.append(kWithInnerZero, 3); },
                   std::u16string(u"aba\0b", 5)},
        AppendCase{"Narrow", [](OvrinDOMString& s) { s.append("!?"); }, u"ab!?"},
        AppendCase{"Self", [](OvrinDOMString& s) { s.append(s); }, u"abab"},
        AppendCase{"OwnBuffer", [](OvrinDOMString& s) { s.append(s.c_str() + 1, 1); }, u"abb"},
        AppendCase{"PlusEquals", [](OvrinDOMString& s) { s += OvrinDOMString(u"c"); }, u"abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OvrinDOMStringAppendToEmpty, MakesAStringOfItsOwn) {
    OvrinDOMString s;
    s.append(u"q");
    EXPECT_EQ(units(s), u"q");
    // The first append must move the string off the shared empty array; writing there would change
    // what other empty strings read.
    EXPECT_NE(s.c_str(), OvrinDOMString::s_empty);
    s.append(u"", OvrinDOMString::npos);
    EXPECT_EQ(units(s), u"q");
}

struct Utf8Case {
    const char* name;
    // A std::string carries its own length, which the InnerZero case needs for its three bytes.
    std::string utf8;
    std::u16string utf16;
    std::string backToUtf8;  // what toUTF8 gives for utf16
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class OvrinDOMStringUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(OvrinDOMStringUtf8, ConvertsBothWays) {
    const Utf8Case& c = GetParam();
    const OvrinDOMString s = OvrinDOMString::fromUTF8(c.utf8);
    EXPECT_EQ(units(s), c.utf16);
    // Converts the expected units rather than s, so an error in fromUTF8 cannot hide or cause one
    // in toUTF8.
    EXPECT_EQ(OvrinDOMString(c.utf16.data(), static_cast<unsigned>(c.utf16.size())).toUTF8(),
              c.backToUtf8);
}

// FourByteBecomesPair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D and lower ten
// bits 0x200 give the pair D83D DE00. Malformed input becomes U+FFFD, so it does not convert back
// to its original bytes. The number of replacements is fixed too: C0 AF gives two, one per byte,
// while E0 80 AF and the cut-off E2 82 give one each. An ASCII byte after a cut-off sequence is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, OvrinDOMStringUtf8,
    ::testing::Values(Utf8Case{"Empty", "", u"", ""}, Utf8Case{"Ascii", "plain", u"plain", "plain"},
                      Utf8Case{"TwoByte", "\xC3\xA9", u"\u00E9", "\xC3\xA9"},
                      Utf8Case{"ThreeByte", "\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
                      Utf8Case{"FourByteBecomesPair", "\xF0\x9F\x98\x80", u"\U0001F600",
                               "\xF0\x9F\x98\x80"},
                      Utf8Case{"InnerZero", std::string("a\0b", 3), std::u16string(u"a\0b", 3),
                               std::string("a\0b", 3)},
                      Utf8Case{"StrayContinuation", "a\x80z", u"a\uFFFDz", "a\xEF\xBF\xBDz"},
                      Utf8Case{"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD", "a\xEF\xBF\xBD"},
                      Utf8Case{"TruncatedThenAscii", "\xE2\x82z", u"\uFFFDz", "\xEF\xBF\xBDz"},
                      Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD", "\xEF\xBF\xBD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD", "\xEF\xBF\xBD"},
                      Utf8Case{"InvalidLead", "\xFF", u"\uFFFD", "\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OvrinDOMStringToUtf8, UnpairedSurrogatesBecomeReplacement) {
    const struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx"},
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    // A lone high or low half gives one replacement. A high half followed by 'x' must not swallow
    // the 'x', and a low half before a high half is two errors, not a pair.
    for (const auto& c : cases) {
        EXPECT_EQ(OvrinDOMString(c.units.data(), static_cast<unsigned>(c.units.size())).toUTF8(),
                  c.utf8);
    }
}

TEST(OvrinDOMStringStream, WritesUtf8) {
    std::ostringstream out;
    out << OvrinDOMString(u"a\u00E9\U0001F600") << OvrinDOMString();
    // The three characters take one, two and four bytes, and the empty string adds nothing.
    EXPECT_EQ(out.str(), "a\xC3\xA9\xF0\x9F\x98\x80");
}

// The first differing unit decides, so "b" comes after "abc" in spite of being shorter; length
// counts only when one string is a prefix of the other. U+FFFF above U+00FF requires unsigned
// comparison, as a signed 16-bit unit would make it -1.
TEST(OvrinDOMStringCompare, EqualityAndOrderingByCodeUnitThenLength) {
    const struct {
        std::u16string a;
        std::u16string b;
        int order;  // sign of a compared with b
    } cases[] = {
        {u"", u"", 0},     {u"abc", u"abc", 0},       {u"abc", u"abd", -1},
        {u"b", u"abc", 1}, {u"ab", u"abc", -1},       {u"", u"a", -1},
        {u"Z", u"a", -1},  {u"\uFFFF", u"\u00FF", 1}, {std::u16string(u"a\0", 2), u"a", 1},
    };
    for (const auto& c : cases) {
        const OvrinDOMString a(c.a.data(), static_cast<unsigned>(c.a.size()));
        const OvrinDOMString b(c.b.data(), static_cast<unsigned>(c.b.size()));
        // Six operators are checked per pair, so the trace tells which pair a failure belongs to.
        SCOPED_TRACE(a.toUTF8() + " vs " + b.toUTF8());
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a >= b, c.order >= 0);
    }
}

// Reaches the units "key" by four routes, so a hash that took in the address, spare capacity or
// units beyond the length would differ. The substring takes units 2 to 4 of "a key!".
TEST(OvrinDOMStringHash, EqualContentsHashAlikeWhateverTheirOrigin) {
    const OvrinDOMString terminated(u"key");
    const OvrinDOMString counted(u"keyboard", 3);
    const OvrinDOMString sub(OvrinDOMString(u"a key!"), 2, 3);
    OvrinDOMString appended(u"k");
    appended.append(u"ey");
    EXPECT_EQ(terminated.hash(), counted.hash());
    EXPECT_EQ(terminated.hash(), sub.hash());
    EXPECT_EQ(terminated.hash(), appended.hash());
    // Unordered containers go through std::hash, which has to agree with the member function.
    EXPECT_EQ(std::hash<OvrinDOMString>()(terminated), terminated.hash());
    EXPECT_EQ(OvrinDOMString::hash(u"key", 3), terminated.hash());
    EXPECT_NE(OvrinDOMString(u"key").hash(), OvrinDOMString(u"kez").hash());

    std::unordered_set<OvrinDOMString> set{terminated, counted, sub, appended,
                                           OvrinDOMString(u"other")};
    // The four equal strings collapse into one entry beside "other", which needs hash and
    // operator== to agree.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(OvrinDOMString(u"key")), 1u);
}

}  // namespace
