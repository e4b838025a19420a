#pragma once

// BrenicElementNamedNodeListCache: the named node list cache of the
// descendants of one Brenic element (see BrenicNamedNodeListCache).
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp; the document bridge
// makes an element's cache when it is first asked for and owns it.
// Thread-safety: one thread at a time (the document bridge serialises).

#include "brenicliaison_export.hpp"
#include "bridges/BrenicNamedNodeListCache.hpp"
#include "platform/brenic/DOM_Element.hpp"

class BRENICLIAISON_EXPORT BrenicElementNamedNodeListCache : public BrenicNamedNodeListCache {
public:
    BrenicElementNamedNodeListCache(const DOM_Element& element,
                                    const BrenicBridgeNavigator& navigator);
    ~BrenicElementNamedNodeListCache() override;

protected:
    DOM_NodeList getBrenicNodeList(const OvrinDOMString& tagName) const override;
    DOM_NodeList getBrenicNodeList(const OvrinDOMString& namespaceURI,
                                   const OvrinDOMString& localName) const override;

private:
    DOM_Element m_brenicElement;
};
