// OvrinXSLTNames: expanded names and the small helpers over names and
// namespaces that the compiler and the executor share.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinElement;
class OvrinNode;

// A namespace URI (empty for none) and a local name.
struct OvrinXSLTQName {
    OvrinDOMString namespaceURI;
    OvrinDOMString localName;

    bool empty() const { return localName.empty(); }
    // "{uri}local", or "local" in no namespace: one string to key maps with.
    OvrinDOMString key() const;
    friend bool operator==(const OvrinXSLTQName& a, const OvrinXSLTQName& b) {
        return a.localName == b.localName && a.namespaceURI == b.namespaceURI;
    }
};

// A prefix and the URI it is bound to.
using OvrinXSLTNamespaceBinding = std::pair<OvrinDOMString, OvrinDOMString>;

namespace OvrinXSLTNames {

const OvrinDOMString& xslNamespace();

// Whether the element is xsl:LOCAL.
bool isXSL(const OvrinNode& node, const char* local);
bool isXSLNamespace(const OvrinNode& node);

// The local name of a node, or its node name when it has none (a document
// parsed without namespaces).
const OvrinDOMString& localNameOf(const OvrinNode& node);

// Splits "p:l" into "p" and "l" (empty prefix when there is no colon).
void split(const OvrinDOMString& qualifiedName, OvrinDOMString& prefix, OvrinDOMString& local);
// "prefix:local", or "local" when the prefix is empty.
OvrinDOMString qualify(const OvrinDOMString& prefix, const OvrinDOMString& local);
// Whether `text` is an NCName / a QName (XML Namespaces).
bool isNCName(const OvrinDOMString& text);
bool isQName(const OvrinDOMString& text);

// XML whitespace: space, tab, line feed, carriage return.
bool isWhitespace(OvrinDOMChar c);
bool isWhitespace(const OvrinDOMString& text);
// Leading and trailing whitespace removed, inner runs made one space.
OvrinDOMString normalizeSpace(const OvrinDOMString& text);
// The whitespace-separated tokens of `text`.
std::vector<OvrinDOMString> tokens(const OvrinDOMString& text);

// The namespace declarations in scope at `element`, nearest first, one for
// each prefix, without the undeclared ones and without the xml prefix.
std::vector<OvrinXSLTNamespaceBinding> inScope(const OvrinElement& element);
// Whether the attribute node is a namespace declaration (xmlns, xmlns:p).
bool isNamespaceDeclaration(const OvrinNode& attribute);

// Resolves `reference` against the absolute URI `base` (RFC 3986, without
// the network: only the path is merged and its dot segments removed).
OvrinDOMString resolveURI(const OvrinDOMString& reference, const OvrinDOMString& base);

}  // namespace OvrinXSLTNames
