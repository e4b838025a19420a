#include "bridges/BrenicNamedNodeListCache.hpp"

#include "bridges/BrenicNodeListBridge.hpp"
#include "platform/ovrin/OvrinStringFunctions.hpp"

bool BrenicNamedNodeListCache::KeyLess::operator()(const OvrinDOMString& left,
                                                   const OvrinDOMString& right) const {
    return compare(left, right) < 0;
}

BrenicNamedNodeListCache::BrenicNamedNodeListCache(const BrenicBridgeNavigator& navigator)
    : m_navigator(navigator) {}

BrenicNamedNodeListCache::~BrenicNamedNodeListCache() {
    for (const ListMap::value_type& entry : m_listsByName) {
        delete entry.second;
    }
    for (const ListMap::value_type& entry : m_listsByNamespace) {
        delete entry.second;
    }
}

BrenicNodeListBridge* BrenicNamedNodeListCache::getElementsByTagName(
    const OvrinDOMString& tagName) const {
    // The Brenic call sees the name up to its first 0 unit, so that is the
    // key: names equal up to there share one list.
    const OvrinDOMString key(tagName.c_str());
    const ListMap::iterator found = m_listsByName.lower_bound(key);
    if (found != m_listsByName.end() && !m_listsByName.key_comp()(key, found->first)) {
        return found->second;
    }
    BrenicNodeListBridge* const list =
        new BrenicNodeListBridge(getBrenicNodeList(key), m_navigator);
    try {
        m_listsByName.insert(found, ListMap::value_type(key, list));
    } catch (...) {
        delete list;
        throw;
    }
    return list;
}

BrenicNodeListBridge* BrenicNamedNodeListCache::getElementsByTagNameNS(
    const OvrinDOMString& namespaceURI, const OvrinDOMString& localName) const {
    const OvrinDOMChar* const uri = namespaceURI.c_str();
    const OvrinDOMChar* const local = localName.c_str();
    const OvrinDOMString::size_type uriLength = OvrinDOMString::length(uri);
    const OvrinDOMString::size_type localLength = OvrinDOMString::length(local);
    // The URI, a 0 unit, the local name: neither part holds a 0 unit (the
    // Brenic call stops at the first), so two pairs never make one key.
    OvrinDOMString key;
    key.append(uri, uriLength);
    const OvrinDOMChar separator = 0;
    key.append(&separator, 1);
    key.append(local, localLength);
    const ListMap::iterator found = m_listsByNamespace.lower_bound(key);
    if (found != m_listsByNamespace.end() && !m_listsByNamespace.key_comp()(key, found->first)) {
        return found->second;
    }
    BrenicNodeListBridge* const list = new BrenicNodeListBridge(
        getBrenicNodeList(OvrinDOMString(uri, uriLength), OvrinDOMString(local, localLength)),
        m_navigator);
    try {
        m_listsByNamespace.insert(found, ListMap::value_type(key, list));
    } catch (...) {
        delete list;
        throw;
    }
    return list;
}
