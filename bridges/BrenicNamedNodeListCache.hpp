#pragma once

// BrenicNamedNodeListCache: the live lists of the elements with a tag name,
// or with a namespace URI and local name, below one Brenic node, each made
// once and handed out again for every later request with the same name.
//
// A repeated request costs one ordered-map lookup and no new Brenic list.
// Each list is a BrenicNodeListBridge over a live Brenic list, so it follows
// later changes of the tree without a refresh. Names are taken up to their
// first 0 code unit, as the Brenic calls see them. The namespace key joins
// the two names with a 0 code unit, which neither part can hold, so two
// different pairs never share a list, and the tag-name lists are kept apart
// in a map of their own. Subclasses say where a missing list comes from.
//
// Ownership and lifetime: the cache owns every list it made; a list pointer
// stays valid until the cache is destroyed (see BrenicDocumentBridge.hpp for
// the caches the document bridge keeps).
// Thread-safety: one thread at a time; the document bridge serialises the
// calls on the caches of a thread-safe document.

#include <map>

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class BrenicBridgeNavigator;
class BrenicNodeListBridge;

class BRENICLIAISON_EXPORT BrenicNamedNodeListCache {
public:
    explicit BrenicNamedNodeListCache(const BrenicBridgeNavigator& navigator);
    BrenicNamedNodeListCache(const BrenicNamedNodeListCache&) = delete;
    BrenicNamedNodeListCache& operator=(const BrenicNamedNodeListCache&) = delete;
    // Deletes every list it handed out.
    virtual ~BrenicNamedNodeListCache();

    BrenicNodeListBridge* getElementsByTagName(const OvrinDOMString& tagName) const;
    BrenicNodeListBridge* getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                 const OvrinDOMString& localName) const;

protected:
    // A new Brenic list for the name; the strings end at their first 0 unit.
    virtual DOM_NodeList getBrenicNodeList(const OvrinDOMString& tagName) const = 0;
    virtual DOM_NodeList getBrenicNodeList(const OvrinDOMString& namespaceURI,
                                           const OvrinDOMString& localName) const = 0;

private:
    struct KeyLess {
        bool operator()(const OvrinDOMString& left, const OvrinDOMString& right) const;
    };
    using ListMap = std::map<OvrinDOMString, BrenicNodeListBridge*, KeyLess>;

    const BrenicBridgeNavigator& m_navigator;
    mutable ListMap m_listsByName;
    mutable ListMap m_listsByNamespace;
};
