#pragma once

// BrenicDOMImplementationBridge: the node interface's DOM implementation over
// the Brenic document's DOM_DOMImplementation.
//
// Feature questions go to the Brenic implementation. The bridge creates no
// document types and no documents: both creation operations always throw a
// BrenicDOMException with NO_MODIFICATION_ALLOWED_ERR.
//
// Ownership: the bridge keeps a reference to the Brenic implementation and
// does not own it; the document bridge that makes this bridge owns it.
// Thread-safety: as thread-safe as the Brenic implementation (which is
// stateless); the bridge itself has no mutable state.

#include "brenicliaison_export.hpp"
#include "interface/OvrinDOMImplementation.hpp"
#include "platform/brenic/DOM_DOMImplementation.hpp"

class BRENICLIAISON_EXPORT BrenicDOMImplementationBridge : public OvrinDOMImplementation {
public:
    explicit BrenicDOMImplementationBridge(DOM_DOMImplementation& brenicDOMImplementation);
    ~BrenicDOMImplementationBridge() override;

    // The Brenic implementation's answer, each string taken up to its first
    // 0 code unit. Nothing is caught.
    bool hasFeature(const OvrinDOMString& feature, const OvrinDOMString& version) override;

    // Always throws BrenicDOMException(NO_MODIFICATION_ALLOWED_ERR).
    OvrinDocumentType* createDocumentType(const OvrinDOMString& qualifiedName,
                                          const OvrinDOMString& publicId,
                                          const OvrinDOMString& systemId) override;

    // Always throws BrenicDOMException(NO_MODIFICATION_ALLOWED_ERR).
    OvrinDocument* createDocument(const OvrinDOMString& namespaceURI,
                                  const OvrinDOMString& qualifiedName,
                                  const OvrinDocumentType& doctype) override;

private:
    // A bridge on the same Brenic implementation; not offered to users.
    BrenicDOMImplementationBridge(const BrenicDOMImplementationBridge& other);
    BrenicDOMImplementationBridge& operator=(const BrenicDOMImplementationBridge&) = delete;

    DOM_DOMImplementation& m_brenicDOMImplementation;
};
