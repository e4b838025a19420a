/*
 * Decides whether UTF-16 text is an XML name and whether a qualified name fits its namespace URI.
 * Both predicates share one scan and differ only in whether a colon passes; the check functions
 * turn a failure into a DOM_DOMException. A name with several problems reports the first one
 * found, so bad characters give INVALID_CHARACTER_ERR before any NAMESPACE_ERR is considered.
 */
#include "platform/brenic/internal/NameRules.hpp"

#include "platform/brenic/DOM_DOMException.hpp"

namespace {

// The colon counts as a start character here, so scan has to refuse it separately for names
// without colons.
bool isStartChar(char32_t c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) noexcept {
    return isStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Checks the code points of `name`; colons allowed or not.
bool scan(std::u16string_view name, bool colons) noexcept {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char32_t c = name[i];
        // ASCII letters, and (after the first) digits, '-', '.' and '_': the
        // common case, decided without the tables below.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
            (i != 0 && ((c >= '0' && c <= '9') || c == '-' || c == '.'))) {
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) {
                return false;
            }
            // Joins a surrogate pair into one code point: 0xD840 0xDC00 gives 0x10000 + (0x40 <<
            // 10) + 0 = 0x20000. The extra increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c == ':' && !colons) {
            return false;
        }
        // After a leading surrogate pair `i` is already 1, so isNameChar decides. The result is
        // the same, because the characters it adds to isStartChar all lie below 0x10000.
        bool ok = (i == 0) ? isStartChar(c) : isNameChar(c);
        if (!ok) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void fail(DOM_DOMException::ExceptionCode code) {
    throw DOM_DOMException(code);
}

}  // namespace

bool NameRules::isName(std::u16string_view name) noexcept {
    return scan(name, true);
}

bool NameRules::isNCName(std::u16string_view name) noexcept {
    return scan(name, false);
}

void NameRules::checkName(std::u16string_view name) {
    if (!isName(name)) {
        fail(DOM_DOMException::INVALID_CHARACTER_ERR);
    }
}

std::size_t NameRules::checkQualifiedName(std::u16string_view namespaceURI,
                                          std::u16string_view qualifiedName, bool attribute) {
    checkName(qualifiedName);
    std::size_t colon = qualifiedName.find(u':');
    std::u16string_view prefix;
    std::u16string_view local = qualifiedName;
    if (colon != std::u16string_view::npos) {
        prefix = qualifiedName.substr(0, colon);
        local = qualifiedName.substr(colon + 1);
        // Splitting at the first colon leaves later ones in `local`, so "a:b:c" fails here. So do
        // ":a" and "a:", whose empty half scan rejects, and "a:1b", which is a valid name as a
        // whole but has a local part starting with a digit.
        if (!isNCName(prefix) || !isNCName(local)) {
            fail(DOM_DOMException::NAMESPACE_ERR);
        }
        if (namespaceURI.empty()) {
            fail(DOM_DOMException::NAMESPACE_ERR);
        }
        if (prefix == u"xml" && namespaceURI != kXmlNamespace) {
            fail(DOM_DOMException::NAMESPACE_ERR);
        }
    }
    if (attribute) {
        // Without a prefix the whole name is compared, so a plain "xmlns" attribute with an empty
        // URI is refused too.
        bool xmlnsName =
            (colon == std::u16string_view::npos) ? qualifiedName == u"xmlns" : prefix == u"xmlns";
        if (xmlnsName && namespaceURI != kXmlnsNamespace) {
            fail(DOM_DOMException::NAMESPACE_ERR);
        }
    }
    // 0 can only mean no prefix, since a colon at position 0 has already thrown.
    return colon == std::u16string_view::npos ? 0 : colon;
}
