// OvrinProcessingInstruction: a processing instruction.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

// Abstract view of a processing instruction as a target and its data, with storage left to the
// implementing class.
class OVRININTERFACE_EXPORT OvrinProcessingInstruction : public OvrinNode {
public:
    OvrinProcessingInstruction();
    ~OvrinProcessingInstruction() override;

    virtual const OvrinDOMString& getTarget() const = 0;
    virtual const OvrinDOMString& getData() const = 0;
    // Only the data can change; the target has no setter in this interface.
    virtual void setData(const OvrinDOMString& data) = 0;

protected:
    OvrinProcessingInstruction(const OvrinProcessingInstruction&);
    OvrinProcessingInstruction& operator=(const OvrinProcessingInstruction&);
};
