// OvrinEntity: an entity declared in the document type; an unparsed entity
// has a notation name. Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinEntity : public OvrinNode {
public:
    OvrinEntity();
    ~OvrinEntity() override;

    virtual const OvrinDOMString& getPublicId() const = 0;
    virtual const OvrinDOMString& getSystemId() const = 0;
    virtual const OvrinDOMString& getNotationName() const = 0;

protected:
    OvrinEntity(const OvrinEntity&);
    OvrinEntity& operator=(const OvrinEntity&);
};
