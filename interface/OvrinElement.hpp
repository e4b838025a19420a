// OvrinElement: an element node. Ownership and thread safety as for
// OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

// Abstract view of an element, giving access to its attributes and to descendants by tag name.
// Attributes can be handled as plain strings or as OvrinAttr nodes, and both routes act on the
// same set. Each route has a form keyed by name and one keyed by namespace URI and local name.
class OvrinAttr;
class OvrinNodeList;

class OVRININTERFACE_EXPORT OvrinElement : public OvrinNode {
public:
    OvrinElement();
    ~OvrinElement() override;

    virtual const OvrinDOMString& getTagName() const = 0;
    // The reference result cannot be null, so use getAttributeNode to tell a missing attribute
    // from an empty one.
    virtual const OvrinDOMString& getAttribute(const OvrinDOMString& name) const = 0;
    virtual OvrinAttr* getAttributeNode(const OvrinDOMString& name) const = 0;
    virtual OvrinNodeList* getElementsByTagName(const OvrinDOMString& name) const = 0;
    virtual void setAttribute(const OvrinDOMString& name, const OvrinDOMString& value) = 0;
    // Returns the attribute that newAttr replaces, or null if there was none.
    virtual OvrinAttr* setAttributeNode(OvrinAttr* newAttr) = 0;
    virtual OvrinAttr* removeAttributeNode(OvrinAttr* oldAttr) = 0;
    virtual void removeAttribute(const OvrinDOMString& name) = 0;
    virtual const OvrinDOMString& getAttributeNS(const OvrinDOMString& namespaceURI,
                                                 const OvrinDOMString& localName) const = 0;
    // Takes the qualified name, whereas lookup and removal take the local name: a value set as
    // "p:id" is read back with "id" and the same namespace URI.
    virtual void setAttributeNS(const OvrinDOMString& namespaceURI,
                                const OvrinDOMString& qualifiedName,
                                const OvrinDOMString& value) = 0;
    virtual void removeAttributeNS(const OvrinDOMString& namespaceURI,
                                   const OvrinDOMString& localName) = 0;
    virtual OvrinAttr* getAttributeNodeNS(const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& localName) const = 0;
    virtual OvrinAttr* setAttributeNodeNS(OvrinAttr* newAttr) = 0;
    virtual OvrinNodeList* getElementsByTagNameNS(const OvrinDOMString& namespaceURI,
                                                  const OvrinDOMString& localName) const = 0;

protected:
    OvrinElement(const OvrinElement&);
    OvrinElement& operator=(const OvrinElement&);
};
