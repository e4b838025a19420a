// OvrinDOMImplementation: feature questions and document creation.
// Documents it creates belong to the caller unless the implementing class
// says otherwise. Thread safety: defined by the implementing class.
#pragma once

#include "ovrininterface_export.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinDocument;
class OvrinDocumentType;

class OVRININTERFACE_EXPORT OvrinDOMImplementation {
public:
    OvrinDOMImplementation();
    virtual ~OvrinDOMImplementation();

    virtual bool hasFeature(const OvrinDOMString& feature, const OvrinDOMString& version) = 0;
    virtual OvrinDocumentType* createDocumentType(const OvrinDOMString& qualifiedName,
                                                  const OvrinDOMString& publicId,
                                                  const OvrinDOMString& systemId) = 0;
    virtual OvrinDocument* createDocument(const OvrinDOMString& namespaceURI,
                                          const OvrinDOMString& qualifiedName,
                                          const OvrinDocumentType& doctype) = 0;

protected:
    // Implementations that copy call this.
    OvrinDOMImplementation(const OvrinDOMImplementation&);
    OvrinDOMImplementation& operator=(const OvrinDOMImplementation&);
};
