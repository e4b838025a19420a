/*
 * Holds the helpers for XML names, whitespace, namespace bindings and URI references. The name
 * tests build on each other: isQName() cuts the text with split() and checks both halves with
 * isNCName(), which relies on a colon not being a name character. inScope() gathers bindings by
 * walking up from an element, and resolveURI() merges a reference with a base as UTF-8 text.
 * Nothing is kept between calls except a few constant strings.
 */
#include "xslt/internal/OvrinXSLTNames.hpp"

#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"

#include <algorithm>
#include <cctype>

namespace OvrinXSLTNames {

namespace {

// A broad test on single code units: everything from 0xC0 up passes, including both halves of a
// surrogate pair, so names outside the basic plane are accepted. The colon is left out on purpose
// of NCName checks.
bool isNameStart(OvrinDOMChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0;
}

bool isNameChar(OvrinDOMChar c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

const OvrinDOMString& xmlnsName() {
    static const OvrinDOMString s_name("xmlns");
    return s_name;
}

}  // namespace

const OvrinDOMString& xslNamespace() {
    // A function-local static is built on first use, so other static initializers can call this
    // whatever their order.
    static const OvrinDOMString s_uri("http://www.w3.org/1999/XSL/Transform");
    return s_uri;
}

bool isXSLNamespace(const OvrinNode& node) {
    return node.getNodeType() == OvrinNode::ELEMENT_NODE &&
           node.getNamespaceURI() == xslNamespace();
}

bool isXSL(const OvrinNode& node, const char* local) {
    return isXSLNamespace(node) && node.getLocalName() == OvrinDOMString(local);
}

const OvrinDOMString& localNameOf(const OvrinNode& node) {
    const OvrinDOMString& local = node.getLocalName();
    // A node without a local name, such as one created without namespace support, is known by its
    // whole node name.
    return local.empty() ? node.getNodeName() : local;
}

// Cuts at the first colon: "a:b:c" gives "a" and "b:c", which isNCName() then rejects. `prefix`
// must not be the same object as `qualifiedName`, which is read again after `prefix` is assigned.
void split(const OvrinDOMString& qualifiedName, OvrinDOMString& prefix, OvrinDOMString& local) {
    for (OvrinDOMString::size_type i = 0; i < qualifiedName.length(); ++i) {
        if (qualifiedName[i] == u':') {
            prefix = OvrinDOMString(qualifiedName, 0, i);
            local = OvrinDOMString(qualifiedName, i + 1);
            return;
        }
    }
    prefix.clear();
    local = qualifiedName;
}

OvrinDOMString qualify(const OvrinDOMString& prefix, const OvrinDOMString& local) {
    if (prefix.empty()) {
        return local;
    }
    OvrinDOMString out(prefix);
    out.append(":");
    out.append(local);
    return out;
}

bool isNCName(const OvrinDOMString& text) {
    if (text.empty() || !isNameStart(text[0])) {
        return false;
    }
    for (OvrinDOMString::size_type i = 1; i < text.length(); ++i) {
        if (!isNameChar(text[i])) {
            return false;
        }
    }
    return true;
}

bool isQName(const OvrinDOMString& text) {
    OvrinDOMString prefix;
    OvrinDOMString local;
    split(text, prefix, local);
    // A leading colon and no colon both leave the prefix empty; only the length tells them apart.
    // For ":ab" the local part has 2 characters and the text 3, while for "ab" both have 2.
    if (local.length() + 1 == text.length() && prefix.empty()) {
        return false;  // ":local"
    }
    return isNCName(local) && (prefix.empty() || isNCName(prefix));
}

bool isWhitespace(OvrinDOMChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Empty text counts as whitespace.
bool isWhitespace(const OvrinDOMString& text) {
    for (OvrinDOMString::size_type i = 0; i < text.length(); ++i) {
        if (!isWhitespace(text[i])) {
            return false;
        }
    }
    return true;
}

OvrinDOMString normalizeSpace(const OvrinDOMString& text) {
    std::u16string out;
    bool pendingSpace = false;
    for (OvrinDOMString::size_type i = 0; i < text.length(); ++i) {
        if (isWhitespace(text[i])) {
            // A space is owed only once something has been written, which drops leading
            // whitespace; trailing whitespace leaves a debt that is never paid. A tab, "a", two
            // spaces, "b" and a space give "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) {
            out += u' ';
            pendingSpace = false;
        }
        out += text[i];
    }
    return OvrinDOMString(out.c_str(), static_cast<OvrinDOMString::size_type>(out.size()));
}

std::vector<OvrinDOMString> tokens(const OvrinDOMString& text) {
    std::vector<OvrinDOMString> out;
    OvrinDOMString::size_type i = 0;
    while (i < text.length()) {
        while (i < text.length() && isWhitespace(text[i])) {
            ++i;
        }
        const OvrinDOMString::size_type start = i;
        while (i < text.length() && !isWhitespace(text[i])) {
            ++i;
        }
        // After trailing whitespace the token would be empty, so it is skipped; blank text yields
        // no tokens.
        if (i > start) {
            out.emplace_back(text, start, i - start);
        }
    }
    return out;
}

bool isNamespaceDeclaration(const OvrinNode& attribute) {
    const OvrinDOMString& name = attribute.getNodeName();
    if (name == xmlnsName()) {
        return true;
    }
    // "xmlns:" and a local part, compared in place.
    static const char16_t s_prefix[] = u"xmlns:";
    // The length check comes first so that six characters are there to compare, and it rejects a
    // bare "xmlns:" with no local part.
    return name.length() > 6 && std::equal(s_prefix, s_prefix + 6, name.c_str());
}

// Walks from the element to its ancestors, so the nearest declaration of a prefix is met first and
// hides outer ones. The result is therefore in order from the inside out, with at most one binding
// per prefix.
std::vector<OvrinXSLTNamespaceBinding> inScope(const OvrinElement& element) {
    std::vector<OvrinXSLTNamespaceBinding> bindings;
    std::vector<OvrinDOMString> seen;
    for (const OvrinNode* node = &element;
         node != nullptr && node->getNodeType() == OvrinNode::ELEMENT_NODE;
         node = node->getParentNode()) {
        const OvrinNamedNodeMap* attributes = node->getAttributes();
        const unsigned int count = attributes != nullptr ? attributes->getLength() : 0;
        for (unsigned int i = 0; i < count; ++i) {
            const OvrinNode* attribute = attributes->item(i);
            if (!isNamespaceDeclaration(*attribute)) {
                continue;
            }
            const OvrinDOMString& name = attribute->getNodeName();
            const OvrinDOMString prefix =
                name.length() > 5 ? OvrinDOMString(name, 6) : OvrinDOMString();
            bool shadowed = false;
            for (const OvrinDOMString& done : seen) {
                shadowed = shadowed || done == prefix;
            }
            if (shadowed) {
                continue;
            }
            // Recorded even when the value is empty: an inner xmlns="" adds no binding, yet it
            // still hides a default namespace declared further out.
            seen.push_back(prefix);
            if (!attribute->getNodeValue().empty()) {
                bindings.emplace_back(prefix, attribute->getNodeValue());
            }
        }
    }
    return bindings;
}

OvrinDOMString resolveURI(const OvrinDOMString& reference, const OvrinDOMString& base) {
    const std::string ref = reference.toUTF8();
    const std::string baseText = base.toUTF8();
    const auto hasScheme = [](const std::string& text) {
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0) {
            return false;
        }
        // A character such as '/' before the colon means the colon belongs to a path, so "x/y:z"
        // has no scheme.
        for (std::size_t i = 0; i < colon; ++i) {
            const char c = text[i];
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' ||
                  c == '.')) {
                return false;
            }
        }
        return true;
    };
    if (hasScheme(ref) || baseText.empty()) {
        return reference;
    }
    std::string merged;
    if (ref.empty()) {
        merged = baseText;
    } else if (ref[0] == '/') {
        // Keep the scheme and authority of the base.
        std::size_t start = baseText.find("//");
        // With no "//" in the base the cut falls after its scheme; with no colon either, npos + 1
        // wraps to 0 and nothing of the base is kept.
        start = start == std::string::npos ? baseText.find(':') + 1 : baseText.find('/', start + 2);
        merged = baseText.substr(0, start == std::string::npos ? baseText.size() : start) + ref;
    } else {
        const std::size_t slash = baseText.rfind('/');
        merged = (slash == std::string::npos ? std::string() : baseText.substr(0, slash + 1)) + ref;
    }
    // Remove the dot segments of the path.
    std::size_t pathStart = merged.find("//");
    pathStart = pathStart == std::string::npos ? 0 : merged.find('/', pathStart + 2);
    // A host with no path after it has no dot segments to remove.
    if (pathStart == std::string::npos) {
        return OvrinDOMString::fromUTF8(merged);
    }
    std::vector<std::string> segments;
    std::size_t i = pathStart;
    std::string tail;
    while (i <= merged.size()) {
        std::size_t next = merged.find('/', i + 1);
        const std::string segment =
            merged.substr(i + 1, (next == std::string::npos ? merged.size() : next) - i - 1);
        // Each ".." drops the segment before it and is ignored at the root. A base path /a/b with
        // the reference ../c merges to /a/../c and ends as /c.
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
            if (next == std::string::npos) {
                // A final ".." or "." names a directory, so the slash is kept: /a/b/.. becomes /a/
                // and not /a.
                tail = "/";
            }
        } else if (segment == ".") {
            if (next == std::string::npos) {
                tail = "/";
            }
        } else {
            segments.push_back(segment);
        }
        if (next == std::string::npos) {
            break;
        }
        i = next;
    }
    std::string out = merged.substr(0, pathStart);
    for (const std::string& segment : segments) {
        out += "/" + segment;
    }
    if (segments.empty() || !tail.empty()) {
        out += "/";
    }
    return OvrinDOMString::fromUTF8(out);
}

}  // namespace OvrinXSLTNames

// The prefix takes no part, so names written with different prefixes for one namespace share a
// key. Local name item in urn:x gives "{urn:x}item"; without a namespace it is just "item".
OvrinDOMString OvrinXSLTQName::key() const {
    if (namespaceURI.empty()) {
        return localName;
    }
    OvrinDOMString out("{");
    out.append(namespaceURI);
    out.append("}");
    out.append(localName);
    return out;
}
