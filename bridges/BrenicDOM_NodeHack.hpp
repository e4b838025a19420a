#pragma once

// BrenicDOM_NodeHack: a DOM_Node handle that makes public what the handle
// keeps to itself, its implementation pointer and its constructor from one.
//
// The implementation pointer is the identity of a Brenic node (two handles on
// one node hold the same pointer), so the library keys its node maps by it
// and rebuilds handles from the pointers it stored. The class adds no data
// and no virtual operations: it has exactly the layout of DOM_Node and can be
// passed wherever a DOM_Node is expected.
//
// Ownership: as for any handle, the object holds one reference on the node's
// document; getImpl() reads the pointer and takes no reference.
// Thread-safety: as for DOM_Node (one thread at a time per handle object).

#include "brenicliaison_export.hpp"
#include "platform/brenic/DOM_Node.hpp"

class NodeImpl;

class BRENICLIAISON_EXPORT BrenicDOM_NodeHack : public DOM_Node {
public:
    // A handle on `impl`, taking a reference exactly as any handle does; a
    // null handle for null.
    explicit BrenicDOM_NodeHack(NodeImpl* impl = nullptr);
    BrenicDOM_NodeHack(const BrenicDOM_NodeHack& other);
    BrenicDOM_NodeHack& operator=(const BrenicDOM_NodeHack& other);
    ~BrenicDOM_NodeHack();

    // This handle's implementation pointer (null for a null handle).
    NodeImpl* getImpl() const { return m_impl; }

    // The implementation pointer of any DOM_Node handle, without a check and
    // without taking a reference.
    static NodeImpl* getImpl(const DOM_Node& node) {
        // A pointer to the inherited member, named through this class, reads
        // the member of any DOM_Node object.
        return node.*(&BrenicDOM_NodeHack::m_impl);
    }
};
