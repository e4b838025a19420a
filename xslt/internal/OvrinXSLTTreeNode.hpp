// OvrinXSLTTreeNode: the nodes of the processor's own read-only trees, the
// result tree fragments that variables hold and the small elements that
// carry a stylesheet expression's namespace declarations.
//
// A tree is built once, front to back, by OvrinXSLTTreeDocument; after
// that it only answers questions, so several threads may read it at once.
// Every node is numbered in document order as it is made (isIndexed is
// true). Operations that would change a tree throw OvrinDOMException
// NO_MODIFICATION_ALLOWED_ERR.
#pragma once

#include <vector>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinComment.hpp"
#include "interface/OvrinDOMException.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNodeList.hpp"
#include "interface/OvrinProcessingInstruction.hpp"
#include "interface/OvrinText.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

// Answers the DOM read interfaces from one plain record kept in each node. The class templates map
// the calls shared by node kinds onto that record, and the concrete classes add what their own
// interface asks for. The document fills the records directly while it builds, which is why they
// are public; the setters and other editing calls of the interfaces throw instead. Child and
// attribute lists hold plain pointers to nodes that the document owns, so neither nodes nor lists
// may be used after it is gone.
class OvrinXSLTTreeDocument;

// The children of a node, or the attributes of an element, as a list and
// map.
class OvrinXSLTTreeNodeList : public OvrinNodeList, public OvrinNamedNodeMap {
public:
    // Not owned. For children the order is document order; for attributes it is the order in which
    // they were added.
    std::vector<OvrinNode*> nodes;

    OvrinNode* item(unsigned int index) const override {
        // An index past the end gives null, not an exception: with two nodes, item(2) is null.
        return index < nodes.size() ? nodes[index] : nullptr;
    }
    unsigned int getLength() const override { return static_cast<unsigned int>(nodes.size()); }
    OvrinNode* getNamedItem(const OvrinDOMString& name) const override;
    OvrinNode* getNamedItemNS(const OvrinDOMString& namespaceURI,
                              const OvrinDOMString& localName) const override;
    // The map's editing calls throw whatever their arguments are; the document adds to `nodes`
    // directly while building.
    OvrinNode* setNamedItem(OvrinNode*) override { throw readOnly(); }
    OvrinNode* removeNamedItem(const OvrinDOMString&) override { throw readOnly(); }
    OvrinNode* setNamedItemNS(OvrinNode*) override { throw readOnly(); }
    OvrinNode* removeNamedItemNS(const OvrinDOMString&, const OvrinDOMString&) override {
        throw readOnly();
    }

    // Makes the exception and returns it, so that the caller writes the throw and a function with
    // a return type needs no dummy value. The node classes and the document share it.
    static OvrinDOMException readOnly() {
        return OvrinDOMException(OvrinDOMException::NO_MODIFICATION_ALLOWED_ERR);
    }
};

// What every node of the tree holds, over the interface it implements.
struct OvrinXSLTTreeData {
    // The default only fills the field until the document sets the real type, which it does before
    // it links the node.
    OvrinNode::NodeType type = OvrinNode::ELEMENT_NODE;
    // The qualified name of an element or attribute, the target of a processing instruction, or a
    // fixed name such as "#text".
    OvrinDOMString name;
    // Stays empty for elements and for the document, which have no value of their own.
    OvrinDOMString value;
    OvrinDOMString namespaceURI;
    OvrinDOMString prefix;
    // Filled for elements and attributes only. For a name without a colon it equals the full name,
    // and the prefix is empty.
    OvrinDOMString localName;
    // For an attribute this is the owner element, which getParentNode hides and getOwnerElement
    // gives out.
    OvrinNode* parent = nullptr;
    // Sibling links are kept in step with the parent's child list, so stepping sideways needs no
    // search. They stay null for attributes.
    OvrinNode* previous = nullptr;
    OvrinNode* next = nullptr;
    // Null in the document's own record, as a document has no owner document.
    OvrinXSLTTreeDocument* document = nullptr;
    // The position in document order within one tree; indexes of different trees overlap, so
    // comparing them says nothing.
    unsigned long index = 0;
    OvrinXSLTTreeNodeList children;
    // Filled for elements only. Attributes are kept apart from the children, so a walk over
    // children does not meet them.
    OvrinXSLTTreeNodeList attributes;
};

// Implements the calls that the node interfaces have in common, once for elements, attributes,
// text, comments, processing instructions and the document. `Interface` is the DOM class to
// implement; the record is a member here, so a node's concrete class must be known before its data
// can be reached.
template <class Interface>
class OvrinXSLTTreeNodeOf : public Interface {
public:
    OvrinXSLTTreeData data;

