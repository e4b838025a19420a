#pragma once

// DOM_DocumentType: the handle of a document type: its name, identifiers,
// internal subset and the read-only maps of its entities and notations.
// Ownership and thread-safety as for DOM_Node.

#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_Node.hpp"

class BRENIC_EXPORT DOM_DocumentType : public DOM_Node {
public:
    DOM_DocumentType() noexcept = default;
    DOM_DocumentType(const DOM_DocumentType& other) noexcept = default;
    DOM_DocumentType(DOM_DocumentType&& other) noexcept = default;
    DOM_DocumentType& operator=(const DOM_DocumentType& other) noexcept = default;
    DOM_DocumentType& operator=(DOM_DocumentType&& other) noexcept = default;
    ~DOM_DocumentType() = default;
    // The node as this kind; null if it is of another kind.
    explicit DOM_DocumentType(const DOM_Node& node);

    DOMString getName() const;
    DOM_NamedNodeMap getEntities() const;
    DOM_NamedNodeMap getNotations() const;
    DOMString getPublicId() const;
    DOMString getSystemId() const;
    // The text between the brackets of the internal subset, as written; null
    // when there is none.
    DOMString getInternalSubset() const;

protected:
    explicit DOM_DocumentType(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
