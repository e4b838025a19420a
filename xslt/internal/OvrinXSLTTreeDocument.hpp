// OvrinXSLTTreeDocument: the root of one of the processor's own read-only
// trees (see OvrinXSLTTreeNode), which owns all its nodes and makes them in
// document order: an element's attributes are added right after it, before
// its children.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "interface/OvrinDocument.hpp"
#include "xslt/internal/OvrinXSLTTreeNode.hpp"

class OvrinXSLTTreeDocument : public OvrinXSLTTreeNodeOf<OvrinDocument> {
public:
    OvrinXSLTTreeDocument();
    ~OvrinXSLTTreeDocument() override;
    OvrinXSLTTreeDocument(const OvrinXSLTTreeDocument&) = delete;
    OvrinXSLTTreeDocument& operator=(const OvrinXSLTTreeDocument&) = delete;

    // Building, front to back. `parent` is this document or an element of
    // it; a new node goes after the parent's last child.
    OvrinXSLTTreeElement* addElement(OvrinNode& parent, const OvrinDOMString& namespaceURI,
                                     const OvrinDOMString& qualifiedName);
    OvrinXSLTTreeAttr* addAttribute(OvrinXSLTTreeElement& element,
                                    const OvrinDOMString& namespaceURI,
                                    const OvrinDOMString& qualifiedName,
                                    const OvrinDOMString& value);
    // Text right after a text node is joined to it.
    void addText(OvrinNode& parent, const OvrinDOMString& text);
    void addComment(OvrinNode& parent, const OvrinDOMString& text);
    void addProcessingInstruction(OvrinNode& parent, const OvrinDOMString& target,
                                  const OvrinDOMString& text);
    // getElementById(id) is to give `element`.
    void addId(const OvrinDOMString& id, OvrinXSLTTreeElement& element);
    // The document type getDoctype gives (another document's; null for none).
    void setDoctype(OvrinDocumentType* doctype) { m_doctype = doctype; }

    OvrinElement* createElement(const OvrinDOMString&) override { throw readOnly(); }
    OvrinDocumentFragment* createDocumentFragment() override { throw readOnly(); }
    OvrinText* createTextNode(const OvrinDOMString&) override { throw readOnly(); }
    OvrinComment* createComment(const OvrinDOMString&) override { throw readOnly(); }
    OvrinCDATASection* createCDATASection(const OvrinDOMString&) override { throw readOnly(); }
    OvrinProcessingInstruction* createProcessingInstruction(const OvrinDOMString&,
                                                            const OvrinDOMString&) override {
        throw readOnly();
    }
    OvrinAttr* createAttribute(const OvrinDOMString&) override { throw readOnly(); }
    OvrinEntityReference* createEntityReference(const OvrinDOMString&) override {
        throw readOnly();
    }
    OvrinDocumentType* getDoctype() const override { return m_doctype; }
    OvrinDOMImplementation* getImplementation() const override { return nullptr; }
    OvrinElement* getDocumentElement() const override;
    OvrinNodeList* getElementsByTagName(const OvrinDOMString&) const override { return nullptr; }
    OvrinNode* importNode(OvrinNode*, bool) override { throw readOnly(); }
    OvrinElement* createElementNS(const OvrinDOMString&, const OvrinDOMString&) override {
        throw readOnly();
    }
    OvrinAttr* createAttributeNS(const OvrinDOMString&, const OvrinDOMString&) override {
        throw readOnly();
    }
    OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString&,
                                          const OvrinDOMString&) const override {
        return nullptr;
    }
    OvrinElement* getElementById(const OvrinDOMString& elementId) const override;
    unsigned long getNumber() const override { return m_number; }
    OvrinDocument* getOwnerDocument() const override { return nullptr; }

private:
    static OvrinDOMException readOnly() { return OvrinXSLTTreeNodeList::readOnly(); }
    template <class Node>
    Node* adopt(std::unique_ptr<Node> node, OvrinNode::NodeType type, OvrinNode* parent);
    static OvrinXSLTTreeData& dataOf(OvrinNode& node);

    unsigned long m_number;
    unsigned long m_nextIndex = 1;
    std::vector<std::unique_ptr<OvrinNode>> m_nodes;
    std::unordered_map<OvrinDOMString, OvrinElement*> m_ids;
    OvrinDocumentType* m_doctype = nullptr;
};

template <class Interface>
OvrinDocument* OvrinXSLTTreeNodeOf<Interface>::getOwnerDocument() const {
    return data.document;
}
