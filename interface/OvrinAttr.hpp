// OvrinAttr: an attribute node. Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

// Abstract view of an attribute: its name is read-only here, its value can be replaced, and the
// implementing class supplies storage and behaviour.
class OvrinElement;

class OVRININTERFACE_EXPORT OvrinAttr : public OvrinNode {
public:
    OvrinAttr();
    ~OvrinAttr() override;

    virtual const OvrinDOMString& getName() const = 0;
    virtual bool getSpecified() const = 0;
    virtual const OvrinDOMString& getValue() const = 0;
    virtual void setValue(const OvrinDOMString& value) = 0;
    // Null when the attribute is attached to no element.
    virtual OvrinElement* getOwnerElement() const = 0;

protected:
    OvrinAttr(const OvrinAttr&);
    OvrinAttr& operator=(const OvrinAttr&);
};
