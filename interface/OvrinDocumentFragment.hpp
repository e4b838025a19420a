// OvrinDocumentFragment: a document fragment; adds nothing to OvrinNode.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinDocumentFragment : public OvrinNode {
public:
    OvrinDocumentFragment();
    ~OvrinDocumentFragment() override;

protected:
    OvrinDocumentFragment(const OvrinDocumentFragment&);
    OvrinDocumentFragment& operator=(const OvrinDocumentFragment&);
};
