// OvrinDocumentType: the document type node, holding the declared entities
// and notations. Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OvrinNamedNodeMap;

class OVRININTERFACE_EXPORT OvrinDocumentType : public OvrinNode {
public:
    OvrinDocumentType();
    ~OvrinDocumentType() override;

    virtual const OvrinDOMString& getName() const = 0;
    virtual const OvrinNamedNodeMap* getEntities() const = 0;
    virtual const OvrinNamedNodeMap* getNotations() const = 0;
    virtual const OvrinDOMString& getPublicId() const = 0;
    virtual const OvrinDOMString& getSystemId() const = 0;
    virtual const OvrinDOMString& getInternalSubset() const = 0;

protected:
    OvrinDocumentType(const OvrinDocumentType&);
    OvrinDocumentType& operator=(const OvrinDocumentType&);
};
