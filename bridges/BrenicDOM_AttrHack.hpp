#pragma once

// BrenicDOM_AttrHack: a DOM_Attr handle that can be built from an attribute's
// implementation pointer, so that the library can rebuild an attribute
// handle from a pointer it stored. It adds no data and no virtual
// operations: it has exactly the layout of DOM_Attr.
//
// Ownership: as for any handle, the object holds one reference on the node's
// document. Thread-safety: as for DOM_Attr.

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Attr.hpp"

class AttrImpl;

class BRENICLIAISON_EXPORT BrenicDOM_AttrHack : public DOM_Attr {
public:
    // A handle on `impl`, taking a reference as any handle does; a null
    // handle for null.
    explicit BrenicDOM_AttrHack(AttrImpl* impl = nullptr);
    // A handle on the attribute that `attr` holds.
    explicit BrenicDOM_AttrHack(const DOM_Attr& attr);
    BrenicDOM_AttrHack(const BrenicDOM_AttrHack& other);
    BrenicDOM_AttrHack& operator=(const BrenicDOM_AttrHack& other);
    ~BrenicDOM_AttrHack();
};
