// OvrinNotation: a notation declared in the document type.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinNotation : public OvrinNode {
public:
    OvrinNotation();
    ~OvrinNotation() override;

    virtual const OvrinDOMString& getPublicId() const = 0;
    virtual const OvrinDOMString& getSystemId() const = 0;

protected:
    OvrinNotation(const OvrinNotation&);
    OvrinNotation& operator=(const OvrinNotation&);
};
