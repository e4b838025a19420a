// OvrinNodeList: an ordered list of nodes. The nodes belong to their
// document; the list belongs to the node or document that handed it out.
// Thread safety: defined by the implementing class.
#pragma once

#include "ovrininterface_export.hpp"

class OvrinNode;

class OVRININTERFACE_EXPORT OvrinNodeList {
public:
    OvrinNodeList();
    virtual ~OvrinNodeList();

    // The node at `index`, or null past the end.
    virtual OvrinNode* item(unsigned int index) const = 0;
    virtual unsigned int getLength() const = 0;

protected:
    // Implementations that copy call this.
    OvrinNodeList(const OvrinNodeList&);
    OvrinNodeList& operator=(const OvrinNodeList&);
};
