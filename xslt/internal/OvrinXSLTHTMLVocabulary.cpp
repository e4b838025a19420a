#include "xslt/internal/OvrinXSLTHTMLVocabulary.hpp"

#include <cstring>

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

bool inList(const OvrinDOMString& name, const char* const* list) {
    for (; *list != nullptr; ++list) {
        if (equalsIgnoringCase(name, *list)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

OvrinDOMChar lowerASCII(OvrinDOMChar ch) {
    return ch >= u'A' && ch <= u'Z' ? static_cast<OvrinDOMChar>(ch - u'A' + u'a') : ch;
}

}  // namespace

bool equalsIgnoringCase(const OvrinDOMString& a, const char* lower) {
    const std::size_t length = std::strlen(lower);
    if (a.length() != length) {
        return false;
    }
    for (OvrinDOMString::size_type i = 0; i < a.length(); ++i) {
        if (lowerASCII(a[i]) != static_cast<unsigned char>(lower[i])) {
            return false;
        }
    }
    return true;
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
    return inList(name, s_emptyElements);
}

bool isRawTextElement(const OvrinDOMString& name) {
    return inList(name, s_rawTextElements);
}

bool isBooleanAttribute(const OvrinDOMString& name) {
    return inList(name, s_booleanAttributes);
}

bool isURIAttribute(const OvrinDOMString& name) {
    return inList(name, s_uriAttributes);
}

Layout layoutOf(const OvrinDOMString& name) {
    if (inList(name, s_inlineElements)) {
        return Layout::Inline;
    }
    if (inList(name, s_blockElements)) {
        return Layout::Block;
    }
    return Layout::Unknown;
}

}  // namespace OvrinXSLTHTMLVocabulary
