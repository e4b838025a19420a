/*
 * Answers what HTML knows of a name through one sorted table, built on the first question. The
 * lists are packed into integer keys with a bit mask of traits, and names found in several lists
 * are merged into one entry. A query packs its name in the same way, finds it by binary search and
 * tests bits of the mask. Elements and attributes share the table, so the caller must know which
 * kind it is asking about. The equalsIgnoringCase functions do not use the table and compare the
 * strings directly.
 */
#include "xslt/internal/OvrinXSLTHTMLVocabulary.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace OvrinXSLTHTMLVocabulary {

namespace {

// The closing null ends the loop in Traits::add, so each list must keep it.
const char* const s_emptyElements[] = {"area",  "base", "basefont", "br",    "col",
                                       "frame", "hr",   "img",      "input", "isindex",
                                       "link",  "meta", "param",    nullptr};

const char* const s_rawTextElements[] = {"script", "style", nullptr};

const char* const s_booleanAttributes[] = {
    "checked", "compact",  "declare", "defer",  "disabled", "ismap",    "multiple",
    "nohref",  "noresize", "noshade", "nowrap", "readonly", "selected", nullptr};

// The URI attributes that common HTML serializers escape: the links and
// sources a browser follows or fetches.
const char* const s_uriAttributes[] = {"action", "href", "src", nullptr};

const char* const s_inlineElements[] = {
    "a",      "abbr",   "acronym",  "applet", "b",     "basefont", "bdo",    "big",
    "br",     "button", "cite",     "code",   "dfn",   "em",       "font",   "i",
    "iframe", "img",    "input",    "kbd",    "label", "map",      "object", "q",
    "s",      "samp",   "script",   "select", "small", "span",     "strike", "strong",
    "sub",    "sup",    "textarea", "tt",     "u",     "var",      nullptr};

const char* const s_blockElements[] = {
    "address",  "area",  "base",     "blockquote", "body",     "caption", "center",   "col",
    "colgroup", "dd",    "del",      "dir",        "div",      "dl",      "dt",       "fieldset",
    "form",     "frame", "frameset", "h1",         "h2",       "h3",      "h4",       "h5",
    "h6",       "head",  "hr",       "html",       "ins",      "isindex", "legend",   "li",
    "link",     "menu",  "meta",     "noframes",   "noscript", "ol",      "optgroup", "option",
    "p",        "param", "pre",      "style",      "table",    "tbody",   "td",       "tfoot",
    "th",       "thead", "title",    "tr",         "ul",       nullptr};

// The traits of a name that one of the lists above holds.
enum Trait : unsigned {
    // Each trait is a separate bit so that they can be combined: "br" is empty and inline, 1 | 16
    // = 17, and "hr" is empty and block, 1 | 32 = 33.
    kEmpty = 1,
    kRawText = 2,
    kBoolean = 4,
    kURI = 8,
    kInline = 16,
    kBlock = 32,
};

// The longest name the lists hold.
constexpr std::size_t s_longestName = 16;

// A name of up to 16 ASCII characters, lower-case, packed into two words
// so that names compare as integers.
struct PackedName {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    bool operator<(const PackedName& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    bool operator==(const PackedName& other) const {
        return high == other.high && low == other.low;
    }
};

// The characters are OR-ed into `packed`, which must therefore be zero on entry. After a false
// return it may be partly filled and must not be used.
template <class Unit>
bool pack(const Unit* units, std::size_t length, PackedName& packed) {
    // The two words have room for 16 characters; a further one would be OR-ed over those already
    // in the low word.
    if (length == 0 || length > s_longestName) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Where char is signed, a negative value becomes a large number here and fails the ASCII
        // test below.
        const auto ch = static_cast<std::uint32_t>(units[i]);
        if (ch >= 0x80) {
            return false;
        }
        const std::uint64_t lower = ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
        std::uint64_t& word = i < 8 ? packed.high : packed.low;
        // The first character goes into the top byte, so integer order is alphabetical order: "hr"
        // gives 0x6872000000000000. Unused bytes stay zero, which puts "col" before "colgroup". In
        // "blockquote", the last two letters go into the low word.
        word |= lower << (8 * (7 - i % 8));
    }
    return true;
}

// Every listed name with its traits, sorted: one binary search serves each
// question the serializer asks of a name.
class Traits {
public:
    Traits() {
        add(s_emptyElements, kEmpty);
        add(s_rawTextElements, kRawText);
        add(s_booleanAttributes, kBoolean);
        add(s_uriAttributes, kURI);
        add(s_inlineElements, kInline);
        add(s_blockElements, kBlock);
        // Merging compares each entry only with the last one kept, so equal names must first be
        // brought together by sorting.
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });
        // A name in several lists: one entry with all its traits.
        std::vector<Entry> merged;
        for (const Entry& entry : m_entries) {
            if (!merged.empty() && merged.back().name == entry.name) {
                merged.back().traits |= entry.traits;
            } else {
                merged.push_back(entry);
            }
        }
        m_entries.swap(merged);
    }

    // Returns 0 for a name that is not listed, including one that is too long, empty or not ASCII.
    unsigned of(const OvrinDOMString& name) const {
        PackedName packed;
        if (!pack(name.c_str(), name.length(), packed)) {
            return 0;
        }
        const auto found = std::lower_bound(
            m_entries.begin(), m_entries.end(), packed,
            [](const Entry& entry, const PackedName& key) { return entry.name < key; });
        // lower_bound gives the first entry not less than the key, which may be another name:
        // "bold" lands on "br". Hence the equality test.
        return found != m_entries.end() && found->name == packed ? found->traits : 0;
    }

