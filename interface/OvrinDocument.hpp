// OvrinDocument: a document node, the owner of every node made in it.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

// Abstract entry point to a document tree, serving as both node factory and search root. Nodes
// made here belong to the document but have no parent until the caller attaches them, for example
// with the inherited appendChild or insertBefore. The other node interfaces are forward-declared
// because only pointers to them appear; code that uses a result as an OvrinNode must include that
// interface's own header.
class OvrinAttr;
class OvrinCDATASection;
class OvrinComment;
class OvrinDOMImplementation;
class OvrinDocumentFragment;
class OvrinDocumentType;
class OvrinElement;
class OvrinEntityReference;
class OvrinNodeList;
class OvrinProcessingInstruction;
class OvrinText;

class OVRININTERFACE_EXPORT OvrinDocument : public OvrinNode {
public:
    OvrinDocument();
    ~OvrinDocument() override;

    virtual OvrinElement* createElement(const OvrinDOMString& tagName) = 0;
    virtual OvrinDocumentFragment* createDocumentFragment() = 0;
    virtual OvrinText* createTextNode(const OvrinDOMString& data) = 0;
    virtual OvrinComment* createComment(const OvrinDOMString& data) = 0;
    virtual OvrinCDATASection* createCDATASection(const OvrinDOMString& data) = 0;
    virtual OvrinProcessingInstruction* createProcessingInstruction(const OvrinDOMString& target,
                                                                    const OvrinDOMString& data) = 0;
    virtual OvrinAttr* createAttribute(const OvrinDOMString& name) = 0;
    virtual OvrinEntityReference* createEntityReference(const OvrinDOMString& name) = 0;
    virtual OvrinDocumentType* getDoctype() const = 0;
    virtual OvrinDOMImplementation* getImplementation() const = 0;
    virtual OvrinElement* getDocumentElement() const = 0;
    virtual OvrinNodeList* getElementsByTagName(const OvrinDOMString& tagName) const = 0;
    // Makes a copy owned by this document and leaves importedNode in its own tree; the copy has no
    // parent until inserted. With deep true the descendants are copied as well.
    virtual OvrinNode* importNode(OvrinNode* importedNode, bool deep) = 0;
    virtual OvrinElement* createElementNS(const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& qualifiedName) = 0;
    virtual OvrinAttr* createAttributeNS(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& qualifiedName) = 0;
    virtual OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                  const OvrinDOMString& localName) const = 0;
    // Null when no element has this id.
    virtual OvrinElement* getElementById(const OvrinDOMString& elementId) const = 0;
    // The number the parser liaison gave this document. Declared last so that
    // processors reach it through this interface.
    virtual unsigned long getNumber() const = 0;

protected:
    // Protected so that code holding only an OvrinDocument reference cannot copy through it, while
    // derived classes can.
    OvrinDocument(const OvrinDocument&);
    OvrinDocument& operator=(const OvrinDocument&);
};
