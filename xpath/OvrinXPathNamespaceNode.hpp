// OvrinXPathNamespaceNode: a namespace node of the XPath data model.
//
// The DOM has no namespace nodes: the evaluator makes one for each namespace
// in scope at an element when the namespace axis is taken, and the
// evaluation's result owns it (OvrinXPathResult). It answers the node
// interface read-only:
//   getNodeType()      NAMESPACE_NODE (13, outside the DOM's codes)
//   getNodeName(), getLocalName(), getPrefix()
//                      the prefix ("" for the default namespace)
//   getNodeValue()     the namespace URI (its XPath string value)
//   getParentNode()    the element
//   getOwnerDocument() the element's document
// and has no children, siblings or attributes. Every modifying operation
// throws OvrinDOMException NO_MODIFICATION_ALLOWED_ERR; cloneNode gives
// null. isIndexed() is false.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrinxpath_export.hpp"

class OvrinElement;

class OVRINXPATH_EXPORT OvrinXPathNamespaceNode : public OvrinNode {
public:
    static constexpr NodeType NAMESPACE_NODE = static_cast<NodeType>(13);

    static bool isNamespaceNode(const OvrinNode& node) {
        return node.getNodeType() == NAMESPACE_NODE;
    }

    OvrinXPathNamespaceNode(const OvrinElement& element, const OvrinDOMString& prefix,
                            const OvrinDOMString& uri);
    ~OvrinXPathNamespaceNode() override;

    const OvrinElement& getElement() const { return m_element; }

    const OvrinDOMString& getNodeName() const override;
    const OvrinDOMString& getNodeValue() const override;
    NodeType getNodeType() const override;
    OvrinNode* getParentNode() const override;
    const OvrinNodeList* getChildNodes() const override;
    OvrinNode* getFirstChild() const override;
    OvrinNode* getLastChild() const override;
    OvrinNode* getPreviousSibling() const override;
    OvrinNode* getNextSibling() const override;
    const OvrinNamedNodeMap* getAttributes() const override;
    OvrinDocument* getOwnerDocument() const override;
    OvrinNode* cloneNode(bool deep) const override;
    OvrinNode* insertBefore(OvrinNode* newChild, OvrinNode* refChild) override;
    OvrinNode* replaceChild(OvrinNode* newChild, OvrinNode* oldChild) override;
    OvrinNode* removeChild(OvrinNode* oldChild) override;
    OvrinNode* appendChild(OvrinNode* newChild) override;
    bool hasChildNodes() const override;
    void setNodeValue(const OvrinDOMString& nodeValue) override;
    void normalize() override;
    bool supports(const OvrinDOMString& feature, const OvrinDOMString& version) const override;
    const OvrinDOMString& getNamespaceURI() const override;
    const OvrinDOMString& getPrefix() const override;
    const OvrinDOMString& getLocalName() const override;
    void setPrefix(const OvrinDOMString& prefix) override;
    bool isIndexed() const override;
    unsigned long getIndex() const override;

private:
    const OvrinElement& m_element;
    OvrinDOMString m_prefix;
    OvrinDOMString m_uri;
};
