/*
 * Feeds the base cache with lists rooted at one element: when a name has no list yet, the base
 * class calls the matching overload here and keeps a bridge over the result.
 */
#include "bridges/BrenicElementNamedNodeListCache.hpp"

BrenicElementNamedNodeListCache::BrenicElementNamedNodeListCache(
    const DOM_Element& element, const BrenicBridgeNavigator& navigator)
    : BrenicNamedNodeListCache(navigator), m_brenicElement(element) {}

BrenicElementNamedNodeListCache::~BrenicElementNamedNodeListCache() = default;

DOM_NodeList BrenicElementNamedNodeListCache::getBrenicNodeList(
    const OvrinDOMString& tagName) const {
    // The base class has already cut the key at its first 0 unit, so c_str() loses nothing.
    return m_brenicElement.getElementsByTagName(DOMString(tagName.c_str()));
}

DOM_NodeList BrenicElementNamedNodeListCache::getBrenicNodeList(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    return m_brenicElement.getElementsByTagNameNS(DOMString(namespaceURI.c_str()),
                                                  DOMString(localName.c_str()));
}
