// DOMSupportDefault: a DOMSupport that answers every question through the
// node interface alone, for documents of any implementation. It keeps no
// state, so reset() does nothing and one object may be used from several
// threads at once as far as the documents it reads allow.
#pragma once

#include "ovrinsupport_export.hpp"
#include "platform/ovrin/DOMSupport.hpp"

class OVRIN_EXPORT DOMSupportDefault : public DOMSupport {
public:
    DOMSupportDefault();
    ~DOMSupportDefault() override;

    void reset() override;

    // DOMServices::getNamespaceForPrefix.
    const OvrinDOMString* getNamespaceForPrefix(
        const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const override;

    // Looks the name up in the entities of the document type: an entity
    // with a notation name is unparsed, and its system identifier is the
    // answer. The empty string when there is no document type, no entity of
    // that name, or the entity is a parsed one.
    const OvrinDOMString& getUnparsedEntityURI(const OvrinDOMString& name,
                                               const OvrinDocument& document) const override;

    // DOMServices::isNodeAfter.
    bool isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const override;
};
