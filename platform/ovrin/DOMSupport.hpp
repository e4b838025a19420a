// DOMSupport: the document-model questions a document processor asks that
// the node interface does not answer itself. Thread safety: defined by the
// implementing class.
#pragma once

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"
#include "platform/ovrin/Resettable.hpp"

class OvrinDocument;
class OvrinElement;
class OvrinNode;

class OVRIN_EXPORT DOMSupport : public Resettable {
public:
    DOMSupport();
    ~DOMSupport() override;

    DOMSupport(const DOMSupport&) = delete;
    DOMSupport& operator=(const DOMSupport&) = delete;

    // The namespace URI bound to `prefix` in scope at `namespaceContext`, or
    // null when none is. The string belongs to the document (or is static).
    virtual const OvrinDOMString* getNamespaceForPrefix(
        const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const = 0;

    // The URI (system identifier) of the unparsed entity `name` declared in
    // `document`'s document type; the empty string when there is none.
    virtual const OvrinDOMString& getUnparsedEntityURI(const OvrinDOMString& name,
                                                       const OvrinDocument& document) const = 0;

    // Whether `node1` follows `node2` in document order.
    virtual bool isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const = 0;
};
