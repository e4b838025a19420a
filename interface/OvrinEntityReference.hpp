// OvrinEntityReference: an entity reference; adds nothing to OvrinNode.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinEntityReference : public OvrinNode {
public:
    OvrinEntityReference();
    ~OvrinEntityReference() override;

protected:
    OvrinEntityReference(const OvrinEntityReference&);
    OvrinEntityReference& operator=(const OvrinEntityReference&);
};
