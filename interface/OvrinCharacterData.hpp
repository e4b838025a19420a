// OvrinCharacterData: a node that holds a run of character data (text,
// CDATA sections, comments). Ownership and thread safety as for OvrinNode.
#pragma once

#include "interface/OvrinNode.hpp"
#include "ovrininterface_export.hpp"

class OVRININTERFACE_EXPORT OvrinCharacterData : public OvrinNode {
public:
    OvrinCharacterData();
    ~OvrinCharacterData() override;

    virtual const OvrinDOMString& getData() const = 0;
    virtual unsigned int getLength() const = 0;
    // A new string owned by the caller.
    virtual OvrinDOMString substringData(unsigned int offset, unsigned int count) const = 0;
    virtual void appendData(const OvrinDOMString& arg) = 0;
    virtual void insertData(unsigned int offset, const OvrinDOMString& arg) = 0;
    virtual void deleteData(unsigned int offset, unsigned int count) = 0;
    virtual void replaceData(unsigned int offset, unsigned int count,
                             const OvrinDOMString& arg) = 0;

protected:
    OvrinCharacterData(const OvrinCharacterData&);
    OvrinCharacterData& operator=(const OvrinCharacterData&);
};
