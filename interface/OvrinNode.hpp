// OvrinNode: the abstract node of the node interface.
//
// A document processor holds pointers to this interface and its derived
// interfaces and calls their virtual operations; each node kind of the
// library implements exactly one derived interface. The order of the virtual
// operations, their argument and result types and their constness are part
// of the binary contract and must not change.
//
// Ownership: nodes, lists and maps returned by these operations belong to the
// node's document; callers never delete them. Strings returned by reference
// stay valid as long as the document's string storage is kept. A null
// pointer means "no such node/list/map".
//
// Thread safety: defined by the implementing class.
#pragma once

#include "ovrininterface_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinDocument;
class OvrinNamedNodeMap;
class OvrinNodeList;

class OVRININTERFACE_EXPORT OvrinNode {
public:
    // The DOM node type codes.
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12
    };

    OvrinNode();
    virtual ~OvrinNode();

    virtual const OvrinDOMString& getNodeName() const = 0;
    virtual const OvrinDOMString& getNodeValue() const = 0;
    virtual NodeType getNodeType() const = 0;
    virtual OvrinNode* getParentNode() const = 0;
    virtual const OvrinNodeList* getChildNodes() const = 0;
    virtual OvrinNode* getFirstChild() const = 0;
    virtual OvrinNode* getLastChild() const = 0;
    virtual OvrinNode* getPreviousSibling() const = 0;
    virtual OvrinNode* getNextSibling() const = 0;
    virtual const OvrinNamedNodeMap* getAttributes() const = 0;
    virtual OvrinDocument* getOwnerDocument() const = 0;
    virtual OvrinNode* cloneNode(bool deep) const = 0;
    virtual OvrinNode* insertBefore(OvrinNode* newChild, OvrinNode* refChild) = 0;
    virtual OvrinNode* replaceChild(OvrinNode* newChild, OvrinNode* oldChild) = 0;
    virtual OvrinNode* removeChild(OvrinNode* oldChild) = 0;
    virtual OvrinNode* appendChild(OvrinNode* newChild) = 0;
    virtual bool hasChildNodes() const = 0;
    virtual void setNodeValue(const OvrinDOMString& nodeValue) = 0;
    virtual void normalize() = 0;
    // The DOM "isSupported" question.
    virtual bool supports(const OvrinDOMString& feature, const OvrinDOMString& version) const = 0;
    virtual const OvrinDOMString& getNamespaceURI() const = 0;
    virtual const OvrinDOMString& getPrefix() const = 0;
    virtual const OvrinDOMString& getLocalName() const = 0;
    virtual void setPrefix(const OvrinDOMString& prefix) = 0;
    // Whether the owning document numbers its nodes in document order.
    virtual bool isIndexed() const = 0;
    // The node's number in document order; meaningful only while isIndexed().
    virtual unsigned long getIndex() const = 0;

protected:
    // Interfaces are not copied through a base; implementations may copy.
    OvrinNode(const OvrinNode&);
    OvrinNode& operator=(const OvrinNode&);
};
