// OvrinEntityReference: an entity reference; adds nothing to OvrinNode.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "ovrininterface_export.hpp"
#include "interface/OvrinNode.hpp"

class OVRININTERFACE_EXPORT OvrinEntityReference : public OvrinNode {
public:
    OvrinEntityReference();
    ~OvrinEntityReference() override;

protected:
    OvrinEntityReference(const OvrinEntityReference&);
    OvrinEntityReference& operator=(const OvrinEntityReference&);
};