    const OvrinDOMString& getNodeName() const override { return data.name; }
    const OvrinDOMString& getNodeValue() const override { return data.value; }
    OvrinNode::NodeType getNodeType() const override { return data.type; }
    OvrinNode* getParentNode() const override { return data.parent; }
    // The list is a member of the node, so even a node without children gives an empty list and
    // not null.
    const OvrinNodeList* getChildNodes() const override { return &data.children; }
    OvrinNode* getFirstChild() const override {
        return data.children.nodes.empty() ? nullptr : data.children.nodes.front();
    }
    OvrinNode* getLastChild() const override {
        return data.children.nodes.empty() ? nullptr : data.children.nodes.back();
    }
    OvrinNode* getPreviousSibling() const override { return data.previous; }
    OvrinNode* getNextSibling() const override { return data.next; }
    const OvrinNamedNodeMap* getAttributes() const override {
        // Null for other kinds of node, as in the DOM, so callers must check before using the map.
        // An element without attributes gives an empty map.
        return data.type == OvrinNode::ELEMENT_NODE ? &data.attributes : nullptr;
    }
    // Defined after OvrinXSLTTreeDocument, because converting its pointer to OvrinDocument needs
    // the complete class.
    OvrinDocument* getOwnerDocument() const override;
    // Copying is refused too, although it would leave this tree unchanged.
    OvrinNode* cloneNode(bool) const override { throw OvrinXSLTTreeNodeList::readOnly(); }
    OvrinNode* insertBefore(OvrinNode*, OvrinNode*) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    OvrinNode* replaceChild(OvrinNode*, OvrinNode*) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    OvrinNode* removeChild(OvrinNode*) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    OvrinNode* appendChild(OvrinNode*) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    bool hasChildNodes() const override { return !data.children.nodes.empty(); }
    void setNodeValue(const OvrinDOMString&) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    // Has nothing to do and so does not throw: addText already joins neighbouring text and skips
    // empty text.
    void normalize() override {}
    bool supports(const OvrinDOMString&, const OvrinDOMString&) const override { return false; }
    const OvrinDOMString& getNamespaceURI() const override { return data.namespaceURI; }
    const OvrinDOMString& getPrefix() const override { return data.prefix; }
    const OvrinDOMString& getLocalName() const override { return data.localName; }
    void setPrefix(const OvrinDOMString&) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    bool isIndexed() const override { return true; }
    unsigned long getIndex() const override { return data.index; }
};

class OvrinXSLTTreeElement : public OvrinXSLTTreeNodeOf<OvrinElement> {
public:
    const OvrinDOMString& getTagName() const override { return data.name; }
    const OvrinDOMString& getAttribute(const OvrinDOMString& name) const override;
    OvrinAttr* getAttributeNode(const OvrinDOMString& name) const override;
    // Gives null, not an empty list, so a caller has to walk the children instead.
    OvrinNodeList* getElementsByTagName(const OvrinDOMString&) const override { return nullptr; }
    void setAttribute(const OvrinDOMString&, const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    OvrinAttr* setAttributeNode(OvrinAttr*) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    OvrinAttr* removeAttributeNode(OvrinAttr*) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    void removeAttribute(const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    const OvrinDOMString& getAttributeNS(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& localName) const override;
    void setAttributeNS(const OvrinDOMString&, const OvrinDOMString&,
                        const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    void removeAttributeNS(const OvrinDOMString&, const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    OvrinAttr* getAttributeNodeNS(const OvrinDOMString& namespaceURI,
                                  const OvrinDOMString& localName) const override;
    OvrinAttr* setAttributeNodeNS(OvrinAttr*) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString&,
                                          const OvrinDOMString&) const override {
        return nullptr;
    }
};

class OvrinXSLTTreeAttr : public OvrinXSLTTreeNodeOf<OvrinAttr> {
public:
    const OvrinDOMString& getName() const override { return data.name; }
    // No defaulted attributes are recorded in these trees, so each counts as given explicitly.
    bool getSpecified() const override { return true; }
    const OvrinDOMString& getValue() const override { return data.value; }
    void setValue(const OvrinDOMString&) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    OvrinElement* getOwnerElement() const override {
        // The parent field holds the element that addAttribute was given, so the downcast holds
        // for an attribute made that way.
        return static_cast<OvrinElement*>(static_cast<OvrinNode*>(data.parent));
    }
    // An attribute is not its element's child.
    OvrinNode* getParentNode() const override { return nullptr; }
};

// Shared by text and comments: both keep their characters in the value field, so getData and
// getNodeValue give the same string.
template <class Interface>
class OvrinXSLTTreeCharacterData : public OvrinXSLTTreeNodeOf<Interface> {
public:
    using OvrinXSLTTreeNodeOf<Interface>::data;

    const OvrinDOMString& getData() const override { return data.value; }
    unsigned int getLength() const override { return data.value.length(); }
    OvrinDOMString substringData(unsigned int offset, unsigned int count) const override {
        // An offset equal to the length passes: for "abc", 3 is accepted and 4 throws
        // INDEX_SIZE_ERR.
        if (offset > data.value.length()) {
            throw OvrinDOMException(OvrinDOMException::INDEX_SIZE_ERR);
        }
        return OvrinDOMString(data.value, offset, count);
    }
    void appendData(const OvrinDOMString&) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    void insertData(unsigned int, const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    void deleteData(unsigned int, unsigned int) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
    void replaceData(unsigned int, unsigned int, const OvrinDOMString&) override {
        throw OvrinXSLTTreeNodeList::readOnly();
    }
};

class OvrinXSLTTreeText : public OvrinXSLTTreeCharacterData<OvrinText> {
public:
    OvrinText* splitText(unsigned int) override { throw OvrinXSLTTreeNodeList::readOnly(); }
    // The tree keeps no record of whitespace a parser might call ignorable, so whitespace-only
    // text is reported like other text.
    bool isIgnorableWhitespace() const override { return false; }
};

class OvrinXSLTTreeComment : public OvrinXSLTTreeCharacterData<OvrinComment> {};

// Built on the plain node template, not the character data one: it needs only a target and data,
// which are the node's name and value.
class OvrinXSLTTreeProcessingInstruction : public OvrinXSLTTreeNodeOf<OvrinProcessingInstruction> {
public:
    const OvrinDOMString& getTarget() const override { return data.name; }
    const OvrinDOMString& getData() const override { return data.value; }
    void setData(const OvrinDOMString&) override { throw OvrinXSLTTreeNodeList::readOnly(); }
};