private:
    struct Entry {
        PackedName name;
        unsigned traits = 0;
    };

    void add(const char* const* list, unsigned trait) {
        for (; *list != nullptr; ++list) {
            Entry entry;
            // The result of pack is not looked at, so the names in the lists must be ASCII and 1
            // to 16 characters long.
            pack(*list, std::strlen(*list), entry.name);
            entry.traits = trait;
            m_entries.push_back(entry);
        }
    }

    // Sorted and without duplicate names once the constructor ends; the binary search depends on
    // it.
    std::vector<Entry> m_entries;
};

unsigned traitsOf(const OvrinDOMString& name) {
    // The language guarantees that this is initialized once even with concurrent first calls, and
    // afterwards it is only read.
    static const Traits s_traits;
    return s_traits.of(name);
}

}  // namespace

namespace {

OvrinDOMChar lowerASCII(OvrinDOMChar ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<OvrinDOMChar>(ch - u'A' + u'a') : ch;
}

}  // namespace

// Only `a` is folded, so `lower` must really be lower-case: "BR" equals "br", but nothing equals a
// `lower` of "BR".
bool equalsIgnoringCase(const OvrinDOMString& a, const char* lower) {
    // `lower` ends where it differs from `a` at the latest: no strlen.
    const OvrinDOMString::size_type length = a.length();
    for (OvrinDOMString::size_type i = 0; i < length; ++i) {
        if (lower[i] == '\0' || lowerASCII(a[i]) != static_cast<unsigned char>(lower[i])) {
            return false;
        }
    }
    return lower[length] == '\0';
}

bool equalsIgnoringCase(const OvrinDOMString& a, const OvrinDOMString& b) {
    // Equal lengths also keep b[i] within range in the loop.
    if (a.length() != b.length()) {
        return false;
    }
    for (OvrinDOMString::size_type i = 0; i < a.length(); ++i) {
        if (lowerASCII(a[i]) != lowerASCII(b[i])) {
            return false;
        }
    }
    return true;
}

bool isEmptyElement(const OvrinDOMString& name) {
    return (traitsOf(name) & kEmpty) != 0;
}

bool isRawTextElement(const OvrinDOMString& name) {
    return (traitsOf(name) & kRawText) != 0;
}

// Looks at the name alone; whether the value allows the minimized form is for the caller to
// decide.
bool isBooleanAttribute(const OvrinDOMString& name) {
    return (traitsOf(name) & kBoolean) != 0;
}

bool isURIAttribute(const OvrinDOMString& name) {
    return (traitsOf(name) & kURI) != 0;
}

// The inline bit is tested first and would win for a name in both lists. A name listed only as an
// attribute, such as "checked", has neither bit and is Unknown.
Layout layoutOf(const OvrinDOMString& name) {
    const unsigned traits = traitsOf(name);
    if ((traits & kInline) != 0) {
        return Layout::Inline;
    }
    if ((traits & kBlock) != 0) {
        return Layout::Block;
    }
    return Layout::Unknown;
}

}  // namespace OvrinXSLTHTMLVocabulary
