/*
 * Fetches node lists from the held document for the base class, which also receives the navigator.
 */
#include "bridges/BrenicDocumentNamedNodeListCache.hpp"

BrenicDocumentNamedNodeListCache::BrenicDocumentNamedNodeListCache(
    const DOM_Document& document, const BrenicBridgeNavigator& navigator)
    : BrenicNamedNodeListCache(navigator), m_brenicDocument(document) {}

BrenicDocumentNamedNodeListCache::~BrenicDocumentNamedNodeListCache() = default;

DOM_NodeList BrenicDocumentNamedNodeListCache::getBrenicNodeList(
    const OvrinDOMString& tagName) const {
    // Only the pointer is passed on, without a length, so a name ends at its first 0 code unit:
    // three units a, 0, b ask for a.
    return m_brenicDocument.getElementsByTagName(DOMString(tagName.c_str()));
}

DOM_NodeList BrenicDocumentNamedNodeListCache::getBrenicNodeList(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    return m_brenicDocument.getElementsByTagNameNS(DOMString(namespaceURI.c_str()),
                                                   DOMString(localName.c_str()));
}
