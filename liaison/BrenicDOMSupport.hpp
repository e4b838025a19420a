#pragma once

// BrenicDOMSupport: the DOM support that goes with the documents of this
// library.
//
// A document processor asks it what the node interface does not answer
// itself: the namespace URI of a prefix at an element, the URI of an
// unparsed entity, and whether one node follows another in document order.
// Every question is passed unchanged to the support library's generic
// services, which work through the node interface alone, with one exception
// for speed: document order between nodes that are not both numbered (a
// mapping-mode document, or a built one changed since its build) is read
// from the Brenic nodes beneath, whose positions their document numbers in
// one walk on the first such compare after a change (see
// DOM_Node::documentPosition). A compare then costs constant time where the
// generic service climbs to the common ancestor and scans its children. The
// answers are the generic service's: the bridges present the Brenic tree
// exactly, and pairs that are not both in the document's tree (detached
// nodes, entities) still go to the generic service. The application makes
// one beside its BrenicParserLiaison and hands both to the processor.
//
// Ownership: holds nothing but its DOMSupportDefault. A returned string
// belongs to the document it was read from (a pooled string of that
// document, valid while the document's string pool is kept) or is static.
// The numbering of a document's nodes belongs to the Brenic document.
// Thread-safety: no state of its own; as safe as DOMServices and
// DOMSupportDefault on the documents read (a built thread-safe document:
// many readers, the numbering included; a mapping-mode document: one thread
// at a time).

#include "brenicliaison_export.hpp"
#include "platform/ovrin/DOMSupport.hpp"
#include "platform/ovrin/DOMSupportDefault.hpp"

class BRENICLIAISON_EXPORT BrenicDOMSupport : public DOMSupport {
public:
    BrenicDOMSupport();
    ~BrenicDOMSupport() override;

    // Clears whatever the default support keeps between runs.
    void reset() override;

    // The URI bound to `prefix` in scope at `namespaceContext` (the empty
    // prefix: the default namespace), or null when no element in scope
    // binds it.
    const OvrinDOMString* getNamespaceForPrefix(
        const OvrinDOMString& prefix, const OvrinElement& namespaceContext) const override;

    // The system identifier of the unparsed entity `name` of the document's
    // document type; the empty string when there is no such entity.
    const OvrinDOMString& getUnparsedEntityURI(const OvrinDOMString& name,
                                               const OvrinDocument& document) const override;

    // Whether `node1` follows `node2` in document order (see
    // DOMServices::isNodeAfter for the order).
    bool isNodeAfter(const OvrinNode& node1, const OvrinNode& node2) const override;

private:
    DOMSupportDefault m_domSupportDefault;
};
