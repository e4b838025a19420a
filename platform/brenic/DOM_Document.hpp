#pragma once

// DOM_Document: the handle of a document node, with the node factories.
//
// A document owns every node made for it (see DOM_Node for the ownership
// model). createElement takes a 0-terminated array of code units; the other
// factories take DOMStrings. Names that are not XML names raise
// INVALID_CHARACTER_ERR; malformed qualified names and namespace misuse
// raise NAMESPACE_ERR. Thread-safety as for DOM_Node.

#include <cstdint>

#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CDATASection.hpp"
#include "platform/brenic/DOM_Comment.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_DocumentType.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_EntityReference.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_ProcessingInstruction.hpp"
#include "platform/brenic/DOM_Text.hpp"

class DOM_DOMImplementation;

class BRENIC_EXPORT DOM_Document : public DOM_Node {
public:
    DOM_Document() noexcept = default;
    DOM_Document(const DOM_Document& other) noexcept = default;
    DOM_Document(DOM_Document&& other) noexcept = default;
    DOM_Document& operator=(const DOM_Document& other) noexcept = default;
    DOM_Document& operator=(DOM_Document&& other) noexcept = default;
    ~DOM_Document() = default;
    // The node as a document; null if it is of another kind.
    explicit DOM_Document(const DOM_Node& node);

    // A new, empty document.
    static DOM_Document createDocument();

    // A new element carries, unspecified, the attributes that the document
    // type gives defaults for. From createElementNS an unprefixed default
    // has no namespace, and a prefixed one comes only when its prefix is
    // xml, xmlns or the element's own, whose namespaces are known.
    DOM_Element createElement(const DOMChar* tagName);
    DOM_DocumentFragment createDocumentFragment();
    DOM_Text createTextNode(const DOMString& data);
    DOM_Comment createComment(const DOMString& data);
    DOM_CDATASection createCDATASection(const DOMString& data);
    DOM_ProcessingInstruction createProcessingInstruction(const DOMString& target,
                                                          const DOMString& data);
    DOM_Attr createAttribute(const DOMString& name);
    // Its children copy the declared entity's, when the document type
    // declares it.
    DOM_EntityReference createEntityReference(const DOMString& name);
    DOM_Element createElementNS(const DOMString& namespaceURI, const DOMString& qualifiedName);
    DOM_Attr createAttributeNS(const DOMString& namespaceURI, const DOMString& qualifiedName);

    DOM_DocumentType getDoctype() const;
    DOM_DOMImplementation& getImplementation() const;
    DOM_Element getDocumentElement() const;
    DOM_NodeList getElementsByTagName(const DOMString& tagName) const;
    DOM_NodeList getElementsByTagNameNS(const DOMString& namespaceURI,
                                        const DOMString& localName) const;
    // The element in the document tree that has an attribute of type ID with
    // this value; null when there is none.
    DOM_Element getElementById(const DOMString& elementId) const;

    // A copy of a node of another document (or of this one), owned by this
    // document and without parent. An element takes only its specified
    // attributes, plus those that this document's type gives defaults for;
    // an entity reference takes this document's declaration of the entity.
    // Documents and document types: NOT_SUPPORTED_ERR.
    DOM_Node importNode(const DOM_Node& importedNode, bool deep);

    // A count that every change of the document's trees, data or
    // attributes raises, through any handle: while it stays the same, every
    // borrowed view (DOM_Node::getNodeValueView, ...) of the document's
    // nodes still holds the same units. 0 for a null handle.
    std::uint64_t getChangeCount() const noexcept;

protected:
    explicit DOM_Document(NodeImpl* impl) noexcept : DOM_Node(impl) {}

    friend struct HandleAccess;
};
