#pragma once

// BrenicDocumentNamedNodeListCache: the named node list cache of a whole
// Brenic document (see BrenicNamedNodeListCache).
//
// Ownership and lifetime: see BrenicDocumentBridge.hpp; the document bridge
// owns its one document cache.
// Thread-safety: one thread at a time (the document bridge serialises).

#include "brenicliaison_export.hpp"
#include "bridges/BrenicNamedNodeListCache.hpp"
#include "platform/brenic/DOM_Document.hpp"

class BRENICLIAISON_EXPORT BrenicDocumentNamedNodeListCache : public BrenicNamedNodeListCache {
public:
    BrenicDocumentNamedNodeListCache(const DOM_Document& document,
                                     const BrenicBridgeNavigator& navigator);
    ~BrenicDocumentNamedNodeListCache() override;

protected:
    DOM_NodeList getBrenicNodeList(const OvrinDOMString& tagName) const override;
    DOM_NodeList getBrenicNodeList(const OvrinDOMString& namespaceURI,
                                   const OvrinDOMString& localName) const override;

private:
    DOM_Document m_brenicDocument;
};
