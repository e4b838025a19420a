// OvrinComment: a comment; adds nothing to OvrinCharacterData.
// Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinCharacterData.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinComment : public OvrinCharacterData {
public:
    OvrinComment();
    ~OvrinComment() override;

protected:
    OvrinComment(const OvrinComment&);
    OvrinComment& operator=(const OvrinComment&);
};
