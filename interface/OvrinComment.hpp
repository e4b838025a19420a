// OvrinComment: a comment; adds nothing to OvrinCharacterData.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "ovrininterface_export.hpp"
#include "interface/OvrinCharacterData.hpp"

class OVRININTERFACE_EXPORT OvrinComment : public OvrinCharacterData {
public:
    OvrinComment();
    ~OvrinComment() override;

protected:
    OvrinComment(const OvrinComment&);
    OvrinComment& operator=(const OvrinComment&);
};
