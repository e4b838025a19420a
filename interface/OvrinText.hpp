// OvrinText: a text node. Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinCharacterData.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinText : public OvrinCharacterData {
public:
    OvrinText();
    ~OvrinText() override;

    virtual OvrinText* splitText(unsigned int offset) = 0;
    // Whether the text is white space that the document's grammar allows to
    // be ignored. Declared last so that processors reach it through this
    // interface.
    virtual bool isIgnorableWhitespace() const = 0;

protected:
    OvrinText(const OvrinText&);
    OvrinText& operator=(const OvrinText&);
};
