// OvrinNamedNodeMap: nodes reached by name (attributes, entities,
// notations). The nodes belong to their document; the map belongs to the
// node that handed it out. Thread safety: defined by the implementing class.
#pragma once

#include "ovrininterface_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinNode;

class OVRININTERFACE_EXPORT OvrinNamedNodeMap {
public:
    OvrinNamedNodeMap();
    virtual ~OvrinNamedNodeMap();

    virtual OvrinNode* setNamedItem(OvrinNode* arg) = 0;
    // The node at `index`, or null past the end.
    virtual OvrinNode* item(unsigned int index) const = 0;
    // The node of that name, or null.
    virtual OvrinNode* getNamedItem(const OvrinDOMString& name) const = 0;
    virtual unsigned int getLength() const = 0;
    virtual OvrinNode* removeNamedItem(const OvrinDOMString& name) = 0;
    virtual OvrinNode* getNamedItemNS(const OvrinDOMString& namespaceURI,
                                      const OvrinDOMString& localName) const = 0;
    virtual OvrinNode* setNamedItemNS(OvrinNode* arg) = 0;
    virtual OvrinNode* removeNamedItemNS(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& localName) = 0;

protected:
    OvrinNamedNodeMap(const OvrinNamedNodeMap&);
    OvrinNamedNodeMap& operator=(const OvrinNamedNodeMap&);
};
