#include "xslt/internal/OvrinXSLTHTMLVocabulary.hpp"

#include <string_view>
#include <unordered_map>

namespace OvrinXSLTHTMLVocabulary {

namespace {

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
    kEmpty = 1,
    kRawText = 2,
    kBoolean = 4,
    kURI = 8,
    kInline = 16,
    kBlock = 32,
};

// The longest name the lists hold.
constexpr std::size_t s_longestName = 16;

// Every listed name, lower-case, with its traits: one look-up serves each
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
    }

    unsigned of(const OvrinDOMString& name) const {
        const OvrinDOMString::size_type length = name.length();
        if (length == 0 || length > s_longestName) {
            return 0;
        }
        char lower[s_longestName];
        for (OvrinDOMString::size_type i = 0; i < length; ++i) {
            const OvrinDOMChar ch = name[i];
            if (ch >= 0x80) {
                return 0;
            }
            lower[i] = static_cast<char>(ch >= u'A' && ch <= u'Z' ? ch - u'A' + u'a' : ch);
        }
        const auto found = m_traits.find(std::string_view(lower, length));
        return found != m_traits.end() ? found->second : 0;
    }

private:
    void add(const char* const* list, unsigned trait) {
        for (; *list != nullptr; ++list) {
            m_traits[std::string_view(*list)] |= trait;
        }
    }

    std::unordered_map<std::string_view, unsigned> m_traits;
};

unsigned traitsOf(const OvrinDOMString& name) {
    static const Traits s_traits;
    return s_traits.of(name);
}

}  // namespace

namespace {

OvrinDOMChar lowerASCII(OvrinDOMChar ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<OvrinDOMChar>(ch - u'A' + u'a') : ch;
}

}  // namespace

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

bool isBooleanAttribute(const OvrinDOMString& name) {
    return (traitsOf(name) & kBoolean) != 0;
}

bool isURIAttribute(const OvrinDOMString& name) {
    return (traitsOf(name) & kURI) != 0;
}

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
