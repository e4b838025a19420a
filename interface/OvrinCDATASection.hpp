// OvrinCDATASection: a CDATA section; adds nothing to OvrinText.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinText.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinCDATASection : public OvrinText {
public:
    OvrinCDATASection();
    ~OvrinCDATASection() override;

protected:
    OvrinCDATASection(const OvrinCDATASection&);
    OvrinCDATASection& operator=(const OvrinCDATASection&);
};
